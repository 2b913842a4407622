// The board screen: building, dealing, selection, pair removal, hints, shuffles and fitting
// (the game flow around it is in UIGameFlow.cpp).
#include "game/board/UIGame.h"

#include <algorithm>
#include <cmath>

#include "engine/Announcer.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Frame.h"
#include "game/records/DataLevelCsv.h"
#include "game/rules/GameFlowRules.h"
#include "game/rules/Spoken.h"

namespace {

// Feeds the board rules from the engine's generator. Random() falls back to it when no other
// source has been set in mRandom.
class EngineRandom final : public board::RandomSource {
public:
    int Next(int count) override { return engine::Random::Range(0, count); }
};

// Moves obj under parent keeping its place and size on screen.
void ReparentKeepingScreen(engine::GameObject* obj, engine::GameObject* parent) {
    // With either object missing nothing moves, so the object keeps its parent, place and scale.
    if (obj == nullptr || parent == nullptr) return;
    // Both transforms are read before SetParent, because the object's own LocalToWorld depends on
    // its parent and changes with it.
    const engine::Affine before = obj->LocalToWorld();
    const engine::Vec2 world = before.Apply({0, 0});
    const engine::Affine parentWorld = parent->LocalToWorld();
    obj->SetParent(parent);
    // The local scale is the old world scale divided by the new parent's: a tile shown at 0.8
    // under a parent at 0.5 gets 1.6. A parent squeezed to zero would mean a division by zero, so
    // the old local scale stays then.
    if (parentWorld.a != 0 && parentWorld.d != 0) {
        obj->rect().localScale = {before.a / parentWorld.a, before.d / parentWorld.d};
    }
    // Set last, under the new parent: SetParent alone would leave the object wherever its old
    // local position falls in the new space.
    obj->SetWorldPosition(world);
}

// Takes the pointer gestures of the object it sits on (the board area, the background) to the
// board screen: drags pan or pinch, the wheel zooms.
class BoardGestures final : public engine::Behaviour,
                            public engine::ui::IBeginDragHandler,
                            public engine::ui::IDragHandler,
                            public engine::ui::IEndDragHandler,
                            public engine::ui::IScrollHandler {
public:
    // A handle and not a pointer, so a gesture that arrives after the board screen is gone finds
    // null and is dropped.
    engine::Handle<UIGame> game;

    void OnBeginDrag(engine::ui::PointerEventData& e) override {
        // From where the pointer went down, so the board follows it from the first unit.
        if (UIGame* g = game.Get()) g->OnBoardDragBegin(e.pointerId, e.pressPosition);
    }
    void OnDrag(engine::ui::PointerEventData& e) override {
        if (UIGame* g = game.Get()) g->OnBoardDrag(e.pointerId, e.position);
    }
    void OnEndDrag(engine::ui::PointerEventData& e) override {
        if (UIGame* g = game.Get()) g->OnBoardDragEnd(e.pointerId);
    }
    void OnScroll(engine::ui::PointerEventData& e) override {
        if (UIGame* g = game.Get()) g->OnBoardScroll(e.position, e.scrollDelta);
    }
    const char* TypeName() const override { return "BoardGestures"; }
};

// One key press or wheel notch zooms by this much.
constexpr float kZoomStep = 1.25f;
// The wheel's units per notch (the window's wheel step).
constexpr float kWheelNotch = 60.0f;

}  // namespace

// --- Lifecycle ---

void UIGame::Awake() {
    uiMjList.clear();
    mjPairList.clear();
    engine::Handle<UIGame> self(this);
    Drawing().BindToggle(mBottomToggle, [self](bool on) {
        if (UIGame* game = self.Get()) {
            // Recorded before the bar moves, so that SetBottomToggle, which sets the switch first,
            // finds the states equal when this callback has already run and does not play the bar
            // twice.
            game->mBottomToggleOn = on;
            game->BottomToggle(on);
        }
    });
    Drawing().BindToggle(mAutoFitToggle, [self](bool on) {
        if (UIGame* game = self.Get()) game->AutoFit(on);
    });
    Drawing().SetToggle(mAutoFitToggle, mDataAutoFit.autoFit);
    WireButtons();
    engine::GameObject* area = mBoard != nullptr ? mBoard->parent() : nullptr;
    for (engine::GameObject* go : {area, gameObject()->FindChild("Background")}) {
        if (go != nullptr) go->AddComponent<BoardGestures>()->game = self;
    }
}

void UIGame::SetHost(IBoardHost* host) {
    mHost = host;
    GameSaveData* store = Records().store;
    // A host leaving (null) keeps the store for the game stored at quitting.
    if (store != nullptr) mQuitStore = store;
    mDataAutoFit = store != nullptr ? DataAutoFit::Load(*store) : DataAutoFit{};
    // Setting the switch from the record is a no-op for AutoFit (same value).
    Drawing().SetToggle(mAutoFitToggle, mDataAutoFit.autoFit);
}

void UIGame::OnDestroy() {
    // Quitting in the middle of a level: the game is stored with the time played until now.
    engine::Scene* scene = gameObject() != nullptr ? gameObject()->scene() : nullptr;
    // The host may be gone by now: the day stored last is kept.
    if (scene != nullptr && scene->quitting && mResumable && !GameOver() && mQuitStore != nullptr) {
        DataResumeGame game = DataResumeGame::Of(mGame);
        game.dailyPage = mResumeDay.dailyPage;
        game.dailyMonth = mResumeDay.dailyMonth;
        game.dailyDate = mResumeDay.dailyDate;
        game.dailyYear = mResumeDay.dailyYear;
        game.Save(*mQuitStore);
    }
}

void UIGame::OnApplicationPause(bool paused) {
    if (paused) SaveResume();
}

// --- Resume ---

void UIGame::SaveResume() {
    // A won game was stored as won, with the record's removal, when its last pair went.
    GameSaveData* store = Records().store;
    // No store, no board set yet, a cleared board or a finished game: the stored record and
    // mResumable then stay as they are.
    if (store == nullptr || GameOver() || mGame.Board().Size() == 0 || mGame.Board().Cleared())
        return;
    DataResumeGame game = DataResumeGame::Of(mGame);
    int year = 0;
    mHost->BoardDailyDay(game.dailyPage, game.dailyMonth, game.dailyDate, year);
    game.dailyYear = year;
    game.Save(*store);
    // This copy carries the day fields to OnDestroy, which cannot count on the host to ask for
    // them again.
    mResumeDay = game;
    mResumable = true;
}

void UIGame::ForgetResume() {
    // Dropped together with the record. Left true, it would let OnDestroy write the forgotten game
    // back at quitting.
    mResumable = false;
    if (GameSaveData* store = Records().store) DataResumeGame::Clear(*store);
}

