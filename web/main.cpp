// Jadeloom's entry point in the browser: the data folder comes back from the browser's storage,
// then the game's scene starts in the page's frame loop. Everything the loop uses lives on the
// heap for the life of the page (main returns while the game runs on).
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/sdl/RunLoop.h"

namespace {

struct Game {
    app::Options options;
    engine::sdl::RunControl control;
    std::unique_ptr<app::StartContext> context;
    std::unique_ptr<engine::Scene> scene;
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void jl_web_start() {
    auto* game = new Game;  // lives as long as the page
    game->options = app::ParseOptions({}).options;
    engine::PlayerPrefs::OpenDefault();
    game->context = std::make_unique<app::StartContext>(
        app::StartContext{game->options, [game](int code) { game->control.Quit(code); }});
    game->scene = std::make_unique<engine::Scene>(std::make_unique<engine::RealClock>());
    engine::sdl::RunConfig config;
    config.width = game->options.width;
    config.height = game->options.height;
    engine::Log("jadeloom: starting in the browser");
    engine::Scene& scene = *game->scene;
    const app::StartContext& context = *game->context;
    engine::sdl::RunWindowed(scene, config, game->control,
                             [&scene, &context] { app::BuildScene(scene, context); });
}

// The engine's log goes to the page's console at its own level: information to console.log,
// warnings to console.warn, errors to console.error.
void LogToConsole() {
    engine::SetLogToStderr(false);
    engine::AddLogSink([](engine::LogLevel level, const std::string& line) {
        const int kind = level == engine::LogLevel::Error     ? 2
                         : level == engine::LogLevel::Warning ? 1
                                                              : 0;
        EM_ASM(
            {
                const text = UTF8ToString($1);
                if ($0 == 2)
                    console.error(text);
                else if ($0 == 1)
                    console.warn(text);
                else
                    console.log(text);
            },
            kind, line.c_str());
    });
}

int main() {
    LogToConsole();
    // The data folder is the browser's persistent storage for this page; its files are read
    // back before the store opens.
    EM_ASM({
        FS.mkdir("/data");
        FS.mount(IDBFS, {}, "/data");
        FS.syncfs(
            true, function(err) {
                if (err) console.warn("Jadeloom: browser storage could not be read: " + err);
                Module.ccall("jl_web_start", null, [], []);
            });
    });
    return 0;
}
