// The board's keyboard parts: the tile cursor's rules, the restart confirmation, the hidden board
// under the pause dialog.
#include "game/board/UIBoardKeys.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/ScreenActivity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Frame.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"

namespace {

engine::Rect WorldBounds(const engine::GameObject& go) {
    const engine::ui::Frame f = engine::ui::FrameOf(go);
    return engine::ui::TransformedBounds(f.world, f.LocalRect());
}

}  // namespace

void UIBoardKeys::Awake() {
    mGame = gameObject()->GetComponent<UIGame>();
    // The tiles are one stop of the Tab order, the arrows move between them, and the board's
    // focus starts on a tile.
    if (mGame == nullptr || mGame->mBoard == nullptr) return;
    auto* group = mGame->mBoard->GetComponent<engine::ui::FocusGroup>();
    if (group == nullptr) group = mGame->mBoard->AddComponent<engine::ui::FocusGroup>();
    group->defaultFocus = true;
}

void UIBoardKeys::OnEnable() {
    engine::Scene* scene = gameObject()->scene();
    engine::ui::FocusNavigator* nav = scene ? engine::ui::FocusNavigator::Get(*scene) : nullptr;
    if (nav == nullptr) return;
    engine::Handle<UIBoardKeys> self(this);
    mFilter = nav->AddFilter([self](engine::GameObject* go) {
        return self.Get() == nullptr || self->CursorMayVisit(go);
    });
    mFocusListener = nav->onFocusChanged.AddListener([self](engine::GameObject* go) {
        if (UIBoardKeys* keys = self.Get()) keys->KeepClearOfTheBars(go);
    });
}

void UIBoardKeys::OnDisable() {
    engine::Scene* scene = gameObject()->scene();
    engine::ui::FocusNavigator* nav = scene ? engine::ui::FocusNavigator::Find(*scene) : nullptr;
    if (nav != nullptr) {
        nav->RemoveFilter(mFilter);
        nav->onFocusChanged.RemoveListener(mFocusListener);
    }
    mFilter = mFocusListener = 0;
}

bool UIBoardKeys::CursorMayVisit(engine::GameObject* go) const {
    engine::GameObject* root = go->parent();
    UIMahjong* tile = root != nullptr ? root->GetComponent<UIMahjong>() : nullptr;
    if (tile == nullptr || tile->mImage != go || mGame == nullptr || mGame->mBoard == nullptr ||
        !go->IsChildOf(mGame->mBoard))
        return true;
    if (tile->isMoving) return false;
    return tile->mCanMatch || mAllTiles;
}

void UIBoardKeys::KeepClearOfTheBars(engine::GameObject* focused) {
    if (focused == nullptr || mGame == nullptr || mGame->mBoard == nullptr ||
        !focused->IsChildOf(mGame->mBoard))
        return;
    engine::GameObject* area = mGame->mBoard->parent();
    if (area == nullptr) return;
    // The area between the bars is where the board is fitted: a tile past its edge (a zoomed
    // board), or under the top bar or the toolbar where they reach into it, is brought back
    // inside by panning.
    engine::Rect view = WorldBounds(*area);
    auto barOf = [](engine::GameObject* button) {
        return button != nullptr ? button->parent() : nullptr;
    };
    if (engine::GameObject* top = barOf(mGame->mPauseBtn); top && top->activeInHierarchy()) {
        const engine::Rect bar = WorldBounds(*top);
        const float limit = std::min(view.y + view.height, bar.y);
        if (limit > view.y) view.height = limit - view.y;
    }
    if (engine::GameObject* bottom = barOf(mGame->mHintBtn);
        bottom && bottom->activeInHierarchy()) {
        const engine::Rect bar = WorldBounds(*bottom);
        const float limit = std::max(view.y, bar.y + bar.height);
        if (limit < view.y + view.height) {
            view.height -= limit - view.y;
            view.y = limit;
        }
    }
    const engine::Rect tile = WorldBounds(*focused);
    engine::Vec2 shift{0, 0};
    if (tile.y + tile.height > view.y + view.height)
        shift.y = view.y + view.height - (tile.y + tile.height);
    else if (tile.y < view.y)
        shift.y = view.y - tile.y;
    if (tile.x < view.x)
        shift.x = view.x - tile.x;
    else if (tile.x + tile.width > view.x + view.width)
        shift.x = view.x + view.width - (tile.x + tile.width);
    if (shift.x != 0 || shift.y != 0) mGame->PanBy(shift);
}

void UIBoardKeys::AskRestart() {
    if (mGame == nullptr || mGame->host() == nullptr || mConfirm.Get() != nullptr) return;
    engine::Handle<UIGame> game(mGame);
    mConfirm = mGame->host()->AskConfirm(
        kRestartTitle, kRestartText,
        [game] {
            if (UIGame* g = game.Get(); g != nullptr && !g->GameOver()) g->ReStartGame();
        },
        gameObject()->parent());
}

void UIBoardKeys::Update() {
    if (mGame == nullptr) return;
    if (mComfortRevision != mGame->ComfortRevision()) {
        mComfortRevision = mGame->ComfortRevision();
        mAllTiles = mGame->Comfort().cursorAllTiles;
    }
    // A paused game hides its board, so that the clock cannot be beaten by thinking on it.
    const bool paused = mGame->host() != nullptr && mGame->host()->PauseShowing();
    if (mGame->mBoard != nullptr && paused != mHidden) {
        mHidden = paused;
        auto* group = mGame->mBoard->GetComponent<engine::ui::CanvasGroup>();
        if (group == nullptr) group = mGame->mBoard->AddComponent<engine::ui::CanvasGroup>();
        group->alpha = paused ? 0 : 1;
        engine::NoteScreenActivity();
    }
    engine::Scene* scene = gameObject()->scene();
    if (scene == nullptr || !mGame->IsShow() || mGame->HasFloatSonDialog() || !mGame->OnTop())
        return;
    // The cursor's tile stays clear of the bars as the board zooms (a key or the wheel).
    if (engine::ui::FocusNavigator* nav = engine::ui::FocusNavigator::Find(*scene);
        nav != nullptr && nav->ringShown() &&
        (mGame->zoom() != mZoomSeen || mGame->pan() != mPanSeen))
        KeepClearOfTheBars(nav->Focused());
    mZoomSeen = mGame->zoom();
    mPanSeen = mGame->pan();
    if (scene->ShortcutDown('n') && !mGame->GameOver() && !mGame->uiMjList.empty()) AskRestart();
}
