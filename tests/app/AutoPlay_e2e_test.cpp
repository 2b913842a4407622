// --autoplay from end to end: the automatic player wins levels from the current one on the headless
// game and reports each, and with shopping on goes through the store and the skin screen.
#include "app/AutoPlay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/records/DataGameUser.h"

#include "game/NormalModeFixture.h"

namespace {

using e2e::NormalModeE2E;

TEST_F(NormalModeE2E, AutoplayWinsLevelsFromTheCurrentOneAndReportsEach) {
    StartGame();
    std::vector<std::string> lines;
    int exitCode = -1;
    AutoPlay::Attach(
        3, 7, [&](const std::string& line) { lines.push_back(line); },
        [&](int code) { exitCode = code; });
    ASSERT_TRUE(host_->StepUntil([&] { return exitCode >= 0; }, 900));
    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(lines.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i].rfind("level " + std::to_string(i + 1) + ": ", 0), 0u) << lines[i];
    EXPECT_EQ(TextAt("Canvas/UILevelWin/Panel/Time/Value").size(), 5u);
    const auto levels = nlohmann::json::parse(Stored("NormalDataGameLevelSaveName"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(levels[i]["levelState"], 2) << i;
    EXPECT_EQ(levels[3]["levelState"], 1);
}

TEST_F(NormalModeE2E, AShoppingAutoplayBuysHintsInTheStoreAndASkinOnTheSkinScreen) {
    StartGame();
    std::vector<std::string> lines;
    int exitCode = -1;
    AutoPlay* player = AutoPlay::Attach(
        4, 7, [&](const std::string& line) { lines.push_back(line); },
        [&](int code) { exitCode = code; });
    player->shop = true;
    // Coins for a pack of hints and for the first skin; no hint left, so that level 2's hint
    // button opens the store.
    DataGameUser* user = DataGameUser::Instance();
    user->AddUserCoins(150);
    user->ReduceUserHints(user->GetUserHints());
    ASSERT_TRUE(host_->StepUntil([&] { return exitCode >= 0; }, 1500));
    EXPECT_EQ(exitCode, 0);
    auto has = [&lines](const std::string& start) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    };
    EXPECT_TRUE(has("shop: no hint left, the hint button opens the store"));
    EXPECT_TRUE(has("shop: buying 10 hints for 50 coins, holding "));
    EXPECT_TRUE(has("shop: bought 10 hints, "));
    EXPECT_TRUE(has("shop: the skin screen, "));
    EXPECT_TRUE(has("shop: buying skin 2 (Character) for 100 coins, holding "));
    EXPECT_TRUE(has("shop: bought skin 2 (Character), "));
    EXPECT_TRUE(has("shop: a hint, 9 hints left")) << "level 4 uses one of the ten";
    EXPECT_TRUE(has("level 4: "));
    // What the store file holds agrees: the skin owned and in use, the hints left.
    EXPECT_EQ(Stored("DataThemeName"), "[1,0,2,0,0]");
    EXPECT_EQ(nlohmann::json::parse(Stored("DataGameUserSave"))["Hints"], 9);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
