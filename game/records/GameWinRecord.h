// A won game reaches the store at the moment its last pair goes: the win, its stars and time,
// the bonus it pays and the unfinished game's record removed, in one flush.
#pragma once

#include "game/core/GameState.h"
#include "game/economy/Wallet.h"

class DataCalendarChallenge;
class DataGameProgress;
class DataStatistics;
class GameSaveData;

namespace gamewin {

// The coins a new three-star record pays.
constexpr int kStunningBonus = 5;

// What storing a won normal level found and did.
struct StoredLevelWin {
    int lastBest = 0;    // the level's best time before this win (0: none)
    bool bonus = false;  // the new three-star record's bonus was paid
};

// Stores a won normal level: finished with its stars and time, the next level opened, the bonus
// of a new three-star record paid through wallet, the game counted among the games won and the
// unfinished game forgotten, all in one
// flush, so that a game killed at any moment after the last pair keeps all of it or, before,
// none of it.
// A null record (or store) is one the board goes without.
StoredLevelWin StoreLevelWin(int levelId, int stars, int time, economy::Wallet& wallet,
                             DataGameProgress* progress, DataStatistics* statistics,
                             GameSaveData* store);

// Stores a won daily challenge: the day of that date marked completed, the game counted among
// the games won and the unfinished game forgotten, in one flush.
void StoreDailyWin(int year, int month, int date, DataCalendarChallenge* calendar,
                   DataStatistics* statistics, GameSaveData* store);

}  // namespace gamewin
