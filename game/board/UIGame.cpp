// The board screen: building, dealing, selection, pair removal, hints, shuffles and fitting
// (the game flow around it is in UIGameFlow.cpp).
#include "game/board/UIGame.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "game/board/BoardHooks.h"
#include "game/board/DataLevelCsv.h"

UIGame* UIGame::Instance = nullptr;

namespace {

class EngineRandom final : public board::RandomSource {
public:
    int Next(int count) override { return engine::Random::Range(0, count); }
};

// Moves obj under parent keeping its place and size on screen.
void ReparentKeepingScreen(engine::GameObject* obj, engine::GameObject* parent) {
    if (obj == nullptr || parent == nullptr) return;
    const engine::Affine before = obj->LocalToWorld();
    const engine::Vec2 world = before.Apply({0, 0});
    const engine::Affine parentWorld = parent->LocalToWorld();
    obj->SetParent(parent);
    if (parentWorld.a != 0 && parentWorld.d != 0) {
        obj->rect().localScale = {before.a / parentWorld.a, before.d / parentWorld.d};
    }
    obj->SetWorldPosition(world);
}

void Erase(std::vector<UIMahjong*>& list, const UIMahjong* tile) {
    auto it = std::find(list.begin(), list.end(), tile);
    if (it != list.end()) list.erase(it);
}

}  // namespace

// --- Lifecycle ---

void UIGame::Awake() {
    Instance = this;
    uiMjList.clear();
    mjPairList.clear();
    engine::Handle<UIGame> self(this);
    boardview::BindToggle(mBottomToggle, [self](bool on) {
        if (UIGame* game = self.Get()) {
            game->mBottomToggleOn = on;
            game->BottomToggle(on);
        }
    });
    boardview::BindToggle(mAutoFitToggle, [self](bool on) {
        if (UIGame* game = self.Get()) game->AutoFit(on);
    });
    mDataAutoFit = DataAutoFit::Load();
    // Setting the switch from the record is a no-op for AutoFit (same value).
    boardview::SetToggle(mAutoFitToggle, mDataAutoFit.autoFit);
    WireButtons();
}

void UIGame::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

board::RandomSource& UIGame::Random() {
    if (mRandom != nullptr) return *mRandom;
    if (!mEngineRandom) mEngineRandom = std::make_unique<EngineRandom>();
    return *mEngineRandom;
}

std::vector<board::TilePos>& UIGame::PositionsOf(const std::vector<UIMahjong*>& list) {
    mPositions.clear();
    for (const UIMahjong* tile : list) mPositions.push_back(tile->Position());
    return mPositions;
}

Define::GameMode UIGame::CurrentGameMode() const {
    auto& hooks = GetBoardHooks();
    return hooks.gameMode ? hooks.gameMode() : Define::GameMode::normal;
}

std::string UIGame::EventValue() const {
    auto& hooks = GetBoardHooks();
    if (CurrentGameMode() == Define::GameMode::daily) {
        return "Daily_" + std::to_string(hooks.dailyChallengeId ? hooks.dailyChallengeId() : 1);
    }
    return "Normal_" + std::to_string(hooks.presentLevelId ? hooks.presentLevelId() : 0);
}

// --- Construction and dealing ---

void UIGame::CreatBoard(const board::LevelRows& mjlist) {
    const std::vector<board::TilePos> positions = board::LayoutTiles(mjlist);
    size_t next = 0;
    int highestLayer = -1;
    for (int layer = 0; layer < board::kLayerCount; ++layer) {
        const size_t layerStart = uiMjList.size();
        for (; next < positions.size() && positions[next].layer == layer; ++next) {
            const board::TilePos& p = positions[next];
            UIMahjong* tile = UIMahjong::Create(mLayer[layer]);
            tile->SetData(mLayer[layer], p.layer, p.row, p.column,
                          [this](UIMahjong* mj) { MjOnclick(mj); });
            tile->ShowPosition();
            uiMjList.push_back(tile);
        }
        if (uiMjList.size() == layerStart) continue;
        highestLayer = layer;
        // Draw order within the layer: ascending row - column, so tiles lower on screen and
        // further left are drawn over their neighbours above and to the right.
        std::vector<UIMahjong*> sorted(uiMjList.begin() + static_cast<long>(layerStart),
                                       uiMjList.end());
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](UIMahjong* a, UIMahjong* b) { return a->CompareTo(*b) < 0; });
        for (UIMahjong* tile : sorted) tile->gameObject()->SetAsFirstSibling();
    }
    // Counted up to the highest layer in use, so that a layout with an empty middle layer
    // still shows (and hides) every layer that holds tiles.
    mTotalLayers = highestLayer + 1;
    AutoFitMahjong(false);
    DealMj(uiMjList, nullptr);
    CheckMask(uiMjList);
}

