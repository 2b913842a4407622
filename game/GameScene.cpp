// The game's scene.
#include "game/GameScene.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Canvas.h"
#include "game/board/UIGame.h"
#include "game/controller/ShellComponents.h"
#include "game/controller/UIControl.h"
#include "game/daily/UIDailyChallenge.h"
#include "game/daily/UIDailyChallengeKeys.h"
#include "game/daily/UITipDailyLogin.h"
#include "game/records/DataLevelCsv.h"
#include "game/records/DataTheme.h"
#include "game/rules/GameFlowRules.h"
#include "game/screens/UIHome.h"
#include "game/sound/AudioSourcePool.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/views/ViewComponents.h"

namespace game {

namespace {

// Builds the game's object tree from its root layout and hands back the controller, or null when
// the layout or a screen the game depends on is absent. Component classes are registered first,
// because the prefab can only create classes the registry already knows. The controller then
// receives a canvas of its own for the SDK, the level tables and this coroutine as their loader.
// BuildScene only stores the coroutine function and does not run it; when run without a tables
// instance, it ends at once.
engine::Routine LoadLevelTables() {
    if (DataLevelCsv* tables = DataLevelCsv::Instance()) co_await tables->InitLevelData();
}

}  // namespace

// BuildScene calls this on every build, so each group added here has to tolerate being registered
// again, as the board's group does by asking the registry first.
void RegisterGameComponents() {
    engine::RegisterEngineComponents();
    Lumo::RegisterViewComponents();
    RegisterShellComponents();
    RegisterNormalModeComponents();
    RegisterDailyLoginComponents();
    RegisterDailyChallengeComponents();
    RegisterDailyChallengeKeysComponents();
    RegisterBoardComponents();
}

UIControl* BuildScene(engine::Scene& scene) {
    (void)scene;
    RegisterGameComponents();
    UIControl* control = engine::Prefab::Instantiate<UIControl>("Prefabs/UIRoot");
    if (control == nullptr) {
        engine::LogError("BuildScene: the game's layout Prefabs/UIRoot could not be built");
        return nullptr;
    }
    // The screens no game can go on without; the others (daily challenge, skins, loading) are
    // left out with a log line of their own.
    const std::pair<const char*, bool> needed[] = {{"UIHome", control->uiHome != nullptr},
                                                   {"UILevel", control->uiLevel != nullptr},
                                                   {"UIGame", control->uiGame != nullptr}};
    // Stops at the first missing screen in table order: with both UILevel and UIGame absent, only
    // UILevel is logged.
    for (const auto& [name, built] : needed) {
        if (built) continue;
        engine::LogError(std::string("BuildScene: the game's screen Prefabs/") + name +
                         " could not be built");
        control->gameObject()->SetActive(false);  // never started
        engine::GameObject::Destroy(control->gameObject());
        // The controller has just been destroyed, so callers get null rather than a pointer to it.
        return nullptr;
    }
    // Made after the main canvas so that the SDK's views draw over the game.
    engine::GameObject* canvasAd = engine::GameObject::Create("CanvasAd");
    canvasAd->AddComponent<engine::ui::Canvas>();
    control->canvasAd = canvasAd;
    control->levelTablesLoader = LoadLevelTables;
    control->levelTables = DataLevelCsv::Instance();
    return control;
}

}  // namespace game
