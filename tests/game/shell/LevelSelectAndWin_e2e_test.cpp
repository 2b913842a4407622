// Level select and the level-win dialog as a player meets them: the back key on the win goes where
// its Levels button goes, the list opens on the current level whatever was scrolled to before,
// and a locked level answers a tap with a shake and a notice saying what opens it.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/Frame.h"
#include "engine/ui/LoopGridView.h"
#include "engine/ui/ScrollRect.h"
#include "game/board/UIGame.h"
#include "game/shell/NormalModeFixture.h"
#include "game/shell/UIControl.h"
#include "game/shell/UILevel.h"
#include "game/shell/UILevelItem.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/views/CurrentTopDialog.h"

namespace {

using e2e::NormalModeE2E;

// Drives the whole game headless from a fresh start to level select, then on to a win, a reopened
// list or a locked cell. Each test calls StartGame and then ToLevelSelect, since the helpers use
// the host and control that StartGame creates. Screens are judged by which dialog is on top and
// which objects are active, and waits are in simulated time, so a step must settle before the next
// tap.
class LevelSelectE2E : public NormalModeE2E {
protected:
    void ToLevelSelect() {
        CollectDailyReward();
        ASSERT_TRUE(host_->Tap("Canvas/UIHome/Menu/Play"));
        ASSERT_TRUE(host_->StepUntil([&] { return LevelsOnTop(); }, 2));
        host_->StepSeconds(0.5);
    }
    bool LevelsOnTop() const {
        return Lumo::CurrentTopDialog::Get() == static_cast<Lumo::LumoView*>(Levels());
    }
    // Whether the cell of index is shown inside the list's viewport.
    bool CellInView(int index) const {
        // A cell the list does not currently hold, or holds inactive, counts as out of view.
        engine::GameObject* cell = Levels()->mScrollController->GetShownItemByItemIndex(index);
        if (cell == nullptr || !cell->activeInHierarchy()) return false;
        auto* scroll = Levels()->mScrollController->gameObject()->GetComponent<engine::ui::ScrollRect>();
        // Without a viewport of its own, the scroll rect's object is the visible area.
        engine::GameObject* viewport = scroll && scroll->viewport ? scroll->viewport.Get()
                                                                  : scroll->gameObject();
        using namespace engine::ui;
        const Frame cf = FrameOf(*cell), vf = FrameOf(*viewport);
        const engine::Rect c = TransformedBounds(cf.world, cf.LocalRect());
        const engine::Rect v = TransformedBounds(vf.world, vf.LocalRect());
        const engine::Rect o = Intersect(c, v);
        // The overlap may fall short by one unit, which absorbs rounding: a cell 100 high passes
        // with 99 showing but not with 98. A cell cut off at the edge is therefore not in view.
        return o.width >= c.width - 1 && o.height >= c.height - 1;
    }
};

TEST_F(LevelSelectE2E, BackKeyOnTheWinGoesToLevelSelectLikeItsLevelsButton) {
    StartGame();
    // The win's buttons, not an interstitial over them: the policy is ready at once, so the
    // first win of a run may bring one.
    Lumo::AdSdk::Instance()->isRemoveAdCallback = [] { return true; };
    ToLevelSelect();
    TapLevelCell(0);
    ClearBoard();
    ASSERT_TRUE(host_->StepUntil([&] { return control_->uiLevelWinDialog() != nullptr; }, 3));
    host_->StepSeconds(3);
    host_->PressBack();
    ASSERT_TRUE(host_->StepUntil([&] { return LevelsOnTop(); }, 3));
    host_->StepSeconds(1);
    EXPECT_FALSE(Open("Canvas/UIGame")) << "the board is left, not kept empty behind";
    EXPECT_FALSE(Open("Canvas/UILevelWin"));
    EXPECT_EQ(TextAt("Canvas/UILevel/Progress/Count"), "2/1200");
    // The back key on level select then goes home, as its back button does.
    host_->PressBack();
    ASSERT_TRUE(host_->StepUntil([&] { return HomeShown(); }, 3));
}

TEST_F(LevelSelectE2E, OpensOnTheCurrentLevelWhateverWasScrolledToBefore) {
    StartGame();
    ToLevelSelect();
    ASSERT_TRUE(CellInView(0));
    Levels()->mScrollController->MovePanelToItemIndex(186, 0);
    host_->Step(2);
    // Proves that the list really moved away; without this, the last check would pass even if
    // reopening left the scroll position alone.
    ASSERT_FALSE(CellInView(0));
    host_->PressBack();
    ASSERT_TRUE(host_->StepUntil([&] { return HomeShown(); }, 3));
    host_->StepSeconds(0.5);
    // Play is tapped directly because ToLevelSelect has already dealt with the daily reward in
    // this run.
    ASSERT_TRUE(host_->Tap("Canvas/UIHome/Menu/Play"));
    ASSERT_TRUE(host_->StepUntil([&] { return LevelsOnTop(); }, 2));
    host_->StepSeconds(0.5);
    EXPECT_TRUE(CellInView(0)) << "level 1, the current one, is in view";
}

TEST_F(LevelSelectE2E, ALockedLevelShakesAndSaysWhatOpensIt) {
    StartGame();
    ToLevelSelect();
    // Cells count from 0 and stages from 1, so index 4 is Stage 5, which the notice ties to
    // winning Stage 4.
    engine::GameObject* cell = Levels()->mScrollController->GetShownItemByItemIndex(4);
    ASSERT_NE(cell, nullptr);
    UILevelItem* item = cell->GetComponentInChildren<UILevelItem>(true);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->mLevelLock->activeInHierarchy());
    ASSERT_TRUE(engine::ui::TapObject(item->mLockButton->gameObject()));
    // Two steps are enough to start the shake and too few to end it; 0.4 seconds later it must be
    // over.
    host_->Step(2);
    EXPECT_TRUE(item->mShake->IsPlaying("shake"));
    host_->StepSeconds(0.4);
    EXPECT_FALSE(item->mShake->IsPlaying());
    EXPECT_EQ(item->mContent->rect().anchoredPosition.x, 0.0f) << "the shake ends where it began";
    EXPECT_EQ(TextAt("Canvas/UILevel/Notice/Text"), "Stage 5 is locked\nWin Stage 4 to open it");
    EXPECT_GT(host_->Find("Canvas/UILevel/Notice")->rect().localScale.x, 0.9f);
    EXPECT_TRUE(LevelsOnTop()) << "a locked level does not start";
    EXPECT_FALSE(Open("Canvas/UIGame"));
    host_->StepSeconds(2.5);
    // The notice is judged by its scale, near full size while shown and almost nothing once it has
    // gone.
    EXPECT_LT(host_->Find("Canvas/UILevel/Notice")->rect().localScale.x, 0.1f);
}

}  // namespace