void UIGame::DealMj(std::vector<UIMahjong*> mjlist, const std::vector<int>* suits) {
    const board::DealResult result =
        board::DealFaces(PositionsOf(mjlist), suits, redealTimes, Random());
    for (size_t a = 0; a < result.attempts.size(); ++a) {
        if (!result.attempts[a].deadEnd) continue;
        engine::Log("Dead Way!!!");
        const bool last = a + 1 == result.attempts.size();
        engine::Log(last && result.restartGame ? "ReStartGame!" : "ReDealMahjong!");
    }
    for (size_t i = 0; i < mjlist.size(); ++i) {
        if (result.faces[i] >= 0) mjlist[i]->SetMjSuit(result.faces[i]);
    }
    if (result.oddTile >= 0) {
        UIMahjong* odd = mjlist[result.oddTile];
        Erase(uiMjList, odd);
        engine::GameObject::Destroy(odd->gameObject());
    }
    const int left = result.attempts.back().tilesLeft;
    engine::Log(std::string(left == 0 ? "mjlist.Count == 0 ---> mjlist.Count = "
                                      : "mjlist.Count != 0 ---> mjlist.Count = ") +
                std::to_string(left));
    if (result.restartGame) {
        ReStartGame();
        return;
    }
    // One show sequence per deal, started by the try that succeeded.
    ShowBoard([this] { SetBottomToggle(true); });
}

std::vector<UIMahjong*> UIGame::GetTowItems(std::vector<UIMahjong*>& list) {
    std::vector<int> indices(list.size());
    for (size_t i = 0; i < list.size(); ++i) indices[i] = static_cast<int>(i);
    const std::vector<int> drawn = board::DrawPair(indices, PositionsOf(list), Random());
    std::vector<UIMahjong*> pair;
    for (int i : drawn) pair.push_back(list[i]);
    for (UIMahjong* tile : pair) Erase(list, tile);
    return pair;
}

std::vector<UIMahjong*> UIGame::FindOnePair(const std::vector<UIMahjong*>& list) const {
    if (list.empty()) return {};
    for (size_t i = 1; i < list.size(); ++i) {
        if (list[i]->mSuit == list[0]->mSuit) return {list[0], list[i]};
    }
    return {list[0]};
}

void UIGame::ReDealMj() {
    std::vector<UIMahjong*> scratch = uiMjList;
    std::vector<int> suitlist;
    const size_t pairs = uiMjList.size() / 2;
    for (size_t i = 0; i < pairs && !scratch.empty(); ++i) {
        const std::vector<UIMahjong*> pair = FindOnePair(scratch);
        suitlist.push_back(pair[0]->mSuit);
        for (UIMahjong* tile : pair) Erase(scratch, tile);
    }
    std::vector<engine::Handle<UIMahjong>> restmjlist(uiMjList.begin(), uiMjList.end());
    engine::Log("restmjlist.Count = " + std::to_string(restmjlist.size()) +
                "suitlist.Count = " + std::to_string(suitlist.size()));
    HideBoard([this, restmjlist = std::move(restmjlist), suitlist = std::move(suitlist)] {
        // Only tiles still on the board: a restart may have cleared it while it was hiding.
        std::vector<UIMahjong*> tiles;
        for (const auto& handle : restmjlist) {
            UIMahjong* tile = handle.Get();
            if (tile != nullptr &&
                std::find(uiMjList.begin(), uiMjList.end(), tile) != uiMjList.end()) {
                tiles.push_back(tile);
            }
        }
        DealMj(tiles, &suitlist);
        CheckMask(uiMjList);
        ShowBoard(nullptr);
    });
}

