// The loading screen's climbing percentage.
#include "game/screens/UILoadingScene.h"

#include <string>

#include "engine/Prefab.h"

void UILoadingScene::Loading() {
    gameObject()->SetActive(true);
    ShowProgress();
    StartRoutine(DoLoading());
}

engine::Routine UILoadingScene::DoLoading() {
    while (mProgress < 100) {
        co_await engine::FixedStep{};
        if (mHost != nullptr && mProgress < mHost->LoadingProgress()) {
            ++mProgress;
            ShowProgress();
        }
    }
    mLoadingCompleteCallback();
    co_await engine::NextFrame{};
    gameObject()->SetActive(false);
}

void UILoadingScene::ShowProgress() {
    if (uiLoadingProgress != nullptr) uiLoadingProgress->text = std::to_string(mProgress) + "%";
    // The bar stretches from the track's left edge to the shown fraction of its width, so its
    // nine-slice ends keep their shape.
    if (uiLoadingBar != nullptr) {
        uiLoadingBar->gameObject()->rect().anchorMax.x = static_cast<float>(mProgress) / 100.0f;
    }
}

void UILoadingScene::BindFields(engine::FieldBinder& binder) {
    binder.Bind("uiLoadingProgress", uiLoadingProgress);
    binder.Bind("uiLoadingBar", uiLoadingBar);
}
