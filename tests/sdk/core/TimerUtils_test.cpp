// TimerUtils: the timer text, day differences across midnight, and stamp/date conversions.
#include "sdk/core/TimerUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace {

using Lumo::TimerUtils;

// Hours appear only when some are left after whole days are removed: 754 is 12 * 60 + 34 and gives
// 12:34, 86400 leaves nothing, and 90000 leaves 3600, so 01:00:00. Negative input reads as zero.
TEST(TimerUtilsTest, FormatTime) {
    const std::vector<std::pair<int64_t, std::string>> cases = {
        {0, "00:00"},     {59, "00:59"},       {60, "01:00"},      {754, "12:34"},
        {3599, "59:59"},  {3600, "01:00:00"},  {3661, "01:01:01"}, {86399, "23:59:59"},
        {86400, "00:00"}, {90000, "01:00:00"},  // whole days are dropped
        {-5, "00:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(TimerUtils::FormatTime(seconds), text) << seconds;
}

// Only calendar dates count: two minutes across midnight make 1 day, while almost 24 hours within
// one date make 0. The result is negative when the second date is earlier.
TEST(TimerUtilsTest, CompareIntervalDaysIgnoresTimeOfDay) {
    using Lumo::DateTime;
    // A function pointer carries no default arguments, so each case has to give all six values.
    const auto at = TimerUtils::MakeDateTime;
    struct Case {
        DateTime from, date;
        int days;
    };
    const std::vector<Case> cases = {
        {at(2024, 3, 9, 23, 59, 0), at(2024, 3, 10, 0, 1, 0), 1},
        {at(2024, 3, 10, 0, 0, 0), at(2024, 3, 10, 23, 59, 59), 0},
        {at(2024, 3, 10, 12, 0, 0), at(2024, 3, 9, 12, 0, 0), -1},
        {at(2023, 12, 31, 22, 0, 0), at(2024, 1, 1, 1, 0, 0), 1},
        {at(2024, 2, 28, 8, 0, 0), at(2024, 3, 1, 8, 0, 0), 2},  // leap year
    };
    std::vector<std::string> lines;
    const int sink = engine::AddLogSink(
        [&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    for (const auto& c : cases) {
        EXPECT_EQ(TimerUtils::CompareIntervalDays(c.from, c.date), c.days)
            << TimerUtils::FormatDate(c.from) << " -> " << TimerUtils::FormatDate(c.date);
        EXPECT_TRUE(TimerUtils::IsDateTimeIntervalDays(c.from, c.date, c.days));
        EXPECT_FALSE(TimerUtils::IsDateTimeIntervalDays(c.from, c.date, c.days + 1));
    }
    engine::RemoveLogSink(sink);
    ASSERT_FALSE(lines.empty());
    // The first line belongs to the first case, from 9 to 10 March.
    EXPECT_TRUE(lines.front().ends_with(
        "[Lumo] CompareDateTimeIntervalDays from:2024-03-09,data:2024-03-10,days:1"))
        << lines.front();
}

// Runs the body with the process's zone set to a fixed POSIX rule (no zone files needed).
class TimeZone {
public:
    // The old value is copied into a string because the pointer from getenv may not survive the
    // setenv call that follows.
    explicit TimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    // An unset variable and an empty one are different, so the optional decides between restoring
    // and unsetting.
    ~TimeZone() {
        if (old_) {
            ::setenv("TZ", old_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    std::optional<std::string> old_;
};

TEST(TimerUtilsTest, StampsAndLocalDates) {
    // POSIX zone rules count west as positive, so -9 means nine hours ahead of UTC.
    TimeZone tokyo("JST-9");
    // 2024-03-10 20:30:00 UTC is 2024-03-11 05:30:00 in UTC+9.
    const int64_t stamp = 1710102600;
    EXPECT_EQ(TimerUtils::UnixTimeStampToDateTime(stamp),
              TimerUtils::MakeDateTime(2024, 3, 11, 5, 30));
    EXPECT_EQ(TimerUtils::UnixTimeStampToShortDateTime(stamp),
              TimerUtils::MakeDateTime(2024, 3, 11));
    // The reading is taken as is: a local 05:30 counts as 05:30 from the epoch, not 20:30.
    EXPECT_EQ(TimerUtils::DateTimeToUnixTimeStamp(TimerUtils::MakeDateTime(2024, 3, 11, 5, 30)),
              stamp + 9 * 3600);
    // Midnight on 2 January gives a full 86400; taking the zone into account would give 86400 -
    // 32400 = 54000.
    EXPECT_EQ(TimerUtils::DateTimeToUnixTimeStamp(TimerUtils::MakeDateTime(1970, 1, 2)), 86400);

    TimerUtils::SetClockForTest([] {
        // Ends in 999 milliseconds, so rounding to the nearest second would give ...601 and be
        // noticed.
        return std::chrono::system_clock::time_point(std::chrono::milliseconds(1710102600999));
    });
    EXPECT_EQ(TimerUtils::GetTimeStamp(), 1710102600);  // the fraction is cut off
    EXPECT_EQ(TimerUtils::Now(), TimerUtils::MakeDateTime(2024, 3, 11, 5, 30));
    // Null brings back the real clock, which must read later than the fixed stamp.
    TimerUtils::SetClockForTest(nullptr);
    EXPECT_GT(TimerUtils::GetTimeStamp(), 1710102600);
}

}  // namespace
