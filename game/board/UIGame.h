// The board screen: builds and deals a level's tiles, routes selections, removes pairs, fits the
// board, and runs the game around it: the timer and stars, the win, restart, next level and
// give-up, the pause dialog and the bottom bar's buttons.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/TweenComponent.h"
#include "game/board/HostedBoardDrawing.h"
#include "game/board/UIMahjong.h"
#include "game/core/Board.h"
#include "game/core/GameState.h"
#include "game/dialogs/BoardDrawing.h"
#include "game/dialogs/ScreenContracts.h"
#include "game/dialogs/UIDialog.h"
#include "game/records/DataAutoFit.h"
#include "game/records/DataComfort.h"
#include "game/records/DataResumeGame.h"
#include "game/rules/BoardRules.h"
#include "game/rules/Define.h"

// Lets prefabs name "UIGame" and "UIMahjong" and bind their fields. Idempotent.
void RegisterBoardComponents();

class UIGame : public UIDialog, public IBoardScreen {
public:
    using Callback = std::function<void()>;

    // --- Board containers and animations (bound when the screen is built) ---
    engine::GameObject* mMahjongBox = nullptr;
    engine::GameObject* mMahjongDrawer = nullptr;
    engine::GameObject* mMahjongDrawerMove = nullptr;
    engine::TweenComponent* mMahjongDrawerMoveAnimation = nullptr;
    // One per layer; forward shows the layer, backwards hides it.
    std::vector<engine::TweenComponent*> mBoardLayerAnimations;
    std::array<engine::GameObject*, board::kLayerCount> mLayer{};
    engine::GameObject* mBoard = nullptr;
    engine::GameObject* mBox = nullptr;
    engine::GameObject* mDrawer = nullptr;

    // --- Board state ---
    // The game as a value: the board (the one copy of places, faces, free marks, selection,
    // removed pairs and hints), the clock, the shuffles, undos and stars, and the win. The tile
    // objects and the texts below are its view; moves go to it first and the view animates what
    // they return.
    game::GameState mGame;
    int mTotalLayers = 0;
    board::LevelRows mjList;
    // Views of the state, refreshed after every change of it: the tiles on the board in
    // creation order, and the removed pairs in order followed by the open selection.
    std::vector<UIMahjong*> uiMjList;
    std::vector<std::vector<UIMahjong*>> mjPairList;
    std::vector<engine::GameObject*> mParticalList;
    UIMahjong* mShowDrawerLeader = nullptr;

    // --- Fitting ---
    engine::GameObject* mAutoFitToggle = nullptr;
    engine::GameObject* mAutoFitText = nullptr;
    engine::TweenComponent* mAutoFitAnim = nullptr;
    DataAutoFit mDataAutoFit;
    // The comfort settings as last applied to the tiles (-1: apply at the next frame).
    int mComfortRevision = -1;
    const std::string mDataAutoFitName = "DataAutoFit";
    float mScale = 1;
    // The fit last applied to the board; the zoom and pan are laid over it.
    board::BoardFit mFit;
    // The width the last fit was made for (the screen's, in layout units, less the margins).
    float mFitAreaWidth = board::kFitWidth;
    float mZoom = 1;
    engine::Vec2 mPan{0, 0};

    // --- Game flow (texts are objects carrying a text widget) ---
    engine::GameObject* mLevelID = nullptr;         // "Stage " + level number (normal mode)
    engine::GameObject* mBestRecordText = nullptr;  // the level's best time
    engine::GameObject* mStarTitle = nullptr;       // the condition for the next star
    engine::GameObject* mLevel = nullptr;           // shown in normal mode only
    engine::GameObject* mBestRecord = nullptr;      // shown in normal mode only
    engine::GameObject* mStars = nullptr;           // shown in normal mode only
    std::array<engine::GameObject*, 3> mStarsOn{};
    std::array<engine::GameObject*, 3> mStarsOff{};
    engine::GameObject* mTime = nullptr;
    engine::GameObject* mCoinsText = nullptr;
    engine::GameObject* mHintText = nullptr;
    engine::TweenComponent* mBottomAnim = nullptr;
    engine::GameObject* mBottomToggle = nullptr;
    engine::GameObject* mShuffleOn = nullptr;   // the shuffle button of normal mode
    engine::GameObject* mShuffleOff = nullptr;  // the shuffle button of daily mode
    // A float dialog is open over the board; the timer stands still.
    bool mPause = false;
    engine::RoutineRef mTimingRoutine;
    // The screen's buttons, wired when it is created; any may be missing.
    engine::GameObject* mPauseBtn = nullptr;
    engine::GameObject* mCoinsBtn = nullptr;
    engine::GameObject* mHintBtn = nullptr;
    engine::GameObject* mShuffleBtn = nullptr;
    engine::GameObject* mShuffleDailyBtn = nullptr;
    engine::GameObject* mUndoBtn = nullptr;
    engine::GameObject* mUndoPenalty = nullptr;  // the star it costs, shown in normal mode
    engine::GameObject* mAddCoinsBtn = nullptr;