// Takes up a stored game in place of a deal. The checks all come before CreateTiles, so a false
// return leaves the current game and its tiles untouched.
bool UIGame::RestoreGame(const DataResumeGame& game) {
    // A daily game is matched by its challenge id and the other modes by level id, so a game
    // stored on level 5 is refused on level 6.
    const bool sameLevel =
        game.mode == CurrentGameMode() &&
        (game.mode == Define::GameMode::daily ? game.dailyId == DailyChallengeId()
                                              : game.levelId == PresentLevelId());
    auto state = sameLevel ? game.Game(mGame.Limits()) : std::nullopt;
    // The positions must match the level's layout in order as well as in content, because a tile's
    // id is its index in that list.
    if (!state || state->Board().Positions() != board::LayoutTiles(mjList)) {
        engine::LogWarning("The stored game is not one of this level's; a new game is dealt");
        return false;
    }
    CreateTiles(state->Board());
    // Moved in only after CreateTiles has taken its copy of the board from it. The views stay
    // right for the restored state, since their ids are indexes into the same positions.
    mGame = std::move(*state);
    const board::Board& current = mGame.Board();
    const int faceCount = Drawing().FaceCount();
    std::vector<bool> removed(static_cast<size_t>(current.Size()), false);
    for (const auto& pair : current.Removed()) {
        // Picks the tile in the higher column. With columns 8 and 2 rightFirst is true, so the
        // flag below is true for the first tile and false for the second; with 2 and 8 it is the
        // other way round. One tile of a pair gets true, also when the columns are equal.
        const bool rightFirst = current.Position(pair[0]).column > current.Position(pair[1]).column;
        for (size_t i = 0; i < 2; ++i) {
            UIMahjong* tile = TileView(pair[i]);
            tile->SetMjSuit(board::WrapFace(current.Face(pair[i]), faceCount));
            tile->ParkInDisplay(mMahjongDrawerMove, (i == 0) == rightFirst);
            removed[pair[i]] = true;
        }
    }
    // An id is now in one of three groups: still on the board, in a removed pair and already
    // parked above, or in neither.
    for (int id = 0; id < current.Size(); ++id) {
        UIMahjong* tile = TileView(id);
        if (current.OnBoard(id)) {
            tile->SetMjSuit(current.Face(id));
        } else if (!removed[id]) {
            // The odd tile of an odd layout, taken off when the game was dealt.
            mTileViews[id] = nullptr;
            engine::GameObject::Destroy(tile->gameObject());
        }
    }
    // CreateTiles listed all tiles of the layout, including those just parked or destroyed. The
    // lists must be rebuilt from the state before the masks and the fit read them.
    SyncLists();
    CheckMask(uiMjList);
    // The game comes back at the zoom it was left at, centred.
    mZoom = Comfort().zoom;
    mPan = {0, 0};
    mBoardPointers.clear();
    // Runs after the zoom and pan are set, because it clamps the pan and places the board with
    // both. Without animation it applies even when auto fit is off.
    AutoFitMahjong(false);
    Drawing().SetText(mTime, GetTimeFormat(mGame.Time()));
    if (mGame.Normal()) ShowRank();
    mResumable = true;
    ShowBoard([this] { SetBottomToggle(true); });
    return true;
}

board::RandomSource& UIGame::Random() {
    // A source set in mRandom wins. Otherwise the engine's one is made at the first draw and kept
    // in a member, so the returned reference outlives the call.
    if (mRandom != nullptr) return *mRandom;
    if (!mEngineRandom) mEngineRandom = std::make_unique<EngineRandom>();
    return *mEngineRandom;
}

std::vector<board::TilePos>& UIGame::PositionsOf(const std::vector<UIMahjong*>& list) {
    // One shared buffer is refilled on each call, so the returned reference holds this list's
    // positions only until the next call.
    mPositions.clear();
    for (const UIMahjong* tile : list) mPositions.push_back(tile->Position());
    return mPositions;
}

Define::GameMode UIGame::CurrentGameMode() const {
    // Without a host the board counts as normal mode, level 0 and daily challenge 1, so these
    // getters can be called before SetHost or after the host has left.
    return mHost != nullptr ? mHost->BoardGameMode() : Define::GameMode::normal;
}

int UIGame::PresentLevelId() const {
    return mHost != nullptr ? mHost->BoardLevelId() : 0;
}

int UIGame::DailyChallengeId() const {
    return mHost != nullptr ? mHost->BoardDailyChallengeId() : 1;
}

std::string UIGame::EventValue() const {
    return rules::LevelEventValue(CurrentGameMode(), PresentLevelId(), DailyChallengeId());
}

void UIGame::Report(const std::string& event) {
    if (mHost != nullptr) mHost->ReportEvent(event, EventValue());
}

UIMahjong* UIGame::TileView(int id) const {
    // Ids outside the list give null, and so does the emptied slot of a destroyed odd tile.
    // Callers pass blocker and selection ids straight in and rely on this.
    return id >= 0 && id < static_cast<int>(mTileViews.size()) ? mTileViews[id] : nullptr;
}

void UIGame::SyncLists() {
    // uiMjList and mjPairList are only views of the game state, rebuilt here from scratch.
    // Whatever changes the state has to call this before the lists are used again.
    uiMjList.clear();
    const board::Board& current = mGame.Board();
    for (int id : current.OnBoardIds()) {
        if (UIMahjong* tile = TileView(id)) uiMjList.push_back(tile);
    }
    mjPairList.clear();
    for (const auto& pair : current.Removed())
        mjPairList.push_back({TileView(pair[0]), TileView(pair[1])});
    // The selected tile goes last, as an entry of its own with one element. MovePair compares the
    // last entry with its pair and depends on this order.
    if (UIMahjong* selected = TileView(current.Selected())) mjPairList.push_back({selected});
    // The undo button is dimmed and takes no taps while there is no pair to put back.
    auto* group = mUndoBtn != nullptr ? mUndoBtn->GetComponent<engine::ui::CanvasGroup>() : nullptr;
    if (group != nullptr) {
        const bool canUndo = mGame.CanUndo();
        group->alpha = canUndo ? 1.0f : 0.45f;
        // Written only on a change, since this runs after each accepted tap.
        if (group->interactable() != canUndo) group->SetInteractable(canUndo);
    }
}

void UIGame::SetFaces(const std::vector<int>& faces) {
    // Faces go to the tiles in uiMjList order, and the shorter of the two lists ends the loop:
    // extra faces are ignored and extra tiles keep theirs.
    for (size_t i = 0; i < faces.size() && i < uiMjList.size(); ++i) {
        mGame.EditBoard().SetFace(uiMjList[i]->mId,
                                  board::WrapFace(faces[i], Drawing().FaceCount()));
        // Read back from the board after wrapping, so the picture and the state hold the same
        // face.
        uiMjList[i]->SetMjSuit(mGame.Board().Face(uiMjList[i]->mId));
    }
    CheckMask(uiMjList);
}

// --- Construction and dealing ---

void UIGame::CreatBoard(const board::LevelRows& mjlist) {
    // The tiles must exist first: the fit measures their positions, and the deal gives faces to
    // their ids.
    CreateTiles(board::Board(board::LayoutTiles(mjlist)));
    ResetZoom();
    AutoFitMahjong(false);
    // The list is passed by value on purpose, because DealMj rebuilds uiMjList through SyncLists
    // while it still needs the tiles it was given.
    DealMj(uiMjList, nullptr);
    CheckMask(uiMjList);
}

