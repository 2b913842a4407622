// The daily calendar's plain rules: weekdays, day numbers since 1970, a day cell's state and the
// challenge-win time text.
#pragma once

#include <string>

namespace daily {

// Whole days from 1 January 1970 to the date (negative before it), proleptic Gregorian.
long DaysFromEpoch(int year, int month, int day);
// 0 Sunday ... 6 Saturday.
int WeekdayOf(int year, int month, int day);

enum class DayState {
    future,       // not yet arrived
    noChallenge,  // arrived, the 31st
    completed,    // arrived and won
    past,         // before today, not won
    today,        // today, not won
};

// The state of a day cell for a date, whether it is completed, and today's date.
DayState DayStateOf(int year, int month, int day, bool finished, long today);

// "mm:ss": minutes are secondTime / 60, but 59 from 3600 seconds on; both with two digits.
std::string GetTimeFormat(int secondTime);

}  // namespace daily
