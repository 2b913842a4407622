// The dialog framework: screens with entry and exit chains, float dialogs stacking over the top
// view, jumps, the back key, click sounds and creation from prefabs.
#include "game/dialogs/UIDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/TestHost.h"
#include "engine/TweenComponent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "game/GameScene.h"
#include "game/dialogs/UIButton.h"
#include "game/dialogs/UIFloatDialog.h"
#include "game/dialogs/UITipVideoOpen.h"
#include "game/screens/UIPause.h"
#include "sdk/views/CurrentTopDialog.h"
#include "tests/game/records/RecordFixture.h"

namespace {

// Writes "<name> <hook> @<time in ms>" for each hook it sees.
template <class Base>
class Recording : public Base {
public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    // Hooks may call this only after Make has set log, which is null until then. Adding 0.5 before
    // the cast truncates rounds to the nearest millisecond: 0.0167 s becomes 17.2 and is written
    // as 17.
    void Note(const std::string& what) {
        const long ms = static_cast<long>(engine::Time::time() * 1000 + 0.5);
        log->push_back(name + " " + what + " @" + std::to_string(ms));
    }

protected:
    // These replace the hooks of Base without calling them, so anything a base hook does itself is
    // left out for Screen and Pop.
    void BeforeShow() override { Note("BeforeShow"); }
    void AfterShow() override { Note("AfterShow"); }
    void AfterClose() override { Note("AfterClose"); }
};
using Screen = Recording<UIDialog>;
using Pop = Recording<UIFloatDialog>;

// Fixture that puts every view under one canvas and moves time on by stepping the host. Nothing
// runs between steps, so a test can tell what Show or Close does at once from what waits for a
// frame.
class UIDialogTest : public RecordTest {
protected:
    // The canvas gets a frame of its own before the test body runs, so the first Step in a test
    // belongs to the views made there.
    void SetUp() override {
        RecordTest::SetUp();
        game::RegisterGameComponents();
        engine::ui::InstallTestDriver(host);
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        host.Step();
    }
    // T has to be a Recording type, since log and name are set on it. The view is only created
    // here; the test calls Show itself.
    template <class T>
    T* Make(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name, canvas);
        go->StretchToParent();
        auto* view = go->AddComponent<T>();
        view->log = &log;
        view->name = name;
        return view;
    }
    // A position tween of `duration` seconds on a child of view, added to its chain.
    engine::TweenPosition* AddAnim(UIDialog* view, float duration) {
        engine::GameObject* part = engine::GameObject::Create("Part", view->gameObject());
        auto* tween = part->AddComponent<engine::TweenPosition>();
        tween->from = {0, -100};
        tween->to = {0, 0};
        tween->duration = duration;
        // The order of AddAnim calls is the order of the entry chain; closing plays it from the
        // back.
        view->anims.emplace_back(tween);
        return tween;
    }
    static Lumo::LumoView* Top() { return Lumo::CurrentTopDialog::Get(); }

    // Members are built in this order and destroyed in reverse, so the null audio is there before
    // the host starts and outlives it.
    engine::ScopedNullAudio audio;
    engine::TestHost host;
    engine::GameObject* canvas = nullptr;
    std::vector<std::string> log;
};

TEST_F(UIDialogTest, WithoutAnimationsTheAfterShowCallbackRunsInShowAndTheHooksAFrameLater) {
    Screen* screen = Make<Screen>("Home");
    // The callback writes to the same log as the hooks, so the entry count shows which of them has
    // run.
    screen->afterShowCallback = [&] { screen->Note("afterShowCallback"); };
    screen->Show(true);
    // One entry before any step: the callback ran inside Show, and neither hook has run yet.
    ASSERT_EQ(log.size(), 1u);
    host.Step();
    // Same rounding as in Note, so the expected strings match to the millisecond.
    const long frame = static_cast<long>(engine::Time::time() * 1000 + 0.5);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "Home BeforeShow @" + std::to_string(frame));
    EXPECT_EQ(log[2], "Home AfterShow @" + std::to_string(frame));
    EXPECT_EQ(Top(), screen);
    EXPECT_EQ(screen->afterShowCallback, nullptr) << "one-shot";
}