void UIGame::CreateTiles(board::Board state) {
    mGame.SetBoard(std::move(state));
    const std::vector<board::TilePos>& positions = mGame.Board().Positions();
    mTileViews.clear();
    uiMjList.clear();
    // One index walks the positions once across all layers, which needs them ordered by layer. A
    // tile listed after a higher layer's would never be reached, nor would those behind it.
    size_t next = 0;
    int highestLayer = -1;
    for (int layer = 0; layer < board::kLayerCount; ++layer) {
        const size_t layerStart = uiMjList.size();
        for (; next < positions.size() && positions[next].layer == layer; ++next) {
            const board::TilePos& p = positions[next];
            UIMahjong* tile = UIMahjong::Create(mLayer[layer], &mTileDrawing);
            tile->SetData(mLayer[layer], p.layer, p.row, p.column,
                          [this](UIMahjong* mj) { MjOnclick(mj); });
            // The id is the index in the board's positions and in mTileViews alike. Masks, pairs,
            // the selection and stored games all name tiles by it.
            tile->mId = static_cast<int>(next);
            tile->ShowPosition();
            uiMjList.push_back(tile);
            mTileViews.push_back(tile);
        }
        // An empty layer is neither sorted nor counted. With tiles on layers 0 and 2 only,
        // highestLayer ends at 2 and mTotalLayers at 3; with no tiles at all the total is 0.
        if (uiMjList.size() == layerStart) continue;
        highestLayer = layer;
        SortLayer(layer);
    }
    // Counted up to the highest layer in use, so that a layout with an empty middle layer
    // still shows (and hides) every layer that holds tiles.
    mTotalLayers = highestLayer + 1;
    // New tiles know nothing of the options yet, so the corner indices are set on them here.
    ApplyComfort();
}

DataComfort UIGame::Comfort() const {
    GameSaveData* store = Records().store;
    // Read from the store at each call. Code that runs every frame compares ComfortRevision() and
    // loads the options only when it has changed.
    return store != nullptr ? DataComfort::Load(*store) : DataComfort{};
}

int UIGame::ComfortRevision() const {
    const GameSaveData* store = Records().store;
    return store != nullptr ? store->Revision(DataComfort::kKey) : 0;
}

bool UIGame::OnTop() const {
    return mHost == nullptr || mHost->TopView() == this;
}

void UIGame::ApplyComfort() {
    // Noted here so that Update leaves the tiles alone until the options are stored again.
    mComfortRevision = ComfortRevision();
    const bool indices = Comfort().cornerIndices;
    // Goes over mTileViews and not uiMjList, so the matched tiles in the display follow the option
    // too. Null slots are odd tiles taken off by the deal.
    for (UIMahjong* tile : mTileViews)
        if (tile != nullptr) tile->ShowIndex(indices);
}

void UIGame::SortLayer(int layer) {
    std::vector<UIMahjong*> sorted;
    for (UIMahjong* tile : uiMjList) {
        // A tile in flight hangs under another parent, where reordering it among its siblings
        // would not sort the layer. DoFlyBack sorts again after the landing.
        if (tile->mLayer == layer && !tile->isMoving) sorted.push_back(tile);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](UIMahjong* a, UIMahjong* b) { return a->CompareTo(*b) < 0; });
    // Each tile is put in front of those before it, so the children end up in reverse: sorted A,
    // B, C become C, B, A.
    for (UIMahjong* tile : sorted) tile->gameObject()->SetAsFirstSibling();
}

// Deals in the game state alone and leaves the pictures to the caller. Null suits mean a fresh
// deal, given suits a re-deal of those faces. Entries of the result are indexed like ids.
board::DealResult UIGame::DealState(const std::vector<int>& ids, const std::vector<int>* suits) {
    // Nothing to deal is not "every tile": an empty list deals nothing.
    const board::DealResult result =
        ids.empty() ? board::DealResult{{}, {}, -1, {board::DealAttempt{}}, false}
                    : mGame.EditBoard().Deal(ids, suits, mGame.RedealTimes(), Random(),
                                             Drawing().FaceCount());
    // Counted after the deal, which was given the number of re-deals made before this one.
    if (suits != nullptr) mGame.Redealt();
    for (size_t a = 0; a < result.attempts.size(); ++a) {
        if (!result.attempts[a].deadEnd) continue;
        engine::Log("Dead Way!!!");
        const bool last = a + 1 == result.attempts.size();
        engine::Log(last && result.restartGame ? "ReStartGame!" : "ReDealMahjong!");
    }
    // back() needs at least one attempt, which is why the result for an empty list carries one as
    // well.
    const int left = result.attempts.back().tilesLeft;
    engine::Log(std::string(left == 0 ? "mjlist.Count == 0 ---> mjlist.Count = "
                                      : "mjlist.Count != 0 ---> mjlist.Count = ") +
                std::to_string(left));
    return result;
}

void UIGame::DealMj(std::vector<UIMahjong*> mjlist, const std::vector<int>* suits) {
    std::vector<int> ids;
    for (const UIMahjong* tile : mjlist) ids.push_back(tile->mId);
    const board::DealResult result = DealState(ids, suits);
    const board::Board& current = mGame.Board();
    for (size_t i = 0; i < mjlist.size(); ++i) {
        // A negative face means that this tile was dealt none, so its picture is left alone.
        if (result.faces[i] >= 0) mjlist[i]->SetMjSuit(current.Face(ids[i]));
        // A hint marked before a re-deal no longer names a pair.
        if (!current.Hinted(ids[i])) mjlist[i]->CloseHintMask();
    }
    // oddTile is an index into mjlist, not a tile id. The view slot is emptied before the object
    // goes, so that SyncLists and TileView never hand out the destroyed tile.
    if (result.oddTile >= 0) {
        UIMahjong* odd = mjlist[result.oddTile];
        mTileViews[odd->mId] = nullptr;
        engine::GameObject::Destroy(odd->gameObject());
    }
    SyncLists();
    // Checked before SaveResume, so a deal that ended dead is not stored as the game to come back
    // to.
    if (result.restartGame) {
        ReStartGame();
        return;
    }
    SaveResume();
    // One show sequence per deal, started by the try that succeeded.
    ShowBoard([this] { SetBottomToggle(true); });
}

std::vector<UIMahjong*> UIGame::GetTowItems(std::vector<UIMahjong*>& list) {
    // DrawPair works on indexes into the list, and the positions passed beside them are in the
    // same order.
    std::vector<int> indices(list.size());
    for (size_t i = 0; i < list.size(); ++i) indices[i] = static_cast<int>(i);
    const std::vector<int> drawn = board::DrawPair(indices, PositionsOf(list), Random());
    std::vector<UIMahjong*> pair;
    for (int i : drawn) pair.push_back(list[i]);
    // Erased only after both pointers are collected, because removing a tile shifts the indexes
    // behind it. The caller's list shrinks by the tiles returned.
    for (UIMahjong* tile : pair) std::erase(list, tile);
    return pair;
}

