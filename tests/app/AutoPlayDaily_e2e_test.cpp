// --autoplay with --autoplay-daily from end to end: the automatic player plays open calendar days
// through the daily challenge screen, today's month first and then the one before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoPlay.h"
#include "game/NormalModeFixture.h"
#include "game/records/DataCalendar.h"

namespace {

using e2e::NormalModeE2E;

TEST_F(NormalModeE2E, DailyAutoplayPlaysOpenDaysAndPagesBackForMore) {
    StartGame();
    // 15 May 2024: every May day but the 1st is already won.
    for (int day = 2; day <= 15; ++day) DataCalendarChallenge::Instance()->CompleteDate(4, day);
    std::vector<std::string> lines;
    int exitCode = -1;
    AutoPlay* player = AutoPlay::Attach(
        3, 11, [&](const std::string& line) { lines.push_back(line); },
        [&](int code) { exitCode = code; });
    player->dailyMode = true;
    ASSERT_TRUE(host_->StepUntil([&] { return exitCode >= 0; }, 900));
    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("day 2024-5-1 (daily level 121): time ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("day 2024-4-30 (daily level 120): time ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("day 2024-4-29 (daily level 119): time ", 0), 0u) << lines[2];
    const auto& april = DataCalendarChallenge::Instance()->GetDates(3);
    EXPECT_EQ(april[28], 1);
    EXPECT_EQ(april[29], 1);
    EXPECT_EQ(DataCalendarChallenge::Instance()->GetDates(4)[0], 1);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST(AutoPlayLines, DayLine) {
    autoplay::DayResult r;
    r.year = 2024;
    r.month = 5;
    r.day = 7;
    r.levelId = 127;
    r.seconds = 3725;
    r.noMatch = true;
    EXPECT_EQ(autoplay::FormatDayLine(r),
              "day 2024-5-7 (daily level 127): time 59:05, no-match offer yes");
}

}  // namespace
