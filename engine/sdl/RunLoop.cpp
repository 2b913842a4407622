// The window loop and the headless loop: set-up of the back ends, one tick per frame, drawing,
// screenshots and frame pacing.
#include "engine/sdl/RunLoop.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/FrameRequest.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/ScreenActivity.h"
#include "engine/Tween.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/Input.h"
#include "engine/sdl/Offscreen.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/WindowPlacement.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Text.h"

namespace engine::sdl {
namespace {

using SteadyClock = std::chrono::steady_clock;

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

constexpr int kSettleTicks = 6;
constexpr int kSettledLookEvery = 10;
// A still screen with a routine that waits frame by frame runs its ticks at least this often;
// one with none at least this often (the ticks slept through are run back to back on waking).
constexpr double kBusySleepSeconds = 1.0;
constexpr double kLongestSleepSeconds = 30.0;

double FrameSeconds(const Scene& scene) {
    return 1.0 / (scene.targetFrameRate > 0 ? scene.targetFrameRate : 60);
}

// A GPU the OpenGL renderer could use: a DRM render or card node, or the proprietary driver's.
bool HasGpuDevice() {
    for (const char* node : {"/dev/dri/renderD128", "/dev/dri/card0", "/dev/nvidia0"}) {
        if (::access(node, F_OK) == 0) return true;
    }
    return false;
}

void PublishScreen(int pixelWidth, int pixelHeight) {
    Platform::SetScreenSize(pixelWidth, pixelHeight);
    // The desktop window has no notch or rounded corners: the safe area is all of it.
    Platform::SetSafeArea(
        Rect{0, 0, static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)});
}

// Undoes the process-wide installations of a loop when it ends, whichever way it ends.
struct Installed {
    explicit Installed(Scene& s) : scene(s) {}
    Scene& scene;
    int httpSystem = 0;
    bool measurer = false;
    std::unique_ptr<Audio> previousAudio;
    bool audioInstalled = false;
    bool sendToBack = false;
    bool clipboard = false;
    ~Installed() {
        if (httpSystem) scene.RemoveSystem(httpSystem);
        if (measurer) ui::SetTextMeasurer(nullptr);
        if (audioInstalled) Audio::Install(std::move(previousAudio));
        if (sendToBack) Platform::SetSendToBackHook({});
        if (clipboard) Platform::SetClipboardHook({});
    }
};

// The last frame kept in a texture, so that a frame which differs from it in a small area (a
// timer's text, one tile) redraws only that area and copies the rest. Without render targets
// every frame is drawn whole.
class RetainedFrame {
public:
    explicit RetainedFrame(SDL_Renderer* renderer)
        : renderer_(renderer), targets_(SDL_RenderTargetSupported(renderer) == SDL_TRUE) {}
    ~RetainedFrame() {
        if (texture_) SDL_DestroyTexture(texture_);
    }
    RetainedFrame(const RetainedFrame&) = delete;
    RetainedFrame& operator=(const RetainedFrame&) = delete;

    // Draws cmds to the window (not presented). whole: the window's contents are to be drawn
    // again from nothing (a window event, a screenshot).
    void Draw(Renderer& renderer, const std::vector<ui::DrawCmd>& cmds,
              const std::vector<std::uint64_t>& hashes, const ui::ScreenMapping& mapping, int w,
              int h, bool whole) {
        if (!Ensure(w, h)) {
            renderer.Draw(cmds, mapping);
            return;
        }
        int damage[4];
        SDL_SetRenderTarget(renderer_, texture_);
        if (!whole && valid_ && Damage(cmds, hashes, mapping, w, h, damage)) {
            renderer.DrawDamaged(cmds, mapping, damage);
        } else {
            renderer.Draw(cmds, mapping);
        }
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        valid_ = true;
        shownHashes_ = hashes;
        shownBounds_.resize(cmds.size());
        for (size_t i = 0; i < cmds.size(); ++i) shownBounds_[i] = ui::DrawCmdBounds(cmds[i]);
    }

private:
    bool Ensure(int w, int h) {
        if (!targets_) return false;
        if (texture_ && w == width_ && h == height_) return true;
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        width_ = w;
        height_ = h;
        valid_ = false;
        if (!texture_) {
            targets_ = false;
            return false;
        }
        // Copied pixel for pixel: no blending, no filtering.
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        return true;
    }

