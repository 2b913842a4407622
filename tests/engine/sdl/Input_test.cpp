// Window input reaches the scene: pointer positions in scene units (high-DPI included), touches,
// the back keys, and pause while the window is hidden.
#include "engine/sdl/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/Audio.h"
#include "engine/Platform.h"
#include "engine/TestHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;
using engine::Vec2;
using engine::sdl::InputRouter;
using engine::sdl::WindowInput;
using Kind = WindowInput::Kind;

namespace {

// Stands in for a button: it shares the target object with the Image, so a completed press and
// release over that picture ends up here, and the tests read back how many clicks came and where
// the last one landed.
class ClickCounter : public engine::Behaviour, public engine::ui::IPointerClickHandler {
public:
    int clicks = 0;
    Vec2 lastPosition;
    void OnPointerClick(engine::ui::PointerEventData& e) override {
        ++clicks;
        lastPosition = e.position;
    }
};

// Each test drives the same path: Send hands a window event to the router, the router passes it to
// the host's scene, and host_.Step() runs the frame after which the result is checked. Input sent
// without a following Step has not yet shown up as a click.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 180 x 320 point window drawn at 360 x 640 pixels: scale 0.5 from the reference.
        engine::Platform::SetScreenSize(360, 640);
        // The first size is in points and the second in pixels, so this window has two pixels to a
        // point. Mouse positions arrive in points and need that factor before the canvas scale is
        // applied.
        router_.SetWindowSize({180, 320}, {360, 640});
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::CanvasScaler>();
        // A 200 x 200 unit target in the top-right quarter, centred at (180, 320) units.
        GameObject* target = GameObject::Create("Target", canvas);
        // Offsets count from the canvas centre with y upwards. With sizeDelta the target covers 80
        // to 280 units across and 220 to 420 up, which is pixels 220 to 320 by 110 to 210 from the
        // window's top left.
        target->rect().anchoredPosition = {180, 320};
        target->rect().sizeDelta = {200, 200};
        target->AddComponent<engine::ui::Image>();
        counter_ = target->AddComponent<ClickCounter>();
        host_.Step();
    }
    // The screen size is static state that outlives the fixture, so it is put back for tests that
    // run later in the same process.
    void TearDown() override { engine::Platform::SetScreenSize(720, 1280); }

    // The meaning of position depends on kind: points for the mouse, fractions of the window for
    // fingers. Handle must return true here, meaning the loop goes on, so Quit cannot be sent
    // through this helper.
    void Send(Kind kind, Vec2 position = {}, std::int64_t finger = 0) {
        WindowInput in;
        in.kind = kind;
        in.position = position;
        in.finger = finger;
        EXPECT_TRUE(router_.Handle(in, host_.scene()));
    }

    engine::TestHost host_;
    InputRouter router_;
    ClickCounter* counter_ = nullptr;
};

}  // namespace

TEST_F(InputTest, MouseClicksLandInSceneUnits) {
    // The target's centre is at pixel (180 + 180 * 0.5, 320 - 320 * 0.5) = (270, 160): half that
    // in points.
    const Vec2 centrePoints{135, 80};
    Send(Kind::MouseDown, centrePoints);
    Send(Kind::MouseUp, centrePoints);
    host_.Step();
    ASSERT_EQ(counter_->clicks, 1);
    // Traced back, 135 points are 270 pixels, and (270 - 180) / 0.5 gives 180 units; for y, 80
    // points are 160 pixels and (320 - 160) / 0.5 gives 320. Forgetting the point-to-pixel factor
    // would miss the target altogether.
    EXPECT_NEAR(counter_->lastPosition.x, 180, 0.5f);
    EXPECT_NEAR(counter_->lastPosition.y, 320, 0.5f);

    // This is pixel (20, 600), or (-320, -560) units, far outside the target, so the count must
    // stay at 1.
    Send(Kind::MouseDown, {10, 300});  // bottom-left: nothing there
    Send(Kind::MouseUp, {10, 300});
    host_.Step();
    EXPECT_EQ(counter_->clicks, 1);
}

TEST_F(InputTest, TouchesUseWindowFractions) {
    // The same target centre as a share of the window, (0.75, 0.25). Fractions need no pixel
    // density, only the window's size.
    const Vec2 centre{270 / 360.0f, 160 / 640.0f};
    // The finger id pairs a release with its press; both must carry 77 to make one click.
    Send(Kind::FingerDown, centre, 77);
    Send(Kind::FingerUp, centre, 77);
    host_.Step();
    EXPECT_EQ(counter_->clicks, 1);

    Send(Kind::FingerUp, centre, 12);  // a touch that never went down here is ignored
    host_.Step();
    EXPECT_EQ(counter_->clicks, 1);
}

