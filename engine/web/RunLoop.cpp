// The window loop in the browser: the page calls the loop back once per animation frame, so the
// loop is a callback and its state lives on the heap. A frame is drawn and presented only when
// what it shows has changed (or a picture it waited for has arrived). Once the screen has been
// still for a few ticks with no input, the loop sleeps: it is called back by a timer nine ticks
// later, runs the ticks it owes back to back and looks at the screen again; input, a file that
// arrives, an HTTP answer or the page shown again wake it at once. The data folder (/data,
// persistent browser storage) is written back to the browser after every successful flush of the
// preference store, and when the page is hidden (a phone may end a hidden page without warning).
// The audio device opens once the page has had its first touch or key and the music has arrived:
// until then the null back end keeps what the game asked for.
#include "engine/sdl/RunLoop.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/ScreenActivity.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/Input.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Text.h"

namespace engine::sdl {
namespace {

std::atomic<bool> gStoreFlushed{false};

constexpr int kSettleTicks = 6;        // still ticks in a row before the loop sleeps
constexpr int kSettledLookEvery = 10;  // a sleeping loop looks at every tenth tick
constexpr int kMostTicksOwed = 12;     // ticks run back to back on waking; older ones are dropped

// Copies the data folder to the browser's storage; a request made while one runs is done after it.
void SyncDataFolder() {
    MAIN_THREAD_EM_ASM({
        if (!Module.jlSync) Module.jlSync = {};
        const s = Module.jlSync;
        if (s.running) {
            s.again = true;
            return;
        }
        const run = function() {
            s.running = true;
            FS.syncfs(
                false, function(err) {
                    s.running = false;
                    if (err) console.warn("Jadeloom: saving to browser storage failed: " + err);
                    if (s.again) {
                        s.again = false;
                        run();
                    }
                });
        };
        run();
    });
}

// The safe-area insets of the page (notches, rounded corners, the home indicator), in CSS pixels:
// left, top, right, bottom.
void SafeInsets(double out[4]) {
    for (int i = 0; i < 4; ++i)
        out[i] = EM_ASM_DOUBLE({ return Module.jlSafeInset ? Module.jlSafeInset($0) : 0; }, i);
}

// The window's size in the page (CSS pixels).
void PageSize(int& w, int& h) {
    double cw = 0, ch = 0;
    emscripten_get_element_css_size("#canvas", &cw, &ch);
    w = EM_ASM_INT({ return window.innerWidth; });
    h = EM_ASM_INT({ return window.innerHeight; });
    if (w <= 0 || h <= 0) {
        w = static_cast<int>(cw);
        h = static_cast<int>(ch);
    }
}

struct Loop {
    Scene* scene = nullptr;
    RunConfig config;
    RunControl* control = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::shared_ptr<FontLibrary> fonts;
    std::unique_ptr<Renderer> renderer;
    InputRouter input;
    int pixelW = 0, pixelH = 0;
    int pageW = 0, pageH = 0;
    double pageRatio = 0;
    std::vector<ui::DrawCmd> cmds;
    std::vector<std::uint64_t> hashes;
    bool presentedAny = false;
    std::uint64_t shownSignature = 0;
    RealClock* pacedClock = nullptr;  // the scene's clock, pinned for ticks run late
    double due = 0;                   // the clock time of the next tick
    int stillTicks = 0;               // ticks in a row whose screen matched the one shown
    bool sleeping = false;            // the loop was called back by its timer, not a frame
    bool ended = false;
    bool audioOpen = false;
    int arrivals = 0;  // picture files arrived, as the page counts them

    void Measure() {
        int pointW = 0, pointH = 0;
        SDL_GetWindowSize(window, &pointW, &pointH);
        SDL_GetRendererOutputSize(sdlRenderer, &pixelW, &pixelH);
        input.SetWindowSize({static_cast<float>(pointW), static_cast<float>(pointH)},
                            {static_cast<float>(pixelW), static_cast<float>(pixelH)});
        Platform::SetScreenSize(pixelW, pixelH);
        // The safe area in pixels, measured from the bottom left.
        double inset[4];
        SafeInsets(inset);
        const double scale = pointW > 0 ? static_cast<double>(pixelW) / pointW : 1;
        const float left = static_cast<float>(inset[0] * scale);
        const float top = static_cast<float>(inset[1] * scale);
        const float right = static_cast<float>(inset[2] * scale);
        const float bottom = static_cast<float>(inset[3] * scale);
        Platform::SetSafeArea(Rect{left, bottom, static_cast<float>(pixelW) - left - right,
                                   static_cast<float>(pixelH) - top - bottom});
    }

    // The audio device, once the page allows sound (its first touch or key) and the music file
    // has come.
    void OpenAudioWhenAllowed() {
        if (audioOpen || !EM_ASM_INT({ return Module.jlAudioAllowed ? 1 : 0; })) return;
        audioOpen = true;
        std::unique_ptr<SdlAudio> audio = SdlAudio::Open();
        if (!audio) return;
        CarryOverAudio(Audio::Get(), *audio);
        Audio::Install(std::move(audio));
    }

