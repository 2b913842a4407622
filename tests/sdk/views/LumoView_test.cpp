// The view framework: show and close hooks, son/parent hand-over, jumps, floating dialogs, the
// safe-area fit and the back key, driven by the headless host.
#include "sdk/views/LumoView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/TestHost.h"
#include "sdk/core/Singleton.h"
#include "sdk/views/CurrentTopDialog.h"
#include "sdk/views/LumoFloatDialog.h"

namespace {

using Lumo::CurrentTopDialog;
using Lumo::LumoFloatDialog;
using Lumo::LumoView;

// Writes each hook it runs into a shared journal as "<name>.<hook>".
template <class Base>
class Journaled : public Base {
public:
    // Borrowed from the fixture, never freed here. A hook that runs while this is still null
    // leaves no entry.
    std::vector<std::string>* journal = nullptr;
    std::string name;

protected:
    // These overrides only take notes and do not call the hooks of Base, so any work Base does in
    // them is skipped in these tests.
    void BeforeShow() override { Note("BeforeShow"); }
    void AfterShow() override { Note("AfterShow"); }
    void AfterClose() override { Note("AfterClose"); }

public:
    void Note(const std::string& what) {
        if (journal) journal->push_back(name + "." + what);
    }
};
using Screen = Journaled<LumoView>;
using Dialog = Journaled<LumoFloatDialog>;

// A screen whose back key opens a dialog over it, as the home screen asks to quit.
class QuitAskingScreen : public Screen {
public:
    // Null until the back key has been handled once; each further press replaces it.
    Dialog* asked = nullptr;
    void BackKey() override;
};

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Lumo::ResetSingletonsForTest();
        engine::SetLogToStderr(false);
        canvas_ = engine::GameObject::Create("Canvas");
    }
    void TearDown() override {
        // The safe area is platform-wide, so a test that narrowed it must not affect the layout of
        // the next one.
        engine::Platform::SetSafeArea({});
        engine::SetLogToStderr(true);
    }

    // Needs a T with journal and name, as Journaled provides. Screens start inactive by default
    // and appear only through Show. The active flag is applied last, after the component is added
    // and its journal is set.
    template <class T = Screen>
    T* MakeView(const std::string& name, bool active = false) {
        auto* go = engine::GameObject::Create(name, canvas_);
        auto* view = go->AddComponent<T>();
        view->journal = &journal_;
        view->name = name;
        go->SetActive(active);
        return view;
    }
    // Dialogs start active, unlike screens.
    Dialog* MakeDialog(const std::string& name) { return MakeView<Dialog>(name, true); }
    static LumoView* Top() { return CurrentTopDialog::Get(); }
    // Queues the key and runs one frame, so callers see the state after every view has had its
    // chance at the press.
    void Back() {
        host_.PressBack();
        host_.Step();
    }

    engine::TestHost host_;
    engine::GameObject* canvas_ = nullptr;
    std::vector<std::string> journal_;
};

// Runs while the back key is being handled, so the dialog is created and shown within the same
// frame as the key press. It is placed beside the screen under the same parent, not inside it.
void QuitAskingScreen::BackKey() {
    auto* go = engine::GameObject::Create("Quit", gameObject()->parent());
    asked = go->AddComponent<Dialog>();
    asked->journal = journal;
    asked->name = "Quit";
    asked->Show(true);
}

TEST_F(ViewTest, SonShowsOnCloseAndItsBackKeyReturnsToTheParent) {
    auto* home = MakeView("Home");
    auto* daily = MakeView("Daily");
    home->Show(true);
    host_.Step();
    // Links both ways: home remembers daily as the view to show on closing, and daily remembers
    // home as the view to go back to.
    home->SetSonDialog(daily);
    home->Close(true);
    EXPECT_TRUE(daily->IsShow());
    EXPECT_FALSE(home->IsShow());
    EXPECT_EQ(daily->parentDialog, home);
    EXPECT_EQ(Top(), daily);

    host_.Step(2);
    // Daily has no son of its own, so closing it leads back to its parent, home.
    Back();
    EXPECT_FALSE(daily->IsShow());
    EXPECT_TRUE(home->IsShow());
    EXPECT_EQ(Top(), home);
    // Home has no parent: its own back key closes it and shows nothing.
    host_.Step();
    Back();
    EXPECT_FALSE(home->IsShow());
    EXPECT_FALSE(daily->IsShow());
}