    void Awake() override;
    // Ctrl+Z while the board is the top view.
    void Update() override;
    void OnDestroy() override;
    void BindFields(engine::FieldBinder& binder) override;

    // --- Construction and dealing ---
    void CreatBoard(const board::LevelRows& mjlist);
    // The tile objects of state's places, every one on the board, none dealt; state becomes the
    // board's state.
    void CreateTiles(board::Board state);
    void DealMj(std::vector<UIMahjong*> mjlist, const std::vector<int>* suits);
    // Deals faces to the tiles of ids in the game state (all of them when suits is null, else
    // those faces again) and logs the dead ends; the tile objects are not touched.
    board::DealResult DealState(const std::vector<int>& ids, const std::vector<int>* suits);
    // Takes a random pair out of list (the dealing passes draw from the board's value instead).
    std::vector<UIMahjong*> GetTowItems(std::vector<UIMahjong*>& list);
    void ReDealMj() override;
    std::vector<UIMahjong*> FindOnePair(const std::vector<UIMahjong*>& list) const;
    void RecycleAllMj();
    void HideBoard(Callback cb);
    void ShowBoard(Callback cb);
    engine::Routine DoPlayTween(engine::TweenComponent* tween, bool forward, Callback afterPlay);
    engine::Routine DoShowBoard(Callback cb);
    engine::Routine DoHideBoard(Callback cb);

    // --- Free tiles and matching ---
    void CheckMask(const std::vector<UIMahjong*>& mjlist);
    void MjOnclick(UIMahjong* mj);
    bool CheckPairMatch();
    void MovePair(UIMahjong* mj0, UIMahjong* mj1);

    // --- Hints, dead boards, shuffles ---
    // The first pair of equal faces in list (first tile with a partner, first partner), or an
    // empty list after logging "No Pair Exist!".
    std::vector<UIMahjong*> GetPair(const std::vector<UIMahjong*>& list) const;
    void ShowPairTip(Callback cb);
    bool CheckDead() { return !CheckPairMatch(); }
    void Shuffle();

    // --- Undo and redo ---
    // The undo button and Ctrl+Z: puts the last pair taken off back where it was, its flight
    // reversed (from where it is, when it is still flying off), as often as there are pairs to
    // put back. In a normal level an undo caps the stars at two. Once the last pair has gone
    // the game is won and nothing is put back.
    void Undo();
    // Ctrl+Shift+Z: takes the last pair put back off again; a match or a shuffle since the
    // undo forgets what there was to redo.
    void Redo();
    // Pairs whose flight to or from the pair display is playing (the view only: no rule waits
    // for it).
    int pairsInFlight() const { return static_cast<int>(mFlyingOff.size() + mFlyingBack.size()); }

    // The game is over: won (and stored), or a level that cannot be played passed over.
    bool GameOver() const { return mGame.Won() || mPassedOver; }

    // --- Fitting ---
    void AutoFitMahjong(bool anim);
    // The fit's width for the screen as it is now.
    float FitAreaWidth() const;
    void AutoFit(bool ison);
    // The corner indices as the stored comfort settings say.
    void ApplyComfort();

    // --- Zoom: a scale and an offset of the board over its fit ---
    // The zoom (1: fit) and the offset of the board's centre, in the board area's units.
    float zoom() const { return mZoom; }
    engine::Vec2 pan() const { return mPan; }
    // Zooms by factor (clamped to [1, DataComfort::kMaxZoom]) keeping the board point under
    // `around` (scene-root units) where it is; without it, about the board's middle. The zoom is
    // stored. Back at 1 the board is at its fit again.
    void ZoomBy(float factor, std::optional<engine::Vec2> around = std::nullopt);
    // Moves the zoomed board by delta (scene-root units), clamped so that it never leaves the
    // place it fills at fit: at fit it does not move.
    void PanBy(engine::Vec2 delta);
    // Back to fit (a new deal), storing it when the stored zoom was another.
    void ResetZoom();
    // Pointer gestures on the board and its background: one pointer pans, two pinch.
    void OnBoardDragBegin(int pointer, engine::Vec2 position);
    void OnBoardDrag(int pointer, engine::Vec2 position);
    void OnBoardDragEnd(int pointer);
    void OnBoardScroll(engine::Vec2 position, engine::Vec2 delta);

