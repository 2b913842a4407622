// The board screen's default object tree: containers, layers and their show/hide tweens.
#include <string>

#include "engine/Prefab.h"
#include "game/board/BoardHooks.h"
#include "game/board/UIGame.h"

namespace {

// A zero-size container whose pivot is its top-left corner, anchored at the parent's top-left.
engine::GameObject* TopLeftContainer(const std::string& name, engine::GameObject* parent,
                                     engine::Vec2 position) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    auto& rect = go->rect();
    rect.anchorMin = rect.anchorMax = {0, 1};
    rect.pivot = {0, 1};
    rect.sizeDelta = {0, 0};
    go->SetLocalPosition(position);
    return go;
}

template <class T>
T* SlideTween(engine::GameObject* go, engine::Vec2 hidden, engine::Vec2 shown, float duration) {
    auto* tween = go->AddComponent<T>();
    tween->from = hidden;
    tween->to = shown;
    tween->duration = duration;
    tween->ease = engine::Ease::OutSine;
    tween->Sample(0);
    return tween;
}

}  // namespace

UIGame* UIGame::CreateScreen(engine::GameObject* parent,
                             const std::function<UIGame*(engine::GameObject*)>& make) {
    // Built inactive so that every field is bound before the screen's Awake runs.
    engine::GameObject* root = engine::GameObject::Create("UIGame", parent);
    root->SetActive(false);
    root->StretchToParent();

    // The reference area of the fit: 720 x 1100 units, its origin at its top-left corner.
    engine::GameObject* area = engine::GameObject::Create("Area", root);
    area->rect().anchorMin = area->rect().anchorMax = {0.5f, 0.5f};
    area->rect().pivot = {0, 1};
    area->rect().sizeDelta = {720, 1100};
    area->rect().anchoredPosition = {-360, 550};

    UIGame* game = make ? make(root) : root->AddComponent<UIGame>();
    game->mBoard = TopLeftContainer("Board", area, {0, 0});
    for (int layer = 0; layer < board::kLayerCount; ++layer) {
        // Each layer sits 9 units right of and above the one below it, and enters from above.
        const engine::Vec2 shown{9.0f * layer, 9.0f * layer};
        engine::GameObject* go =
            TopLeftContainer("Layer" + std::to_string(layer), game->mBoard, shown);
        game->mLayer[layer] = go;
        game->mBoardLayerAnimations.push_back(
            SlideTween<engine::TweenPosition>(go, shown + engine::Vec2{0, 1500}, shown, 0.15f));
    }
    game->mBox = TopLeftContainer("Box", area, {0, 0});
    game->mMahjongBox = TopLeftContainer("MahjongBox", game->mBox, {0, 0});
    game->mDrawer = TopLeftContainer("Drawer", area, {320, 0});
    game->mMahjongDrawer = TopLeftContainer("MahjongDrawer", game->mDrawer, {0, 0});
    game->mMahjongDrawerMove = TopLeftContainer("MahjongDrawerMove", game->mDrawer, {0, 0});
    game->mMahjongDrawerMoveAnimation =
        SlideTween<engine::TweenPosition>(game->mMahjongDrawerMove, {0, 400}, {0, 0}, 0.25f);

    engine::GameObject* bottom = engine::GameObject::Create("Bottom", root);
    bottom->rect().anchorMin = bottom->rect().anchorMax = {0.5f, 0};
    bottom->rect().pivot = {0.5f, 0};
    bottom->rect().sizeDelta = {720, 160};
    game->mBottomToggle = engine::GameObject::Create("BottomToggle", bottom);
    game->mBottomAnim = SlideTween<engine::TweenPosition>(bottom, {0, -800}, {0, -640}, 0.2f);

    game->mAutoFitToggle = engine::GameObject::Create("AutoFitToggle", root);
    game->mAutoFitText = engine::GameObject::Create("AutoFitText", root);
    auto* notice = game->mAutoFitText->AddComponent<engine::TweenScale>();
    notice->from = {0, 0};
    notice->to = {1, 1};
    notice->duration = 0.2f;
    notice->Sample(0);
    game->mAutoFitAnim = notice;

    root->SetActive(true);
    return game;
}

namespace {

template <class T, size_t N>
void BindArray(engine::FieldBinder& binder, std::string_view name, std::array<T, N>& field) {
    if (!binder.Has(name)) return;
    std::vector<T> items;
    binder.Bind(name, items);
    for (size_t i = 0; i < N; ++i) field[i] = i < items.size() ? items[i] : T{};
}

}  // namespace

void UIGame::BindFields(engine::FieldBinder& binder) {
    UIDialog::BindFields(binder);
    binder.Bind("mMahjongBox", mMahjongBox);
    binder.Bind("mMahjongDrawer", mMahjongDrawer);
    binder.Bind("mMahjongDrawerMove", mMahjongDrawerMove);
    binder.Bind("mMahjongDrawerMoveAnimation", mMahjongDrawerMoveAnimation);
    binder.Bind("mBoardLayerAnimations", mBoardLayerAnimations);
    BindArray(binder, "mLayer", mLayer);
    binder.Bind("mBoard", mBoard);
    binder.Bind("mBox", mBox);
    binder.Bind("mDrawer", mDrawer);
    binder.Bind("mAutoFitToggle", mAutoFitToggle);
    binder.Bind("mAutoFitText", mAutoFitText);
    binder.Bind("mAutoFitAnim", mAutoFitAnim);
    binder.Bind("mLevelID", mLevelID);
    binder.Bind("mBestRecordText", mBestRecordText);
    binder.Bind("mStarTitle", mStarTitle);
    binder.Bind("mLevel", mLevel);
    binder.Bind("mBestRecord", mBestRecord);
    binder.Bind("mStars", mStars);
    BindArray(binder, "mStarsOn", mStarsOn);
    BindArray(binder, "mStarsOff", mStarsOff);
    binder.Bind("mTime", mTime);
    binder.Bind("mCoinsText", mCoinsText);
    binder.Bind("mHintText", mHintText);
    binder.Bind("mBottomAnim", mBottomAnim);
    binder.Bind("mBottomToggle", mBottomToggle);
    binder.Bind("mShuffleOn", mShuffleOn);
    binder.Bind("mShuffleOff", mShuffleOff);
    binder.Bind("mPauseBtn", mPauseBtn);
    binder.Bind("mCoinsBtn", mCoinsBtn);
    binder.Bind("mHintBtn", mHintBtn);
    binder.Bind("mShuffleBtn", mShuffleBtn);
    binder.Bind("mShuffleDailyBtn", mShuffleDailyBtn);
    binder.Bind("mAddCoinsBtn", mAddCoinsBtn);
}

void RegisterBoardComponents() {
    if (!engine::PrefabRegistry::IsRegistered("UIMahjong")) {
        engine::PrefabRegistry::Register<UIMahjong>("UIMahjong");
    }
    if (!engine::PrefabRegistry::IsRegistered("UIGame")) {
        engine::PrefabRegistry::Register<UIGame>("UIGame");
    }
}