    // The pixel rectangle holding every command that differs from the frame shown; false when
    // the area is most of the window (then a whole frame is cheaper than the bookkeeping). Lists
    // of the same length are compared command by command; lists of different lengths (a
    // selection mark added, a tile gone) by the run they share at the start and at the end: what
    // lies between, in either list, is the damage, and every pixel outside it is drawn by the
    // same commands in the same order as before.
    bool Damage(const std::vector<ui::DrawCmd>& cmds, const std::vector<std::uint64_t>& hashes,
                const ui::ScreenMapping& mapping, int w, int h, int out[4]) const {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        const auto include = [&](const Rect& r) {
            const Vec2 a = mapping.ToPixels({r.x, r.y + r.height});
            const Vec2 b = mapping.ToPixels({r.x + r.width, r.y});
            x0 = std::min({x0, a.x, b.x});
            x1 = std::max({x1, a.x, b.x});
            y0 = std::min({y0, a.y, b.y});
            y1 = std::max({y1, a.y, b.y});
        };
        if (hashes.size() == shownHashes_.size()) {
            for (size_t i = 0; i < hashes.size(); ++i) {
                if (hashes[i] == shownHashes_[i]) continue;
                include(shownBounds_[i]);
                include(ui::DrawCmdBounds(cmds[i]));
            }
        } else {
            const size_t shared = std::min(hashes.size(), shownHashes_.size());
            size_t head = 0;
            while (head < shared && hashes[head] == shownHashes_[head]) ++head;
            size_t tail = 0;
            while (tail < shared - head &&
                   hashes[hashes.size() - 1 - tail] == shownHashes_[shownHashes_.size() - 1 - tail])
                ++tail;
            for (size_t i = head; i < shownHashes_.size() - tail; ++i) include(shownBounds_[i]);
            for (size_t i = head; i < hashes.size() - tail; ++i)
                include(ui::DrawCmdBounds(cmds[i]));
        }
        if (x1 < x0) return false;
        // A margin for filtering and rounding at the edges.
        const int left = std::max(0, static_cast<int>(std::floor(x0)) - 3);
        const int top = std::max(0, static_cast<int>(std::floor(y0)) - 3);
        const int right = std::min(w, static_cast<int>(std::ceil(x1)) + 3);
        const int bottom = std::min(h, static_cast<int>(std::ceil(y1)) + 3);
        if (right <= left || bottom <= top) return false;
        if (static_cast<double>(right - left) * (bottom - top) > 0.5 * w * h) return false;
        out[0] = left;
        out[1] = top;
        out[2] = right - left;
        out[3] = bottom - top;
        return true;
    }

