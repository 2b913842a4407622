// The one place where the game's start-up plugs into the program: what the scene holds at start.
#pragma once

#include <functional>

#include "app/Options.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace app {

struct StartContext {
    const Options& options;
    // Ends the run after the current frame with the given exit code (autoplay's end, quit).
    std::function<void(int exitCode)> quit;
};

// Fills the freshly made scene. Called once the window (or the headless host) is ready: the screen
// size, the text measurer and the audio back end are in place, no frame has run yet.
void BuildScene(engine::Scene& scene, const StartContext& context);

// The demo screen shown until the game's own start-up is wired into BuildScene: a canvas with the
// layout "Prefabs/DemoScreen". Returns the canvas object.
engine::GameObject* BuildDemoScene(engine::Scene& scene);

}  // namespace app