TEST_F(ViewTest, ShowingAgainStartsWithoutSonOrFloatingDialogs) {
    auto* home = MakeView("Home");
    auto* other = MakeView("Other");
    home->Show(true);
    home->SetSonDialog(other);
    // Showing a dialog while home is on top adds it to home's floating list, which gives the
    // second Show something to clear.
    MakeDialog("Tip")->Show(true);
    ASSERT_EQ(home->GetFloatSonDialog().size(), 1u);
    // A second Show without a Close in between empties the floating list and forgets the son. The
    // link is cut on this side only.
    home->Show(true);
    EXPECT_EQ(home->sonDialog, nullptr);
    EXPECT_TRUE(home->GetFloatSonDialog().empty());
    EXPECT_EQ(other->parentDialog, home);  // the son keeps its parent
}

TEST_F(ViewTest, OneShotCallbacksRunDuringShowAndHooksOnTheNextFrame) {
    auto* view = MakeView("View");
    view->beforeShowCallback = [&] { journal_.push_back("beforeShowCallback"); };
    view->afterShowCallback = [&] { journal_.push_back("afterShowCallback"); };
    view->Show(true);
    // Checked before any frame has run: both callbacks have fired inside Show, while the
    // BeforeShow and AfterShow hooks are still waiting for the next step.
    EXPECT_EQ(journal_, (std::vector<std::string>{"beforeShowCallback", "afterShowCallback"}));
    host_.Step();
    EXPECT_EQ(journal_, (std::vector<std::string>{"beforeShowCallback", "afterShowCallback",
                                                  "View.BeforeShow", "View.AfterShow"}));
    journal_.clear();
    view->Close(false);
    view->Show(true);
    host_.Step();
    // The callbacks are missing from this second round because each was used up by the first Show.
    // The hooks run every time.
    EXPECT_EQ(journal_,
              (std::vector<std::string>{"View.AfterClose", "View.BeforeShow", "View.AfterShow"}));
}

TEST_F(ViewTest, ClosingBeforeTheNextFrameDropsTheHooks) {
    auto* view = MakeView("View");
    view->Show(true);
    // Close comes before the frame that would have run the show hooks, and both are cancelled, not
    // merely delayed. AfterClose still runs, so it can be called without a BeforeShow or AfterShow
    // before it.
    view->Close(true);
    host_.Step(2);
    EXPECT_EQ(journal_, std::vector<std::string>{"View.AfterClose"});
}

TEST_F(ViewTest, CloseHandOverOrder) {
    auto* home = MakeView("Home");
    auto* next = MakeView("Next");
    home->Show(true);
    home->SetSonDialog(next);
    home->afterCloseCallback = [&] {
        // Records whether the son is already visible at the moment the callback runs. The expected
        // order is son shown, then callback, then the AfterClose hook, all inside Close with no
        // frame between.
        journal_.push_back(std::string("afterCloseCallback next shown=") +
                           (next->IsShow() ? "yes" : "no"));
    };
    home->Close(true);
    EXPECT_EQ(journal_,
              (std::vector<std::string>{"afterCloseCallback next shown=yes", "Home.AfterClose"}));
    // Emptied after use, so a later Close does not run it again.
    EXPECT_FALSE(home->afterCloseCallback);
}

TEST_F(ViewTest, JumpShowsTheTargetAndIgnoresSonAndParent) {
    auto* parent = MakeView("Parent");
    auto* view = MakeView("View");
    auto* son = MakeView("Son");
    auto* target = MakeView("Target");
    parent->Show(true);
    // Gives the view both a parent and, below, a son. Either would normally appear when it closes,
    // so neither showing after the jump proves that the jump overrides both.
    parent->SetSonDialog(view);
    parent->Close(true);
    view->SetSonDialog(son);
    int jumped = 0;
    view->afterJumpToCallback = [&] { ++jumped; };
    view->JumpTo(target);
    EXPECT_TRUE(target->IsShow());
    EXPECT_FALSE(view->IsShow());
    EXPECT_FALSE(son->IsShow());
    EXPECT_FALSE(parent->IsShow());
    EXPECT_EQ(jumped, 1);
    EXPECT_FALSE(view->JumpToCallback);
    EXPECT_EQ(Top(), target);
    view->Show(true);
    // The jump callbacks were spent by the first jump, so this close must leave the count at 1.
    view->CloseToJump(true);  // nothing pending any more
    EXPECT_EQ(jumped, 1);
}

