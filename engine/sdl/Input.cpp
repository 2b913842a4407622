// SDL events to pointer events, back key presses and application pause.
#include "engine/sdl/Input.h"

#include <SDL.h>

#include "engine/Audio.h"
#include "engine/Scene.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"

namespace engine::sdl {

void InputRouter::SetWindowSize(Vec2 points, Vec2 pixels) {
    if (points.x > 0 && points.y > 0) points_ = points;
    if (pixels.x > 0 && pixels.y > 0) pixels_ = pixels;
}

Vec2 InputRouter::PixelsToUnits(Vec2 pixels) const {
    ui::ScreenMapping mapping = ui::CurrentScreenMapping();
    mapping.pixelSize = pixels_;  // the drawable, even before the scaler has seen a resize
    if (mapping.scaleFactor <= 0) mapping.scaleFactor = 1;
    return mapping.FromPixels(pixels);
}

Vec2 InputRouter::PointsToUnits(Vec2 points) const {
    return PixelsToUnits({points.x * pixels_.x / points_.x, points.y * pixels_.y / points_.y});
}

int InputRouter::FingerPointer(std::int64_t finger, bool create) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest free id, so that ids stay small however many touches come and go.
    int id = 1;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [f, p] : fingers_) taken |= p == id;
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
            lastMouse_ = in.position;
            p.action = in.kind == Kind::MouseDown ? ui::PointerAction::Down
                       : in.kind == Kind::MouseUp ? ui::PointerAction::Up
                                                  : ui::PointerAction::Move;
            if (p.action == ui::PointerAction::Up && !mouseDown_) return true;
            if (p.action == ui::PointerAction::Move && !mouseDown_) return true;
            mouseDown_ = p.action != ui::PointerAction::Up;
            p.pointerId = 0;
            p.position = PointsToUnits(in.position);
            ui::PushPointerEvent(p);
            return true;
        case Kind::MouseWheel:
            p.action = ui::PointerAction::Scroll;
            p.position = PointsToUnits(lastMouse_);
            p.scrollDelta = in.wheel * wheelStep;
            ui::PushPointerEvent(p);
            return true;
        case Kind::FingerDown:
        case Kind::FingerUp:
        case Kind::FingerMove:
        case Kind::FingerCancel: {
            int id = FingerPointer(in.finger, in.kind == Kind::FingerDown);
            if (id < 0) return true;  // a touch that began before we were listening
            p.action = in.kind == Kind::FingerDown   ? ui::PointerAction::Down
                       : in.kind == Kind::FingerUp   ? ui::PointerAction::Up
                       : in.kind == Kind::FingerMove ? ui::PointerAction::Move
                                                     : ui::PointerAction::Cancel;
            p.pointerId = id;
            p.position = PixelsToUnits({in.position.x * pixels_.x, in.position.y * pixels_.y});
            if (in.kind == Kind::FingerUp || in.kind == Kind::FingerCancel)
                fingers_.erase(in.finger);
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
                Audio::Get().PauseMusic();
                musicHeldByPause_ = true;
            }
            return true;
        case Kind::Shown:
            scene.SetApplicationPaused(false);
            if (musicHeldByPause_) {
                musicHeldByPause_ = false;
                Audio::Get().ResumeMusic();
            }
            return true;
        case Kind::Resized:
            return true;
        case Kind::Quit:
            return false;
    }
    return true;
}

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
            const bool ctrl = (mod & (KMOD_CTRL | KMOD_GUI)) != 0;
            const bool shift = (mod & KMOD_SHIFT) != 0, alt = (mod & KMOD_ALT) != 0;
            // The focus keys repeat while held, as a desktop's lists and fields do.
            if (!ctrl && !alt) {
                Key focusKey{};
                bool isFocusKey = true;
                switch (code) {
                    case SDL_SCANCODE_UP:
                        focusKey = Key::Up;
                        break;
                    case SDL_SCANCODE_DOWN:
                        focusKey = Key::Down;
                        break;
                    case SDL_SCANCODE_LEFT:
                        focusKey = Key::Left;
                        break;
                    case SDL_SCANCODE_RIGHT:
                        focusKey = Key::Right;
                        break;
                    case SDL_SCANCODE_TAB:
                        focusKey = Key::Tab;
                        break;
                    case SDL_SCANCODE_PAGEUP:
                        focusKey = Key::PageUp;
                        break;
                    case SDL_SCANCODE_PAGEDOWN:
                        focusKey = Key::PageDown;
                        break;
                    case SDL_SCANCODE_HOME:
                        focusKey = Key::Home;
                        break;
                    case SDL_SCANCODE_END:
                        focusKey = Key::End;
                        break;
                    case SDL_SCANCODE_RETURN:
                    case SDL_SCANCODE_KP_ENTER:
                        focusKey = Key::Enter;
                        break;
                    case SDL_SCANCODE_SPACE:
                        focusKey = Key::Space;
                        break;
                    default:
                        isFocusKey = false;
                        break;
                }
                const bool press = focusKey == Key::Enter || focusKey == Key::Space;
                if (isFocusKey && !(press && e.key.repeat)) {
                    out.kind = Kind::FocusKey;
                    out.focusKey = focusKey;
                    out.shift = shift;
                    return true;
                }
            }
            if (e.key.repeat) return false;
            // Desktop commands: Ctrl+Q quits (through the quit dialog), Ctrl+N restarts the
            // level, Ctrl+H hints; F1 is the help, the Pause key pauses.
            if (ctrl && !alt && !shift) {
                switch (code) {
                    case SDL_SCANCODE_Q:
                        out.key = 'q';
                        break;
                    case SDL_SCANCODE_N:
                        out.key = 'n';
                        break;
                    case SDL_SCANCODE_H:
                        out.key = 'h';
                        break;
                    case SDL_SCANCODE_T:
                        out.key = 't';
                        break;
                    default:
                        out.key = 0;
                        break;
                }
                if (out.key != 0) {
                    out.kind = Kind::Shortcut;
                    return true;
                }
            }
            if (!ctrl && !alt && (code == SDL_SCANCODE_F1 || code == SDL_SCANCODE_PAUSE)) {
                out.kind = Kind::Shortcut;
                out.key = code == SDL_SCANCODE_F1 ? '?' : 'p';
                return true;
            }
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE ||
                e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
                out.kind = Kind::BackKey;
                return true;
            }
            if (e.key.keysym.scancode == SDL_SCANCODE_Z &&
                (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0 &&
                (e.key.keysym.mod & (KMOD_SHIFT | KMOD_ALT)) == 0) {
                out.kind = Kind::UndoKey;
                return true;
            }
            // Ctrl+Shift+Z (Cmd+Shift+Z) redoes: the shortcut 'Z'.
            if (e.key.keysym.scancode == SDL_SCANCODE_Z &&
                (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0 &&
                (e.key.keysym.mod & KMOD_SHIFT) != 0 && (e.key.keysym.mod & KMOD_ALT) == 0) {
                out.key = 'Z';
                out.kind = Kind::Shortcut;
                return true;
            }
            if (e.key.keysym.scancode == SDL_SCANCODE_F11) {
                out.kind = Kind::FullScreenKey;
                return true;
            }
            // Plain keys only: a shortcut with Ctrl, Alt or Cmd belongs to the desktop.
            if ((e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI | KMOD_ALT)) != 0) return false;
            switch (e.key.keysym.scancode) {
                case SDL_SCANCODE_P:
                    out.key = 'p';
                    break;
                case SDL_SCANCODE_H:
                    out.key = 'h';
                    break;
                case SDL_SCANCODE_T:
                    out.key = 't';
                    break;
                case SDL_SCANCODE_EQUALS:
                case SDL_SCANCODE_KP_PLUS:
                    out.key = '+';
                    break;
                case SDL_SCANCODE_MINUS:
                case SDL_SCANCODE_KP_MINUS:
                    out.key = '-';
                    break;
                default:
                    return false;
            }
            out.kind = Kind::Shortcut;
            return true;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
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
        activity_ = true;
        if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET ||
            e.type == SDL_RENDER_DEVICE_RESET) {
            windowEvent_ = true;
        }
        WindowInput in;
        if (!FromSdl(e, in)) continue;
        if (in.kind == WindowInput::Kind::Resized) resized = true;
        running &= Handle(in, scene);
    }
    return running;
}

}  // namespace engine::sdl
