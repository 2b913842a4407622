// Plain rules of the game flow and the controller.
#include "game/rules/GameFlowRules.h"

#include <algorithm>

namespace rules {

namespace {

// Pads but never cuts: 100 would stay three digits. ClockText passes only 0 to 59.
std::string TwoDigits(int value) {
    return (value <= 9 ? "0" : "") + std::to_string(value);
}

}  // namespace

std::string ClockText(int seconds, const char* separator) {
    seconds = std::max(seconds, 0);
    // Only the minutes stop; the seconds keep cycling, so 3599 reads 59:59 and 3600 reads 59:00.
    const int minutes = seconds >= 3600 ? 59 : seconds / 60;
    return TwoDigits(minutes) + separator + TwoDigits(seconds % 60);
}

std::string CoinsLabel(int coins) {
    return "<color=#38FF7BFF>+</color> " + std::to_string(coins);
}

std::string GetTimeFormat(int secondTime) {
    return ClockText(secondTime, " : ");
}

int StarCap(int shuffleTimes, int undoTimes) {
    if (shuffleTimes >= 1) return 1;
    if (undoTimes >= 1) return 2;
    return 3;
}

int RankAfterSecond(int rank, int currentTime, int shuffleTimes, int threeStarsTime,
                    int twoStarsTime, int undoTimes) {
    int cap = StarCap(shuffleTimes, undoTimes);
    // The two-star limit is tested first because a time past both limits must give 1, not 2.
    if (currentTime > twoStarsTime)
        cap = 1;
    else if (currentTime > threeStarsTime)
        cap = std::min(cap, 2);
    // Taking the smaller value means a star once lost never returns, whatever rank is passed in.
    return std::min(rank, cap);
}

// Equalling the best time is not a record.
bool IsNewRecord(int time, int lastBest) {
    return lastBest == 0 || time < lastBest;
}

bool EarnsWinBonus(int stars, int time, int lastBest) {
    return stars == 3 && IsNewRecord(time, lastBest);
}

std::string StarTitle(int rank, int threeStarsTime, int twoStarsTime) {
    if (rank >= 3) return "No Shuffle, No Undo\n& In " + GetTimeFormat(threeStarsTime);
    if (rank == 2) return "No Shuffle\n& In " + GetTimeFormat(twoStarsTime);
    return "Complete";
}

float CanvasMatchFor(int width, int height) {
    if (height <= 0) return 0;
    // Compared in integers so that exactly 9:16 (0.5625) stays on the width side.
    return static_cast<long long>(width) * 16 <= static_cast<long long>(height) * 9 ? 0.0f : 1.0f;
}

std::array<int, 7> DailyLoginStates(int n) {
    std::array<int, 7> states{};
    // An n below 1 leaves all days at 0 and an n above 7 makes them all 2; either way
    // DailyLoginCoins then finds no state 1 and pays 0.
    for (int day = 1; day <= 7; ++day) states[day - 1] = day < n ? 2 : (day == n ? 1 : 0);
    return states;
}

int DailyLoginCoins(const std::array<int, 7>& states) {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i] == 1) return kDailyLoginRewards[i];
    return 0;
}

std::string LevelEventValue(Define::GameMode mode, int presentLevelId, int dailyChallengeId) {
    if (mode == Define::GameMode::daily) return "Daily_" + std::to_string(dailyChallengeId);
    return "Normal_" + std::to_string(presentLevelId);
}

std::string CountText(int count) {
    if (count < 0) count = 0;
    auto tenths = [](int value, int unit, const char* letter) {
        // Widened before multiplying, since ten times a count in the billions overflows int. The
        // division drops the remainder: 1,999,999 gives 19, shown as 1.9M.
        const int t = static_cast<int>(static_cast<long long>(value) * 10 / unit);
        return std::to_string(t / 10) + "." + std::to_string(t % 10) + letter;
    };
    // The tests run upward, so each one relies on the smaller counts having returned already.
    if (count < 100'000) return std::to_string(count);
    if (count < 1'000'000) return std::to_string(count / 1000) + "K";
    if (count < 10'000'000) return tenths(count, 1'000'000, "M");
    if (count < 1'000'000'000) return std::to_string(count / 1'000'000) + "M";
    return tenths(count, 1'000'000'000, "B");
}

std::string BadgeText(int count) {
    return count > 99 ? "99+" : std::to_string(count < 0 ? 0 : count);
}

}  // namespace rules
