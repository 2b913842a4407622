// The scene at start: the game's scene, or the demo screen when the game's layout cannot be built.
#include "app/Startup.h"

#ifndef JL_NO_AUTOPLAY
#include "app/AutoPlay.h"
#endif
#include "app/DemoScreen.h"
#include "app/DesktopKeys.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/GameScene.h"
#include "game/Narrator.h"
#include "game/records/DataComfort.h"
#include "sdk/core/TimerUtils.h"

#include <chrono>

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
        // Only a player at a window can use the demo screen: an automatic or headless run would
        // wait for ever, so it stops with an error.
        if (context.options.autoplay > 0 || context.options.headless) {
            engine::LogError("Startup: the game's scene could not be built; the run stops");
            if (context.quit) context.quit(1);
            return;
        }
        BuildDemoScene(scene);
        return;
    }
    DesktopKeys::Attach();
    Narrator::Attach();
    DataComfort::Load().ApplySight();
    // On the desktop the quit dialogs' exit ends the run, as closing the window does.
    engine::Platform::SetQuitHook([quit = context.quit] {
        if (quit) quit(0);
    });
#ifndef JL_NO_AUTOPLAY
    // --autoplay: a player that starts with the game, reports each level won and ends the run
    // (a build without the automatic player, the browser's, has no such option to set).
    if (context.options.autoplay > 0) {
        AutoPlay* player = AutoPlay::Attach(
            context.options.autoplay, context.options.seed.value_or(1), nullptr, context.quit);
        player->watchVideos = context.options.autoplayWatchVideos;
        player->agreeToConsent = context.options.autoplayAgree;
        player->dailyMode = context.options.autoplayDaily;
        player->shop = context.options.autoplayShop;
        player->useKeys = context.options.autoplayKeys;
        player->planOffFrame = !context.options.headless;
    }
#endif
    // A headless run at another pace than real time keeps the wall clock in step with game time,
    // so that rules measured in minutes and seconds (ad pacing, days of play) see the time played.
    if (context.options.headless && context.options.timeScale != 1.0) {
        const auto start = std::chrono::system_clock::now();
        Lumo::TimerUtils::SetClockForTest([start] {
            engine::Scene* current = engine::Scene::Current();
            if (current == nullptr) return std::chrono::system_clock::now();
            return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                               std::chrono::duration<double>(current->time()));
        });
    }
}

}  // namespace app
