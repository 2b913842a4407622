// Time stamps, wall-clock date arithmetic and the timer text of the game.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace Lumo {

// A wall-clock reading with no zone attached (local time unless said otherwise), to the second.
using DateTime = std::chrono::local_seconds;

class TimerUtils {
public:
    // 1970-01-01 00:00:00 UTC.
    static constexpr std::chrono::sys_seconds unixTimeStampStart{};

    // Whole seconds from unixTimeStampStart to now (UTC), as a 32-bit integer.
    static int32_t GetTimeStamp();
    static int32_t GetUnixTime() { return GetTimeStamp(); }

    // The local wall-clock reading now.
    static DateTime Now();
    // The instant now at the clock's own precision (the test clock when one is set), for
    // measuring spans in fractions of a second.
    static std::chrono::system_clock::time_point NowPrecise();
    // unixTimeStampStart plus the seconds, in local time.
    static DateTime UnixTimeStampToDateTime(int64_t unixTimeStamp);
    // Local midnight of the day above.
    static DateTime UnixTimeStampToShortDateTime(int64_t unixTimeStamp);
    // Whole seconds from unixTimeStampStart to dt, dt's reading taken as is (no zone conversion).
    static int64_t DateTimeToUnixTimeStamp(DateTime dt);

    // Whole days from from's date to date's date (times of day ignored); logs the comparison.
    static int CompareIntervalDays(DateTime from, DateTime date);
    static bool IsDateTimeIntervalDays(DateTime from, DateTime date, int interval);

    // "mm:ss", or "HH:mm:ss" when the hours within the day are not 0; whole days are dropped.
    // Negative times show as "00:00".
    static std::string FormatTime(int64_t time);

    // "yyyy-MM-dd" of dt, as used in log lines.
    static std::string FormatDate(DateTime dt);
    // A wall-clock reading from its parts (no range checks beyond the calendar's own).
    static DateTime MakeDateTime(int year, int month, int day, int hour = 0, int minute = 0,
                                 int second = 0);

    // Replaces the clock that "now" is read from (tests of day changes); empty restores it.
    static void SetClockForTest(std::function<std::chrono::system_clock::time_point()> clock);
};

}  // namespace Lumo