TEST_F(ViewTest, FloatingDialogTakesTheBackKeyBeforeTheScreen) {
    // Both update orders: the dialog's behaviour before or after the screen's.
    for (bool dialogFirst : {true, false}) {
        SCOPED_TRACE(dialogFirst ? "dialog updates first" : "screen updates first");
        // Creation order sets the update order, so the dialog is made either here, before the
        // screen, or just after it. It is shown after the screen in both rounds, which makes the
        // screen its floating parent each time.
        Dialog* tip = dialogFirst ? MakeDialog("Tip") : nullptr;
        auto* screen = MakeView("Screen", true);
        if (!tip) tip = MakeDialog("Tip");
        screen->Show(true);
        tip->Show(true);
        EXPECT_EQ(tip->floatParentDialog, screen);
        EXPECT_EQ(Top(), tip);
        host_.Step();

        engine::Handle<Dialog> handle(tip);
        Back();
        EXPECT_EQ(handle, nullptr);  // destroyed at the end of the frame
        EXPECT_TRUE(screen->IsShow());
        EXPECT_EQ(Top(), screen);
        EXPECT_TRUE(screen->GetFloatSonDialog().empty());
        // With the dialog gone, the second press reaches the screen.
        Back();
        EXPECT_FALSE(screen->IsShow());
        screen->gameObject()->SetActive(false);
    }
}

TEST_F(ViewTest, StackedDialogsCloseTopFirst) {
    auto* screen = MakeView("Screen");
    screen->Show(true);
    auto* first = MakeDialog("First");
    first->Show(true);
    auto* second = MakeDialog("Second");
    second->Show(true);
    EXPECT_EQ(second->floatParentDialog, first);
    EXPECT_EQ(first->floatParentDialog, screen);
    // The dialog shown last is the last child of the canvas.
    EXPECT_EQ(canvas_->Child(canvas_->ChildCount() - 1), second->gameObject());
    host_.Step();

    engine::Handle<Dialog> firstHandle(first), secondHandle(second);
    // Each press closes one level of the chain: second, then first. The screen stays up
    // throughout.
    Back();
    EXPECT_EQ(secondHandle, nullptr);
    ASSERT_NE(firstHandle, nullptr);
    EXPECT_EQ(Top(), first);
    EXPECT_TRUE(screen->IsShow());
    Back();
    EXPECT_EQ(firstHandle, nullptr);
    EXPECT_EQ(Top(), screen);
    EXPECT_TRUE(screen->IsShow());
}

TEST_F(ViewTest, ADialogClosedUnderAnotherHandsItToItsOwnParent) {
    // An advert up when a win opens over it, then the advert closes first.
    auto* screen = MakeView("Screen");
    screen->Show(true);
    auto* advert = MakeDialog("Advert");
    advert->Show(true);
    auto* win = MakeDialog("Win");
    win->Show(true);
    host_.Step();
    // Before this the chain runs from win to advert to screen. Closing the middle one must link
    // win straight to the screen, or win would be left pointing at a destroyed parent.
    advert->Close(true);
    host_.Step();
    EXPECT_EQ(win->floatParentDialog, screen);
    EXPECT_EQ(Top(), win);
    // One entry means that the advert left the list and win took its place. Checking the size
    // first also keeps front() from being called on an empty list.
    ASSERT_EQ(screen->GetFloatSonDialog().size(), 1u);
    EXPECT_EQ(screen->GetFloatSonDialog().front(), win);
    Back();
    EXPECT_EQ(Top(), screen);
    EXPECT_TRUE(screen->GetFloatSonDialog().empty());
}

TEST_F(ViewTest, DialogOpenedByTheBackKeyStaysOpenThatFrame) {
    auto* home = MakeView<QuitAskingScreen>("Home");
    home->Show(true);
    host_.Step();
    // This press opens the Quit dialog, which then exists in the same frame as the key. It must
    // not take that same press as its own and close at once.
    Back();
    ASSERT_NE(home->asked, nullptr);
    engine::Handle<Dialog> quit(home->asked);
    // A closed dialog is destroyed at the end of a frame, so one more frame would reveal a close
    // that was merely late.
    host_.Step();
    EXPECT_NE(quit, nullptr);
    EXPECT_EQ(Top(), quit.Get());
    Back();  // closes the dialog only
    EXPECT_EQ(quit, nullptr);
    EXPECT_TRUE(home->IsShow());
}

