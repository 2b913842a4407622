// The automatic player behind --autoplay: plays normal levels by tapping like a player would
// (a free matching pair from what the board shows, a human-like moment between taps, the
// dialogs' own buttons) and reports one line per level won.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "game/rules/ClearPlan.h"

class UIGame;
class UIMahjong;
class UISkin;
class UIStore;
namespace Lumo {
class LumoView;
class LumoAgeGate;
}  // namespace Lumo
class UILevel;
class UILevelWin;
class UIDailyChallengeWin;

namespace autoplay {

struct LevelResult {
    int level = 0;  // 1-based level number
    int stars = 0;
    int seconds = 0;
    bool shuffled = false;  // a shuffle was made in the winning game
    bool noMatch = false;   // the no-match offer opened while playing this level
    // The adverts met on the way to this level's win, in order ("interstitial",
    // "rewarded video watched", "rewarded video closed").
    std::vector<std::string> ads;
};

// "level 12: 3 stars, time 01:05, shuffle no, no-match offer no"
std::string FormatLine(const LevelResult& result);

struct DayResult {
    int year = 0, month = 0, day = 0;
    int levelId = 0;  // the daily level played
    int seconds = 0;
    bool noMatch = false;
    std::vector<std::string> ads;  // as for a level
};

// "day 2024-5-15 (daily level 135): time 01:05, no-match offer no"
std::string FormatDayLine(const DayResult& result);

}  // namespace autoplay

class AutoPlay : public engine::Behaviour {
public:
    // Levels to win before finishing (calendar days in daily mode).
    int levelsToPlay = 0;
    // Plays the arrived days of the calendar that are not yet won, from the daily challenge
    // screen: today first, then earlier days of the month, then earlier months.
    bool dailyMode = false;
    // Seconds between two taps of a pair, and between pairs.
    float tapPauseMin = 0.25f, tapPauseMax = 0.55f;
    float pairPauseMin = 0.3f, pairPauseMax = 0.7f;
    // Longest game time without a pair taken or a hint used before giving up; answering dialogs
    // alone does not count, so a game that cannot reach a board ends the run.
    float stallSeconds = 600;
    // Gets each line of the report; stdout when unset.
    std::function<void(const std::string&)> output;
    // Called once at the end: 0 when every level was won, 1 when play got stuck.
    std::function<void(int exitCode)> onFinished;
    // Rewarded videos are watched to the end (true) or closed as soon as they can be (false).
    bool watchVideos = true;
    // The answer to the privacy question: agree (true) or refuse; the age given at an age gate.
    bool agreeToConsent = true;
    int playerAge = 30;
    // Shops on the way like a player: after each level whose number is a multiple of
    // shopEveryLevels it goes home (watching the coin video when one is ready) and on the skin
    // screen buys the next skin its coins pay for, or unlocks one by a video, or else changes
    // the skin in use; in each level whose number is a multiple of hintEveryLevels it taps the
    // hint button once, which with no hint left opens the store, where it buys the first pack
    // when its coins pay for it, else takes the store's video hint. One "shop: ..." line per step.
    bool shop = false;
    int shopEveryLevels = 3;
    int hintEveryLevels = 2;
    // Plays with the keyboard only: every control is reached with Tab and the arrow keys and
    // pressed with Enter (no pointer event at all); the last line counts the keys pressed and the
    // pointer events seen.
    bool useKeys = false;
    // Plans the way through a board on a worker thread while frames go on (a window shows the
    // game's own frame times); off, the plan is made in the frame that needs it, so that a
    // headless run is the same from one run to the next.
    bool planOffFrame = false;

    // A player object at the scene's root, playing `levels` levels from the current one.
    static AutoPlay* Attach(int levels, std::uint64_t seed,
                            std::function<void(const std::string&)> output,
                            std::function<void(int)> onFinished);

    const std::vector<autoplay::LevelResult>& results() const { return mResults; }
    const std::vector<autoplay::DayResult>& dayResults() const { return mDayResults; }
    bool finished() const { return mFinished; }

