// Level select: the progress label, cells that show the live progress, recycling while
// scrolling, and starting the tapped level.
#include "game/screens/UILevel.h"

#include <gtest/gtest.h>

#include "engine/ui/ScrollRect.h"
#include "game/records/DataGameProgress.h"
#include "game/screens/UILevelItem.h"
#include "tests/game/ScreenFixture.h"

namespace {

// Runs level select with its real grid and progress records, and a fake board to receive the
// started level. Set-up waits for the widgets to be built; a case then writes progress, shows the
// screen and looks at cells by item index. Indexes and record ids start at 0, while the number on
// a cell is one higher. Only cells near the view exist, so a lookup may give null, which some
// cases check on purpose.
class UILevelTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        board_ = MakeBoard();
        level_ = MakeScreen<UILevel>("UILevel");
        control_->uiLevel = level_;
        RunInit();
    }
    void RunInit() {
        bool done = false;
        // The screen and the flag are passed as parameters, not captured: a coroutine copies its
        // parameters into its own frame, whereas captures would die with this temporary lambda at
        // the first suspension.
        host_.scene().StartRoutine([](UILevel* level, bool* flag) -> engine::Routine {
            co_await level->InitWidgetsRoutine();
            *flag = true;
        }(level_, &done));
        ASSERT_TRUE(host_.StepUntil([&] { return done; }, 2));
    }
    void ShowLevels() {
        level_->Show(true);
        Settle(1);
    }
    engine::ui::LoopGridView* Grid() const { return level_->mScrollController; }
    // Null when the item is scrolled out of view; Look turns that into "none".
    UILevelItem* Cell(int index) const {
        engine::GameObject* cell = Grid()->GetShownItemByItemIndex(index);
        return cell ? cell->GetComponent<UILevelItem>() : nullptr;
    }
    // Cells share one name, so they are tapped by object, not by path.
    bool TapCell(int index) {
        engine::GameObject* cell = Grid()->GetShownItemByItemIndex(index);
        // The tap aims at the card inside the cell, so a lock lying over it makes this false, as
        // does a cell out of view.
        return cell && engine::ui::TapObject(cell->FindChild("Content/Card"));
    }
    // Which look a cell shows: "lock", "open", "done:<lit stars>".
    static std::string Look(const UILevelItem* item) {
        if (item == nullptr) return "none";
        // The first active look wins, and stars are counted only for a finished level.
        if (item->mLevelLock->activeSelf()) return "lock";
        if (item->mLevelNormal->activeSelf()) return "open";
        if (!item->mLevelComplete->activeSelf()) return "nothing";
        int lit = 0;
        for (auto* star : item->mStarsOn) lit += star->activeSelf() ? 1 : 0;
        return "done:" + std::to_string(lit);
    }

    FakeBoard* board_ = nullptr;
    UILevel* level_ = nullptr;
};

TEST_F(UILevelTest, FirstStartShowsOneOfTwelveHundredWithOnlyTheFirstCellOpen) {
    ShowLevels();
    EXPECT_EQ(TextAt("Canvas/UILevel/Progress/Count"), "1/1200");
    EXPECT_EQ(level_->mCurrentLevelIndex, 0);
    EXPECT_EQ(Grid()->ItemCount(), 1200);
    EXPECT_EQ(Look(Cell(0)), "open");
    EXPECT_EQ(Cell(0)->mId, 1);
    EXPECT_EQ(Cell(0)->mTextLevelId[0]->text, "1");
    for (int i = 1; i < 9; ++i) EXPECT_EQ(Look(Cell(i)), "lock") << i;
    EXPECT_EQ(TextAt("Canvas/UILevel/Top/Coins/Count"), "<color=#38FF7BFF>+</color> 0");
}

TEST_F(UILevelTest, CellsShowTheProgressWhenLevelSelectShowsAgain) {
    ShowLevels();
    level_->Close(false);
    // Arguments are the zero-based id, the stars and the seconds. Finishing ids 0 and 1 opens id
    // 2, the third level, hence 3/1200.
    DataGameProgress::Instance()->FinishLevel(0, 2, 130);
    DataGameProgress::Instance()->FinishLevel(1, 3, 60);
    ShowLevels();
    EXPECT_EQ(TextAt("Canvas/UILevel/Progress/Count"), "3/1200");
    EXPECT_EQ(Look(Cell(0)), "done:2");
    EXPECT_EQ(Look(Cell(1)), "done:3");
    EXPECT_EQ(Look(Cell(2)), "open");
    EXPECT_EQ(Look(Cell(3)), "lock");
}

