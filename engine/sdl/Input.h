// Window input to scene input: mouse and touch become pointer events in scene-root units, the back
// keys press the scene's back key, and hiding or minimising the window pauses the application.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "engine/Math.h"
#include "engine/Scene.h"

union SDL_Event;

namespace engine {
class Scene;
}

namespace engine::sdl {

// One window event in plain terms (what SDL reports, minus SDL's types).
struct WindowInput {
    enum class Kind {
        MouseDown,
        MouseUp,
        MouseMove,
        MouseWheel,  // position in window points
        FingerDown,
        FingerUp,
        FingerMove,  // position as a 0..1 fraction of the window
        FingerCancel,
        BackKey,
        UndoKey,        // Ctrl+Z (Cmd+Z)
        Shortcut,       // a game shortcut key: `key` as Scene::PressShortcut names them
        FocusKey,       // a focus or paging key: `focusKey`, `shift`
        FullScreenKey,  // F11
        Hidden,
        Shown,  // minimised or hidden / restored or shown
        FocusLost,
        Resized,
        Quit,
    };
    Kind kind = Kind::MouseMove;
    Vec2 position;
    Vec2 wheel;                 // MouseWheel: steps (y > 0 away from the user)
    std::int64_t finger = 0;    // Finger*: the touch's id
    char key = 0;               // Shortcut
    Key focusKey = Key::Enter;  // FocusKey
    bool shift = false;
};

class InputRouter {
public:
    // Window size in points and the drawable size in pixels (they differ on high-DPI screens).
    void SetWindowSize(Vec2 points, Vec2 pixels);

    // Applies one event to scene: pointer events go to the scene's event system (handled in its
    // next Input phase), back keys to Scene::PressBackKey, Hidden/Shown to SetApplicationPaused.
    // Returns false for Quit.
    bool Handle(const WindowInput& input, Scene& scene);

    // Converts an SDL event; false for events that are of no interest.
    static bool FromSdl(const SDL_Event& event, WindowInput& out);
    // Polls every pending SDL event into Handle; false once a Quit was seen. Resized events
    // are reported through resized.
    bool PollSdl(Scene& scene, bool& resized);
    // True once after any window event (exposed, resized, shown, restored...) since the last
    // call: the window's contents must be drawn again even when the scene did not change.
    bool TakeWindowEvent() {
        const bool seen = windowEvent_;
        windowEvent_ = false;
        return seen;
    }
    // True once after any event at all since the last call (input is about to change things).
    bool TakeActivity() {
        const bool seen = activity_;
        activity_ = false;
        return seen;
    }

    // Whether an event arrived since the last TakeActivity.
    bool ActivityPending() const { return activity_; }

    // F11: set by the window's loop, which owns the window.
    std::function<void()> onFullScreenKey;

    // Units one mouse-wheel step scrolls.
    float wheelStep = 60;

private:
    Vec2 PointsToUnits(Vec2 points) const;
    Vec2 PixelsToUnits(Vec2 pixels) const;
    int FingerPointer(std::int64_t finger, bool create);

    Vec2 points_{540, 960}, pixels_{540, 960};
    Vec2 lastMouse_;
    bool mouseDown_ = false;
    bool windowEvent_ = false;
    bool activity_ = false;
    bool musicHeldByPause_ = false;        // music this router paused when the window was hidden
    std::map<std::int64_t, int> fingers_;  // touch id -> pointer id (1 and up; the mouse is 0)
};

}  // namespace engine::sdl