TEST_F(InputTest, LosingFocusMidPressCancelsTheClick) {
    const Vec2 centre{135, 80};
    Send(Kind::MouseDown, centre);
    // The release comes back at the very spot of the press, so only the loss of focus in between
    // can keep it from counting as a click.
    Send(Kind::FocusLost);
    Send(Kind::MouseUp, centre);
    host_.Step();
    EXPECT_EQ(counter_->clicks, 0);
}

TEST_F(InputTest, BackKeyIsSeenDuringTheNextFrame) {
    Send(Kind::BackKey);
    host_.Step();
    EXPECT_TRUE(host_.scene().BackKeyDown());
    // The key flag lasts exactly one frame: the first Step shows it, and the second must clear it
    // or one press would go back twice.
    host_.Step();
    EXPECT_FALSE(host_.scene().BackKeyDown());
}

TEST_F(InputTest, CtrlZIsTheUndoKeySeenDuringTheNextFrame) {
    // modifiers, scancode, whether it is the undo key
    const std::vector<std::tuple<Uint16, SDL_Scancode, bool>> cases{
        {KMOD_LCTRL, SDL_SCANCODE_Z, true},
        {KMOD_RCTRL, SDL_SCANCODE_Z, true},
        {KMOD_LGUI, SDL_SCANCODE_Z, true},
        {KMOD_NONE, SDL_SCANCODE_Z, false},
        {KMOD_LCTRL | KMOD_LSHIFT, SDL_SCANCODE_Z, false},  // redo in other programs
        {KMOD_LCTRL, SDL_SCANCODE_Y, false},
    };
    for (const auto& [mod, scancode, undo] : cases) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = scancode;
        e.key.keysym.mod = mod;
        WindowInput in;
        const bool mapped = InputRouter::FromSdl(e, in);
        // Being mapped is not enough to tell undo apart: Ctrl+Shift+Z is mapped too, but to a
        // Shortcut, so the kind has to be compared as well.
        EXPECT_EQ(mapped && in.kind == Kind::UndoKey, undo) << "mod " << mod;
    }
    // Ctrl+Shift+Z (Cmd+Shift+Z) is the redo shortcut 'Z'.
    for (const int mod :
         {KMOD_LCTRL | KMOD_LSHIFT, KMOD_RCTRL | KMOD_RSHIFT, KMOD_LGUI | KMOD_LSHIFT}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = SDL_SCANCODE_Z;
        e.key.keysym.mod = static_cast<Uint16>(mod);
        WindowInput in;
        ASSERT_TRUE(InputRouter::FromSdl(e, in)) << "mod " << mod;
        EXPECT_EQ(in.kind, Kind::Shortcut);
        // Upper case sets redo apart from the plain letter shortcuts, which are reported in lower
        // case.
        EXPECT_EQ(in.key, 'Z');
    }
    // From here the scene side is checked without SDL: the undo flag rises for one frame and must
    // not raise the back flag with it.
    Send(Kind::UndoKey);
    host_.Step();
    EXPECT_TRUE(host_.scene().UndoKeyDown());
    EXPECT_FALSE(host_.scene().BackKeyDown());
    host_.Step();
    EXPECT_FALSE(host_.scene().UndoKeyDown());
}

