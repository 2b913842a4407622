// --autoplay with the adverts of the shipped policy: twenty levels from a fresh folder, with an
// interstitial after exactly the wins the pacing allows, each noted on its level's line.
#include "app/AutoPlay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "game/shell/NormalModeFixture.h"
#include "sdk/ads/AdConfig.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/core/TimerUtils.h"

namespace {

using e2e::NormalModeE2E;
using Clock = std::chrono::system_clock;

TEST_F(NormalModeE2E, TwentyLevelsShowInterstitialsExactlyWhereThePacingAllows) {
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
        20, 11, [&](const std::string& line) { lines.push_back(line); },
        [&](int code) { exitCode = code; });

    // Each win, when it came and whether the pacing and the network allowed an interstitial then.
    std::vector<bool> expected;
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
        const bool open = control_->uiLevelWinDialog() != nullptr;
        if (open && !winOpen) {
            const double now = host_->clock().Now();
            const bool paced = !lastStart || now - *lastStart >= policy->show_cd();
            expected.push_back(policy->ready() && policy->full_mode() == 1 && paced &&
                               ads->IsInterstitialReady());
        }
        winOpen = open;
    }
    ASSERT_EQ(exitCode, 0);
    ASSERT_EQ(lines.size(), 20u);
    ASSERT_EQ(expected.size(), 20u);
    int shown = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool noted = lines[i].find("ads: interstitial") != std::string::npos;
        EXPECT_EQ(noted, expected[i]) << lines[i];
        shown += noted;
    }
    // The pacing is what limits them: more than one, far fewer than twenty, the first after a
    // first finished level at the earliest.
    EXPECT_GE(shown, 2);
    EXPECT_LE(shown, 8);
    Lumo::TimerUtils::SetClockForTest(nullptr);
}

}  // namespace