    void Start() override;
    const char* TypeName() const override { return "AutoPlay"; }

private:
    engine::Routine Run();
    engine::Routine PlayPair();
    // One look at the screen and at most one action; false when nothing could be done.
    bool Act();
    // The advert on screen, if any: noted once, then closed when a player would close it.
    // True while an advert is up (nothing else is done then).
    bool ActOnAd();
    bool TapButtonOf(engine::GameObject* button);
    // Reaches target's control with focus keys and presses it with Enter; false when it cannot
    // take the focus now or the keys do not lead there.
    bool PressByKeys(engine::GameObject* target);
    // The same without the Enter: true once the ring is on target's control.
    bool FocusByKeys(engine::GameObject* target);
    // The age gate's slider focused and moved with Left and Right to the player's age.
    bool SetAgeByKeys(Lumo::LumoAgeGate* gate);
    // Page Up or Page Down on level select, towards the level at index.
    bool PageToLevelByKeys(UILevel* levels, int index);
    // The tile picture tapped where it is on top, or reached by keys.
    bool TapTile(engine::GameObject* image);
    void ReportKeys();
    long long mKeysPressed = 0;
    // The daily screens' part of Act: the challenge win and the calendar.
    bool ActDaily(double now);
    void Emit(const std::string& line);
    // The shopping part of Act: its notices and confirmations, the skin screen and the store
    // (closed at once when not shopping), and home on the way to the skin screen.
    bool ActShop(double now);
    bool ActOnSkinScreen(UISkin* skins);
    bool ActOnStore(UIStore* store);
    // Taps a close or leave button of view and waits for view to go before acting on it again.
    bool Leave(Lumo::LumoView* view, engine::GameObject* button);
    // The hint button once in a level due for it; true when tapped.
    bool TapHintIfDue(UIGame* board);
    // A level is starting (or restarting): the board is played once its deal has come in.
    void StartWaitingForDeal();
    void Finish(int code);
    float Pause(float lo, float hi) { return mRng.Range(lo, hi); }

    engine::Rng mRng{1};
    std::vector<autoplay::LevelResult> mResults;
    std::vector<autoplay::DayResult> mDayResults;
    engine::Handle<UIDailyChallengeWin> mSeenChallengeWin, mLeftChallengeWin;
    std::vector<std::array<int, 2>> mPlan;  // pairs of tile ids left to take, next first
    // Tiles a tap could not reach (covered at every point) since the board last changed.
    std::vector<int> mMissedTiles;
    int mTilesAtMiss = -1;
    // Tiles on the board when the last search for a full plan failed (a large number: none).
    int mTilesAtFailedSearch = 1 << 30;
    static constexpr int kTilesBeforeSearchingAgain = 12;
    void Missed(UIGame* board, int tile);
    void ReportMemory(size_t levelsPlayed);
    bool mNoMatchThisLevel = false;
    std::vector<std::string> mAdsThisLevel;
    int mAdSeen = 0;                    // which full-screen advert was last noted (0: none up)
    double mAdSince = 0;                // when it came up
    bool mClosedVideoForOffer = false;  // a video was closed for the open no-match offer
    bool mWaitingForDeal = true;
    double mWaitSince = 0;
    // The win dialog seen (and since when), recorded and left with Next.
    engine::Handle<UILevelWin> mSeenWin, mRecordedWin, mLeftWin;
    static constexpr double kReactionSeconds = 0.6;
    engine::Handle<Lumo::LumoView> mTopSeen;  // the top view and since when it is on top
    double mTopSince = 0;
    double mWinSeenAt = 0;
    double mLastProgress = 0;
    bool mFinished = false;

    // Shopping.
    enum class Purchase { None, Skin, SkinByVideo, Hints, HintByVideo };
    Purchase mPurchase = Purchase::None;  // started and not yet seen through
    bool mPurchaseConfirmed = false;      // its confirmation's button was tapped
    int mPurchaseSkin = 0, mPurchasePrice = 0, mPurchaseHints = 0;
    int mHintLevel = -1;         // the level whose hint button was tapped
    bool mSkinVisitDue = false;  // left a win for home, on the way to the skin screen
    bool mHomeVideoTried = false;
    bool mSkinScreenDone = false;             // this visit's step on the skin screen was taken
    bool mStoreDone = false;                  // this opening's step in the store was taken
    engine::Handle<Lumo::LumoView> mLeaving;  // a view whose close was tapped, and since when
    double mLeavingSince = 0;
};
