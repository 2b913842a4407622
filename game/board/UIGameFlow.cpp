// The game around the board: starting, the timer and stars, winning, restarting, the next level,
// giving up, the pause dialog, the hint and coin buttons and the screen's show and close hooks.
#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "game/board/BoardHooks.h"
#include "game/board/DataLevelCsv.h"
#include "game/board/UIGame.h"
#include "game/rules/GameFlowRules.h"
#include "game/rules/Levels.h"
#include "game/shell/DataGameProgress.h"
#include "game/shell/DataGameUser.h"
#include "game/shell/DataStatistics.h"
#include "sdk/core/LumoLog.h"

namespace {

constexpr int kStepsPerSecond = 50;

}  // namespace

std::string UIGame::GetTimeFormat(int secondTime) {
    return rules::GetTimeFormat(secondTime);
}

void UIGame::WireButtons() {
    engine::Handle<UIGame> self(this);
    auto bind = [self](engine::GameObject* button, void (UIGame::*action)()) {
        boardview::BindClick(button, [self, action] {
            if (UIGame* game = self.Get()) (game->*action)();
        });
    };
    bind(mPauseBtn, &UIGame::Pause);
    bind(mHintBtn, &UIGame::Hint);
    bind(mShuffleBtn, &UIGame::Shuffle);
    bind(mShuffleDailyBtn, &UIGame::Shuffle);
    bind(mUndoBtn, &UIGame::Undo);
    bind(mCoinsBtn, &UIGame::AddDiamonds);
    bind(mAddCoinsBtn, &UIGame::AddDiamonds);
}

// --- The screen ---

void UIGame::BeforeShow() {
    if (mHost != nullptr) mHost->PrepareSkins();
    UpdateCoinsNum();
    ReSetTimeRecord();
}

void UIGame::AfterShow() {
    StartNewGame();
}

void UIGame::AfterClose() {
    Lumo::LumoLog::Debug("GiveUpGame-RecycleAllMj");
    RecycleAllMj();
}

void UIGame::BackKey() {
    if (HasFloatSonDialog()) return;
    if (mHost != nullptr) mHost->ShowPause();
}

void UIGame::SignInFloatSonDialog(Lumo::LumoView* floatson) {
    mPause = true;
    UIDialog::SignInFloatSonDialog(floatson);
}

void UIGame::SignOutFloatSonDialog(Lumo::LumoView* floatson) {
    UIDialog::SignOutFloatSonDialog(floatson);
    if (!HasFloatSonDialog()) mPause = false;
}

void UIGame::Pause() {
    SetBottomToggle(false);
    if (mHost != nullptr) mHost->ShowPause();
}

void UIGame::UpdateCoinsNum() {
    const DataGameUser* user = DataGameUser::Instance();
    if (user == nullptr) return;
    boardview::SetText(mCoinsText,
                       "<color=#38FF7BFF>+</color> " + rules::CountText(user->GetUserCoins()));
}

void UIGame::AddDiamonds() {
    if (mHost != nullptr) mHost->ShowVideoAddDiamonds();
}

// --- Hints ---

void UIGame::UpdateHintsNum() {
    const DataGameUser* user = DataGameUser::Instance();
    const int hints = user != nullptr ? user->GetUserHints() : 0;
    boardview::SetText(mHintText, hints <= 0 ? "+" : rules::BadgeText(hints));
}

void UIGame::Hint() {
    DataGameUser* user = DataGameUser::Instance();
    const int hints = user != nullptr ? user->GetUserHints() : 0;
    if (hints < 1) {
        if (mHost != nullptr) mHost->ShowStore();
    } else {
        ShowPairTip([this, hints] {
            SetBottomToggle(false);
            DataGameUser* holder = DataGameUser::Instance();
            if (holder != nullptr) holder->ReduceUserHints(1);
            boardview::SetText(mHintText, hints - 1 <= 0 || holder == nullptr
                                              ? "+"
                                              : rules::BadgeText(holder->GetUserHints()));
        });
    }
    Report("DoHint");
}