// The size of the result tells the outcome: none for an empty list, one tile when the first has no
// partner, two when it has.
std::vector<UIMahjong*> UIGame::FindOnePair(const std::vector<UIMahjong*>& list) const {
    if (list.empty()) return {};
    std::vector<int> faces;
    for (const UIMahjong* tile : list) faces.push_back(mGame.Board().Face(tile->mId));
    if (const auto partner = board::FirstPartner(faces)) return {list[0], list[*partner]};
    return {list[0]};
}

void UIGame::ReDealMj() {
    std::vector<int> suitlist = mGame.Board().RedealFaces();
    engine::Log("restmjlist.Count = " + std::to_string(uiMjList.size()) +
                "suitlist.Count = " + std::to_string(suitlist.size()));
    // The faces are dealt at once (the game state and its stored record have them); the tiles
    // show them once the board has hidden, and take no tap meanwhile.
    std::vector<int> ids;
    // The ids are taken from uiMjList before anything is hidden, so only tiles still on the board
    // are dealt again.
    for (const UIMahjong* tile : uiMjList) ids.push_back(tile->mId);
    const board::DealResult result = DealState(ids, &suitlist);
    if (result.restartGame) {
        ReStartGame();
        return;
    }
    SaveResume();
    mRedealShowing = true;
    // Handles, because the hiding takes time and a restart meanwhile destroys these tiles.
    std::vector<engine::Handle<UIMahjong>> tiles(uiMjList.begin(), uiMjList.end());
    HideBoard([this, tiles = std::move(tiles)] {
        mRedealShowing = false;
        // Only tiles still on the board: a restart may have cleared it while it was hiding.
        for (const auto& handle : tiles) {
            UIMahjong* tile = handle.Get();
            // Being alive is not enough: a new board counts its ids from 0 again, so the tile must
            // also be the one now filed under its id, and not yet matched.
            if (tile == nullptr || TileView(tile->mId) != tile ||
                !mGame.Board().OnBoard(tile->mId)) {
                continue;
            }
            tile->SetMjSuit(mGame.Board().Face(tile->mId));
            if (!mGame.Board().Hinted(tile->mId)) tile->CloseHintMask();
        }
        SyncLists();
        CheckMask(uiMjList);
        ShowBoard([this] { SetBottomToggle(true); });
    });
}

void UIGame::RecycleAllMj() {
    // mTileViews also holds the matched tiles in the display, which uiMjList no longer lists.
    for (UIMahjong* tile : mTileViews) {
        if (tile != nullptr) engine::GameObject::Destroy(tile->gameObject());
    }
    mTileViews.clear();
    mGame.SetBoard(board::Board());
    // With no views and an empty board this empties both lists, so no pointer to a destroyed tile
    // remains in them.
    SyncLists();
    // A win is shown only once mFlyingOff is empty, so an entry left over from this board would
    // hold back the next one's.
    mFlyingOff.clear();
    mFlyingBack.clear();
    mRedealShowing = false;
    for (engine::GameObject* effect : mParticalList) engine::GameObject::Destroy(effect);
    mParticalList.clear();
    mShowDrawerLeader = nullptr;
}

void UIGame::HideBoard(Callback cb) {
    // The display slides out along with the board, without being waited for.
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
        // The wait is by the clock and not by the tween's own end: duration 0.3 and delay 0.1 give
        // 0.4 seconds. A missing tween is skipped, but afterPlay still runs.
        const float wait = tween->duration + tween->delay;
        tween->Play(forward);
        co_await engine::Seconds{wait};
    }
    if (afterPlay) afterPlay();
}

engine::Routine UIGame::DoShowBoard(Callback cb) {
    co_await engine::NextFrame{};
    for (int i = 0; i < static_cast<int>(mBoardLayerAnimations.size()); ++i) {
        // Each layer is awaited before the next, so the board builds up from the bottom: three
        // layers of 0.2 seconds take a little over 0.6. Animations above the highest layer in use
        // are left out.
        if (i < mTotalLayers) co_await DoPlayTween(mBoardLayerAnimations[i], true, nullptr);
    }
    if (cb) cb();
}