void UIGame::RecycleAllMj() {
    for (auto& pair : mjPairList) {
        for (UIMahjong* tile : pair) engine::GameObject::Destroy(tile->gameObject());
    }
    mjPairList.clear();
    for (UIMahjong* tile : uiMjList) engine::GameObject::Destroy(tile->gameObject());
    uiMjList.clear();
    for (engine::GameObject* effect : mParticalList) engine::GameObject::Destroy(effect);
    mParticalList.clear();
    mShowDrawerLeader = nullptr;
}

void UIGame::HideBoard(Callback cb) {
    if (mMahjongDrawerMoveAnimation != nullptr) mMahjongDrawerMoveAnimation->PlayReverse();
    StartRoutine(DoHideBoard(std::move(cb)));
}

void UIGame::ShowBoard(Callback cb) {
    StartRoutine(DoShowBoard(std::move(cb)));
}

engine::Routine UIGame::DoPlayTween(engine::TweenComponent* tween, bool forward,
                                    Callback afterPlay) {
    co_await engine::EndOfFrame{};
    if (tween != nullptr) {
        const float wait = tween->duration + tween->delay;
        tween->Play(forward);
        co_await engine::Seconds{wait};
    }
    if (afterPlay) afterPlay();
}

engine::Routine UIGame::DoShowBoard(Callback cb) {
    co_await engine::NextFrame{};
    for (int i = 0; i < static_cast<int>(mBoardLayerAnimations.size()); ++i) {
        if (i < mTotalLayers) co_await DoPlayTween(mBoardLayerAnimations[i], true, nullptr);
    }
    if (cb) cb();
}

engine::Routine UIGame::DoHideBoard(Callback cb) {
    for (int i = static_cast<int>(mBoardLayerAnimations.size()) - 1; i >= 0; --i) {
        if (i >= mTotalLayers) continue;
        if (i == 0) {
            co_await DoPlayTween(mBoardLayerAnimations[i], false, nullptr);
        } else {
            StartRoutine(DoPlayTween(mBoardLayerAnimations[i], false, nullptr));
        }
    }
    co_await engine::NextFrame{};
    if (cb) cb();
}

// --- Free tiles and matching ---

void UIGame::CheckMask(const std::vector<UIMahjong*>& mjlist) {
    if (mjlist.empty()) return;
    board::CheckMask(PositionsOf(mjlist), mMasks);
    std::array<UIMahjong*, 3> blockers{};
    for (size_t i = 0; i < mjlist.size(); ++i) {
        const board::TileMask& m = mMasks[i];
        size_t n = 0;
        if (m.left >= 0) blockers[n++] = mjlist[m.left];
        if (m.right >= 0) blockers[n++] = mjlist[m.right];
        if (m.above >= 0) blockers[n++] = mjlist[m.above];
        mjlist[i]->ApplyMask(m.free, std::span<UIMahjong* const>(blockers.data(), n));
    }
}

void UIGame::MjOnclick(UIMahjong* mj) {
    mj->OpenSelectMask();
    if (!mjPairList.empty() && mjPairList.back().size() == 1) {
        UIMahjong* s = mjPairList.back().front();
        if (mj == s) {
            s->CloseSelectMask();
            mjPairList.pop_back();
        } else if (mj->mSuit == s->mSuit) {
            mjPairList.back().push_back(mj);
            Erase(uiMjList, s);
            Erase(uiMjList, mj);
            MovePair(s, mj);
            CheckMask(uiMjList);
            AutoFitMahjong(true);
            if (!uiMjList.empty() && !CheckPairMatch()) ShowNoMatch();
        } else {
            s->CloseSelectMask();
            mjPairList.back().front() = mj;
        }
        return;
    }
    mjPairList.push_back({mj});
}

