// The daily calendar's plain rules.
#include "game/daily/CalendarGrid.h"

#include "game/rules/GameFlowRules.h"

#include <cstdio>

namespace daily {

// Days from the civil date: 400-year eras, each year counted from March so leap days come last.
long DaysFromEpoch(int year, int month, int day) {
    const long y = static_cast<long>(year) - (month <= 2 ? 1 : 0);
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long mp = (month + 9) % 12;
    const long doy = (153 * mp + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int WeekdayOf(int year, int month, int day) {
    const long days = DaysFromEpoch(year, month, day);
    // 1 January 1970 was a Thursday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

DayState DayStateOf(int year, int month, int day, bool finished, long today) {
    const long d = DaysFromEpoch(year, month, day);
    if (d > today) return DayState::future;
    if (day == 31) return DayState::noChallenge;
    if (finished) return DayState::completed;
    return d == today ? DayState::today : DayState::past;
}

std::string GetTimeFormat(int secondTime) {
    return rules::ClockText(secondTime);
}

}  // namespace daily