TEST_F(UIDialogTest, TheChainPlaysItsEntriesInTurnSkippingEmptyOnes) {
    Screen* screen = Make<Screen>("Level");
    engine::TweenPosition* a = AddAnim(screen, 0.2f);
    // An empty entry between two real ones: the chain has to pass over it and go from a to b.
    screen->anims.emplace_back(nullptr);
    engine::TweenPosition* b = AddAnim(screen, 0.3f);
    // Counts the calls rather than setting a flag, so a callback that ran twice would show as size
    // 2.
    std::vector<std::string> shown;
    screen->afterShowCallback = [&] { shown.push_back("shown"); };
    screen->Show(true);
    EXPECT_TRUE(a->playing());
    EXPECT_FALSE(b->playing()) << "B waits for A";
    // 0.25 s is past a's 0.2 s, so b has begun but still has most of its 0.3 s to go.
    host.StepSeconds(0.25);
    EXPECT_TRUE(b->playing());
    EXPECT_TRUE(shown.empty());
    // 0.55 s in total against a chain of 0.2 + 0.3 = 0.5 s; the spare 0.05 s leaves room for the
    // frame on which each tween ends.
    host.StepSeconds(0.3);
    EXPECT_EQ(shown.size(), 1u) << "the after-show step begins when the whole chain has played";

    bool closed = false;
    screen->afterCloseCallback = [&] { closed = true; };
    screen->Close(true);
    EXPECT_TRUE(b->playing());
    EXPECT_FALSE(b->forward());
    EXPECT_FALSE(a->playing()) << "exit chain starts at the last entry";
    // On the way out b goes first: 0.35 s covers its 0.3 s, so a is now running backwards. The
    // 0.25 s that follow cover a's 0.2 s, and only then does the screen close.
    host.StepSeconds(0.35);
    EXPECT_TRUE(a->playing());
    EXPECT_FALSE(a->forward());
    EXPECT_FALSE(closed);
    host.StepSeconds(0.25);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
}

TEST_F(UIDialogTest, ScreensHandOverToTheirSonOrBackToTheirParent) {
    Screen* home = Make<Screen>("Home");
    Screen* level = Make<Screen>("Level");
    home->Show(false);
    host.Step();
    // The son is set before Close because Close goes to it. No parent is set by hand here: level
    // finds its way back to home from this handover alone.
    home->SetSonDialog(level);
    home->Close(true);
    host.Step();
    EXPECT_TRUE(level->gameObject()->activeSelf());
    EXPECT_FALSE(home->gameObject()->activeSelf());
    EXPECT_EQ(Top(), level);
    level->Close(true);
    host.Step();
    EXPECT_TRUE(home->gameObject()->activeSelf());
    EXPECT_EQ(home->sonDialog, nullptr) << "showing a screen clears its son";
}

TEST_F(UIDialogTest, FloatDialogsStackOverTheTopViewAndGiveTheTopBackWhenTheyClose) {
    Screen* board = Make<Screen>("Board");
    board->Show(false);
    host.Step();
    Pop* first = Make<Pop>("First");
    first->Show(true);
    // Shown in the same frame as the first, with no step between, so the stacking has to follow
    // the order of the Show calls.
    Pop* second = Make<Pop>("Second");
    second->Show(true);
    host.Step();
    EXPECT_EQ(first->floatParentDialog, board);
    EXPECT_EQ(second->floatParentDialog, first) << "the second registers over the first";
    EXPECT_EQ(Top(), second);
    EXPECT_TRUE(board->HasFloatSonDialog());

    second->Close(true);
    host.Step();
    EXPECT_EQ(Top(), first);
    EXPECT_FALSE(first->HasFloatSonDialog());
    // Looked up by path because the object is gone by now; second must not be used again until it
    // is assigned a new view.
    EXPECT_EQ(host.Find("Canvas/Second"), nullptr) << "a float dialog is destroyed on close";
    first->Close(true);
    host.Step();
    EXPECT_EQ(Top(), board);
    EXPECT_FALSE(board->HasFloatSonDialog());

    // The first closed while the second is still over it: the second goes over the board and
    // stays the top view.
    first = Make<Pop>("First");
    first->Show(true);
    second = Make<Pop>("Second");
    second->Show(true);
    host.Step();
    first->Close(true);
    host.Step();
    // The closing dialog hands its own parent on: the chain board, first, second becomes board,
    // second.
    EXPECT_EQ(second->floatParentDialog, board);
    EXPECT_EQ(Top(), second);
    second->Close(true);
    host.Step();
    EXPECT_EQ(Top(), board);
    EXPECT_FALSE(board->HasFloatSonDialog());
}

