// The game around the board: starting, the timer and stars, winning, restarting, the next level,
// giving up, the pause dialog, the hint and coin buttons and the screen's show and close hooks.
#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "game/board/UIGame.h"
#include "game/records/DataGameProgress.h"
#include "game/records/DataLevelCsv.h"
#include "game/records/DataStatistics.h"
#include "game/records/GameWinRecord.h"
#include "game/rules/GameFlowRules.h"
#include "game/rules/Levels.h"
#include "sdk/core/LumoLog.h"

std::string UIGame::GetTimeFormat(int secondTime) {
    return rules::GetTimeFormat(secondTime);
}

void UIGame::WireButtons() {
    engine::Handle<UIGame> self(this);
    BoardDrawing& drawing = Drawing();
    auto bind = [self, &drawing](engine::GameObject* button, void (UIGame::*action)()) {
        drawing.BindClick(button, [self, action] {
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
    Drawing().SetText(mCoinsText, rules::CoinsLabel(TheWallet().Coins()));
}

void UIGame::AddDiamonds() {
    if (mHost != nullptr) mHost->ShowVideoAddDiamonds();
}

// --- Hints ---

void UIGame::UpdateHintsNum() {
    const int hints = TheWallet().Hints();
    Drawing().SetText(mHintText, hints <= 0 ? "+" : rules::BadgeText(hints));
}

void UIGame::Hint() {
    if (TheWallet().Hints() < 1) {
        if (mHost != nullptr) mHost->ShowStore();
    } else {
        ShowPairTip([this] {
            SetBottomToggle(false);
            TheWallet().UseHint();
            const int left = TheWallet().Hints();
            Drawing().SetText(mHintText, left <= 0 ? "+" : rules::BadgeText(left));
        });
    }
    Report("DoHint");
}

// --- Timer and stars ---

void UIGame::ShowStar(int index, bool lit) {
    if (mStarsOn[index] != nullptr) mStarsOn[index]->SetActive(lit);
    if (mStarsOff[index] != nullptr) mStarsOff[index]->SetActive(!lit);
}

void UIGame::ShowRank() {
    if (!mGame.Normal()) return;
    const game::StarLimits& limits = mGame.Limits();
    Drawing().SetText(mStarTitle,
                      rules::StarTitle(mGame.Rank(), limits.threeStars, limits.twoStars));
    for (int star = 0; star < 3; ++star) ShowStar(star, star < mGame.Rank());
}

void UIGame::ReSetTimeRecord() {
    const bool normal = CurrentGameMode() == Define::GameMode::normal;
    for (engine::GameObject* part : {mLevel, mBestRecord, mStars}) {
        if (part != nullptr) part->SetActive(normal);
    }
    game::StarLimits limits;
    if (normal) {
        if (const DataLevelCsv* tables = Records().levels) {
            const std::vector<int> times = tables->GetLevelTime(PresentLevelId());
            limits = {times[0], times[1]};
        }
    }
    // A new game on the board as it is (it is cleared once it has hidden): time, shuffles,
    // undos and stars start again.
    mTimingRoutine.Stop();
    mGame = game::GameState(CurrentGameMode(), PresentLevelId(), DailyChallengeId(), limits,
                            mGame.Board());
    if (normal) {
        const int id = PresentLevelId();
        Drawing().SetText(mLevelID, "Stage " + std::to_string(id + 1));
        const DataGameProgress* progress = Records().progress;
        const int best = progress != nullptr ? progress->GetLevelTimeRecord(id) : 0;
        Drawing().SetText(mBestRecordText,
                          best == 0 ? "Best -- : --" : "Best " + GetTimeFormat(best));
        ShowRank();
    }
    if (mUndoPenalty != nullptr) mUndoPenalty->SetActive(normal);
    if (mShuffleOn != nullptr) mShuffleOn->SetActive(normal);
    if (mShuffleOff != nullptr) mShuffleOff->SetActive(!normal);
    Drawing().SetText(mTime, GetTimeFormat(0));
    UpdateHintsNum();
}

bool UIGame::ClockHeld() const {
    return mPause || (mHost != nullptr && mHost->FullScreenAdvertShowing());
}

engine::Routine UIGame::BeginTiming() {
    co_await engine::NextFrame{};
    if (GameOver()) co_return;
    co_await engine::FixedStep{};
    // The clock's text changes once a second, a change a still screen is woken for.
    const auto wakeForNextSecond = [this] {
        if (engine::Scene* scene = gameObject() != nullptr ? gameObject()->scene() : nullptr)
            scene->WakeAt(scene->time() + mGame.StepsToNextSecond() * engine::Time::fixedDeltaTime);
    };
    wakeForNextSecond();
    while (true) {
        if (ClockHeld()) {
            while (ClockHeld()) co_await engine::NextFrame{};
            wakeForNextSecond();
        }
        const game::TickResult tick = mGame.Tick();
        if (tick.secondPassed) {
            wakeForNextSecond();
            // The resume record is not written here: it is written on a move and on going to
            // the background, so a kill loses at most the seconds since the last move.
            Drawing().SetText(mTime, GetTimeFormat(mGame.Time()));
            if (tick.rankChanged) ShowRank();
        }
        if (GameOver()) co_return;
        co_await engine::FixedStep{};
    }
}

// --- A game from start to end ---

void UIGame::StartNewGame() {
    mTotalLayers = 0;
    mScale = 1;
    mPassedOver = false;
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
    if (const DataLevelCsv* tables = Records().levels) {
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
    mResumable = false;
    const bool resumed = mHost != nullptr && mHost->TakeResume() && [this] {
        GameSaveData* store = Records().store;
        const auto stored = store != nullptr ? DataResumeGame::Load(*store) : std::nullopt;
        return stored && RestoreGame(*stored);
    }();
    if (!resumed) {
        if (DataStatistics* statistics = Records().statistics) statistics->StartBattle();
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
    mPassedOver = true;
    SetBottomToggle(false);
    // Not a game won: the games-won counter is left alone.
    const gamewin::StoredLevelWin stored =
        gamewin::StoreLevelWin(id, 1, 0, TheWallet(), Records().progress, nullptr, Records().store);
    if (mHost != nullptr) mHost->ShowLevelWin(1, 0, stored.lastBest);
}

void UIGame::ReStartGame() {
    const bool over = GameOver();
    ForgetResume();
    ReSetTimeRecord();
    HideBoard([this] {
        RecycleAllMj();
        StartNewGame();
    });
    if (CurrentGameMode() == Define::GameMode::normal && !over) {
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

void UIGame::StoreWin(const game::MoveResult& win) {
    mResumable = false;
    mTimingRoutine.Stop();
    if (!mGame.Normal()) {
        int page = 0, month = 0, date = 0, year = 0;
        if (mHost != nullptr) mHost->BoardDailyDay(page, month, date, year);
        const BoardRecords records = Records();
        gamewin::StoreDailyWin(year, month, date, records.calendar, records.statistics,
                               records.store);
        engine::Log("GameWin stored: " + EventValue() + ", " + std::to_string(win.time) + " s");
        return;
    }
    const int id = mGame.LevelId();
    const BoardRecords records = Records();
    mWinLastBest = gamewin::StoreLevelWin(id, win.stars, win.time, TheWallet(), records.progress,
                                          records.statistics, records.store)
                       .lastBest;
    engine::Log("GameWin stored: " + EventValue() + ", " + std::to_string(win.stars) + " stars, " +
                std::to_string(win.time) + " s");
    if (mHost != nullptr) mHost->ReportLevelFinish(id);
}

void UIGame::GameWin() {
    SetBottomToggle(false);
    HideBoard(nullptr);
    if (!mGame.Normal()) {
        if (mHost != nullptr) mHost->DailyChallengeWon(mGame.Time());
        return;
    }
    if (mHost != nullptr) mHost->ShowLevelWin(mGame.Rank(), mGame.Time(), mWinLastBest);
}
