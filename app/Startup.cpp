// The scene at start: the game's scene, or the demo screen when the game's layout cannot be built.
#include "app/Startup.h"

#include "app/DemoScreen.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/GameScene.h"
#include "app/AutoPlay.h"

namespace app {

engine::GameObject* BuildDemoScene(engine::Scene& scene) {
    (void)scene;
    DemoScreen::Register();
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    auto* scaler = canvas->AddComponent<engine::ui::CanvasScaler>();
    // Wider than the reference portrait: match the height, else the width.
    const float aspect = static_cast<float>(engine::Platform::ScreenWidth()) /
                         static_cast<float>(engine::Platform::ScreenHeight());
    scaler->SetMatchWidthOrHeight(aspect > 0.5625f ? 1.0f : 0.0f);
    if (!engine::Prefab::Instantiate("Prefabs/DemoScreen", canvas))
        engine::LogError("Startup: the demo screen could not be built");
    return canvas;
}

void BuildScene(engine::Scene& scene, const StartContext& context) {
    if (game::BuildScene(scene) == nullptr) {
        BuildDemoScene(scene);
        return;
    }
    // --autoplay: a player that starts with the game, reports each level won and ends the run.
    if (context.options.autoplay > 0) {
        AutoPlay* player = AutoPlay::Attach(context.options.autoplay,
                                            context.options.seed.value_or(1), nullptr, context.quit);
        player->dailyMode = context.options.autoplayDaily;
    }
}

}  // namespace app
