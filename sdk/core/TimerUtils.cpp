// Time stamps and dates over std::chrono, with local time from the C library's zone rules.
#include "sdk/core/TimerUtils.h"

#include <cstdio>
#include <ctime>

#include "sdk/core/LumoLog.h"

namespace Lumo {
namespace {

using namespace std::chrono;

// Supplies the current time, turns it into local wall-clock readings, and does day arithmetic and
// text formatting on them. GetTimeStamp, Now and NowPrecise read the time through SystemNow, which
// prefers the replaceable clock held here. ToLocal carries UTC instants into local readings, while
// DateTimeToUnixTimeStamp does not convert back: at UTC+8, stamp 0 becomes 08:00 and returns as
// 28800. The clock slot has no lock, so it must not be replaced while another thread reads the
// time.
std::function<system_clock::time_point()>& ClockOverride() {
    static std::function<system_clock::time_point()> clock;
    return clock;
}

system_clock::time_point SystemNow() {
    auto& clock = ClockOverride();
    return clock ? clock() : system_clock::now();
}

// localtime_r fills the caller's own struct, not a shared buffer. tm_year counts from 1900 and
// tm_mon from 0, so 124 and 0 mean January 2024.
DateTime ToLocal(sys_seconds utc) {
    const std::time_t t = static_cast<std::time_t>(utc.time_since_epoch().count());
    std::tm local{};
    localtime_r(&t, &local);
    return TimerUtils::MakeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                    local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace

int32_t TimerUtils::GetTimeStamp() {
    // floor rounds towards the past: 1.9 s gives 1, and half a second before the epoch gives -1.
    const auto seconds = floor<std::chrono::seconds>(SystemNow() - unixTimeStampStart);
    return static_cast<int32_t>(seconds.count());
}

std::chrono::system_clock::time_point TimerUtils::NowPrecise() {
    return SystemNow();
}

DateTime TimerUtils::Now() {
    return ToLocal(floor<seconds>(SystemNow()));
}

DateTime TimerUtils::UnixTimeStampToDateTime(int64_t unixTimeStamp) {
    return ToLocal(unixTimeStampStart + seconds(unixTimeStamp));
}

DateTime TimerUtils::UnixTimeStampToShortDateTime(int64_t unixTimeStamp) {
    // The cut to whole days follows the conversion to local time; cutting first would give UTC's
    // midnight.
    return floor<days>(UnixTimeStampToDateTime(unixTimeStamp));
}

int64_t TimerUtils::DateTimeToUnixTimeStamp(DateTime dt) {
    return dt.time_since_epoch().count() - unixTimeStampStart.time_since_epoch().count();
}

int TimerUtils::CompareIntervalDays(DateTime from, DateTime date) {
    const auto fromDay = floor<days>(from);
    const auto dateDay = floor<days>(date);
    // Both sides are cut to dates first, so 23:59 to 00:01 the next day counts as 1. The result is
    // negative when date is the earlier day.
    const int interval = static_cast<int>((dateDay - fromDay).count());
    LumoLog::Debug("CompareDateTimeIntervalDays from:" + FormatDate(fromDay) +
                   ",data:" + FormatDate(dateDay) + ",days:" + std::to_string(interval));
    return interval;
}

bool TimerUtils::IsDateTimeIntervalDays(DateTime from, DateTime date, int interval) {
    return CompareIntervalDays(from, date) == interval;
}

std::string TimerUtils::FormatTime(int64_t time) {
    if (time < 0) time = 0;
    // 3725 gives 1, 2 and 5, shown as "01:02:05". 90000 is 25 hours, so hours becomes 1; 86400
    // wraps to 0 and takes the short form, "00:00".
    const int64_t hours = time / 3600 % 24;
    const int64_t minutes = time / 60 % 60;
    const int64_t secs = time % 60;
    char text[16];
    if (hours != 0) {
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(hours),
                      static_cast<long long>(minutes), static_cast<long long>(secs));
    } else {
        std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(minutes),
                      static_cast<long long>(secs));
    }
    return text;
}

std::string TimerUtils::FormatDate(DateTime dt) {
    const year_month_day ymd{floor<days>(dt)};
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

DateTime TimerUtils::MakeDateTime(int year, int month, int day, int hour, int minute, int second) {
    // A day past the month's end rolls over, so 31 April becomes 1 May. The time parts are added
    // as durations, so hour 24 lands on the next midnight.
    const local_days date{std::chrono::year(year) /
                          std::chrono::month(static_cast<unsigned>(month)) /
                          std::chrono::day(static_cast<unsigned>(day))};
    return date + hours(hour) + minutes(minute) + seconds(second);
}

void TimerUtils::SetClockForTest(std::function<system_clock::time_point()> clock) {
    // The replacement is program-wide and stays until the next call, so a test must pass an empty
    // function when it ends.
    ClockOverride() = std::move(clock);
}

}  // namespace Lumo
