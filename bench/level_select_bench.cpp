// Level select speed: one frame of scrolling the 1,200-level grid, and a jump across it.
#include <benchmark/benchmark.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Prefab.h"
#include "engine/TestHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "game/GameScene.h"
#include "game/controller/UIControl.h"
#include "game/screens/UILevel.h"
#include "sdk/core/Singleton.h"

namespace {

// The level select screen shown under a bare controller, its grid laid out.
struct LevelSelect {
    engine::TestHost host;
    UILevel* level = nullptr;

    LevelSelect() {
        engine::SetLogToStderr(false);
        engine::PlayerPrefs::OpenInMemory();
        Lumo::ResetSingletonsForTest();
        game::RegisterGameComponents();
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        engine::GameObject* go = engine::GameObject::Create("UIControl", canvas);
        go->SetActive(false);
        go->AddComponent<UIControl>()->canvas = canvas;
        go->SetActive(true);
        level = engine::Prefab::Instantiate<UILevel>("Prefabs/UILevel", canvas);
        level->InitWidgets();
        bool done = false;
        host.scene().StartRoutine([](UILevel* l, bool* flag) -> engine::Routine {
            co_await l->InitWidgetsRoutine();
            *flag = true;
        }(level, &done));
        host.StepUntil([&] { return done; }, 2);
        level->Show(false);
        host.Step(30);
    }
    ~LevelSelect() {
        host.scene().quitting = true;
        host.scene().Clear();
        Lumo::ResetSingletonsForTest();
        engine::SetLogToStderr(true);
    }
    engine::GameObject* Content() const {
        return level->mScrollController->scrollRect->content.Get();
    }
};

// A steady fling: the content moves 45 units a frame (2,700 units a second) and wraps at the end.
void BM_LevelSelectScrollFrame(benchmark::State& state) {
    LevelSelect screen;
    engine::GameObject* content = screen.Content();
    const float end = content->rect().sizeDelta.y - 1200;
    float y = 0;
    for (auto _ : state) {
        y += 45;
        if (y > end) y = 0;
        content->rect().anchoredPosition.y = y;
        screen.host.Step(1);
    }
    state.counters["cells"] = screen.level->mScrollController->ShownItemCount();
}
BENCHMARK(BM_LevelSelectScrollFrame);

// Opening on a far level: every cell in view is refilled.
void BM_LevelSelectJump(benchmark::State& state) {
    LevelSelect screen;
    int index = 0;
    for (auto _ : state) {
        index = (index + 397) % 1200;
        screen.level->mScrollController->MovePanelToItemIndex(index);
        screen.host.Step(1);
    }
}
BENCHMARK(BM_LevelSelectJump);

}  // namespace
