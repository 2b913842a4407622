// SDL events to pointer events, back key presses and application pause.
#include "engine/sdl/Input.h"

#include <SDL.h>

#include "engine/Audio.h"
#include "engine/Scene.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"

namespace engine::sdl {

namespace {

// Turns SDL events into scene input in two steps: FromSdl translates an event into a WindowInput
// without touching the router, and Handle applies that to the scene. PollSdl drains the queue
// through both and notes activity and window events for the Take methods. Mouse positions come in
// window points and finger positions as fractions; both pass through drawable pixels to scene
// units, so SetWindowSize has to be told of size changes. Between events the router remembers the
// mouse press and position, the pointer id of each touch and whether it paused the music itself.
template <typename T>
struct KeyOf {
    SDL_Scancode code;
    T key;
};

// The focus ring's keys, Ctrl+ shortcuts and plain-key shortcuts, by scancode.
constexpr KeyOf<Key> kFocusKeys[] = {
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_RETURN, Key::Enter},
    {SDL_SCANCODE_KP_ENTER, Key::Enter},
    {SDL_SCANCODE_SPACE, Key::Space},
};
// Scancodes name key positions, not the letters a keyboard layout puts on them. H and T are in the
// plain table too, so they send the same letter with or without Ctrl.
constexpr KeyOf<char> kCtrlShortcuts[] = {
    {SDL_SCANCODE_Q, 'q'}, {SDL_SCANCODE_N, 'n'}, {SDL_SCANCODE_H, 'h'}, {SDL_SCANCODE_T, 't'}};
// The key with the equals sign sends '+' without Shift, and the keypad keys send the same
// characters as the main ones.
constexpr KeyOf<char> kPlainShortcuts[] = {{SDL_SCANCODE_P, 'p'},       {SDL_SCANCODE_H, 'h'},
                                           {SDL_SCANCODE_T, 't'},       {SDL_SCANCODE_EQUALS, '+'},
                                           {SDL_SCANCODE_KP_PLUS, '+'}, {SDL_SCANCODE_MINUS, '-'},
                                           {SDL_SCANCODE_KP_MINUS, '-'}};

// Taking the array by reference lets N be deduced, so a table can grow without a separate count.
// The result points into the table, or is null when the key is not listed.
template <typename T, std::size_t N>
const KeyOf<T>* Find(const KeyOf<T> (&table)[N], SDL_Scancode code) {
    for (const KeyOf<T>& entry : table)
        if (entry.code == code) return &entry;
    return nullptr;
}

}  // namespace

void InputRouter::SetWindowSize(Vec2 points, Vec2 pixels) {
    // A size with a zero or negative side is ignored and the last good one stays, so PointsToUnits
    // does not divide by zero. The two sizes are checked separately.
    if (points.x > 0 && points.y > 0) points_ = points;
    if (pixels.x > 0 && pixels.y > 0) pixels_ = pixels;
}

Vec2 InputRouter::PixelsToUnits(Vec2 pixels) const {
    ui::ScreenMapping mapping = ui::CurrentScreenMapping();
    mapping.pixelSize = pixels_;  // the drawable, even before the scaler has seen a resize
    // Changes the local copy only; the shared mapping stays as it was.
    if (mapping.scaleFactor <= 0) mapping.scaleFactor = 1;
    return mapping.FromPixels(pixels);
}

Vec2 InputRouter::PointsToUnits(Vec2 points) const {
    // With a window of 540x960 points and a drawable of 1080x1920 pixels, the point (100, 50)
    // becomes pixel (200, 100) before the mapping is applied.
    return PixelsToUnits({points.x * pixels_.x / points_.x, points.y * pixels_.y / points_.y});
}

int InputRouter::FingerPointer(std::int64_t finger, bool create) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    // A move or release of a touch whose start was not seen gets -1 and does not claim an id.
    if (!create) return -1;
    // The lowest free id, so that ids stay small however many touches come and go.
    int id = 1;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [f, p] : fingers_) taken |= p == id;
        // Leaving by break skips the ++id of the loop. With ids 1 and 3 in use, 1 is taken, 2 is
        // free and the loop stops at 2; ending through the condition would give 3.
        if (!taken) break;
    }
    fingers_[finger] = id;
    return id;
}