TEST(InputKeys, DesktopKeysMapToFocusKeysAndShortcuts) {
    using Kind = engine::sdl::WindowInput::Kind;
    using engine::Key;
    // Each row gives a key press and the input it must become. Shortcut rows carry Key::Enter and
    // focus rows carry 0 merely to fill the column that the loop does not compare for their kind.
    const struct {
        const char* name;
        Uint16 mod;
        SDL_Scancode code;
        bool repeat;
        Kind kind;
        Key focusKey;  // FocusKey only
        bool shift;
        char shortcut;  // Shortcut only
    } cases[] = {
        {"arrow", KMOD_NONE, SDL_SCANCODE_LEFT, false, Kind::FocusKey, Key::Left, false, 0},
        {"held arrow repeats", KMOD_NONE, SDL_SCANCODE_DOWN, true, Kind::FocusKey, Key::Down, false,
         0},
        {"Tab", KMOD_NONE, SDL_SCANCODE_TAB, false, Kind::FocusKey, Key::Tab, false, 0},
        {"Shift+Tab", KMOD_LSHIFT, SDL_SCANCODE_TAB, false, Kind::FocusKey, Key::Tab, true, 0},
        {"Enter", KMOD_NONE, SDL_SCANCODE_RETURN, false, Kind::FocusKey, Key::Enter, false, 0},
        {"keypad Enter", KMOD_NONE, SDL_SCANCODE_KP_ENTER, false, Kind::FocusKey, Key::Enter, false,
         0},
        {"Space", KMOD_NONE, SDL_SCANCODE_SPACE, false, Kind::FocusKey, Key::Space, false, 0},
        {"Page Down", KMOD_NONE, SDL_SCANCODE_PAGEDOWN, false, Kind::FocusKey, Key::PageDown, false,
         0},
        {"End", KMOD_NONE, SDL_SCANCODE_END, false, Kind::FocusKey, Key::End, false, 0},
        {"P", KMOD_NONE, SDL_SCANCODE_P, false, Kind::Shortcut, Key::Enter, false, 'p'},
        {"the Pause key", KMOD_NONE, SDL_SCANCODE_PAUSE, false, Kind::Shortcut, Key::Enter, false,
         'p'},
        {"Ctrl+Q", KMOD_LCTRL, SDL_SCANCODE_Q, false, Kind::Shortcut, Key::Enter, false, 'q'},
        {"Ctrl+N", KMOD_RCTRL, SDL_SCANCODE_N, false, Kind::Shortcut, Key::Enter, false, 'n'},
        {"Ctrl+H", KMOD_LCTRL, SDL_SCANCODE_H, false, Kind::Shortcut, Key::Enter, false, 'h'},
        {"H", KMOD_NONE, SDL_SCANCODE_H, false, Kind::Shortcut, Key::Enter, false, 'h'},
        {"T", KMOD_NONE, SDL_SCANCODE_T, false, Kind::Shortcut, Key::Enter, false, 't'},
        {"F1", KMOD_NONE, SDL_SCANCODE_F1, false, Kind::Shortcut, Key::Enter, false, '?'},
    };
    for (const auto& c : cases) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = c.code;
        e.key.keysym.mod = c.mod;
        // SDL sets repeat on the key-down events a held key goes on sending. A held arrow must
        // still map, while a held Enter, tested below, must not.
        e.key.repeat = c.repeat ? 1 : 0;
        engine::sdl::WindowInput in;
        ASSERT_TRUE(InputRouter::FromSdl(e, in)) << c.name;
        EXPECT_EQ(in.kind, c.kind) << c.name;
        if (c.kind == Kind::FocusKey) {
            EXPECT_EQ(in.focusKey, c.focusKey) << c.name;
            EXPECT_EQ(in.shift, c.shift) << c.name;
        } else {
            EXPECT_EQ(in.key, c.shortcut) << c.name;
        }
    }
    // Not mapped: a held Enter (one press is one press), Ctrl+Q with Shift, Q alone, Alt+Left.
    const std::vector<std::tuple<Uint16, SDL_Scancode, bool>> ignored{
        {KMOD_NONE, SDL_SCANCODE_RETURN, true},
        {KMOD_LCTRL | KMOD_LSHIFT, SDL_SCANCODE_Q, false},
        {KMOD_NONE, SDL_SCANCODE_Q, false},
        {KMOD_LALT, SDL_SCANCODE_LEFT, false}};
    // These rows sit close to accepted ones: Ctrl+Q maps but Q alone does not, and Left maps until
    // Alt is held.
    for (const auto& [mod, code, repeat] : ignored) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        engine::sdl::WindowInput in;
        EXPECT_FALSE(InputRouter::FromSdl(e, in)) << "scancode " << code << " mod " << mod;
    }
}

TEST_F(InputTest, HidingPausesGameTimeAndShowingResumesIt) {
    Send(Kind::Hidden);
    EXPECT_TRUE(host_.scene().applicationPaused());
    const double before = host_.scene().time();
    host_.Step(30);
    // Exact equality is intended: thirty frames run while hidden, and none of them may add even a
    // fraction to game time.
    EXPECT_EQ(host_.scene().time(), before);
    Send(Kind::Shown);
    EXPECT_FALSE(host_.scene().applicationPaused());
    host_.Step(30);
    // Thirty frames of 1/60 s make 0.5 s. The hidden frames are not caught up, or the difference
    // would be about 1 s.
    EXPECT_NEAR(host_.scene().time() - before, 0.5, 1e-6);
}

TEST_F(InputTest, HiddenWindowHoldsTheMusicOnlyIfItWasPlaying) {
    // Replaces the global audio back end with a recording one until the test ends, so the pause
    // state can be read without a sound device.
    engine::ScopedNullAudio audio;
    engine::Audio::Get().PlayMusic("bgm.mp3", true);
    Send(Kind::Hidden);
    EXPECT_TRUE(audio.audio().MusicPaused());
    Send(Kind::Shown);
    EXPECT_FALSE(audio.audio().MusicPaused());
    // Music the player had switched off stays off across a hide and show.
    engine::Audio::Get().PauseMusic();
    // The music is already paused when the window hides, so Shown must resume only what Hidden
    // itself had paused.
    Send(Kind::Hidden);
    Send(Kind::Shown);
    EXPECT_TRUE(audio.audio().MusicPaused());
}

TEST_F(InputTest, QuitEndsTheLoop) {
    WindowInput in;
    in.kind = Kind::Quit;
    // A false return tells the caller to leave its loop, which is why this test calls Handle
    // directly.
    EXPECT_FALSE(router_.Handle(in, host_.scene()));
}