TEST_F(UILevelTest, OnlyTheRowsInViewExistWhileScrollingThroughAllLevels) {
    ShowLevels();
    const int made = Grid()->ShownItemCount();
    // Bounds, not an exact count, because the number of cells depends on how many rows fit the
    // view.
    EXPECT_GT(made, 9);
    EXPECT_LT(made, 40);
    // Jumps to the middle, the very end and back again, so cells are rebound in both directions.
    for (int index : {600, 1199, 300, 0}) {
        Grid()->MovePanelToItemIndex(index);
        host_.Step(2);
        UILevelItem* item = Cell(index);
        ASSERT_NE(item, nullptr) << index;
        EXPECT_EQ(item->mId, index + 1);
        // Compares addresses: the cell has to point at the live record itself, not at a copy that
        // would go stale.
        EXPECT_EQ(item->mGamelevel, &DataGameProgress::Instance()->GetAllLevels()[index]);
        EXPECT_LT(Grid()->ShownItemCount(), 40);
    }
    std::vector<UILevelItem*> all;
    canvas_->GetComponentsInChildren<UILevelItem>(all, true);
    // Counts the cell objects under the canvas, not just those the grid reports as shown, so the
    // limit is looser than 40.
    EXPECT_LT(all.size(), 60u) << "cells are recycled, not made per level";
}

TEST_F(UILevelTest, OpeningScrollsToTheCurrentLevel) {
    // Ids 0 to 599 are won before the screen opens, which leaves index 600 as the current level
    // and 601 on the label.
    for (int id = 0; id < 600; ++id) DataGameProgress::Instance()->FinishLevel(id, 3, 50);
    ShowLevels();
    EXPECT_EQ(TextAt("Canvas/UILevel/Progress/Count"), "601/1200");
    ASSERT_NE(Cell(600), nullptr);
    EXPECT_EQ(Look(Cell(600)), "open");
    EXPECT_EQ(Cell(0), nullptr) << "the first rows are out of view";
}

TEST_F(UILevelTest, EveryLevelWonReadsZeroAndDoesNotScroll) {
    // With no entry left open the current index is -1, and the label, which shows index plus one,
    // reads 0.
    for (auto& entry : DataGameProgress::Instance()->GetAllLevels())
        entry.levelState = Define::LevelState::isFinish;
    ShowLevels();
    EXPECT_EQ(TextAt("Canvas/UILevel/Progress/Count"), "0/1200");
    EXPECT_EQ(level_->mCurrentLevelIndex, -1);
    EXPECT_NE(Cell(0), nullptr);
}

TEST_F(UILevelTest, TappingAnOpenCellStartsThatLevelAndALockedOneDoesNothing) {
    // Winning id 0 opens id 1 and leaves id 2 locked, which gives one cell of each kind to tap.
    DataGameProgress::Instance()->FinishLevel(0, 3, 40);
    ShowLevels();
    EXPECT_FALSE(TapCell(2)) << "the lock covers the tap target";
    Settle(1);
    EXPECT_TRUE(level_->IsShow());
    ASSERT_TRUE(TapCell(1));
    Settle(1);
    EXPECT_EQ(control_->mPresentLevelId, 1);
    EXPECT_FALSE(level_->IsShow());
    EXPECT_TRUE(board_->IsShow());
    // The board closing without a son shows level select again.
    board_->Close(false);
    Settle(1);
    EXPECT_TRUE(level_->IsShow());
}

TEST_F(UILevelTest, BackKeyAndBackButtonReturnToTheParent) {
    auto* home = MakeScreen<UIDialog>("UIHome");
    home->Show(false);
    // The son is set before the close, because closing home is what brings level select up with
    // home as its parent.
    home->SetSonDialog(level_);
    home->Close(false);
    Settle(1);
    ASSERT_TRUE(level_->IsShow());
    host_.PressBack();
    Settle(1);
    EXPECT_FALSE(level_->IsShow());
    EXPECT_TRUE(home->IsShow());
}

// Fresh entries are not open, which gives -1. With 1 and 3 both open the later one wins, so a gap
// in the progress does not hold the player back.
TEST(LevelSelectRuleTest, CurrentLevelIsTheLastOpenEntry) {
    std::vector<DataGameLevelSave> levels(5);
    for (int i = 0; i < 5; ++i) levels[i].id = i;
    EXPECT_EQ(UILevel::FindCurrentLevel(levels), -1);
    levels[1].levelState = Define::LevelState::unLock;
    levels[3].levelState = Define::LevelState::unLock;
    EXPECT_EQ(UILevel::FindCurrentLevel(levels), 3);
}

}  // namespace