    // --- Game flow ---
    // Starts a game of the level the controller holds: resets the board state, builds it,
    // starts the timer and counts the game.
    virtual void StartNewGame();
    // Hides the board, clears it and starts the same level again; an unfinished normal level
    // is reported as failed.
    void ReStartGame() override;
    // Plays the level the controller now holds (after a win).
    void NextGame() override;
    // Stops the timer and hides the board; the board is cleared when the screen closes.
    void GiveUpGame() override;
    // The last pair has gone: the win is stored at once (with its stars, time and bonus, and
    // the unfinished game's record removed, in one flush), before any animation.
    void StoreWin(const game::MoveResult& win);
    // The last pair has reached the pair display: hides the board and opens the win screen.
    virtual void GameWin();
    // A level whose layout cannot be played: logged once per run and passed over.
    void SkipUnplayableLevel(bool normal, int chapter, int level, const std::string& why);
    // Resets the timer, the stars and the texts for the level the controller holds.
    virtual void ReSetTimeRecord();
    // "mm : ss", minutes stopping at 59.
    static std::string GetTimeFormat(int secondTime);
    // The timer: counts fixed steps (50 a second) while no float dialog, advert, ad break or
    // full-screen self-promotion is over the board.
    engine::Routine BeginTiming();
    // Whether the clock stands still now.
    bool ClockHeld() const;
    // Opens the no-match offer (the game controller's ShowNoMatch).
    virtual void ShowNoMatch();
    // The pause button: bottom bar off, then the pause dialog.
    void Pause();
    // The hint button: marks a free pair for one hint, or opens the store without hints.
    void Hint();
    void UpdateHintsNum() override;
    // The coin button: the video offer for coins.
    void AddDiamonds();
    void UpdateCoinsNum() override;
    // Opens the pause dialog when no float dialog is open over the board.
    void BackKey() override;
    void SignInFloatSonDialog(Lumo::LumoView* floatson) override;
    void SignOutFloatSonDialog(Lumo::LumoView* floatson) override;
    // Sets the bottom bar's switch; a change plays the bottom bar in or out (BottomToggle).
    void SetBottomToggle(bool on);
    // Keeps the toolbar's shown and hidden places on the screen's bottom edge as the screen's
    // height changes.
    void KeepToolbarOnTheBottomEdge();
    void BottomToggle(bool ison);
    bool bottomToggleOn() const { return mBottomToggleOn; }

    // What hosts the screen: mode, level ids, how it draws, its records, the dialogs it opens,
    // reports (null: none). The fit switch is read from the host's store then.
    void SetHost(IBoardHost* host) override;
    IBoardHost* host() const { return mHost; }
    // How the screen draws and sounds: its host's view, or the engine widgets without a host.
    BoardDrawing& Drawing() const {
        return mHost != nullptr ? mHost->Drawing() : BoardDrawing::Widgets();
    }
    // The records and level tables of the host; none without a host.
    BoardRecords Records() const { return mHost != nullptr ? mHost->Records() : BoardRecords{}; }
    // The comfort settings in the host's store (the defaults without one), and how often that
    // record changed in this run (a screen showing them reloads them when it changes).
    DataComfort Comfort() const;
    int ComfortRevision() const;
    // The board is the view on top (without a host: nothing is over it).
    bool OnTop() const;

    // --- Resume ---
    // Stores the game in progress (after the deal, every move, every few seconds, going to the
    // background and quitting), so that the next start can offer it where it was.
    void SaveResume();
    // Puts the stored game back: its board, time, shuffles and undos. False (and nothing
    // changed) when the record is not a game of the level now starting, or its board does not
    // fit the level's layout.
    bool RestoreGame(const DataResumeGame& game);
    void OnApplicationPause(bool paused) override;
    // The game in progress is over (won, given up, restarted): nothing to resume.
    void ForgetResume();