    SDL_Renderer* renderer_;
    bool targets_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    bool valid_ = false;
    std::vector<std::uint64_t> shownHashes_;
    std::vector<Rect> shownBounds_;
};

// The parts of one presented frame: from the start of the loop's work to the frame on screen.
struct FramePhases {
    SteadyClock::duration total, ticks, look, draw, present;
    int ticksRun = 0;
};

// With JL_FRAME_STATS set, one line a second: frames presented, logic ticks, the longest and
// mean time of a presented frame (the ticks run for it, its draw list, drawing and presenting),
// and for the longest what it was made of and what the game was doing; at the end of the run,
// the run's worst frame the same way.
class FrameStats {
public:
    FrameStats(bool on, std::function<std::string()> describe)
        : on_(on), describe_(std::move(describe)), since_(SteadyClock::now()) {}
    ~FrameStats() {
        if (on_ && runWorstMs_ > 0) Log("Frames: the run's worst frame " + runWorst_);
    }
    void Presented(const FramePhases& f) {
        if (!on_) return;
        ++presented_;
        const double ms = Ms(f.total);
        presentedMs_ += ms;
        if (ms <= worstMs_) return;
        worstMs_ = ms;
        char line[200];
        std::snprintf(line, sizeof line,
                      "%.2f ms (%d ticks %.2f ms, draw list %.2f ms, drawing %.2f ms, present "
                      "%.2f ms) during %s",
                      ms, f.ticksRun, Ms(f.ticks), Ms(f.look), Ms(f.draw), Ms(f.present),
                      describe_ ? describe_().c_str() : "-");
        worst_ = line;
        if (ms > runWorstMs_) {
            runWorstMs_ = ms;
            runWorst_ = worst_;
        }
    }
    void Ticked(SteadyClock::duration took, SteadyClock::duration logic, bool looked) {
        if (!on_) return;
        ++ticks_;
        looks_ += looked ? 1 : 0;
        tickMs_ += Ms(took);
        logicMs_ += Ms(logic);
        const auto now = SteadyClock::now();
        if (now - since_ < std::chrono::seconds(1)) return;
        char line[240];
        std::snprintf(line, sizeof line,
                      "Frames: %d presented, %d ticks; presented frame %.2f ms mean, %.2f ms "
                      "worst; tick %.3f ms mean, of it logic %.3f ms; %d draw lists built",
                      presented_, ticks_, presented_ ? presentedMs_ / presented_ : 0.0, worstMs_,
                      ticks_ ? tickMs_ / ticks_ : 0.0, ticks_ ? logicMs_ / ticks_ : 0.0, looks_);
        Log(std::string(line) + (presented_ ? "; worst " + worst_ : ""));
        presented_ = ticks_ = looks_ = 0;
        presentedMs_ = worstMs_ = tickMs_ = logicMs_ = 0;
        worst_.clear();
        since_ = now;
    }

private:
    static double Ms(SteadyClock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    }
    bool on_;
    std::function<std::string()> describe_;
    SteadyClock::time_point since_;
    int presented_ = 0, ticks_ = 0, looks_ = 0;
    double presentedMs_ = 0, worstMs_ = 0, tickMs_ = 0, logicMs_ = 0, runWorstMs_ = 0;
    std::string worst_, runWorst_;
};

}  // namespace

