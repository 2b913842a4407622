// The game's one scene: the prefab classes, the main canvas with the controller, the full
// screens and the loading screen, and the canvas the SDK's own views live on.
#pragma once

namespace engine {
class Scene;
}
class UIControl;

namespace game {

// Registers every prefab class of the game (explicitly, once per run; later calls change
// nothing).
void RegisterGameComponents();

// Fills the current scene and returns its controller; the start-up runs from the first frame.
// Null (logged) when the scene's layout "Prefabs/UIRoot" cannot be built.
UIControl* BuildScene(engine::Scene& scene);

}  // namespace game