// --- Timer and stars ---

void UIGame::ShowStar(int index, bool lit) {
    if (mStarsOn[index] != nullptr) mStarsOn[index]->SetActive(lit);
    if (mStarsOff[index] != nullptr) mStarsOff[index]->SetActive(!lit);
}

void UIGame::CapStars() {
    if (CurrentGameMode() != Define::GameMode::normal) return;
    mLevelRank = std::min(mLevelRank, rules::StarCap(mShuffleTimes, mUndoTimes));
    ShowRank();
}

void UIGame::ShowRank() {
    boardview::SetText(mStarTitle, rules::StarTitle(mLevelRank, mThreeStarsTime, mTwoStarsTime));
    for (int star = 0; star < 3; ++star) ShowStar(star, star < mLevelRank);
}

void UIGame::ReSetTimeRecord() {
    const bool normal = CurrentGameMode() == Define::GameMode::normal;
    for (engine::GameObject* part : {mLevel, mBestRecord, mStars}) {
        if (part != nullptr) part->SetActive(normal);
    }
    if (normal) {
        const int id = PresentLevelId();
        boardview::SetText(mLevelID, "Stage " + std::to_string(id + 1));
        const DataGameProgress* progress = DataGameProgress::Instance();
        const int best = progress != nullptr ? progress->GetLevelTimeRecord(id) : 0;
        boardview::SetText(mBestRecordText,
                           best == 0 ? "Best -- : --" : "Best " + GetTimeFormat(best));
        if (const DataLevelCsv* tables = DataLevelCsv::Instance()) {
            const std::vector<int> limits = tables->GetLevelTime(id);
            mThreeStarsTime = limits[0];
            mTwoStarsTime = limits[1];
        }
        mLevelRank = 3;
        ShowRank();
    }
    if (mUndoPenalty != nullptr) mUndoPenalty->SetActive(normal);
    if (mShuffleOn != nullptr) mShuffleOn->SetActive(normal);
    if (mShuffleOff != nullptr) mShuffleOff->SetActive(!normal);
    mCurrentTime = 0;
    boardview::SetText(mTime, GetTimeFormat(0));
    mTimingRoutine.Stop();
    mLevelRank = 3;
    mShuffleTimes = 0;
    mUndoTimes = 0;
    UpdateHintsNum();
}

engine::Routine UIGame::BeginTiming() {
    co_await engine::NextFrame{};
    if (mWin) co_return;
    int ticks = 0;
    co_await engine::FixedStep{};
    while (true) {
        while (mPause) co_await engine::NextFrame{};
        if (++ticks >= kStepsPerSecond) {
            ++mCurrentTime;
            boardview::SetText(mTime, GetTimeFormat(mCurrentTime));
            if (mResume && !mWin) {
                mResume->time = mCurrentTime;
                mResume->Save();
            }
            const int rank = rules::RankAfterSecond(mLevelRank, mCurrentTime, mShuffleTimes,
                                                    mThreeStarsTime, mTwoStarsTime, mUndoTimes);
            if (rank != mLevelRank) {
                mLevelRank = rank;
                ShowRank();
            }
            if (mWin) co_return;
            ticks = 0;
        }
        co_await engine::FixedStep{};
    }
}

// --- A game from start to end ---

