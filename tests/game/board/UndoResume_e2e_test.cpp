// The board's undo and the resume of an unfinished level, played through the whole game as a
// player would: the shipped layouts, taps, the keyboard, quitting and a killed process.
#include <gtest/gtest.h>

#include <string>

#include "game/shell/NormalModeFixture.h"

namespace {

class BoardE2E : public e2e::NormalModeE2E {
protected:
    // From a fresh start to level 1's board: the login reward collected, level select, the cell.
    void OpenFirstLevel() {
        ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UITipDailyLogin"); }, 2));
        host_->StepSeconds(1);
        ASSERT_TRUE(host_->Tap("Canvas/UITipDailyLogin/Panel/Collect"));
        host_->StepSeconds(2.5);
        ASSERT_TRUE(host_->Tap("Canvas/UIHome/Menu/Play"));
        ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UILevel"); }, 2));
        host_->StepSeconds(0.5);
        TapLevelCell(0);
    }
    // Takes the next pair of the clearing plan by tapping it, and waits for its flight.
    void TakeAPair() {
        UIGame* board = Board();
        const auto plan = board->mState.PlanClear();
        ASSERT_FALSE(plan.empty());
        ASSERT_TRUE(engine::ui::TapObject(board->TileView(plan[0][0])->mImage));
        host_->Step(3);
        ASSERT_TRUE(engine::ui::TapObject(board->TileView(plan[0][1])->mImage));
        ASSERT_TRUE(host_->StepUntil([&] { return board->pairsInFlight() == 0; }, 3));
    }
};

TEST_F(BoardE2E, TheUndoButtonAndCtrlZPutPairsBackAndCapTheLevelAtTwoStars) {
    StartGame();
    OpenFirstLevel();
    UIGame* board = Board();
    const int tiles = board->mState.TilesLeft();
    EXPECT_EQ(TextAt("Canvas/UIGame/Top/Stars/Title").substr(0, 19), "No Shuffle, No Undo");
    TakeAPair();
    TakeAPair();
    EXPECT_EQ(board->mState.TilesLeft(), tiles - 4);

    ASSERT_TRUE(host_->Tap("Canvas/UIGame/Bottom/Undo"));
    ASSERT_TRUE(host_->StepUntil([&] { return board->pairsInFlight() == 0; }, 3));
    EXPECT_EQ(board->mState.TilesLeft(), tiles - 2);
    EXPECT_EQ(TextAt("Canvas/UIGame/Top/Stars/Title").substr(0, 10), "No Shuffle");
    EXPECT_EQ(TextAt("Canvas/UIGame/Top/Stars/Title").find("Undo"), std::string::npos);
    EXPECT_FALSE(Open("Canvas/UIGame/Top/Stars/Star3/On"));

    host_->PressUndo();
    host_->Step();
    EXPECT_EQ(board->pairsInFlight(), 1);
    ASSERT_TRUE(host_->StepUntil([&] { return board->pairsInFlight() == 0; }, 3));
    EXPECT_EQ(board->mState.TilesLeft(), tiles);
    EXPECT_EQ(board->mUndoTimes, 2);

    // Under the pause dialog the shortcut does nothing.
    TakeAPair();
    ASSERT_TRUE(host_->Tap("Canvas/UIGame/Top/Pause"));
    ASSERT_TRUE(host_->StepUntil([&] { return control_->uiPauseDialog() != nullptr; }, 2));
    host_->StepSeconds(0.5);
    host_->PressUndo();
    host_->StepSeconds(1.5);
    EXPECT_EQ(board->mState.TilesLeft(), tiles - 2);

    // The level won after undos has two stars at most.
    host_->PressBack();
    ASSERT_TRUE(host_->StepUntil([&] { return control_->uiPauseDialog() == nullptr; }, 3));
    host_->StepSeconds(0.5);
    ClearBoard();
    ASSERT_TRUE(host_->StepUntil([&] { return control_->uiLevelWinDialog() != nullptr; }, 3));
    EXPECT_EQ(control_->uiLevelWinDialog()->mStarCount, 2);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
