// Plain rules of the game flow shared by the board, the screens and the daily screens: time text,
// stars, canvas match, login days, event values.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/rules/Define.h"

namespace rules {

// The one clock text: minutes and seconds in two digits each, joined by separator; minutes stop
// at 59 from 3600 seconds on (3725 reads "59:05"); a negative time reads as 0.
std::string ClockText(int seconds, const char* separator = ":");
// The coin label of home, level select, the daily calendar and the board:
// "<color=#38FF7BFF>+</color> " and the count.
std::string CoinsLabel(int coins);

// The board's clock, "mm : ss" (3725 reads "59 : 05").
std::string GetTimeFormat(int secondTime);

// The most stars a normal game can still earn for its moves: 1 once a shuffle was made, 2 once
// a pair was put back (undo), otherwise 3.
int StarCap(int shuffleTimes, int undoTimes);

// The stars a normal game can still earn after another second has passed: 1 once a shuffle was
// made or the two-star limit is exceeded, 2 once an undo was made or the three-star limit is
// exceeded, otherwise unchanged. A limit is exceeded only by a time above it.
// The one star rank: StarCap's cap for the moves, lowered by the time limits.
int RankAfterSecond(int rank, int currentTime, int shuffleTimes, int threeStarsTime,
                    int twoStarsTime, int undoTimes = 0);

// The condition for the next star: "No Shuffle, No Undo\n& In " + the three-star limit at three
// stars, "No Shuffle\n& In " + the two-star limit at two, "Complete" at one.
std::string StarTitle(int rank, int threeStarsTime, int twoStarsTime);

// A win beats the level's best time when there is none yet (0) or it is faster.
bool IsNewRecord(int time, int lastBest);
// A normal level won with three stars in a new best time pays the win bonus.
bool EarnsWinBonus(int stars, int time, int lastBest);

// The canvas scaler's match value: 0 (width) up to a 9:16 ratio, 1 (height) for wider screens.
float CanvasMatchFor(int width, int height);

// The seven day states of the login reward for login-day counter n (1 to 7): days before n are
// collected (2), day n is today's (1), the rest are to come (0).
std::array<int, 7> DailyLoginStates(int n);

// Coins by login day, day 1 first; the cycle pays 600 in all.
inline constexpr std::array<int32_t, 7> kDailyLoginRewards{25, 50, 50, 75, 100, 100, 200};
// The coins of today's day in the states (the first day in state 1), 0 when none is today's.
int DailyLoginCoins(const std::array<int, 7>& states);

// "Normal_" + level id or "Daily_" + daily challenge id: the value of the board's events.
std::string LevelEventValue(Define::GameMode mode, int presentLevelId, int dailyChallengeId);

// A coin or hint count as its label shows it, never wider than four figures and a letter so that
// every label fits any count up to the counters' limit: exact below 100,000, then whole
// thousands ("999K"), millions with one decimal below ten ("1.2M"), whole millions ("999M") and
// billions with one decimal ("2.1B"). Always rounded down: a label never shows more than there is.
// Negative counts (none are stored) show as 0.
std::string CountText(int count);
// A count on a small round badge (the board's hints): up to 99, then "99+".
std::string BadgeText(int count);

}  // namespace rules
