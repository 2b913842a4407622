// Level select and the level-win dialog as a player meets them: the back key on the win goes where
// its Levels button goes, the list opens on the current level whatever was scrolled to before,
// and a locked level answers a tap with a shake and a notice saying what opens it.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Frame.h"
#include "engine/ui/LoopGridView.h"
#include "engine/ui/ScrollRect.h"
#include "game/NormalModeFixture.h"
#include "game/board/UIGame.h"
#include "game/controller/UIControl.h"
#include "game/screens/UILevel.h"
#include "game/screens/UILevelItem.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/views/CurrentTopDialog.h"

namespace {

using e2e::NormalModeE2E;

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
        engine::GameObject* cell = Levels()->mScrollController->GetShownItemByItemIndex(index);
        if (cell == nullptr || !cell->activeInHierarchy()) return false;
        auto* scroll =
            Levels()->mScrollController->gameObject()->GetComponent<engine::ui::ScrollRect>();
        engine::GameObject* viewport =
            scroll && scroll->viewport ? scroll->viewport.Get() : scroll->gameObject();
        using namespace engine::ui;
        const Frame cf = FrameOf(*cell), vf = FrameOf(*viewport);
        const engine::Rect c = TransformedBounds(cf.world, cf.LocalRect());
        const engine::Rect v = TransformedBounds(vf.world, vf.LocalRect());
        const engine::Rect o = Intersect(c, v);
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
    ASSERT_FALSE(CellInView(0));
    host_->PressBack();
    ASSERT_TRUE(host_->StepUntil([&] { return HomeShown(); }, 3));
    host_->StepSeconds(0.5);
    ASSERT_TRUE(host_->Tap("Canvas/UIHome/Menu/Play"));
    ASSERT_TRUE(host_->StepUntil([&] { return LevelsOnTop(); }, 2));
    host_->StepSeconds(0.5);
    EXPECT_TRUE(CellInView(0)) << "level 1, the current one, is in view";
}

TEST_F(LevelSelectE2E, ALockedLevelShakesAndSaysWhatOpensIt) {
    StartGame();
    ToLevelSelect();
    engine::GameObject* cell = Levels()->mScrollController->GetShownItemByItemIndex(4);
    ASSERT_NE(cell, nullptr);
    UILevelItem* item = cell->GetComponentInChildren<UILevelItem>(true);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->mLevelLock->activeInHierarchy());
    ASSERT_TRUE(engine::ui::TapObject(item->mLockButton->gameObject()));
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
    EXPECT_LT(host_->Find("Canvas/UILevel/Notice")->rect().localScale.x, 0.1f);
}

}  // namespace

namespace {

// A wheel notch over 1,200 levels moves the list a whole row at least (it moved 40 units, a sixth
// of a row); Page Down and Page Up a screen, Home and End to the ends, the focus going along.
TEST_F(LevelSelectE2E, AWheelNotchMovesARowAndThePagingKeysAScreenOrToTheEnds) {
    StartGame();
    ToLevelSelect();
    auto* scroll =
        Levels()->mScrollController->gameObject()->GetComponent<engine::ui::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    engine::GameObject* content = scroll->content.Get();
    // A row is a cell of 236 and a gap of 22; one notch is 60 units of wheel.
    const float row = 236 + 22;
    const float before = content->rect().anchoredPosition.y;
    engine::ui::EventSystem::Get(host_->scene())
        ->Process({engine::ui::PointerAction::Scroll,
                   0,
                   scroll->gameObject()->WorldPosition(),
                   {0, -1 * 60}});
    host_->Step(2);
    EXPECT_GE(content->rect().anchoredPosition.y - before, row - 1);

    auto* nav = engine::ui::FocusNavigator::Get(host_->scene());
    auto press = [&](engine::Key key) {
        host_->scene().PressKey(key);
        host_->Step(2);
    };
    auto focusedLevel = [&]() -> int {
        for (engine::GameObject* p = nav->Focused(); p; p = p->parent())
            if (auto* item = p->GetComponent<UILevelItem>()) return item->mId;
        return 0;
    };
    press(engine::Key::Home);
    EXPECT_EQ(focusedLevel(), 1);
    EXPECT_TRUE(CellInView(0));
    press(engine::Key::PageDown);
    const int afterPage = focusedLevel();
    // A screen of whole rows further on (3 levels a row), the first one out of view before.
    EXPECT_GT(afterPage, 3);
    EXPECT_EQ((afterPage - 1) % 3, 0);
    EXPECT_TRUE(CellInView(afterPage - 1));
    press(engine::Key::PageUp);
    EXPECT_EQ(focusedLevel(), 1);
    press(engine::Key::End);
    EXPECT_EQ(focusedLevel(), 1200);
    EXPECT_TRUE(CellInView(1199));
    // Up moves a row.
    press(engine::Key::Up);
    EXPECT_EQ(focusedLevel(), 1197);
    EXPECT_TRUE(CellInView(1196));
}

}  // namespace