int RunWindowed(Scene& scene, const RunConfig& config, RunControl& control,
                const std::function<void()>& build) {
    // No display: draw into memory with the offscreen driver, so screenshots still work.
    if (!EnvSet("SDL_VIDEODRIVER") && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY"))
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        LogError(std::string("Window: SDL video did not start: ") + SDL_GetError());
        return 1;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // Without a GPU, OpenGL would run on a software rasteriser that costs more memory and
    // threads than SDL's own software renderer, which draws the window's framebuffer directly.
    const bool noGpu = !EnvSet("SDL_RENDER_DRIVER") && !HasGpuDevice();
    if (noGpu && driver != "offscreen" && driver != "dummy") {
        Log("Window: no GPU device found; drawing with the software renderer");
    }
    const bool software = driver == "offscreen" || driver == "dummy" || noGpu;
    // Without a display the window's own memory framebuffer is drawn into directly; SDL would
    // otherwise try to back it with a GPU renderer it cannot have.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    int openW = config.width, openH = config.height;
    int openX = SDL_WINDOWPOS_CENTERED, openY = SDL_WINDOWPOS_CENTERED;
    Uint32 openFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.restorePlacement && config.screenshotPath.empty()) {
        if (const auto stored = LoadPlacement(config.placementPath)) {
            std::vector<DisplayBounds> displays;
            for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
                SDL_Rect r;
                if (SDL_GetDisplayUsableBounds(i, &r) == 0)
                    displays.push_back({r.x, r.y, r.w, r.h});
            }
            const OpenPlacement open = PlacementOnDisplays(*stored, displays);
            openW = open.width;
            openH = open.height;
            if (open.x && open.y) {
                openX = *open.x;
                openY = *open.y;
            }
            if (open.fullScreen) openFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
    }
    SDL_Window* window =
        SDL_CreateWindow(config.title.c_str(), openX, openY, openW, openH, openFlags);
    // The windowed place and size, kept while the window is full screen.
    WindowPlacement windowed{0, 0, openW, openH, false};
    // The place kept is the frame's, where the player left the window: SDL reports the inside's,
    // below a title bar, and a window opened there again came back lower at every start.
    auto noteWindowed = [&] {
        if (window == nullptr || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) return;
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
            windowed.x -= left;
            windowed.y -= top;
        }
        SDL_GetWindowSize(window, &windowed.width, &windowed.height);
    };
    noteWindowed();
    SDL_Renderer* sdlRenderer = nullptr;
    if (window) {
        if (!software) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!window || !sdlRenderer) {
        LogError(std::string("Window: cannot open the window: ") + SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    Log("Window: " + std::to_string(openW) + "x" + std::to_string(openH) + " on the " + driver +
        " video driver");

    int exitCode = 0;
    {
        auto fonts = std::make_shared<FontLibrary>();
        Renderer renderer(sdlRenderer, fonts);
        InputRouter input;
        input.onFullScreenKey = [&] {
            const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
            if (!full) noteWindowed();
            SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        };
        Installed installed(scene);
        ui::SetTextMeasurer(std::make_shared<TtfTextMeasurer>(fonts));
        installed.measurer = true;
        // Opening the audio device can take a tenth of a second or more (longer when there is
        // none and every driver is tried): it opens on a worker thread while the game starts,
        // and the back end is installed on the main thread once it is open.
        std::future<bool> audioOpening = std::async(std::launch::async, [] {
            const bool open = SdlAudio::OpenDevice();
            SDL_TLSCleanup();
            return open;
        });
        auto takeAudio = [&] {
            if (!audioOpening.valid() ||
                audioOpening.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                return;
            if (!audioOpening.get()) return;
            std::unique_ptr<Audio> audio = SdlAudio::AdoptDevice();
            CarryOverAudio(Audio::Get(), *audio);
            installed.previousAudio = Audio::Install(std::move(audio));
            installed.audioInstalled = true;
        };
        Platform::SetSendToBackHook([window] { SDL_MinimizeWindow(window); });
        installed.sendToBack = true;
        Platform::SetClipboardHook([](const std::string& text) {
            if (SDL_SetClipboardText(text.c_str()) == 0) return true;
            LogWarning(std::string("Window: clipboard not set: ") + SDL_GetError());
            return false;
        });
        installed.clipboard = true;
        installed.httpSystem = Http::AttachTo(scene);

        int pixelW = config.width, pixelH = config.height;
        auto measure = [&] {
            int pointW = 0, pointH = 0;
            SDL_GetWindowSize(window, &pointW, &pointH);
            SDL_GetRendererOutputSize(sdlRenderer, &pixelW, &pixelH);
            input.SetWindowSize({static_cast<float>(pointW), static_cast<float>(pointH)},
                                {static_cast<float>(pixelW), static_cast<float>(pixelH)});
            PublishScreen(pixelW, pixelH);
        };
        measure();
        build();

        std::vector<ui::DrawCmd> cmds;
        std::vector<std::uint64_t> hashes;
        RetainedFrame frame(sdlRenderer);
        // Each tick is given the time it was due on the scene's clock, so that ticks run late,
        // back to back, still step the game by one frame each.
        RealClock* pacedClock = dynamic_cast<RealClock*>(&scene.clock());
        // A still screen sleeps until the next thing that is due and runs the ticks it slept
        // through back to back on waking (screenshots are taken at their exact time, so a run
        // that takes one never sleeps).
        const bool sleepsWhenStill = pacedClock != nullptr && config.screenshotPath.empty();
        // Work finished on another thread wakes the wait with an event of its own.
        const Uint32 wakeEvent = SDL_RegisterEvents(1);
        if (wakeEvent != static_cast<Uint32>(-1)) {
            SetFrameRequestHook([wakeEvent] {
                SDL_Event e{};
                e.type = wakeEvent;
                SDL_PushEvent(&e);
            });
        }
        double due = scene.clock().Now();  // the clock time of the next tick
        // When a change starts during ticks run late (an animation begun by a timer), its first
        // frame is drawn at once and the ticks still owed are put off: the logic runs this far
        // behind the clock while the screen changes, and catches up when it is still again, so
        // the change plays every frame from its first.
        double lag = 0;
        long long frames = 0;
        bool running = true;
        bool pollDue = true;  // events may be waiting in the queue
        // A frame is presented only when what it shows differs from the last one presented (or
        // the window asks to be drawn again): a still screen costs its logic ticks, no drawing.
        bool presentedAny = false;
        std::uint64_t shownSignature = 0;
        int stillTicks = 0;    // ticks in a row whose draw list matched the frame shown
        bool recheck = false;  // a settled look found a change: look again on the next tick
        std::uint64_t lookedRevision = 0;  // the screen-activity count at the last look
        bool sleeping = false;             // the last wait slept through ticks
        double plannedSleep = 0;           // how long that wait meant to sleep
        bool wokeForDue = false;           // that wait ended at a routine's or a timer's time
        double lastTickAt = -1;            // the clock time the last tick was given
        FrameStats stats(EnvSet("JL_FRAME_STATS"), config.describe);
        while (running && !control.quitRequested()) {
            const SteadyClock::time_point workStart = SteadyClock::now();
            takeAudio();
            // The seconds within which the audio wants another look (to close a quiet device).
            const double audioDue = Audio::Get().Settle();
            // In the background the application is paused: no frames run until it returns.
            const bool paused = scene.applicationPaused();
            const double frameSeconds = FrameSeconds(scene);
            double now = scene.clock().Now();
            if (paused) {
                due = now;
                lag = 0;
            }
            // Input first: what arrived while the loop waited is answered in this iteration's
            // frame, presented at once, with no wait for the next tick's time.
            bool inputArrived = false;
            if (pollDue) {
                bool resized = false;
                running = input.PollSdl(scene, resized);
                if (resized) {
                    measure();
                    noteWindowed();
                }
                pollDue = false;
                inputArrived = input.ActivityPending();
            }
            if (TakeFrameRequest()) inputArrived = true;
            double until = sleeping ? now : now - lag;
            // Fell behind (a stall, not a planned sleep): one tick takes the whole gap.
            const double allowed = 0.1 + (sleeping ? plannedSleep + lag : 0);
            if (!paused && until - due > allowed) {
                due = until;
                lag = 0;
            }
            if (!paused && inputArrived) {
                // The tick that takes the input runs now; the ticks owed before it run first. A
                // stream of input (a drag) brings ticks forward at most one a half frame.
                until = now;
                lag = 0;
                if (due > now && now - lastTickAt >= 0.5 * frameSeconds) due = now;
            }
            if (!paused && due <= until) {
                const std::uint64_t revisionBefore =
                    ScreenActivity() + GameObject::StructureRevision();
                SteadyClock::time_point tickStart;
                SteadyClock::duration logic{};
                int ticksRun = 0;
                bool cut = false;
                while (due <= until) {
                    tickStart = SteadyClock::now();
                    if (pacedClock) pacedClock->Pin(due);
                    scene.Tick();
                    if (pacedClock) pacedClock->Unpin();
                    lastTickAt = due;
                    ++frames;
                    ++ticksRun;
                    due += frameSeconds;
                    logic = SteadyClock::now() - tickStart;
                    if (config.maxFrames > 0 && frames >= config.maxFrames) break;
                    if (due > until) break;
                    stats.Ticked(logic, logic, false);
                    // Something started: it is drawn now, the rest is put off.
                    if (sleeping && !inputArrived &&
                        ScreenActivity() + GameObject::StructureRevision() != revisionBefore) {
                        cut = true;
                        break;
                    }
                }
                if (cut) {
                    lag = std::min(std::max(0.0, now - due), 0.5);
                } else if (sleeping) {
                    lag = 0;
                }
                const SteadyClock::time_point ticksDone = SteadyClock::now();
                const bool screenshotDue =
                    !config.screenshotPath.empty() && scene.time() >= config.screenshotAfter;
                const bool windowEvent = input.TakeWindowEvent();
                const bool activity = input.TakeActivity() || windowEvent || inputArrived;
                // Once the screen has been still for six ticks, with no input, the loop sleeps
                // until the next thing that is due and looks at the screen after running the
                // ticks it slept through (without sleeping, every tenth tick is looked at), and at
                // once when an object was shown, hidden or moved in the hierarchy or a tween,
                // clip or emitter started. The tick after a change found that way is looked at
                // too: a lone change (the clock's next second) goes straight back to sleep, a
                // change that goes on (an animation) is followed every tick.
                const std::uint64_t revision = ScreenActivity() + GameObject::StructureRevision();
                const bool poked = revision != lookedRevision;
                const bool settled = stillTicks >= kSettleTicks && !activity && !screenshotDue;
                const bool look =
                    !settled || recheck || poked || sleeping || frames % kSettledLookEvery == 0;
                std::uint64_t signature = shownSignature;
                if (look) {
                    ui::BuildDrawList(scene, cmds);
                    ui::DrawCmdHashes(cmds, hashes);
                    signature = ui::SignatureOfHashes(hashes);
                    const bool same = signature == shownSignature && presentedAny;
                    // A change at a wake for something due (the clock's next second) is a lone
                    // one: the screen stays settled. After a sleep cut short only by its longest
                    // time, one tick more shows whether the change goes on.
                    const bool lone = settled && sleeping && wokeForDue;
                    if (!same) {
                        stillTicks = lone ? kSettleTicks : 0;
                    } else if (recheck && !activity) {
                        stillTicks = kSettleTicks;
                    } else {
                        ++stillTicks;
                    }
                    recheck = !same && settled && !lone;
                    lookedRevision = revision;
                }
                const SteadyClock::time_point looked = SteadyClock::now();
                // Before the first frame the logic goes on while the pictures that frame
                // needs are decoded on worker threads: start-up is not held up by the decoding,
                // and no frame is drawn with a picture missing.
                const bool held = look && !presentedAny && !renderer.PreparePictures(cmds);
                if (held) stillTicks = 0;
                if (look && !held &&
                    (!presentedAny || signature != shownSignature || windowEvent ||
                     screenshotDue)) {
                    ui::ScreenMapping mapping = ui::CurrentScreenMapping();
                    mapping.pixelSize = {static_cast<float>(pixelW), static_cast<float>(pixelH)};
                    frame.Draw(renderer, cmds, hashes, mapping, pixelW, pixelH,
                               windowEvent || screenshotDue);
                    if (screenshotDue) {
                        std::vector<std::uint8_t> pixels(static_cast<size_t>(pixelW) * pixelH * 4);
                        bool ok =
                            SDL_RenderReadPixels(sdlRenderer, nullptr, SDL_PIXELFORMAT_ABGR8888,
                                                 pixels.data(), pixelW * 4) == 0 &&
                            SavePixelsPng(config.screenshotPath, pixelW, pixelH, pixels.data());
                        if (ok) Log("Screenshot: wrote " + config.screenshotPath);
                        exitCode = ok ? 0 : 1;
                        break;
                    }
                    const SteadyClock::time_point drawn = SteadyClock::now();
                    SDL_RenderPresent(sdlRenderer);
                    if (!presentedAny) Log("Window: first frame presented");
                    presentedAny = true;
                    shownSignature = signature;
                    const SteadyClock::time_point shown = SteadyClock::now();
                    stats.Presented(FramePhases{shown - workStart, ticksDone - workStart,
                                                looked - ticksDone, drawn - looked, shown - drawn,
                                                ticksRun});
                }
                stats.Ticked(SteadyClock::now() - tickStart, logic, look);
            }
            if (config.maxFrames > 0 && frames >= config.maxFrames) break;

            // Until the next tick (or, on a still screen, the next thing due) the loop sleeps in
            // the event queue, so input, window events and work finished on other threads wake
            // it at once. In the background it looks ten times a second.
            sleeping = sleepsWhenStill && !paused && stillTicks >= kSettleTicks && !recheck &&
                       !input.ActivityPending() && !scene.applicationPaused() &&
                       Tween::RunningCount() == 0;
            plannedSleep = 0;
            wokeForDue = false;
            if (sleeping) {
                // A routine that waits frame by frame (a fixed step, a condition) is run at
                // least once a second; without one the loop sleeps until a routine's or a
                // timer's wait falls due, input comes, or the longest sleep has passed.
                const Scene::Due next = scene.NextDue();
                double span = next.everyFrame ? kBusySleepSeconds : kLongestSleepSeconds;
                if (std::isfinite(next.at) && next.at - scene.time() <= span) {
                    span = next.at - scene.time();
                    wokeForDue = true;
                }
                if (audioDue >= 0 && audioDue < span) {
                    span = audioDue;
                    wokeForDue = false;
                }
                // The tick whose game time reaches the wait is the one to wake for.
                const double ticks = std::max(1.0, std::ceil(span / frameSeconds - 1e-6));
                plannedSleep = (ticks - 1) * frameSeconds;
            }
            const double wakeAt = paused ? now + 0.1 : due + (sleeping ? plannedSleep : lag);
            bool waited = false;
            while (running && !control.quitRequested() && !pollDue) {
                now = scene.clock().Now();
                if (now >= wakeAt) break;
                const int ms = static_cast<int>(std::ceil((wakeAt - now) * 1000.0));
                waited = true;
                if (SDL_WaitEventTimeout(nullptr, std::max(ms, 1)) == 1) pollDue = true;
            }
            // Running behind, the loop never waits: it still takes the events each time round.
            if (!waited) pollDue = true;
        }
        SetFrameRequestHook({});
        // A device that opened as the run ended is closed again.
        if (audioOpening.valid() && audioOpening.get()) SdlAudio::AdoptDevice();
        if (control.quitRequested()) exitCode = control.exitCode();
        scene.quitting = true;
    }
    if (!config.placementPath.empty() && config.screenshotPath.empty()) {
        noteWindowed();
        WindowPlacement last = windowed;
        last.fullScreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
        SavePlacement(config.placementPath, last);
    }
    SDL_DestroyRenderer(sdlRenderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return exitCode;
}

int RunHeadless(Scene& scene, VirtualClock& clock, const RunConfig& config, RunControl& control,
                const std::function<void()>& build) {
    Installed installed(scene);
    PublishScreen(config.width, config.height);
    installed.httpSystem = Http::AttachTo(scene);
    const bool screenshot = !config.screenshotPath.empty();
    std::shared_ptr<FontLibrary> fonts;
    if (screenshot) {
        fonts = std::make_shared<FontLibrary>();
        ui::SetTextMeasurer(std::make_shared<TtfTextMeasurer>(fonts));
        installed.measurer = true;
    }
    build();

    int exitCode = 0;
    const auto start = SteadyClock::now();
    double gameSeconds = 0;
    long long frames = 0;
    while (!control.quitRequested()) {
        const double dt = FrameSeconds(scene);
        clock.Advance(dt);
        gameSeconds += dt;
        scene.Tick();
        ++frames;
        if (screenshot && scene.time() >= config.screenshotAfter) {
            OffscreenTarget target(config.width, config.height, fonts);
            target.Render(scene);
            bool ok = target.ok() && target.SavePng(config.screenshotPath);
            if (ok) Log("Screenshot: wrote " + config.screenshotPath);
            exitCode = ok ? 0 : 1;
            break;
        }
        if (config.maxFrames > 0 && frames >= config.maxFrames) break;
        if (config.timeScale > 0)
            std::this_thread::sleep_until(
                start + std::chrono::duration_cast<SteadyClock::duration>(
                            std::chrono::duration<double>(gameSeconds / config.timeScale)));
    }
    if (control.quitRequested()) exitCode = control.exitCode();
    scene.quitting = true;
    return exitCode;
}

}  // namespace engine::sdl