    // The page is hidden: the game pauses at once (no frames run in a hidden page) and what it
    // holds is saved; shown again, it resumes.
    void PageVisible(bool visible) {
        if (ended) return;
        bool resized = false;
        input.PollSdl(*scene, resized);  // the window's hidden or shown event, queued by SDL
        if (visible) {
            if (scene->applicationPaused()) scene->SetApplicationPaused(false);
            due = scene->clock().Now();
            sleeping = false;
            Schedule(0);
            return;
        }
        if (!scene->applicationPaused()) scene->SetApplicationPaused(true);
        PlayerPrefs::Save();
        gStoreFlushed = false;
        SyncDataFolder();
    }

    // The canvas fills the page: when the browser window (or its pixel ratio) changes, so does
    // the window the game draws in. True when it changed.
    bool FollowPage() {
        int w = 0, h = 0;
        PageSize(w, h);
        const double ratio = emscripten_get_device_pixel_ratio();
        if (w == pageW && h == pageH && ratio == pageRatio) return false;
        const bool first = pageW == 0;
        pageW = w;
        pageH = h;
        pageRatio = ratio;
        if (first) return false;
        SDL_SetWindowSize(window, w, h);
        // The canvas's backing store in device pixels, its box in CSS pixels.
        emscripten_set_canvas_element_size("#canvas", static_cast<int>(w * ratio),
                                           static_cast<int>(h * ratio));
        emscripten_set_element_css_size("#canvas", w, h);
        return true;
    }

    double FrameSeconds() const {
        return 1.0 / (scene->targetFrameRate > 0 ? scene->targetFrameRate : 60);
    }

    static std::uint64_t Revision() { return ScreenActivity() + GameObject::StructureRevision(); }

    // The next call of Frame: at the next animation frame (0), or after `seconds` by a timer.
    static void Schedule(double seconds) {
        EM_ASM({ Module.jlLoop.at($0); }, seconds * 1000.0);
    }

    // The ticks that fell due while the loop slept run back to back, each at the time it was due
    // (the latest is left to the frame). When one starts something (an animation), the rest are
    // dropped so that the change is drawn at once; game time is not lost, the next tick takes the
    // gap.
    void CatchUp() {
        const double frameSeconds = FrameSeconds();
        const double now = scene->clock().Now();
        if (now - due > kMostTicksOwed * frameSeconds) due = now - kMostTicksOwed * frameSeconds;
        const std::uint64_t before = Revision();
        while (due + frameSeconds <= now) {
            if (pacedClock) pacedClock->Pin(due);
            scene->Tick();
            if (pacedClock) pacedClock->Unpin();
            CountTick();
            due += frameSeconds;
            if (Revision() != before) {
                due = now;
                break;
            }
        }
    }

    // Counters the browser test reads for the frame rate.
    static void CountTick() {
        EM_ASM({ Module.jlTicks = (Module.jlTicks | 0) + 1; });
    }

    void Frame() {
        if (ended) return;
        const bool woke = std::exchange(sleeping, false);
        if (woke && !scene->applicationPaused()) CatchUp();
        bool resized = false;
        const bool running = input.PollSdl(*scene, resized);
        resized = FollowPage() || resized;
        if (resized) Measure();
        if (!running || control->quitRequested()) {
            End();
            return;
        }
        if (gStoreFlushed.exchange(false)) SyncDataFolder();
        OpenAudioWhenAllowed();
        // A hidden page has no animation frames: the loop goes on when it is shown again.
        if (scene->applicationPaused()) {
            Schedule(0);
            return;
        }
        // The page's frames come at the display's rate; the scene's rate may be lower.
        const double frameSeconds = FrameSeconds();
        const double now = scene->clock().Now();
        if (now + 0.1 * frameSeconds < due) {
            Schedule(0);
            return;
        }
        due = std::max(due + frameSeconds, now);
        scene->Tick();
        CountTick();
        const int arrived = EM_ASM_INT({ return Module.jlArrivals | 0; });
        const bool windowEvent = input.TakeWindowEvent() || resized || arrived != arrivals;
        arrivals = arrived;
        const bool activity = input.TakeActivity() || windowEvent;
        ui::BuildDrawList(*scene, cmds);
        ui::DrawCmdHashes(cmds, hashes);
        const std::uint64_t signature = ui::SignatureOfHashes(hashes);
        const bool same = presentedAny && signature == shownSignature;
        stillTicks = same && !activity ? stillTicks + 1 : 0;
        if (stillTicks >= kSettleTicks && !input.ActivityPending()) {
            sleeping = true;
            Schedule((kSettledLookEvery - 1) * frameSeconds);
        } else {
            Schedule(0);
        }
        if (same && !windowEvent) return;
        ui::ScreenMapping mapping = ui::CurrentScreenMapping();
        mapping.pixelSize = {static_cast<float>(pixelW), static_cast<float>(pixelH)};
        renderer->Draw(cmds, mapping);
        SDL_RenderPresent(sdlRenderer);
        EM_ASM({ Module.jlPresented = (Module.jlPresented | 0) + 1; });
        if (!presentedAny) {
            Log("Window: first frame presented");
            EM_ASM({
                if (Module.onFirstFrame) Module.onFirstFrame();
            });
        }
        presentedAny = true;
        shownSignature = signature;
    }

