// The analytics events of ten levels of automatic play, read back from the events files: every
// level's start and win with its index, the notification state, the adverts asked for and shown,
// and only names of the game's own.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>

#include "app/AutoPlay.h"
#include "game/NormalModeFixture.h"

namespace {

using e2e::NormalModeE2E;

std::vector<nlohmann::json> Lines(const std::filesystem::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST_F(NormalModeE2E, TenLevelsOfPlayLeaveTheirAnalyticsEventsInTheEventsFiles) {
    StartGame();
    int exitCode = -1;
    std::vector<std::string> report;
    AutoPlay::Attach(
        10, 3, [&](const std::string& line) { report.push_back(line); },
        [&](int code) { exitCode = code; });
    ASSERT_TRUE(host_->StepUntil([&] { return exitCode >= 0; }, 3000));
    ASSERT_EQ(exitCode, 0);
    StopGame();

    const auto ga = Lines(folder_.dir / "analytics" / "ga_events.jsonl");
    std::vector<std::string> progression;
    std::vector<std::string> design;
    // Interstitials on screen, by the level most recently started or won.
    std::map<std::string, int> interstitialsShown;
    std::string level;
    for (const auto& e : ga) {
        if (e["kind"] == "progression") {
            level = e["progression01"].get<std::string>();
            progression.push_back(e["status"].get<std::string>() + " " + level);
        }
        if (e["kind"] == "design") {
            design.push_back(e["id"]);
            if (e["id"].get<std::string>().rfind("ADInterstitial:Open:", 0) == 0)
                ++interstitialsShown[level];
        }
    }
    std::vector<std::string> expected;
    for (int level = 0; level < 10; ++level) {
        expected.push_back("Start " + std::to_string(level));
        expected.push_back("Complete " + std::to_string(level));
    }
    EXPECT_EQ(progression, expected);
    auto has = [&](const std::string& id) {
        return std::find(design.begin(), design.end(), id) != design.end();
    };
    EXPECT_TRUE(has("Notification:NtfOn"));
    // The adverts are asked for from the start.
    EXPECT_TRUE(has("ADInterstitial:Request:maxm"));
    EXPECT_TRUE(has("ADRewardVideo:Request:maxm"));
    // Each interstitial the player met is in the file under its level.
    ASSERT_EQ(report.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        int met = 0;
        for (auto at = report[i].find("interstitial"); at != std::string::npos;
             at = report[i].find("interstitial", at + 1))
            ++met;
        EXPECT_EQ(interstitialsShown[std::to_string(i)], met) << report[i];
    }

    // Whatever else play raised (shuffles, no-match offers, videos, adverts) has its exact form.
    const std::regex known(
        "(DoHint|DoShuffle|NoMatch):Normal_[0-9]+|UmengClickToWatchVideo:(True|False)|"
        "AD(Banner|Interstitial|RewardVideo):(Request|Loaded|Open|Fail|Click|Finished):(maxm|own)|"
        "SdkError:(Remoteconfig_Fetch|ShowInti_Nofill|ShowRewardVideo_Nofill)|"
        "Notification:(NtfOn|OnNotificationsReceived)|MahjongSkinUnlocked:[1-5]|BuyHints:[0-9]+");
    for (const auto& id : design) EXPECT_TRUE(std::regex_match(id, known)) << id;

    // Firebase gets the events without ":" only, each with its one parameter.
    int interstitialRequests = 0;
    for (const auto& e : Lines(folder_.dir / "analytics" / "firebase_events.jsonl")) {
        const std::string name = e["name"];
        EXPECT_EQ(name.find(':'), std::string::npos) << name;
        EXPECT_EQ(e["params"].size(), 1u) << name;
        interstitialRequests +=
            name == "ADInterstitial" && e["params"].value("Request", "") == "maxm";
    }
    EXPECT_GE(interstitialRequests, 1);
}

}  // namespace
