// --autoplay from end to end: the automatic player wins levels from the current one on the headless
// game and reports each.
#include "app/AutoPlay.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/shell/NormalModeFixture.h"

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

}  // namespace