engine::Routine UIGame::DoHideBoard(Callback cb) {
    for (int i = static_cast<int>(mBoardLayerAnimations.size()) - 1; i >= 0; --i) {
        if (i >= mTotalLayers) continue;
        // The upper layers are only started and layer 0 is awaited, so they all leave nearly
        // together and cb follows once the bottom one is done. Going from the top down matters:
        // awaiting layer 0 first would hold up the others.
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
    // The masks are worked out anew for the whole board, then shown on the given tiles only.
    mGame.EditBoard().RefreshMasks();
    ShowMasks(mjlist);
}

void UIGame::ShowMasks(const std::vector<UIMahjong*>& list) {
    std::array<UIMahjong*, 3> blockers{};
    for (UIMahjong* tile : list) {
        const board::TileMask& m = mGame.Board().Mask(tile->mId);
        size_t n = 0;
        for (int blocker : {m.left, m.right, m.above}) {
            // A side without a blocker gives no view and is left out, so the blockers found are
            // packed at the front of the array.
            if (UIMahjong* view = TileView(blocker)) blockers[n++] = view;
        }
        // The span stops at n because the array still holds the previous tile's blockers beyond
        // it. It points at a local, so ApplyMask must not keep it.
        tile->ApplyMask(m.free, std::span<UIMahjong* const>(blockers.data(), n));
    }
}

void UIGame::MjOnclick(UIMahjong* mj) {
    // The tiles of a re-deal still show their old faces.
    if (mRedealShowing) return;
    // The rules decide what the tap means and change the state; the rest of the method only shows
    // the result.
    const game::MoveResult result = mGame.Tap(mj->mId);
    UIMahjong* before = TileView(result.previousSelection);
    switch (result.kind) {
        case game::MoveKind::selected:
            // previousSelection also names a tile when another was selected before and the faces
            // differ. With no earlier pick this is a plain selection, without shake or sound.
            if (before != nullptr && before != mj) {
                // A wrong pair: both tiles shake and the mismatch sounds; the new pick is the
                // selection.
                before->CloseSelectMask();
                Drawing().PlaySound("mismatch.mp3");
                for (UIMahjong* tile : {before, mj})
                    Drawing().PlayClip(tile->mMahjongAnimation, tile->mMahjongShake);
            }
            mj->OpenSelectMask();
            engine::Announce("Selected " + mj->SpokenName());
            break;
        case game::MoveKind::nothing:
        case game::MoveKind::deselected:
            mj->CloseSelectMask();
            engine::Announce("Deselected " + mj->SpokenName());
            break;
        // A blocked tile is only announced, and the select masks stay as they are.
        case game::MoveKind::blocked:
            engine::Announce(mj->SpokenName() + ", blocked");
            break;
        case game::MoveKind::matched:
            ShowPairOff(result);
            break;
        default:
            break;
    }
    SyncLists();
}

void UIGame::ShowPairOff(const game::MoveResult& result) {
    // Runs first because the steps below read the lists: MovePair looks for this pair at the end
    // of mjPairList, and the masks and the fit must leave its tiles out.
    SyncLists();
    UIMahjong* first = TileView(result.pair[0]);
    UIMahjong* second = TileView(result.pair[1]);
    if (first != nullptr && second != nullptr) MovePair(first, second);
    ShowMasks(uiMjList);
    // Animated, so the board closes in on the remaining tiles only while auto fit is on.
    AutoFitMahjong(true);
    if (result.won) {
        // Stored before the flight ends, so quitting while the last pair is in the air does not
        // lose the win.
        StoreWin(result);
        // No flight to wait for (a pair without tile objects): the win shows at once.
        if (mFlyingOff.empty()) GameWin();
        return;
    }
    SaveResume();
    engine::Announce("Matched. " + std::to_string(mGame.Board().TilesLeft()) + " tiles left");
    if (result.noMovesLeft) {
        engine::Log("No Pair Exist!");
        engine::Announce("No moves left", engine::Politeness::Assertive);
        ShowNoMatch();
    }
}

bool UIGame::CheckPairMatch() {
    if (mGame.Board().HasFreePair()) return true;
    engine::Log("No Pair Exist!");
    return false;
}

void UIGame::MovePair(UIMahjong* mj0, UIMahjong* mj1) {
    const std::array<int, 2> pair{mj0->mId, mj1->mId};
    engine::GameObject* go0 = mj0->gameObject();
    engine::GameObject* go1 = mj1->gameObject();
    // Left and right are judged by where the tiles are on screen, not by which was tapped first.
    // At equal x the first tile counts as the left one.
    const bool swap = go1->WorldPosition().x < go0->WorldPosition().x;
    UIMahjong* left = swap ? mj1 : mj0;
    UIMahjong* right = swap ? mj0 : mj1;

    // Both tiles move under one parent first, so that the local positions read next share a space
    // and their middle means something.
    ReparentKeepingScreen(left->gameObject(), mMahjongBox);
    ReparentKeepingScreen(right->gameObject(), mMahjongBox);
    const engine::Vec2 leftPos = left->gameObject()->LocalPosition();
    const engine::Vec2 rightPos = right->gameObject()->LocalPosition();
    // With the left tile at (100, 50) and the right at (300, 90) the middle is (200, 70). The
    // right tile is sent by way of (436, 70) to (240, 70), the left by way of (-36, 70) to (160,
    // 70), so they meet 80 units apart.
    const engine::Vec2 mid = (leftPos + rightPos) * 0.5f;
    const float rightZ = right->gameObject()->rect().z;
    const float leftZ = left->gameObject()->rect().z;

    // The newest pair's right tile leads: only the leader closes the display, so an earlier pair
    // that lands meanwhile does not shut it on this one.
    mShowDrawerLeader = right;
    // Listed before the flights start, because ShowPairOff looks at mFlyingOff right after this
    // call to decide whether a win has to wait.
    mFlyingOff.push_back(pair);
    if (mMahjongDrawerMoveAnimation != nullptr) mMahjongDrawerMoveAnimation->PlayForward();

    engine::Handle<UIGame> self(this);
    engine::Handle<UIMahjong> rightHandle(right);
    engine::Handle<UIMahjong> leftHandle(left);
    // Only the right tile reports the strike, so the sound and the effect come once for a pair.
    right->MoveToTop(
        false, {rightPos.x + 136, mid.y, rightZ}, {mid.x + 40, mid.y, rightZ},
        [self, mid] {
            if (UIGame* game = self.Get()) game->OnPairStrike(mid);
        },
        [self, rightHandle, pair] {
            UIGame* game = self.Get();
            if (game != nullptr && rightHandle.Get() != nullptr) {
                game->OnPairToDrawer(rightHandle.Get(), true, pair);
            }
        });
    left->MoveToTop(true, {leftPos.x - 136, mid.y, leftZ}, {mid.x - 40, mid.y, leftZ}, nullptr,
                    [self, leftHandle, pair] {
                        UIGame* game = self.Get();
                        if (game != nullptr && leftHandle.Get() != nullptr) {
                            game->OnPairToDrawer(leftHandle.Get(), false, pair);
                        }
                    });
    // Holds when this pair is the latest removed and no tile is selected, as a selected tile would
    // stand after it. The order counts too: the entry must read mj0, mj1.
    if (!mjPairList.empty() && mjPairList.back() == std::vector<UIMahjong*>{mj0, mj1}) {
        SetBottomToggle(false);
    }
}

void UIGame::OnPairStrike(engine::Vec2 mid) {
    Drawing().PlaySound("match.mp3");
    engine::GameObject* effect = mTileDrawing.Instantiate("Prefabs/ParticalMatch", mMahjongBox);
    // Without the prefab an empty object stands in, so the lines below need no null check.
    if (effect == nullptr) effect = engine::GameObject::Create("ParticalMatch", mMahjongBox);
    effect->SetLocalPosition(mid);
    effect->rect().z = 0;
    effect->rect().localScale = {1, 1};
    // RecycleAllMj destroys the effects still listed here.
    mParticalList.push_back(effect);
}

void UIGame::OnPairToDrawer(UIMahjong* tile, bool isRight, std::array<int, 2> pair) {
    engine::GameObject* go = tile->gameObject();
    ReparentKeepingScreen(go, mMahjongDrawer);
    engine::Handle<UIGame> self(this);
    engine::Handle<UIMahjong> handle(tile);
    // The tiles come to rest at -40 and 40, the same 80 units apart at which they met.
    engine::Tween::MoveLocal(go, {isRight ? 40.0f : -40.0f, 0}, 0.3f, engine::Ease::OutSine)
        .OnComplete([self, handle, isRight, pair] {
            UIGame* game = self.Get();
            UIMahjong* t = handle.Get();
            if (game == nullptr || t == nullptr) return;
            // From here the tile hangs on the sliding part and moves in and out with the display.
            ReparentKeepingScreen(t->gameObject(), game->mMahjongDrawerMove);
            // Both tiles travel, but only the right one goes on to close the display and strike
            // the pair off the flying list, so this happens once.
            if (!isRight) return;
            t->DoWaitFor(0.2f, [self, handle, pair] {
                UIGame* g = self.Get();
                if (g == nullptr) return;
                if (g->mShowDrawerLeader == handle.Get() &&
                    g->mMahjongDrawerMoveAnimation != nullptr) {
                    g->mMahjongDrawerMoveAnimation->PlayReverse();
                }
                const auto it = std::find(g->mFlyingOff.begin(), g->mFlyingOff.end(), pair);
                // StopFlights or RecycleAllMj may have taken the entry away during the wait. The
                // pair is then no longer landing and must not bring up the win.
                if (it == g->mFlyingOff.end()) return;
                g->mFlyingOff.erase(it);
                // The win was stored when the last pair went; it shows once that pair has landed.
                if (g->mGame.Won() && g->mFlyingOff.empty()) g->GameWin();
            });
        });
}

void UIGame::StopFlights(std::array<int, 2> pair) {
    for (int id : pair) {
        UIMahjong* tile = TileView(id);
        if (tile == nullptr || tile->gameObject() == nullptr) continue;
        // The count marks the flight as outdated. DoFlyBack runs on the board screen, so stopping
        // the tile's own routines does not end it; it compares this number after its wait and
        // gives up.
        ++tile->mFlight;
        engine::Tween::KillAll(tile->gameObject());
        tile->StopAllRoutines();
    }
    // The pair may be in either list depending on its direction, so it is struck from both before
    // a new flight enters it.
    std::erase(mFlyingOff, pair);
    std::erase(mFlyingBack, pair);
}

// --- Undo ---

void UIGame::Update() {
    UIDialog::Update();
    engine::Scene* scene = gameObject() != nullptr ? gameObject()->scene() : nullptr;
    if (scene == nullptr) return;
    // Catches an option changed while the board is up, at the cost of comparing two numbers a
    // frame.
    if (mComfortRevision != ComfortRevision() && !mTileViews.empty()) ApplyComfort();
    // This and the refit below come before the check for dialogs, so a window resized under an
    // open dialog still keeps the layout right.
    KeepToolbarOnTheBottomEdge();
    // A window made wider or narrower refits the board at once, keeping the zoom.
    if (!uiMjList.empty() && FitAreaWidth() != mFitAreaWidth) AutoFitMahjong(false);
    if (!IsShow() || HasFloatSonDialog() || !OnTop()) return;
    if (scene->UndoKeyDown()) Undo();
    if (scene->ShortcutDown('Z')) Redo();
    // Desktop shortcuts: P or the Pause key pauses, H or Ctrl+H asks for a hint (as their
    // buttons do); Enter and Space are the keyboard cursor's.
    if (scene->ShortcutDown('p')) {
        Pause();
        // Ends the frame's key handling, so no other shortcut acts on a board that was just
        // paused.
        return;
    }
    if (scene->ShortcutDown('h') && !GameOver() && !uiMjList.empty()) Hint();
    if (scene->ShortcutDown('t')) engine::Announce(SpokenTime(mGame.Time()));
    // A step in is 1.25 and a step out 1 / 1.25 = 0.8, so one of each returns to the same zoom
    // unless a limit cut one short.
    if (scene->ShortcutDown('+') && !uiMjList.empty()) ZoomBy(kZoomStep);
    if (scene->ShortcutDown('-') && !uiMjList.empty()) ZoomBy(1 / kZoomStep);
}

void UIGame::AfterMove(const game::MoveResult& result) {
    if (result.rankChanged) ShowRank();
    SyncLists();
}

void UIGame::Undo() {
    const game::MoveResult result = mGame.Undo();
    // A refused undo changes nothing on screen, stores nothing and reports nothing.
    if (result.kind != game::MoveKind::undone) return;
    const std::array<int, 2> pair = result.pair;
    // A pair still flying off turns round where it is.
    StopFlights(pair);
    AfterMove(result);
    for (int id : pair) {
        if (UIMahjong* tile = TileView(id)) {
            // Set before the flight begins, so SortLayer and the keyboard cursor pass over both
            // tiles although SyncLists has put them back among the board's.
            tile->isMoving = true;
            tile->CloseSelectMask();
        }
    }
    for (UIMahjong* tile : uiMjList) tile->CloseSelectMask();
    CheckMask(uiMjList);
    mFlyingBack.push_back(pair);
    StartRoutine(DoFlyBack(pair));
    SaveResume();
    Report("DoUndo");
}

void UIGame::Redo() {
    if (!mGame.CanRedo()) return;
    // A pair still flying back turns round where it is.
    StopFlights(mGame.RedoPairs().back());
    const game::MoveResult result = mGame.Redo();
    if (result.kind != game::MoveKind::redone) return;
    if (UIMahjong* selected = TileView(result.previousSelection)) selected->CloseSelectMask();
    // A redone pair takes the same way as a tapped one, including the win and the notice that no
    // moves are left.
    ShowPairOff(result);
    SyncLists();
}

engine::Routine UIGame::DoFlyBack(std::array<int, 2> pair) {
    // Remembered before the wait below, to tell afterwards whether StopFlights has touched the
    // pair.
    const int flight = TileView(pair[0]) != nullptr ? TileView(pair[0])->mFlight : 0;
    // The display slides in with the pair on it, then the pair flies back to the board.
    if (mMahjongDrawerMoveAnimation != nullptr) {
        // With no leader, an earlier pair whose wait runs out now does not close the display while
        // this pair is still on it.
        mShowDrawerLeader = nullptr;
        mMahjongDrawerMoveAnimation->PlayForward();
        co_await engine::Seconds{mMahjongDrawerMoveAnimation->duration};
    }
    // Looked up again after the wait, because the board may have been cleared or rebuilt
    // meanwhile.
    std::array<UIMahjong*, 2> tiles{TileView(pair[0]), TileView(pair[1])};
    // A redo since took the pair off again: it flies that way now.
    if (tiles[0] == nullptr || tiles[0]->mFlight != flight) co_return;
    std::array<engine::Vec2, 2> homes{};
    for (size_t i = 0; i < 2; ++i) {
        UIMahjong* tile = tiles[i];
        if (tile == nullptr || tile->gameObject() == nullptr) {
            std::erase(mFlyingBack, pair);
            co_return;
        }
        engine::GameObject* go = tile->gameObject();
        const engine::Vec2 from = go->WorldPosition();
        // Finds the landing place in the box's space: the tile is put at home for a moment, moved
        // under the box, its local position read, and then set back where it was. There is no wait
        // in between, so the jump is never drawn.
        tile->ShowPosition();
        ReparentKeepingScreen(go, mMahjongBox);
        homes[i] = go->LocalPosition();
        go->SetWorldPosition(from);
    }
    const engine::Vec2 mid = (homes[0] + homes[1]) * 0.5f;
    const size_t left = homes[0].x <= homes[1].x ? 0 : 1;
    // Shared by both callbacks, because this routine has ended by the time the tiles land and a
    // plain local would be gone.
    auto landed = std::make_shared<int>(0);
    engine::Handle<UIGame> self(this);
    for (size_t i = 0; i < 2; ++i) {
        // Homes at (100, 50) and (300, 90) have their middle at (200, 70), so the left tile goes
        // by way of (160, 70) and the right by way of (240, 70).
        const engine::Vec2 meet{mid.x + (i == left ? -40.0f : 40.0f), mid.y};
        engine::Handle<UIMahjong> handle(tiles[i]);
        tiles[i]->MoveBack(meet, homes[i], [self, handle, landed, pair] {
            UIGame* game = self.Get();
            UIMahjong* tile = handle.Get();
            if (game == nullptr || tile == nullptr) return;
            tile->ShowPosition();
            tile->Land();
            // The first tile to land only settles itself. The work on the whole board waits for
            // the second, when both are back on their layers.
            if (++*landed < 2) return;
            // The tiles left their layers and came back, which puts them out of the drawing order
            // among their siblings.
            for (int layer = 0; layer < game->mTotalLayers; ++layer) game->SortLayer(layer);
            game->CheckMask(game->uiMjList);
            game->AutoFitMahjong(true);
            // Tested before this pair is struck off below, so 1 means that it is the last one in
            // the air and the display is no longer needed.
            if (game->pairsInFlight() == 1 && game->mMahjongDrawerMoveAnimation != nullptr) {
                game->mMahjongDrawerMoveAnimation->PlayReverse();
            }
            std::erase(game->mFlyingBack, pair);
        });
    }
}

// --- Hints, dead boards, shuffles ---

std::vector<UIMahjong*> UIGame::GetPair(const std::vector<UIMahjong*>& list) const {
    // The list's tiles count as free: the caller chose them.
    std::vector<int> faces;
    for (const UIMahjong* tile : list) faces.push_back(mGame.Board().Face(tile->mId));
    const std::vector<board::TileMask> allFree(list.size());
    if (const auto pair = board::FindFreePair(faces, allFree)) {
        // The indexes found refer to faces, which was filled in the order of list, so they pick
        // the tiles directly.
        return {list[(*pair)[0]], list[(*pair)[1]]};
    }
    engine::Log("No Pair Exist!");
    return {};
}

void UIGame::ShowPairTip(Callback cb) {
    // cb runs only when a pair was found; with none the method returns before it.
    const auto pair = mGame.EditBoard().Hint();
    if (!pair) {
        engine::Log("No Pair Exist!");
        return;
    }
    for (int id : *pair) {
        if (UIMahjong* tile = TileView(id)) tile->OpenHintMask();
    }
    if (cb) cb();
}

void UIGame::Shuffle() {
    SetBottomToggle(false);
    const game::MoveResult result = mGame.Shuffle();
    // A refused shuffle leaves the tiles alone, but the toolbar has been folded away already.
    // After an accepted one ReDealMj brings it back once the new faces are shown.
    if (result.kind != game::MoveKind::shuffled) return;
    if (result.rankChanged) ShowRank();
    ReDealMj();
    Report("DoShuffle");
}

// --- Fitting ---

float UIGame::FitAreaWidth() const {
    // The screen keeps the design's width in the middle of a wide window; the board may use the
    // whole width between the bars.
    if (gameObject() == nullptr || gameObject()->scene() == nullptr) return board::kFitWidth;
    return board::FitAreaWidth(gameObject()->scene()->screenSize.x);
}

void UIGame::AutoFitMahjong(bool anim) {
    // Noted before any return, because Update refits on each frame in which this differs from the
    // current width.
    mFitAreaWidth = FitAreaWidth();
    const auto fit = board::ComputeFit(PositionsOf(uiMjList), mFitAreaWidth);
    // An empty board keeps its last fit: there is nothing to frame.
    if (!fit) return;
    mScale = fit->scale;
    // Two ways to fit: at once, which always applies, or animated, which applies only while auto
    // fit is on and leaves the box and the drawer at their scale.
    if (!anim) {
        const engine::Vec2 scale{fit->scale, fit->scale};
        // The box and the drawer take the fit's scale without the zoom.
        for (engine::GameObject* go : {mBox, mDrawer}) {
            if (go != nullptr) go->rect().localScale = scale;
        }
        mFit = *fit;
        // Needs the new fit, since the reach of the pan depends on its size, and must come before
        // ApplyZoom uses the pan.
        ClampPan();
        ApplyZoom(false);
        return;
    }
    if (!mDataAutoFit.autoFit || mBoard == nullptr) return;
    mFit = *fit;
    ClampPan();
    ApplyZoom(true);
}

// --- Zoom ---
//
// The zoom scales the fitted board about the board area's middle, where the fit centres it, and
// the pan moves it from there: a board point p at fit is shown at zoom * p + pan.

void UIGame::ApplyZoom(bool anim) {
    if (mBoard == nullptr) return;
    // With a fit scale of 0.8 and a zoom of 1.25 the board is drawn at 1.0. A fit position of 40
    // and a pan of 10 put it at 40 * 1.25 + 10 = 60.
    const engine::Vec2 scale{mFit.scale * mZoom, mFit.scale * mZoom};
    const engine::Vec2 position{mFit.x * mZoom + mPan.x, mFit.y * mZoom + mPan.y};
    if (anim) {
        engine::Tween::Scale(mBoard, scale, 0.5f, engine::Ease::OutSine);
        engine::Tween::MoveLocal(mBoard, position, 0.5f, engine::Ease::OutSine);
        return;
    }
    // A fit animation still running would go on overwriting the scale and position set here.
    engine::Tween::KillAll(mBoard);
    mBoard->rect().localScale = scale;
    mBoard->SetLocalPosition(position);
}

void UIGame::ClampPan() {
    // The board's edge may come as far as where it is at fit, never further in: zoomed, every
    // part of it can be brought into view and none of the view is lost to empty space.
    const float reachX = (mZoom - 1) * mFit.width * mFit.scale / 2;
    // Half of what the zoom adds to the board's size. For 1000 units at scale 0.8 and zoom 1.5
    // that is 0.5 * 800 / 2 = 200 each way; at zoom 1 it is 0, which centres the board.
    const float reachY = (mZoom - 1) * mFit.height * mFit.scale / 2;
    // std::clamp needs its lower bound not above the upper, so mZoom must stay at 1 or more.
    mPan.x = std::clamp(mPan.x, -reachX, reachX);
    mPan.y = std::clamp(mPan.y, -reachY, reachY);
}

engine::Vec2 UIGame::ToArea(engine::Vec2 world) const {
    const engine::GameObject* area = mBoard != nullptr ? mBoard->parent() : nullptr;
    if (area == nullptr) return world;
    // Turns a point in world units into the space of the board's parent, in which the fit and the
    // pan are measured.
    return area->LocalToWorld().Inverse().Apply(world);
}

bool UIGame::TakesBoardInput() const {
    return IsShow() && !HasFloatSonDialog() && OnTop() && !uiMjList.empty() && mBoard != nullptr;
}

void UIGame::ZoomBy(float factor, std::optional<engine::Vec2> around) {
    // Written as a negated test so that a factor that is not a number is refused along with zero
    // and negative ones.
    if (mBoard == nullptr || !(factor > 0)) return;
    const float zoom = DataComfort::ClampZoom(mZoom * factor);
    const engine::Vec2 q = around ? ToArea(*around) : engine::Vec2{0, 0};
    // The board point under q stays under q.
    const float ratio = zoom / mZoom;
    // For q.x = 100, a pan of 20 and a ratio of 1.25, the new pan is 100 - 1.25 * 80 = 0. The
    // ratio comes from the clamped zoom, so at a limit it is 1 and the pan stays put.
    mPan = {q.x - ratio * (q.x - mPan.x), q.y - ratio * (q.y - mPan.y)};
    mZoom = zoom;
    // Near the board's edge this may pull the point away from q, as the limits of the pan come
    // first.
    ClampPan();
    ApplyZoom(false);
    mZoomChanged = true;
    // While fingers are down the zoom changes with each move, so the store is left until
    // OnBoardDragEnd sees the last one lifted.
    if (mBoardPointers.empty()) StoreZoom();
}

void UIGame::PanBy(engine::Vec2 delta) {
    if (mBoard == nullptr) return;
    // Subtracting the converted origin drops the area's own offset and keeps its scale. For an
    // area at x 100 with scale 2, a delta of 10 gives -45 - (-50) = 5.
    const engine::Vec2 from = ToArea({0, 0});
    const engine::Vec2 to = ToArea(delta);
    mPan = {mPan.x + to.x - from.x, mPan.y + to.y - from.y};
    ClampPan();
    ApplyZoom(false);
}

void UIGame::ResetZoom() {
    mZoom = 1;
    mPan = {0, 0};
    // A drag begun on the old board ends here: OnBoardDrag ignores pointers that are not listed.
    mBoardPointers.clear();
    mZoomChanged = true;
    StoreZoom();
}

void UIGame::StoreZoom() {
    if (!mZoomChanged) return;
    mZoomChanged = false;
    GameSaveData* store = Records().store;
    if (store == nullptr) return;
    // Loaded afresh and changed in one field, so the other options keep their stored values.
    DataComfort comfort = DataComfort::Load(*store);
    if (comfort.zoom == mZoom) return;
    comfort.zoom = mZoom;
    comfort.Save(*store);
}

void UIGame::OnBoardDragBegin(int pointer, engine::Vec2 position) {
    if (!TakesBoardInput()) return;
    // A pointer that is already listed only gets its new start, so no id stands in the list twice.
    for (auto& [id, last] : mBoardPointers) {
        if (id == pointer) {
            last = position;
            return;
        }
    }
    // The order of arrival matters, as the first two entries are the ones that pinch.
    mBoardPointers.emplace_back(pointer, position);
}

void UIGame::OnBoardDrag(int pointer, engine::Vec2 position) {
    auto it = std::find_if(mBoardPointers.begin(), mBoardPointers.end(),
                           [pointer](const auto& p) { return p.first == pointer; });
    // Its drag began while the board took no input, or the zoom was reset since.
    if (it == mBoardPointers.end()) return;
    if (!TakesBoardInput()) {
        // The position is followed even while input is refused, so the board does not jump by the
        // missed distance once it is accepted again.
        it->second = position;
        return;
    }
    const engine::Vec2 last = it->second;
    it->second = position;
    const size_t index = static_cast<size_t>(it - mBoardPointers.begin());
    if (mBoardPointers.size() >= 2 && index < 2) {
        // A pinch: the first two fingers; the middle between them pans, their spread zooms.
        const engine::Vec2 other = mBoardPointers[1 - index].second;
        // With fingers at x 100 and 300 and the second moving to 350, the middle goes from 200 to
        // 225 and the spread from 200 to 250: a pan of 25, then a zoom of 1.25 about 225.
        const engine::Vec2 midBefore = (last + other) * 0.5f;
        const engine::Vec2 midNow = (position + other) * 0.5f;
        const float before = (last - other).Length();
        const float now = (position - other).Length();
        // Pans before zooming, so that what lay between the fingers is under the new middle when
        // the zoom holds that point still.
        PanBy(midNow - midBefore);
        // Fingers almost on one spot would give a huge or undefined ratio, so such a step only
        // pans.
        if (before > 1 && now > 1) ZoomBy(now / before, midNow);
        return;
    }
    // A third finger moves nothing while the first two are down.
    if (mBoardPointers.size() == 1) PanBy(position - last);
}

void UIGame::OnBoardDragEnd(int pointer) {
    std::erase_if(mBoardPointers, [pointer](const auto& p) { return p.first == pointer; });
    if (mBoardPointers.empty()) StoreZoom();
}

void UIGame::OnBoardScroll(engine::Vec2 position, engine::Vec2 delta) {
    if (!TakesBoardInput() || delta.y == 0) return;
    // The power makes notches multiply: 60 units zoom by 1.25, 120 by 1.5625 and -60 by 0.8, and
    // part of a notch gives a matching part of the step.
    ZoomBy(std::pow(kZoomStep, delta.y / kWheelNotch), position);
}

void UIGame::AutoFit(bool ison) {
    if (ison == mDataAutoFit.autoFit) return;
    SetBottomToggle(false);
    // The board is not refitted here; the new value counts from the next animated fit.
    mDataAutoFit.autoFit = ison;
    if (GameSaveData* store = Records().store) mDataAutoFit.Save(*store);
    Drawing().SetText(mAutoFitText, ison ? "Auto Fit : ON" : "Auto Fit : OFF");
    StartRoutine(DoAutoFitNotice());
}

engine::Routine UIGame::DoAutoFitNotice() {
    if (mAutoFitAnim == nullptr) co_return;
    mAutoFitAnim->PlayForward();
    co_await engine::Seconds{1.2f};
    // Checked again because the animation may have gone during the wait.
    if (mAutoFitAnim != nullptr) mAutoFitAnim->PlayReverse();
}

// --- Game flow ---

void UIGame::ShowNoMatch() {
    if (mHost != nullptr) mHost->ShowNoMatch();
}

void UIGame::SetBottomToggle(bool on) {
    Drawing().SetToggle(mBottomToggle, on);
    // Setting the switch may already have run the callback bound in Awake, which records the state
    // and moves the bar. The lines below cover the case in which it did not.
    if (on == mBottomToggleOn) return;
    mBottomToggleOn = on;
    BottomToggle(on);
}

void UIGame::KeepToolbarOnTheBottomEdge() {
    // A missing animation, or one that is not a position tween, has no ends to adjust.
    auto* tween = dynamic_cast<engine::TweenPosition*>(mBottomAnim);
    if (tween == nullptr || tween->gameObject()->parent() == nullptr) return;
    // Shown, the bar's bottom lies on the screen's bottom edge; hidden, one bar height below it.
    // The screen is taller than the layout in windows narrower than the portrait shape.
    const engine::ui::Frame screen = engine::ui::FrameOf(*tween->gameObject()->parent());
    // Measured from the parent's pivot: a screen 1280 high with its pivot at 0.5 puts the shown
    // end at -640, and a bar 120 high makes the hidden end -760.
    const float shown = -screen.pivot.y * screen.size.y;
    const float hidden = shown - engine::ui::FrameOf(*tween->gameObject()).size.y;
    // Runs each frame, so it stops here unless the screen's or the bar's size has changed.
    if (tween->to.y == shown && tween->from.y == hidden) return;
    tween->to.y = shown;
    tween->from.y = hidden;
    // A tween at rest would leave the bar at the old edge, so it is sampled once at its present
    // factor.
    if (!tween->playing()) tween->Sample(tween->factor());
}

void UIGame::BottomToggle(bool ison) {
    // Forward leads to the shown place and backward to the hidden one, the two ends that
    // KeepToolbarOnTheBottomEdge maintains.
    if (mBottomAnim != nullptr) mBottomAnim->Play(ison);
    // The handle's chevron points the way the bar will go: up to bring it back, down to hide it.
    if (mBottomToggle != nullptr)
        if (engine::GameObject* chevron = mBottomToggle->FindChild("Icon"))
            chevron->rect().localScale.y = ison ? -1.0f : 1.0f;
}
