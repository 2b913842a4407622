// The program's frame loops: the window (SDL video, renderer, input, audio) and the headless one.
#pragma once

#include <atomic>
#include <functional>
#include <string>

namespace engine {
class Scene;
class VirtualClock;
}  // namespace engine

namespace engine::sdl {

struct RunConfig {
    int width = 540;  // the window's size in points (portrait by default)
    int height = 960;
    std::string title = "Jadeloom";
    // When set: after screenshotAfter seconds of game time, the frame is written here as PNG and
    // the loop ends.
    std::string screenshotPath;
    double screenshotAfter = 1;
    // Headless: game seconds per real second (0: as fast as the machine goes).
    double timeScale = 1;
    // Ends the loop after this many frames (0: no limit).
    long long maxFrames = 0;
    // When set, the window's place, size and full-screen state are written here at the end of
    // the run; with restorePlacement they are read back at the start (over width and height).
    std::string placementPath;
    bool restorePlacement = false;
    // What the game is doing, for the frame-time log (JL_FRAME_STATS): the screen on top, say.
    std::function<std::string()> describe;
};

// Ends a running loop from anywhere (the game's quit, a signal handler): the loop finishes its
// frame and returns the code.
class RunControl {
public:
    void Quit(int exitCode = 0) {
        code_ = exitCode;
        quit_ = true;
    }
    bool quitRequested() const { return quit_; }
    int exitCode() const { return code_; }

private:
    std::atomic<bool> quit_{false};
    std::atomic<int> code_{0};
};

// Opens the window (offscreen when there is no display), installs the SDL text measurer and audio,
// calls build, then runs one Scene::Tick per frame, draws and presents, pacing to the scene's
// targetFrameRate. While the window is hidden or minimised the application is paused and no
// frames run. Returns the exit code: 0, the code given to Quit, or 1 when the window or the
// screenshot could not be made.
int RunWindowed(Scene& scene, const RunConfig& config, RunControl& control,
                const std::function<void()>& build);

// No window and no audio. Each frame advances `clock` (the scene's) by 1 / targetFrameRate of game
// time, paced against real time by config.timeScale, so that a run is the same on every machine.
// A screenshot is drawn offscreen with the SDL fonts, which are then also used for text layout.
int RunHeadless(Scene& scene, VirtualClock& clock, const RunConfig& config, RunControl& control,
                const std::function<void()>& build);

}  // namespace engine::sdl