TEST_F(UIDialogTest, BackKeyClosesOnlyTheTopDialogThenTheScreen) {
    Screen* home = Make<Screen>("Home");
    Screen* parent = Make<Screen>("Parent");
    parent->Show(false);
    host.Step();
    // Home is reached through parent, so that closing it with the back key has a screen to return
    // to.
    parent->SetSonDialog(home);
    parent->Close(false);
    host.Step(2);
    Pop* options = Make<Pop>("Options");
    options->Show(true);
    host.Step();
    // One press may close one view only. If the key also reached home, home would be inactive
    // after these two steps.
    host.PressBack();
    host.Step(2);
    EXPECT_EQ(host.Find("Canvas/Options"), nullptr);
    EXPECT_TRUE(home->gameObject()->activeSelf()) << "the screen under it ignores the key";
    host.PressBack();
    host.Step(2);
    EXPECT_FALSE(home->gameObject()->activeSelf());
    EXPECT_TRUE(parent->gameObject()->activeSelf());
}

TEST_F(UIDialogTest, JumpingFromAFloatDialogClosesItsSiblingsAndTakesTheParentToTheTarget) {
    Screen* board = Make<Screen>("Board");
    Screen* level = Make<Screen>("Level");
    board->Show(false);
    host.Step();
    Pop* win = Make<Pop>("Win");
    win->Show(true);
    host.Step();
    // A second dialog over the same screen, as a sibling of the first.
    Pop* tip = Make<Pop>("Tip");
    // Tip is never shown, because Show would register it over win, the top view. Both ends of the
    // link are therefore made by hand: tip's parent here and board's list of sons on the next
    // line.
    tip->SignInFloatParentDialog(board);
    board->floatSonDialog.emplace_back(tip);
    int jumped = 0;
    win->afterJumpToCallback = [&] { ++jumped; };
    // The jump is asked of win, but it is board that gives way to level; win and tip are both
    // destroyed on the way, and the callback runs once.
    win->JumpTo(level);
    host.Step(2);
    EXPECT_EQ(jumped, 1);
    EXPECT_EQ(host.Find("Canvas/Win"), nullptr);
    EXPECT_EQ(host.Find("Canvas/Tip"), nullptr);
    EXPECT_FALSE(board->gameObject()->activeSelf());
    EXPECT_TRUE(level->gameObject()->activeSelf());
    EXPECT_EQ(Top(), level);
}

TEST_F(UIDialogTest, CloseButtonsCloseAndButtonsPlayTheirClickSound) {
    // Built inactive so that Awake, which wires the close buttons, sees them bound.
    engine::GameObject* root = engine::GameObject::Create("Pop", canvas);
    root->StretchToParent();
    root->SetActive(false);
    auto* dialog = root->AddComponent<UIFloatDialog>();
    engine::GameObject* close = engine::GameObject::Create("Close", root);
    close->rect().sizeDelta = {100, 100};
    close->AddComponent<engine::ui::Image>();
    auto* button = close->AddComponent<UIButton>();
    dialog->mCloseBtn.emplace_back(button);
    root->SetActive(true);
    dialog->Show(true);
    host.Step();
    // The test never sets a sound name, so this value was filled in by the button itself.
    EXPECT_EQ(button->mAudioName, "btn_click.mp3") << "an empty name becomes the click";
    ASSERT_TRUE(host.Tap("Canvas/Pop/Close"));
    host.Step();
    EXPECT_EQ(host.Find("Canvas/Pop"), nullptr);
    // Compares the whole list, so a second click sound, or one played by Show or by closing, would
    // fail too.
    EXPECT_EQ(audio.audio().Effects(), std::vector<std::string>{"btn_click.mp3"});
}

TEST_F(UIDialogTest, CreateLoadsThePrefabOfTheTypeOrTheNameGiven) {
    // With no name given, the type's own name picks the prefab.
    UIPause* pause = UIDialog::Create<UIPause>(canvas);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->gameObject()->name(), "UIPause");
    EXPECT_EQ(pause->gameObject()->parent(), canvas);
    EXPECT_EQ(pause->gameObject()->rect().sizeDelta, (engine::Vec2{0, 0}));
    // The name picks the prefab and the type argument only sets the pointer type returned, so the
    // cast below is needed to see what was really made.
    auto* notice = UIDialog::Create<UIFloatDialog>(canvas, "UITipVideoOpen");
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(dynamic_cast<UITipVideoOpen*>(notice), nullptr);
    // An unknown name gives null and a log line, so callers have to check the result.
    EXPECT_EQ(UIDialog::Create<UIFloatDialog>(canvas, "NoSuchDialog"), nullptr);
    EXPECT_TRUE(Logged("UIDialog.Create: no NoSuchDialog made from Prefabs/NoSuchDialog"));
}

}  // namespace
