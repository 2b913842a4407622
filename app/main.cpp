// Jadeloom's entry point: options, then the window or the headless loop around the game's scene.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Options.h"
#include "app/Startup.h"
#include "engine/Announcer.h"
#include "engine/Clock.h"
#include "engine/FrameRequest.h"
#include "engine/Log.h"
#include "engine/MemoryUse.h"
#include "engine/Platform.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/sdl/RunLoop.h"
#include "sdk/ads/LumoSdkSettings.h"
#include "sdk/views/CurrentTopDialog.h"
#include "sdk/views/LumoView.h"

namespace {
// Shared by the signal handler, the quit callback and both run loops. It sits at file level
// because a signal handler receives nothing but the signal number.
engine::sdl::RunControl gControl;

// SIGINT and SIGTERM are blocked in every thread and taken by one of their own, which ends the
// run and wakes the loop: a handler could not wake a loop asleep in the event queue. Called
// first, before any other thread starts (threads inherit the mask).
void TakeStopSignals() {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    if (pthread_sigmask(SIG_BLOCK, &stops, nullptr) != 0) return;
    std::thread([stops] {
        int signal = 0;
        if (sigwait(&stops, &signal) != 0) return;
        gControl.Quit(130);
        engine::RequestFrames();
    }).detach();
}
}  // namespace

int main(int argc, char** argv) {
    engine::TuneAllocator();
    TakeStopSignals();
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParsedOptions parsed = app::ParseOptions(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "jadeloom: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
        return 2;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    if (!options.dataDir.empty()) engine::Platform::SetDataDir(options.dataDir);
    // A relative folder (from $JADELOOM_DATA_DIR, say) is made absolute once, at start.
    engine::Platform::SetDataDir(app::AbsoluteFolder(engine::Platform::DataDir()));
    if (!options.sdkSettings.empty()) Lumo::LumoSdkSettings::SetOverrideFile(options.sdkSettings);
    engine::PlayerPrefs::OpenDefault();
    if (options.seed) engine::Random::Seed(*options.seed);

    engine::sdl::RunConfig config;
    config.width = options.width;
    config.height = options.height;
    config.screenshotPath = options.screenshotPath;
    config.screenshotAfter = options.screenshotAfter;
    config.timeScale = options.timeScale;
    config.placementPath = engine::Platform::DataDir() + "/window.json";
    config.restorePlacement = !options.sizeGiven;
    // The frame-time log names the view on top and the tweens under way.
    config.describe = [] {
        const Lumo::LumoView* top = Lumo::CurrentTopDialog::Get();
        std::string what = top != nullptr && top->gameObject() != nullptr
                               ? top->gameObject()->name()
                               : std::string("no view");
        return what + ", " + std::to_string(engine::Tween::RunningCount()) + " tweens";
    };

    app::StartContext context{options, [](int code) { gControl.Quit(code); }};
    engine::Log("jadeloom: starting" + std::string(options.headless ? " headless" : ""));
    int code = 0;
    if (options.headless) {
        auto clock = std::make_unique<engine::VirtualClock>();
        engine::VirtualClock& clockRef = *clock;
        engine::Scene scene(std::move(clock));
        code = engine::sdl::RunHeadless(scene, clockRef, config, gControl,
                                        [&] { app::BuildScene(scene, context); });
    } else {
        engine::Scene scene(std::make_unique<engine::RealClock>());
        // Speech (when the player switches it on) goes to speech-dispatcher.
        engine::Announcer::Install(engine::MakeSpeechAnnouncer());
        code = engine::sdl::RunWindowed(scene, config, gControl,
                                        [&] { app::BuildScene(scene, context); });
    }
    engine::Announcer::Install(nullptr);
    engine::PlayerPrefs::Close();
    return code;
}