bool UIGame::CheckPairMatch() {
    std::vector<UIMahjong*> free;
    for (UIMahjong* tile : uiMjList) {
        if (tile->mCanMatch) free.push_back(tile);
    }
    return !GetPair(free).empty();
}

void UIGame::MovePair(UIMahjong* mj0, UIMahjong* mj1) {
    const int tilesLeft = static_cast<int>(uiMjList.size());
    engine::GameObject* go0 = mj0->gameObject();
    engine::GameObject* go1 = mj1->gameObject();
    const bool swap = go1->WorldPosition().x < go0->WorldPosition().x;
    UIMahjong* left = swap ? mj1 : mj0;
    UIMahjong* right = swap ? mj0 : mj1;

    ReparentKeepingScreen(left->gameObject(), mMahjongBox);
    ReparentKeepingScreen(right->gameObject(), mMahjongBox);
    const engine::Vec2 leftPos = left->gameObject()->LocalPosition();
    const engine::Vec2 rightPos = right->gameObject()->LocalPosition();
    const engine::Vec2 mid = (leftPos + rightPos) * 0.5f;
    const float rightZ = right->gameObject()->rect().z;
    const float leftZ = left->gameObject()->rect().z;

    mShowDrawerLeader = right;
    if (mMahjongDrawerMoveAnimation != nullptr) mMahjongDrawerMoveAnimation->PlayForward();

    engine::Handle<UIGame> self(this);
    engine::Handle<UIMahjong> rightHandle(right);
    engine::Handle<UIMahjong> leftHandle(left);
    right->MoveToTop(
        false, {rightPos.x + 136, mid.y, rightZ}, {mid.x + 40, mid.y, rightZ},
        [self, mid] {
            if (UIGame* game = self.Get()) game->OnPairStrike(mid);
        },
        [self, rightHandle, tilesLeft] {
            UIGame* game = self.Get();
            if (game != nullptr && rightHandle.Get() != nullptr) {
                game->OnPairToDrawer(rightHandle.Get(), true, tilesLeft);
            }
        });
    left->MoveToTop(true, {leftPos.x - 136, mid.y, leftZ}, {mid.x - 40, mid.y, leftZ}, nullptr,
                    [self, leftHandle, tilesLeft] {
                        UIGame* game = self.Get();
                        if (game != nullptr && leftHandle.Get() != nullptr) {
                            game->OnPairToDrawer(leftHandle.Get(), false, tilesLeft);
                        }
                    });
    if (!mjPairList.empty() && mjPairList.back() == std::vector<UIMahjong*>{mj0, mj1}) {
        SetBottomToggle(false);
    }
}

void UIGame::OnPairStrike(engine::Vec2 mid) {
    boardview::PlaySound("match.mp3");
    engine::GameObject* effect = boardview::Instantiate("Prefabs/ParticalMatch", mMahjongBox);
    if (effect == nullptr) effect = engine::GameObject::Create("ParticalMatch", mMahjongBox);
    effect->SetLocalPosition(mid);
    effect->rect().z = 0;
    effect->rect().localScale = {1, 1};
    mParticalList.push_back(effect);
}

void UIGame::OnPairToDrawer(UIMahjong* tile, bool isRight, int tilesLeft) {
    engine::GameObject* go = tile->gameObject();
    ReparentKeepingScreen(go, mMahjongDrawer);
    engine::Handle<UIGame> self(this);
    engine::Handle<UIMahjong> handle(tile);
    engine::Tween::MoveLocal(go, {isRight ? 40.0f : -40.0f, 0}, 0.3f, engine::Ease::OutSine)
        .OnComplete([self, handle, isRight, tilesLeft] {
            UIGame* game = self.Get();
            UIMahjong* t = handle.Get();
            if (game == nullptr || t == nullptr) return;
            ReparentKeepingScreen(t->gameObject(), game->mMahjongDrawerMove);
            if (!isRight) return;
            t->DoWaitFor(0.2f, [self, handle, tilesLeft] {
                UIGame* g = self.Get();
                if (g == nullptr) return;
                if (g->mShowDrawerLeader == handle.Get() &&
                    g->mMahjongDrawerMoveAnimation != nullptr) {
                    g->mMahjongDrawerMoveAnimation->PlayReverse();
                }
                if (tilesLeft == 0) g->GameWin();
            });
        });
}

