// The game's scene.
#include "game/GameScene.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Canvas.h"
#include "game/board/BoardHooks.h"
#include "game/board/DataLevelCsv.h"
#include "game/daily/UIDailyChallenge.h"
#include "game/daily/UIDailyChallengeKeys.h"
#include "game/daily/UITipDailyLogin.h"
#include "game/rules/GameFlowRules.h"
#include "game/shell/AudioSourcePool.h"
#include "game/shell/DataTheme.h"
#include "game/shell/ShellComponents.h"
#include "game/shell/UIControl.h"
#include "game/shell/UIHome.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/views/ViewComponents.h"

namespace game {

namespace {

// The board reads the controller's skins, and plays and sounds through the shell.
void WireBoard(UIControl* root) {
    BoardHooks& hooks = GetBoardHooks();
    const engine::Handle<UIControl> controller(root);
    hooks.currentSkin = [controller]() -> const std::vector<engine::Sprite>* {
        UIControl* control = controller.Get();
        if (control == nullptr) return nullptr;
        control->LoadAllSkins();
        const DataTheme* theme = DataTheme::Instance();
        const size_t id = theme != nullptr ? static_cast<size_t>(theme->GetCurrentThemeId()) : 0;
        if (id >= control->mSkins.size() || control->mSkins[id].empty()) return nullptr;
        return &control->mSkins[id];
    };
    hooks.playClip = [controller](engine::GameObject* player,
                                  const std::shared_ptr<const engine::ui::AnimationClip>& clip) {
        UIControl* control = controller.Get();
        if (control == nullptr || player == nullptr) return;
        control->PalyAnimation(player->GetComponent<engine::ui::AnimationPlayer>(), clip);
    };
    hooks.playSound = [](const std::string& file) {
        if (AudioSourcePool* pool = AudioSourcePool::Instance()) pool->PlaySound(file);
    };
}

engine::Routine LoadLevelTables() {
    if (DataLevelCsv* tables = DataLevelCsv::Instance()) co_await tables->InitLevelData();
}

}  // namespace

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
    for (const auto& [name, built] : needed) {
        if (built) continue;
        engine::LogError(std::string("BuildScene: the game's screen Prefabs/") + name +
                         " could not be built");
        control->gameObject()->SetActive(false);  // never started
        engine::GameObject::Destroy(control->gameObject());
        return nullptr;
    }
    WireBoard(control);
    // Made after the main canvas so that the SDK's views draw over the game.
    engine::GameObject* canvasAd = engine::GameObject::Create("CanvasAd");
    canvasAd->AddComponent<engine::ui::Canvas>();
    control->canvasAd = canvasAd;
    control->levelTablesLoader = LoadLevelTables;
    return control;
}

}  // namespace game
