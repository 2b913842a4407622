// The board screen: builds and deals a level's tiles, routes selections, removes pairs, fits.
//
// The timer, stars, dialogs and buttons of the screen build on the virtual operations below
// (GameWin, ReStartGame, StartNewGame, ShowNoMatch, ReSetTimeRecord); the board parts here
// call them at the moments the game flow needs.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/TweenComponent.h"
#include "game/board/BoardRules.h"
#include "game/board/DataAutoFit.h"
#include "game/board/Define.h"
#include "game/board/UIMahjong.h"

class UIGame : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    // The one board screen.
    static UIGame* Instance;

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
    int mTotalLayers = 0;
    board::LevelRows mjList;
    std::vector<UIMahjong*> uiMjList;  // tiles on the board, in creation order
    // Removed pairs in order, then (last) the open selection of one tile.
    std::vector<std::vector<UIMahjong*>> mjPairList;
    int redealTimes = 10;
    std::vector<engine::GameObject*> mParticalList;
    UIMahjong* mShowDrawerLeader = nullptr;

    // --- Fitting ---
    engine::GameObject* mAutoFitToggle = nullptr;
    engine::GameObject* mAutoFitText = nullptr;
    engine::TweenComponent* mAutoFitAnim = nullptr;
    DataAutoFit mDataAutoFit;
    const std::string mDataAutoFitName = "DataAutoFit";
    float mScale = 1;

    // --- Game flow state the board reads and sets ---
    engine::GameObject* mStarTitle = nullptr;
    std::array<engine::GameObject*, 3> mStarsOn{};
    std::array<engine::GameObject*, 3> mStarsOff{};
    engine::TweenComponent* mBottomAnim = nullptr;
    engine::GameObject* mBottomToggle = nullptr;
    bool mWin = false;
    bool mPause = false;
    int mLevelRank = 3;
    int mShuffleTimes = 0;

    // Builds the screen's object tree under parent with the board's default layout and returns
    // its UIGame (the layout a prefab would give: containers, layer and display tweens).
    // make adds the screen's behaviour to the root (a UIGame unless given).
    static UIGame* CreateScreen(engine::GameObject* parent,
                                const std::function<UIGame*(engine::GameObject*)>& make = {});

    void Awake() override;
    void OnDestroy() override;
    void BindFields(engine::FieldBinder& binder) override;

    // --- Construction and dealing ---
    void CreatBoard(const board::LevelRows& mjlist);
    void DealMj(std::vector<UIMahjong*> mjlist, const std::vector<int>* suits);
    std::vector<UIMahjong*> GetTowItems(std::vector<UIMahjong*>& list);
    void ReDealMj();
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

    // --- Fitting ---
    void AutoFitMahjong(bool anim);
    void AutoFit(bool ison);

    // --- Game flow ---
    // Starts a game of the level the controller holds: resets the board state and builds it.
    virtual void StartNewGame();
    // Hides the board, clears it and starts the same level again.
    virtual void ReStartGame();
    // The last pair has reached the pair display.
    virtual void GameWin();
    // Resets the timer, stars and texts; the timer's owner fills it in.
    virtual void ReSetTimeRecord() {}
    // Opens the no-match offer (the game controller's ShowNoMatch).
    virtual void ShowNoMatch();
    // Sets the bottom bar's switch; a change plays the bottom bar in or out (BottomToggle).
    void SetBottomToggle(bool on);
    void BottomToggle(bool ison);
    bool bottomToggleOn() const { return mBottomToggleOn; }

    // The random source of the pair draw: the engine's generator unless one is set.
    void SetRandomSource(board::RandomSource* random) { mRandom = random; }

    const char* TypeName() const override { return "UIGame"; }

protected:
    Define::GameMode CurrentGameMode() const;
    // "Normal_" + level id or "Daily_" + daily challenge id, the value of the board's events.
    std::string EventValue() const;

private:
    board::RandomSource& Random();
    std::vector<board::TilePos>& PositionsOf(const std::vector<UIMahjong*>& list);
    void OnPairStrike(engine::Vec2 mid);
    void OnPairToDrawer(UIMahjong* tile, bool isRight, int tilesLeft);
    engine::Routine DoAutoFitNotice();

    board::RandomSource* mRandom = nullptr;
    std::unique_ptr<board::RandomSource> mEngineRandom;
    bool mBottomToggleOn = false;
    // Scratch of the free-tile test, kept to avoid allocating on every match.
    std::vector<board::TilePos> mPositions;
    std::vector<board::TileMask> mMasks;
};
