// Storing a won game in one flush.
#include "game/records/GameWinRecord.h"

#include "game/records/DataCalendar.h"
#include "game/records/DataGameProgress.h"
#include "game/records/DataResumeGame.h"
#include "game/records/DataStatistics.h"
#include "game/records/GameSaveData.h"
#include "game/rules/GameFlowRules.h"

namespace gamewin {

// Stores the results of a finished game through whichever records the caller passes, skipping null
// ones. Both functions open a OneFlush first, and its destructor writes everything together on
// return. The unfinished game is cleared inside that same scope, so it cannot vanish from disk
// without the win being there.
StoredLevelWin StoreLevelWin(int levelId, int stars, int time, economy::Wallet& wallet,
                             DataGameProgress* progress, DataStatistics* statistics,
                             GameSaveData* store) {
    StoredLevelWin stored;
    GameSaveData::OneFlush together;
    // Read before FinishLevel stores this win, since the bonus test compares the new time with the
    // earlier best.
    stored.lastBest = progress != nullptr ? progress->GetLevelTimeRecord(levelId) : 0;
    if (progress != nullptr) progress->FinishLevel(levelId, stars, time);
    if (rules::EarnsWinBonus(stars, time, stored.lastBest)) {
        wallet.PayWinBonus(kStunningBonus);
        stored.bonus = true;
    }
    if (statistics != nullptr) statistics->WinBattle();
    if (store != nullptr) DataResumeGame::Clear(*store);
    return stored;
}

void StoreDailyWin(int year, int month, int date, DataCalendarChallenge* calendar,
                   DataStatistics* statistics, GameSaveData* store) {
    GameSaveData::OneFlush together;
    if (calendar != nullptr) calendar->CompleteDay(year, month, date);
    if (statistics != nullptr) statistics->WinBattle();
    if (store != nullptr) DataResumeGame::Clear(*store);
}

}  // namespace gamewin