void UIGame::StartNewGame() {
    mTotalLayers = 0;
    mScale = 1;
    mWin = false;
    redealTimes = 10;
    // Not simply false: a restart whose board finished hiding under a dialog keeps it paused.
    mPause = HasFloatSonDialog();
    mjList.clear();
    const bool normal = CurrentGameMode() == Define::GameMode::normal;
    int chapter = 1;
    int level = 1;
    if (normal) {
        const rules::LevelLine line = rules::LineOfLevel(PresentLevelId());
        chapter = line.chapter;
        level = line.level;
    } else {
        level = DailyChallengeId();
    }
    if (const DataLevelCsv* tables = DataLevelCsv::Instance()) {
        mjList = tables->GetLevelData(Define::GameModeName(CurrentGameMode()), chapter, level);
    }
    // A damaged level file (one tile, tiles stacked on one spot) is skipped, not restarted for
    // ever with a store write each time.
    if (const auto why = board::UnplayableLayout(board::LayoutTiles(mjList))) {
        SkipUnplayableLevel(normal, chapter, level, *why);
        return;
    }
    // The timer starts, and the game is counted, before the deal: a deal that runs out of
    // retries restarts the game from inside CreatBoard, and that restart must find this game's
    // timer to stop it (and report the game it fails as started).
    if (isActiveAndEnabled()) mTimingRoutine = StartRoutine(BeginTiming());
    // A game put back where it was is reported to analytics (a new session) but not counted
    // as another game played.
    mResume.reset();
    const bool resumed = mHost != nullptr && mHost->TakeResume() && [this] {
        const auto stored = DataResumeGame::Load();
        return stored && RestoreGame(*stored);
    }();
    if (!resumed) {
        if (DataStatistics* statistics = DataStatistics::Instance()) statistics->StartBattle();
    }
    if (normal) {
        if (mHost != nullptr) mHost->ReportLevelStart(PresentLevelId());
    }
    if (resumed) return;
    CreatBoard(mjList);
}

void UIGame::SkipUnplayableLevel(bool normal, int chapter, int level, const std::string& why) {
    static std::set<std::pair<bool, int>> reported;  // one line per level per run
    const int id = normal ? PresentLevelId() : level;
    if (reported.insert({normal, id}).second) {
        engine::LogError(std::string(normal ? "Level " : "Daily challenge ") +
                         std::to_string(normal ? id + 1 : level) + " (line " +
                         std::to_string(level) + " of pack " + std::to_string(chapter) +
                         ") cannot be played: " + why + "; it is skipped");
    }
    mTimingRoutine.Stop();
    if (!normal) return;  // the daily screen stays; another day can be chosen
    // Passed with the fewest stars and no time, so the next level opens and the way on is the
    // usual one.
    mWin = true;
    SetBottomToggle(false);
    DataGameProgress* progress = DataGameProgress::Instance();
    const int lastBest = progress != nullptr ? progress->GetLevelTimeRecord(id) : 0;
    if (progress != nullptr) progress->FinishLevel(id, 1, 0);
    if (mHost != nullptr) mHost->ShowLevelWin(1, 0, lastBest);
}

void UIGame::ReStartGame() {
    ForgetResume();
    ReSetTimeRecord();
    HideBoard([this] {
        RecycleAllMj();
        StartNewGame();
    });
    if (CurrentGameMode() == Define::GameMode::normal && !mWin) {
        if (mHost != nullptr) mHost->ReportLevelFail(PresentLevelId());
    }
}

void UIGame::NextGame() {
    ForgetResume();
    ReSetTimeRecord();
    HideBoard([this] {
        RecycleAllMj();
        StartNewGame();
    });
}

void UIGame::GiveUpGame() {
    Lumo::LumoLog::Debug("GiveUpGame");
    ForgetResume();
    mTimingRoutine.Stop();
    HideBoard(nullptr);
}

void UIGame::GameWin() {
    mWin = true;
    ForgetResume();
    SetBottomToggle(false);
    HideBoard(nullptr);
    if (CurrentGameMode() == Define::GameMode::daily) {
        if (mHost != nullptr) mHost->DailyChallengeWon(mCurrentTime);
        return;
    }
    const int id = PresentLevelId();
    DataGameProgress* progress = DataGameProgress::Instance();
    const int lastBest = progress != nullptr ? progress->GetLevelTimeRecord(id) : 0;
    // The win is stored before the dialog pays its bonus, so a kill between the two never
    // leaves the bonus without the win it belongs to.
    if (progress != nullptr) progress->FinishLevel(id, mLevelRank, mCurrentTime);
    if (mHost != nullptr) mHost->ShowLevelWin(mLevelRank, mCurrentTime, lastBest);
    if (mHost != nullptr) mHost->ReportLevelFinish(id);
}