// --- Hints, dead boards, shuffles ---

std::vector<UIMahjong*> UIGame::GetPair(const std::vector<UIMahjong*>& list) const {
    for (UIMahjong* a : list) {
        for (UIMahjong* b : list) {
            if (b != a && a->mSuit == b->mSuit) return {a, b};
        }
    }
    engine::Log("No Pair Exist!");
    return {};
}

void UIGame::ShowPairTip(Callback cb) {
    std::vector<UIMahjong*> candidates;
    for (UIMahjong* tile : uiMjList) {
        if (tile->mCanMatch && !tile->isHinting) candidates.push_back(tile);
    }
    const std::vector<UIMahjong*> pair = GetPair(candidates);
    if (pair.empty()) return;
    for (UIMahjong* tile : pair) tile->OpenHintMask();
    if (cb) cb();
}

void UIGame::Shuffle() {
    SetBottomToggle(false);
    if (CurrentGameMode() == Define::GameMode::normal) {
        ++mShuffleTimes;
        mLevelRank = 1;
        boardview::SetText(mStarTitle, "Complete");
        for (int star = 1; star < 3; ++star) {
            if (mStarsOn[star] != nullptr) mStarsOn[star]->SetActive(false);
            if (mStarsOff[star] != nullptr) mStarsOff[star]->SetActive(true);
        }
    }
    ReDealMj();
    auto& hooks = GetBoardHooks();
    if (hooks.onEvent) hooks.onEvent("DoShuffle", EventValue());
}

// --- Fitting ---

void UIGame::AutoFitMahjong(bool anim) {
    const auto fit = board::ComputeFit(PositionsOf(uiMjList));
    // An empty board keeps its last fit: there is nothing to frame.
    if (!fit) return;
    mScale = fit->scale;
    const engine::Vec2 scale{fit->scale, fit->scale};
    const engine::Vec2 position{fit->x, fit->y};
    if (!anim) {
        for (engine::GameObject* go : {mBoard, mBox, mDrawer}) {
            if (go != nullptr) go->rect().localScale = scale;
        }
        if (mBoard != nullptr) mBoard->SetLocalPosition(position);
        return;
    }
    if (!mDataAutoFit.autoFit || mBoard == nullptr) return;
    engine::Tween::Scale(mBoard, scale, 0.5f, engine::Ease::OutSine);
    engine::Tween::MoveLocal(mBoard, position, 0.5f, engine::Ease::OutSine);
}

void UIGame::AutoFit(bool ison) {
    if (ison == mDataAutoFit.autoFit) return;
    SetBottomToggle(false);
    mDataAutoFit.autoFit = ison;
    mDataAutoFit.Save();
    boardview::SetText(mAutoFitText, ison ? "Auto Fit : ON" : "Auto Fit : OFF");
    StartRoutine(DoAutoFitNotice());
}

engine::Routine UIGame::DoAutoFitNotice() {
    if (mAutoFitAnim == nullptr) co_return;
    mAutoFitAnim->PlayForward();
    co_await engine::Seconds{1.2f};
    if (mAutoFitAnim != nullptr) mAutoFitAnim->PlayReverse();
}

// --- Game flow ---

void UIGame::ShowNoMatch() {
    auto& hooks = GetBoardHooks();
    if (hooks.showNoMatch) hooks.showNoMatch();
}

void UIGame::SetBottomToggle(bool on) {
    boardview::SetToggle(mBottomToggle, on);
    if (on == mBottomToggleOn) return;
    mBottomToggleOn = on;
    BottomToggle(on);
}

void UIGame::BottomToggle(bool ison) {
    if (mBottomAnim != nullptr) mBottomAnim->Play(ison);
}