    void End() {
        ended = true;
        scene->quitting = true;
        EM_ASM({ Module.jlLoop.at(-1); });
        PlayerPrefs::Save();
        SyncDataFolder();
    }
};

Loop* gLoop = nullptr;  // the page's one loop

// The page's side of the loop: one pending call at a time, by animation frame or by timer; input
// and the page's own events (a file arrived, sound allowed) end a timer's wait.
EM_JS(void, InstallScheduler, (), {
    const loop = {timer : 0, frame : 0, stopped : false};
    const run = function() {
        loop.timer = 0;
        loop.frame = 0;
        Module["_jl_web_frame"]();
    };
    loop.at = function(ms) {
        if (loop.timer) clearTimeout(loop.timer);
        if (loop.frame) cancelAnimationFrame(loop.frame);
        loop.timer = 0;
        loop.frame = 0;
        if (ms < 0) loop.stopped = true;
        if (loop.stopped) return;
        if (ms > 0)
            loop.timer = setTimeout(run, ms);
        else
            loop.frame = requestAnimationFrame(run);
    };
    loop.wake = function() {
        if (loop.timer) loop.at(0);
    };
    Module.jlLoop = loop;
    Module.jlWake = loop.wake;
    const events = [
        "pointerdown", "pointermove", "pointerup", "touchstart", "touchmove", "touchend",
        "mousedown", "mousemove", "mouseup", "wheel", "keydown", "keyup", "resize", "focus",
        "blur"
    ];
    for (const e of events) window.addEventListener(e, loop.wake, {capture : true, passive : true});
});

}  // namespace
}  // namespace engine::sdl

// Called by the page's scheduler (InstallScheduler).
extern "C" EMSCRIPTEN_KEEPALIVE void jl_web_frame() {
    if (engine::sdl::gLoop) engine::sdl::gLoop->Frame();
}

namespace engine::sdl {
namespace {

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* arg) {
    static_cast<Loop*>(arg)->PageVisible(!event->hidden);
    return EM_FALSE;
}

// True when the picture file is in the program's files; a file the page still has to fetch is
// asked for (and counted as arrived once it is written).
bool PictureArrived(const std::string& path) {
    return EM_ASM_INT({ return Module.jlNeedFile ? Module.jlNeedFile(UTF8ToString($0)) : 1; },
                      path.c_str()) != 0;
}

}  // namespace

int RunWindowed(Scene& scene, const RunConfig& config, RunControl& control,
                const std::function<void()>& build) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        LogError(std::string("Window: SDL video did not start: ") + SDL_GetError());
        return 1;
    }
    int width = config.width, height = config.height;
    PageSize(width, height);
    auto* loop = new Loop;  // lives as long as the page
    loop->scene = &scene;
    loop->config = config;
    loop->control = &control;
    loop->window =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                         width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (loop->window) {
        loop->sdlRenderer = SDL_CreateRenderer(loop->window, -1, SDL_RENDERER_ACCELERATED);
        if (!loop->sdlRenderer)
            loop->sdlRenderer = SDL_CreateRenderer(loop->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!loop->window || !loop->sdlRenderer) {
        LogError(std::string("Window: cannot open the window: ") + SDL_GetError());
        return 1;
    }
    Log("Window: " + std::to_string(width) + "x" + std::to_string(height) + " in the page");
    loop->fonts = std::make_shared<FontLibrary>();
    loop->renderer = std::make_unique<Renderer>(loop->sdlRenderer, loop->fonts);
    loop->renderer->pictureArrived = PictureArrived;
    // Outside the game's screens (a phone's notch, pictures still on their way) the page's own
    // colour shows, as on the page around the canvas and in the app's theme.
    loop->renderer->background = Color::FromHex(0x1b3a2f);
    ui::SetTextMeasurer(std::make_shared<TtfTextMeasurer>(loop->fonts));
    Http::AttachTo(scene);
    emscripten_set_visibilitychange_callback(loop, EM_FALSE, OnVisibility);
    PlayerPrefs::SetSavedObserver([] { gStoreFlushed = true; });
    loop->FollowPage();
    loop->Measure();
    build();
    loop->pacedClock = dynamic_cast<RealClock*>(&scene.clock());
    loop->due = scene.clock().Now();
    gLoop = loop;
    InstallScheduler();
    Loop::Schedule(0);
    return 0;
}

}  // namespace engine::sdl