    // The random source of the pair draw: the engine's generator unless one is set.
    void SetRandomSource(board::RandomSource* random) { mRandom = random; }

    // The tile object of a tile id, or null (the odd tile, or no board).
    UIMahjong* TileView(int id) const;
    // Sets the faces of the tiles on the board, in uiMjList order, and shows them (tests and a
    // board put back from a record).
    void SetFaces(const std::vector<int>& faces);

    const char* TypeName() const override { return "UIGame"; }

protected:
    void BeforeShow() override;
    void AfterShow() override;
    void AfterClose() override;

    Define::GameMode CurrentGameMode() const;
    int PresentLevelId() const;
    int DailyChallengeId() const;
    // "Normal_" + level id or "Daily_" + daily challenge id, the value of the board's events.
    std::string EventValue() const;
    void Report(const std::string& event);

private:
    board::RandomSource& Random();
    std::vector<board::TilePos>& PositionsOf(const std::vector<UIMahjong*>& list);
    // Rebuilds uiMjList and mjPairList from the state.
    void SyncLists();
    // Shows the state's free marks on the tiles of list.
    void ShowMasks(const std::vector<UIMahjong*>& list);
    // Shows the stars and the star title for the game's rank (normal games).
    void ShowRank();
    // Shows what a move did to the stars and the undo button.
    void AfterMove(const game::MoveResult& result);
    // Shows the tile views of a pair taken off (matched, redone).
    void ShowPairOff(const game::MoveResult& result);
    // Stops the flights of a pair's tiles where they are (an undo or redo turns them round).
    void StopFlights(std::array<int, 2> pair);
    void OnPairStrike(engine::Vec2 mid);
    void OnPairToDrawer(UIMahjong* tile, bool isRight, std::array<int, 2> pair);
    engine::Routine DoFlyBack(std::array<int, 2> pair);
    // Draw order within a layer: ascending row - column, so tiles lower on screen and further
    // left are drawn over their neighbours above and to the right.
    void SortLayer(int layer);
    engine::Routine DoAutoFitNotice();
    void WireButtons();
    // Shows star `index` (0 to 2) lit or unlit.
    void ShowStar(int index, bool lit);

    // The host's wallet; a board without a host (a benchmark) has one of its own, held in memory
    // and starting empty (it has no records).
    economy::Wallet& TheWallet() { return mHost != nullptr ? mHost->BoardWallet() : mOwnWallet; }

    IBoardHost* mHost = nullptr;
    // The save store the last host handed: a game stored as the program quits goes there (the
    // host may be gone by then; the store outlives it).
    GameSaveData* mQuitStore = nullptr;
    HostedBoardDrawing mTileDrawing{mHost};
    economy::HeldWalletStore mOwnWalletStore;
    economy::Wallet mOwnWallet{mOwnWalletStore};
    // Pairs flying off to the pair display and back to the board.
    std::vector<std::array<int, 2>> mFlyingOff;
    std::vector<std::array<int, 2>> mFlyingBack;
    // A game is stored for resuming (the deal is done and the game not over), and the record
    // stored last (its daily day is stored again when the program quits).
    bool mResumable = false;
    DataResumeGame mResumeDay;
    bool mPassedOver = false;
    // A re-deal is in the state and the board hides to show it: taps wait.
    bool mRedealShowing = false;
    // The level's best time before the win stored last (what the win screen compares with).
    int mWinLastBest = 0;
    board::RandomSource* mRandom = nullptr;
    std::unique_ptr<board::RandomSource> mEngineRandom;
    bool mBottomToggleOn = false;
    // Tile objects by tile id (null once destroyed).
    std::vector<UIMahjong*> mTileViews;
    // Whether the board takes gestures and zoom keys now (the top view, no dialog over it).
    bool TakesBoardInput() const;
    // Puts the zoom and pan over the fit on the board (anim: tweened as the fit is).
    void ApplyZoom(bool anim);
    void ClampPan();
    void StoreZoom();
    // A point in scene-root units in the board area's space.
    engine::Vec2 ToArea(engine::Vec2 world) const;
    // Pointers dragging on the board, with where each was last seen (scene-root units).
    std::vector<std::pair<int, engine::Vec2>> mBoardPointers;
    bool mZoomChanged = false;
    // Scratch of the fit, kept to avoid allocating on every match.
    std::vector<board::TilePos> mPositions;
};