TEST_F(ViewTest, FloatingDialogCloseIsOneShotAndDestroys) {
    auto* screen = MakeView("Screen");
    screen->Show(true);
    auto* tip = MakeDialog("Tip");
    int closed = 0;
    tip->afterCloseCallback = [&] { ++closed; };
    tip->Show(true);
    engine::Handle<Dialog> handle(tip);
    tip->Close(true);
    // The pointer is still valid here, since the object lives on until the end of the frame.
    tip->Close(true);  // a second close in the same frame changes nothing
    EXPECT_EQ(closed, 1);
    // The top changes as soon as Close returns, without waiting for the object to be destroyed.
    EXPECT_EQ(Top(), screen);
    host_.Step();
    EXPECT_EQ(handle, nullptr);
}

TEST_F(ViewTest, JumpFromAFloatingDialogDeactivatesWithoutSigningOut) {
    auto* screen = MakeView("Screen");
    auto* target = MakeView("Target");
    screen->Show(true);
    auto* tip = MakeDialog("Tip");
    tip->Show(true);
    tip->JumpTo(target);
    host_.Step();
    ASSERT_TRUE(tip->IsAlive());
    EXPECT_FALSE(tip->IsShow());
    EXPECT_TRUE(target->IsShow());
    // After a jump the dialog is hidden but still alive, and it stays in the screen's floating
    // list. Close, in contrast, removes it from the list and destroys it.
    EXPECT_EQ(screen->GetFloatSonDialog().size(), 1u);
}

TEST_F(ViewTest, DialogShownTwiceDoesNotFloatOverItself) {
    auto* screen = MakeView("Screen");
    screen->Show(true);
    auto* tip = MakeDialog("Tip");
    tip->Show(true);
    // At this point the dialog is itself the top one. Show must not take it as its own floating
    // parent, or it would land in its own list.
    tip->Show(true);
    EXPECT_TRUE(tip->GetFloatSonDialog().empty());
    host_.Step();
    engine::Handle<Dialog> handle(tip);
    Back();
    EXPECT_EQ(handle, nullptr);
}

TEST_F(ViewTest, SafeAreaFitIsDoneOnceAndNotForFloatingDialogs) {
    // The area starts 80 up and is 1120 high, so it ends at 1200. On a height of 1280 the anchors
    // become 80 / 1280 = 0.0625 and 1200 / 1280 = 0.9375.
    engine::Platform::SetSafeArea({0, 80, 720, 1120});
    auto* screen = MakeView("Screen");
    screen->Show(true);
    // A reference, so the later checks read the current anchors and not a copy from the first
    // Show.
    const auto& rect = screen->gameObject()->rect();
    EXPECT_FLOAT_EQ(rect.anchorMin.x, 0);
    EXPECT_FLOAT_EQ(rect.anchorMin.y, 80.0f / 1280);
    EXPECT_FLOAT_EQ(rect.anchorMax.x, 1);
    EXPECT_FLOAT_EQ(rect.anchorMax.y, 1200.0f / 1280);
    EXPECT_TRUE(screen->isAdaptive);

    // With the full area a second fit would move the lower anchor to 0. It stays at 0.0625 because
    // the screen was already fitted once, which isAdaptive records.
    engine::Platform::SetSafeArea({0, 0, 720, 1280});
    screen->Close(false);
    screen->Show(true);
    EXPECT_FLOAT_EQ(rect.anchorMin.y, 80.0f / 1280);

    auto* tip = MakeDialog("Tip");
    tip->gameObject()->StretchToParent();
    // Narrowed again before the dialog is shown; with the full area, a wrongly applied fit would
    // leave the anchor at 0 and go unnoticed.
    engine::Platform::SetSafeArea({0, 80, 720, 1120});
    tip->Show(true);
    EXPECT_FLOAT_EQ(tip->gameObject()->rect().anchorMin.y, 0);
    EXPECT_FALSE(tip->isAdaptive);
}

TEST_F(ViewTest, InitWidgetsHidesAndBackKeyIgnoresInactiveViews) {
    // Created active, so that InitWidgets has something to hide.
    auto* screen = MakeView("Screen", true);
    screen->InitWidgets();
    EXPECT_FALSE(screen->IsShow());
    auto* other = MakeView("Other");
    other->Show(true);
    host_.Step();
    // Only the shown view reacts to the key. The hidden one neither closes nor appears.
    Back();
    EXPECT_FALSE(other->IsShow());
    EXPECT_FALSE(screen->IsShow());
}

}  // namespace
