// Every dialog from the keyboard: Tab walks its buttons and no other (the screen under it has none
// of the keys), the focus starts on the marked button where there is one, Escape closes it and the
// focus comes back to the board; on the board the cursor visits free tiles only, or every tile
// when the options say so, and Enter selects as a tap does.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/Motion.h"
#include "engine/ui/Button.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Text.h"
#include "game/NormalModeFixture.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/controller/UIControl.h"
#include "game/records/DataComfort.h"
#include "sdk/views/CurrentTopDialog.h"

namespace {

using e2e::NormalModeE2E;
using engine::GameObject;
using engine::Key;

class DialogKeysE2E : public NormalModeE2E {
protected:
    engine::ui::FocusNavigator& Nav() { return *engine::ui::FocusNavigator::Get(host_->scene()); }
    void Press(Key key, bool shift = false) {
        host_->scene().PressKey(key, shift);
        host_->Step();
    }
    GameObject* Focused() { return Nav().Focused(); }
    bool OnBoardTile() {
        GameObject* f = Focused();
        return f != nullptr && Board()->mBoard != nullptr && f->IsChildOf(Board()->mBoard);
    }
};

struct DialogCase {
    const char* path;  // under the main canvas
    std::function<void(UIControl&)> open;
    const char* defaultButton;  // the child the focus starts on; empty: the first in order
};

TEST_F(DialogKeysE2E, TabWalksEachDialogsButtonsOnlyEscapeClosesItAndEnterPresses) {
    StartAtBoard(0);
    Press(Key::Tab);  // the ring shows: on the board, the cursor on a tile
    ASSERT_TRUE(OnBoardTile());
    const DialogCase cases[] = {
        {"Canvas/UIPause", [](UIControl& c) { c.ShowPause(); }, "Panel/Resume"},
        {"Canvas/UIOption", [](UIControl& c) { c.ShowOption(); }, ""},
        {"Canvas/UIStore", [](UIControl& c) { c.ShowStore(); }, ""},
        {"Canvas/UITipNoStars", [](UIControl& c) { c.ShowNoStars(0); }, "Panel/Watch"},
        {"Canvas/UITipNoMatch", [](UIControl& c) { c.ShowNoMatch(); }, "Panel/Continue"},
        {"Canvas/UITipVideoUnavailable", [](UIControl& c) { c.ShowVideoUnavailable(); },
         "Panel/Ok"},
        {"Canvas/UITipVideoAddHints", [](UIControl& c) { c.ShowVideoAddDiamonds(); },
         "Panel/Watch"},
        {"Canvas/UIDailyChallengeHelp", [](UIControl& c) { c.ShowChallengeHelp(); }, "Panel/OK"},
        {"Canvas/UITipGetHint", [](UIControl& c) { c.ShowGetHint(1); }, "Panel/Ok"},
        {"Canvas/UITipPayConfirm", [](UIControl& c) { c.ShowPayConfirm("10 hints", 50, [] {}); },
         "Panel/Buy"},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.path);
        c.open(*control_);
        ASSERT_TRUE(host_->StepUntil([&] { return Open(c.path); }, 2));
        host_->StepSeconds(1);
        GameObject* dialog = host_->Find(c.path);
        ASSERT_NE(dialog, nullptr);
        // The focus moved into the dialog, onto its marked button.
        ASSERT_NE(Focused(), nullptr);
        EXPECT_TRUE(Focused()->IsChildOf(dialog));
        if (*c.defaultButton != 0) {
            EXPECT_EQ(Focused(), dialog->FindChild(c.defaultButton));
        }
        // The dialog's buttons that a player could press.
        std::set<GameObject*> buttons;
        std::vector<engine::ui::Selectable*> all;
        dialog->GetComponentsInChildren<engine::ui::Selectable>(all);
        for (auto* s : all)
            if (s->IsInteractable()) buttons.insert(s->gameObject());
        ASSERT_FALSE(buttons.empty());
        std::set<GameObject*> visited;
        for (size_t i = 0; i < buttons.size() + 1; ++i) {
            Press(Key::Tab);
            ASSERT_NE(Focused(), nullptr);
            EXPECT_TRUE(Focused()->IsChildOf(dialog)) << Focused()->Path();
            visited.insert(Focused());
        }
        for (GameObject* b : buttons) EXPECT_EQ(visited.count(b), 1u) << b->Path();
        EXPECT_TRUE(Nav().ringShown());
        // Escape closes it; the focus goes back to the board.
        host_->PressBack();
        ASSERT_TRUE(host_->StepUntil([&] { return !Open(c.path); }, 3));
        host_->StepSeconds(0.5);
        EXPECT_TRUE(OnBoardTile()) << (Focused() ? Focused()->Path() : "no focus");
        host_->StepSeconds(0.5);
    }
    // Enter presses the focused button: the pause dialog's Resume, the help's OK, a notice's Ok.
    const DialogCase closers[] = {
        {"Canvas/UIPause", [](UIControl& c) { c.ShowPause(); }, "Panel/Resume"},
        {"Canvas/UIDailyChallengeHelp", [](UIControl& c) { c.ShowChallengeHelp(); }, "Panel/OK"},
        {"Canvas/UITipGetHint", [](UIControl& c) { c.ShowGetHint(1); }, "Panel/Ok"},
        {"Canvas/UITipVideoUnavailable", [](UIControl& c) { c.ShowVideoUnavailable(); },
         "Panel/Ok"},
    };
    for (const DialogCase& c : closers) {
        SCOPED_TRACE(std::string("Enter on ") + c.path);
        c.open(*control_);
        ASSERT_TRUE(host_->StepUntil([&] { return Open(c.path); }, 2));
        host_->StepSeconds(1);
        ASSERT_EQ(Focused(), host_->Find(c.path)->FindChild(c.defaultButton));
        Press(Key::Enter);
        ASSERT_TRUE(host_->StepUntil([&] { return !Open(c.path); }, 3));
        host_->StepSeconds(0.5);
        EXPECT_TRUE(OnBoardTile());
    }
}

