// --autoplay with the adverts of the shipped policy: thirty levels (about seven minutes) from a
// fresh folder, with an interstitial after exactly the wins the pacing and the engagement hold
// allow, each noted on its level's line.
#include "app/AutoPlay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>

#include "game/NormalModeFixture.h"
#include "game/dialogs/UITipRate.h"
#include "game/records/RateController.h"
#include "sdk/ads/AdConfig.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/ads/DefaultConfig.h"
#include "sdk/ads/LumoSdkSettings.h"
#include "sdk/core/TimerUtils.h"
#include "services/MediationService.h"

namespace {

using e2e::NormalModeE2E;
using Clock = std::chrono::system_clock;

TEST_F(NormalModeE2E, ThirtyLevelsShowInterstitialsExactlyWhereTheHoldAndThePacingAllow) {
    // The SDK's clock follows the virtual one, as a time-scaled headless run does.
    const Clock::time_point base = Clock::time_point{} + std::chrono::hours(24 * 365 * 55);
    Lumo::TimerUtils::SetClockForTest([&] {
        return base + std::chrono::duration_cast<Clock::duration>(
                          std::chrono::duration<double>(host_->clock().Now()));
    });
    StartGame();
    std::vector<std::string> lines;
    int exitCode = -1;
    AutoPlay::Attach(
        30, 11, [&](const std::string& line) { lines.push_back(line); },
        [&](int code) { exitCode = code; });

    // Each win, when it came and whether the pacing, the hold and the network allowed an
    // interstitial then.
    std::vector<bool> expected;
    std::vector<double> wonAt;
    std::optional<double> homeAt;  // play time counts from the end of loading
    std::optional<double> lastStart;
    bool winOpen = false;
    Lumo::AdSdk::TimePoint lastSeen = Lumo::AdSdk::TimePoint::min();
    const double end = host_->clock().Now() + 1800;
    while (exitCode < 0 && host_->clock().Now() < end) {
        host_->Step();
        Lumo::AdSdk* ads = Lumo::AdSdk::Instance();
        Lumo::AdConfig* policy = Lumo::AdConfig::Instance();
        ASSERT_NE(ads, nullptr);
        if (ads->latelyShowIntiDT() != lastSeen) {
            lastSeen = ads->latelyShowIntiDT();
            lastStart = std::chrono::duration<double>(lastSeen - base).count();
        }
        if (!homeAt && Open("Canvas/UIHome")) homeAt = host_->clock().Now();
        const bool open = control_->uiLevelWinDialog() != nullptr;
        if (open && !winOpen) {
            const double now = host_->clock().Now();
            const bool paced = !lastStart || now - *lastStart >= policy->show_cd();
            // The win being offered is not recorded yet: the levels before it count.
            const bool engaged =
                static_cast<int>(expected.size()) >= 3 && homeAt && now - *homeAt >= 5 * 60;
            expected.push_back(policy->ready() && policy->full_mode() == 1 && paced && engaged &&
                               ads->IsInterstitialReady());
            wonAt.push_back(homeAt ? now - *homeAt : 0);
        }
        winOpen = open;
    }
    ASSERT_EQ(exitCode, 0);
    ASSERT_EQ(lines.size(), 30u);
    ASSERT_EQ(expected.size(), 30u);
    int shown = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool noted = lines[i].find("ads: interstitial") != std::string::npos;
        EXPECT_EQ(noted, expected[i]) << lines[i] << " (" << wonAt[i] << " s played)";
        // A fresh install meets none before its third won level and its fifth minute.
        if (i < 3 || wonAt[i] < 5 * 60) {
            EXPECT_FALSE(noted) << lines[i];
        }
        shown += noted;
    }
    ASSERT_EQ(Lumo::AdConfig::Instance()->hold_levels(), 3);
    ASSERT_EQ(Lumo::AdConfig::Instance()->hold_minutes(), 5);
    // The hold and the pacing are what limit them: at least one, far fewer than thirty.
    EXPECT_GE(shown, 1);
    EXPECT_LE(shown, 6);
    Lumo::TimerUtils::SetClockForTest(nullptr);
}

// No network fill, so every interstitial is a self-promotion one, and a rate prompt due at each
// second win, with an interstitial allowed at each second win too: both come at the same win.
TEST_F(NormalModeE2E, ARatePromptDueAtASelfPromotionInterstitialNeverShows) {
    std::ofstream(folder_.dir / "mediation_network.json") << R"({"fillRate": 0})";
    nlohmann::json policy = nlohmann::json::object();
    Lumo::DefaultConfig shipped;
    shipped.Init();
    for (const auto& [k, v] : shipped.params()) policy[k] = v;
    policy["app_opts"] =
        "force_redirect=0;redirect_url=;switch_menu=0;ad_after_rate=0;resume_ad=0;rate_pop=2";
    policy["full_opts_extra"] = "video_menu=10;delay=0;times=2;cd=0;full_mode=0";
    policy["full_hold"] = "levels=0;minutes=0";  // the engagement hold is not what is tested
    std::ofstream(folder_.dir / "policy.json") << policy.dump();
    std::ofstream(folder_.dir / "sdk-settings.json") << nlohmann::json{
        {"remoteConfigMode", "Engine"},
        {"remoteSettingsUrl",
         "file://" +
             (folder_.dir / "policy.json").string()}}.dump();
    Lumo::LumoSdkSettings::SetOverrideFile((folder_.dir / "sdk-settings.json").string());
    Lumo::LumoSdkSettings::Reload();

    StartGame();
    int exitCode = -1;
    int interstitials = 0;  // levels whose line notes an advert
    AutoPlay::Attach(
        4, 3,
        [&](const std::string& line) {
            interstitials += line.find(", ads: ") != std::string::npos;
        },
        [&](int code) { exitCode = code; });
    bool promptSeen = false;
    const double end = host_->clock().Now() + 1800;
    while (exitCode < 0 && host_->clock().Now() < end) {
        host_->Step();
        promptSeen = promptSeen || !host_->scene().FindObjectsOfType<UITipRate>().empty();
    }
    EXPECT_EQ(exitCode, 0);
    EXPECT_GE(interstitials, 1);
    EXPECT_TRUE(promptSeen);
    // The automatic player answered it: the player counts as rated.
    EXPECT_TRUE(RateController::Instance()->rated());

    StopGame();
    services::MediationSdk::ResetForTest();
    Lumo::LumoSdkSettings::SetOverrideFile("");
    Lumo::LumoSdkSettings::Reload();
}

}  // namespace