bool InputRouter::Handle(const WindowInput& in, Scene& scene) {
    using Kind = WindowInput::Kind;
    ui::PointerInput p;
    switch (in.kind) {
        case Kind::MouseDown:
        case Kind::MouseUp:
        case Kind::MouseMove:
            // Recorded before the early returns below, so the position is current even while no
            // button is held. Wheel and focus-lost events carry no position here and use this one.
            lastMouse_ = in.position;
            p.action = in.kind == Kind::MouseDown ? ui::PointerAction::Down
                       : in.kind == Kind::MouseUp ? ui::PointerAction::Up
                                                  : ui::PointerAction::Move;
            // A release whose press was not seen, or was already cancelled by a focus loss, is
            // dropped so that the scene gets no Up without a Down.
            if (p.action == ui::PointerAction::Up && !mouseDown_) return true;
            // Moves count only as drags; hovering does not reach the scene.
            if (p.action == ui::PointerAction::Move && !mouseDown_) return true;
            mouseDown_ = p.action != ui::PointerAction::Up;
            p.pointerId = 0;
            p.position = PointsToUnits(in.position);
            ui::PushPointerEvent(p);
            return true;
        case Kind::MouseWheel:
            p.action = ui::PointerAction::Scroll;
            p.position = PointsToUnits(lastMouse_);
            // One wheel step at the default wheelStep of 60 scrolls 60 units.
            p.scrollDelta = in.wheel * wheelStep;
            ui::PushPointerEvent(p);
            return true;
        case Kind::FingerDown:
        case Kind::FingerUp:
        case Kind::FingerMove:
        case Kind::FingerCancel: {
            // Only a FingerDown may allot a new id; the other kinds have to find an existing one.
            int id = FingerPointer(in.finger, in.kind == Kind::FingerDown);
            if (id < 0) return true;  // a touch that began before we were listening
            p.action = in.kind == Kind::FingerDown   ? ui::PointerAction::Down
                       : in.kind == Kind::FingerUp   ? ui::PointerAction::Up
                       : in.kind == Kind::FingerMove ? ui::PointerAction::Move
                                                     : ui::PointerAction::Cancel;
            p.pointerId = id;
            // Finger positions are fractions of the window, so they go straight to pixels: 0.5
            // across a 1080-pixel drawable is pixel 540.
            p.position = PixelsToUnits({in.position.x * pixels_.x, in.position.y * pixels_.y});
            if (in.kind == Kind::FingerUp || in.kind == Kind::FingerCancel)
                fingers_.erase(in.finger);
            // The id was copied into p before the touch was erased, so this last event still
            // carries it, while the next new touch may take it again.
            ui::PushPointerEvent(p);
            return true;
        }
        case Kind::FocusLost:
            // A press that loses the window never sees its release: cancel it rather than click.
            if (mouseDown_) {
                mouseDown_ = false;
                p.action = ui::PointerAction::Cancel;
                p.position = PointsToUnits(lastMouse_);
                ui::PushPointerEvent(p);
            }
            return true;
        case Kind::BackKey:
            scene.PressBackKey();
            return true;
        case Kind::UndoKey:
            scene.PressUndoKey();
            return true;
        case Kind::Shortcut:
            scene.PressShortcut(in.key);
            return true;
        case Kind::FocusKey:
            scene.PressKey(in.focusKey, in.shift);
            return true;
        case Kind::FullScreenKey:
            if (onFullScreenKey) onFullScreenKey();
            return true;
        case Kind::Hidden:
            scene.SetApplicationPaused(true);
            // The music goes quiet with the game and comes back only if this pause stopped it.
            if (Audio::Get().MusicPlaying() && !Audio::Get().MusicPaused()) {
                // Music that was already paused is left alone and so does not start by itself on
                // return. A second Hidden in a row finds the music paused and keeps the flag from
                // the first.
                Audio::Get().PauseMusic();
                musicHeldByPause_ = true;
            }
            return true;
        case Kind::Shown:
            scene.SetApplicationPaused(false);
            if (musicHeldByPause_) {
                // Cleared on the first Shown, so further ones do not resume music that was paused
                // in the meantime.
                musicHeldByPause_ = false;
                Audio::Get().ResumeMusic();
            }
            return true;
        case Kind::Resized:
            // Nothing for the scene to do; PollSdl passes the resize on to its caller.
            return true;
        case Kind::Quit:
            return false;
    }
    return true;
}