TEST_F(DialogKeysE2E, TheCursorVisitsFreeTilesOnlyUnlessTheOptionsSayEveryTile) {
    // The first level with tiles on three layers or more.
    StartAtBoard(45);
    auto tileOf = [](GameObject* image) {
        return image != nullptr && image->parent() != nullptr
                   ? image->parent()->GetComponent<UIMahjong>()
                   : nullptr;
    };
    auto visitAll = [&](int presses) {
        std::set<UIMahjong*> seen;
        for (int i = 0; i < presses; ++i) {
            for (Key key : {Key::Right, Key::Down, Key::Left, Key::Up, Key::Right, Key::Right})
                Press(key);
            if (UIMahjong* tile = tileOf(Focused())) seen.insert(tile);
        }
        return seen;
    };
    Press(Key::Right);
    ASSERT_NE(tileOf(Focused()), nullptr) << "the board's focus starts on a tile";
    int blocked = 0;
    for (UIMahjong* tile : visitAll(40)) blocked += tile->mCanMatch ? 0 : 1;
    EXPECT_EQ(blocked, 0) << "the cursor rests on free tiles only";

    DataComfort comfort = DataComfort::Load();
    comfort.cursorAllTiles = true;
    comfort.Save();
    host_->Step(2);
    blocked = 0;
    for (UIMahjong* tile : visitAll(40)) blocked += tile->mCanMatch ? 0 : 1;
    EXPECT_GT(blocked, 0) << "with every tile on, blocked tiles are visited too";

    // Enter selects the free tile under the cursor, as a tap would.
    comfort.cursorAllTiles = false;
    comfort.Save();
    host_->Step(2);
    Press(Key::Tab, true);
    Press(Key::Tab);
    UIMahjong* tile = tileOf(Focused());
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(tile->mCanMatch);
    Press(Key::Enter);
    host_->Step(2);
    EXPECT_EQ(Board()->mGame.Board().Selected(), tile->mId);
}

// The options' sight switches, pressed with the keyboard: each shows and stores its own value and
// takes effect at once.
TEST_F(DialogKeysE2E, TheLargerTextAndReducedMotionSwitchesStoreAndApplyTheirOwnValues) {
    struct Restore {
        ~Restore() {
            engine::ui::Text::SetScale(1);
            engine::SetReducedMotion(false);
        }
    } restore;
    StartGame();
    CollectDailyReward();
    control_->ShowOption();
    ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UIOption"); }, 2));
    host_->StepSeconds(1);
    const struct {
        const char* toggle;
        std::function<bool(const DataComfort&)> stored;
        std::function<bool()> applied;
    } cases[] = {
        {"Canvas/UIOption/Panel/LargeText/Toggle", [](const DataComfort& c) { return c.largeText; },
         [] { return engine::ui::Text::Scale() == DataComfort::kLargeTextScale; }},
        {"Canvas/UIOption/Panel/ReducedMotion/Toggle",
         [](const DataComfort& c) { return c.reducedMotion; },
         [] { return engine::ReducedMotion(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toggle);
        GameObject* toggle = host_->Find(c.toggle);
        ASSERT_NE(toggle, nullptr);
        EXPECT_FALSE(toggle->GetComponent<engine::ui::Toggle>()->isOn());
        Nav().SetFocus(toggle);
        Press(Key::Enter);
        EXPECT_TRUE(toggle->GetComponent<engine::ui::Toggle>()->isOn());
        EXPECT_TRUE(c.stored(DataComfort::Load()));
        EXPECT_TRUE(c.applied());
        Press(Key::Space);
        EXPECT_FALSE(c.stored(DataComfort::Load()));
        EXPECT_FALSE(c.applied());
    }
    const DataComfort after = DataComfort::Load();
    EXPECT_FALSE(after.cornerIndices);
    EXPECT_FALSE(after.cursorAllTiles) << "the other switches kept";
}

}  // namespace

namespace {

// Regression: a player who came to the board by keys (Enter on Play, Enter on the level) found
// the ring on the board's pause button, not on a tile.
TEST_F(DialogKeysE2E, ABoardReachedByKeysStartsTheRingOnATile) {
    StartGame();
    CollectDailyReward();
    Press(Key::Tab);
    host_->StepSeconds(0.5);
    Press(Key::Enter);  // Play
    host_->StepSeconds(1.5);
    Press(Key::Enter);  // the current level
    host_->StepSeconds(3);
    ASSERT_NE(Board(), nullptr);
    ASSERT_TRUE(Board()->IsShow());
    GameObject* f = Focused();
    EXPECT_TRUE(OnBoardTile()) << "the ring is on " << (f != nullptr ? f->Path() : "nothing");
}

}  // namespace