// May leave fields of out changed when it returns false, so out counts only after true. PollSdl
// hands in a fresh one for each event.
bool InputRouter::FromSdl(const SDL_Event& e, WindowInput& out) {
    using Kind = WindowInput::Kind;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's mouse copies of them are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return false;
            out.kind = e.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp;
            out.position = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            out.kind = Kind::MouseMove;
            out.position = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            return true;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            out.kind = Kind::MouseWheel;
            out.wheel = {e.wheel.preciseX, e.wheel.preciseY};
            // With reversed scrolling SDL reports the steps with opposite signs; negating them
            // gives one direction for both settings.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) out.wheel = -out.wheel;
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            out.kind = e.type == SDL_FINGERDOWN ? Kind::FingerDown
                       : e.type == SDL_FINGERUP ? Kind::FingerUp
                                                : Kind::FingerMove;
            out.position = {e.tfinger.x, e.tfinger.y};
            out.finger = static_cast<std::int64_t>(e.tfinger.fingerId);
            return true;
        case SDL_KEYDOWN: {
            const SDL_Scancode code = e.key.keysym.scancode;
            const Uint16 mod = e.key.keysym.mod;
            // Cmd counts as Ctrl, so the Ctrl shortcuts below work with either.
            const bool ctrl = (mod & (KMOD_CTRL | KMOD_GUI)) != 0;
            const bool shift = (mod & KMOD_SHIFT) != 0, alt = (mod & KMOD_ALT) != 0;
            // The focus keys repeat while held, as a desktop's lists and fields do.
            if (!ctrl && !alt) {
                if (const auto* focus = Find(kFocusKeys, code)) {
                    const bool press = focus->key == Key::Enter || focus->key == Key::Space;
                    // Holding Enter or Space must not press a button over and over. Their repeats
                    // fall through to the repeat check below and are dropped there, while arrows
                    // and paging keys go on repeating.
                    if (!(press && e.key.repeat)) {
                        out.kind = Kind::FocusKey;
                        out.focusKey = focus->key;
                        out.shift = shift;
                        return true;
                    }
                }
            }
            // Everything below reacts to the first press only, so a held key cannot undo, go back
            // or toggle full screen repeatedly.
            if (e.key.repeat) return false;
            // Desktop commands: Ctrl+Q quits (through the quit dialog), Ctrl+N restarts the
            // level, Ctrl+H hints; F1 is the help, the Pause key pauses.
            if (ctrl && !alt && !shift) {
                const auto* shortcut = Find(kCtrlShortcuts, code);
                // A key missing from the table sets 0 and goes on to the checks below; Ctrl+Z
                // reaches the undo test this way.
                out.key = shortcut != nullptr ? shortcut->key : 0;
                if (out.key != 0) {
                    out.kind = Kind::Shortcut;
                    return true;
                }
            }
            // Shift is not tested here. Pause sends the same 'p' as the plain P key.
            if (!ctrl && !alt && (code == SDL_SCANCODE_F1 || code == SDL_SCANCODE_PAUSE)) {
                out.kind = Kind::Shortcut;
                out.key = code == SDL_SCANCODE_F1 ? '?' : 'p';
                return true;
            }
            // Modifiers are not tested, so these keys go back whatever else is held.
            if (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_BACKSPACE ||
                code == SDL_SCANCODE_AC_BACK) {
                out.kind = Kind::BackKey;
                return true;
            }
            if (code == SDL_SCANCODE_Z && ctrl && !shift && !alt) {
                out.kind = Kind::UndoKey;
                return true;
            }
            // Ctrl+Shift+Z (Cmd+Shift+Z) redoes: the shortcut 'Z'.
            if (code == SDL_SCANCODE_Z && ctrl && shift && !alt) {
                out.key = 'Z';
                out.kind = Kind::Shortcut;
                return true;
            }
            if (code == SDL_SCANCODE_F11) {
                out.kind = Kind::FullScreenKey;
                return true;
            }
            // Plain keys only: a shortcut with Ctrl, Alt or Cmd belongs to the desktop.
            if (ctrl || alt) return false;
            // Shift is let through and does not change the result: Shift with the equals key still
            // sends '+', and Shift+H still sends 'h'.
            const auto* plain = Find(kPlainShortcuts, code);
            if (plain == nullptr) return false;
            out.key = plain->key;
            out.kind = Kind::Shortcut;
            return true;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                // Hiding and minimising are treated alike, and both may be reported for one
                // action; Handle copes with the repeat.
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED:
                    out.kind = Kind::Hidden;
                    return true;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    out.kind = Kind::Shown;
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out.kind = Kind::FocusLost;
                    return true;
                // SDL sends this for size changes made by the program as well as by the user,
                // whereas its RESIZED event covers only those from outside.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out.kind = Kind::Resized;
                    return true;
                default:
                    return false;
            }
        case SDL_APP_WILLENTERBACKGROUND:
            out.kind = Kind::Hidden;
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            out.kind = Kind::Shown;
            return true;
        case SDL_QUIT:
        // A system that ends the application is handled like the user closing it.
        case SDL_APP_TERMINATING:
            out.kind = Kind::Quit;
            return true;
        default:
            return false;
    }
}

bool InputRouter::PollSdl(Scene& scene, bool& resized) {
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Set before the event is translated, so events that FromSdl turns down count as activity
        // too.
        activity_ = true;
        // After a renderer reset the drawn contents may be gone, so it asks for a redraw just as a
        // window event does.
        if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET ||
            e.type == SDL_RENDER_DEVICE_RESET) {
            windowEvent_ = true;
        }
        WindowInput in;
        if (!FromSdl(e, in)) continue;
        // Only ever set to true here; the caller clears it before polling.
        if (in.kind == WindowInput::Kind::Resized) resized = true;
        // Once a Quit has made running false, &= keeps it false, while Handle still gets the rest
        // of the queue.
        running &= Handle(in, scene);
    }
    return running;
}

}  // namespace engine::sdl
