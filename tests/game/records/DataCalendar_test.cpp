// The challenge calendar: the default window, the roll across months and years, completions,
// today's challenge, the date-to-level rule and the reward reveal rule.
#include "game/records/DataCalendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/game/records/RecordFixture.h"

namespace {

class DataCalendarTest : public RecordTest {
protected:
    // A store over whatever is saved, as at an application start on the pinned date.
    DataCalendarChallenge& StartOn(LocalDate date) {
        PinDate(date);
        store_ = std::make_unique<DataCalendarChallenge>();
        store_->Init();
        return *store_;
    }
    // Pages as "year-month" strings, oldest first.
    static std::vector<std::string> Pages(const DataCalendar& c) {
        std::vector<std::string> out;
        for (size_t i = 0; i < c.months.size(); ++i)
            out.push_back(std::to_string(c.years[i]) + "-" + std::to_string(c.months[i]));
        return out;
    }
    static std::vector<std::string> Range(int year, int from, int to) {
        std::vector<std::string> out;
        for (int m = from; m <= to; ++m)
            out.push_back(std::to_string(year) + "-" + std::to_string(m));
        return out;
    }
    static std::vector<std::string> Join(std::vector<std::string> a,
                                         const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    DataCalendar StoredCalendar() const {
        return *GameSaveData::Instance()->Load<DataCalendar>(
            DataCalendarChallenge::DataCalendarName);
    }
    // Marks day `day` of every page done, so a test can see which pages kept their completions.
    void CompleteEverywhere(DataCalendarChallenge& store, int day) {
        for (int page = 0; page < 12; ++page) store.CompleteDate(page, day);
    }

    std::unique_ptr<DataCalendarChallenge> store_;
};

TEST_F(DataCalendarTest, FirstStartHoldsTheCurrentYearAndItsDays) {
    auto& store = StartOn({2024, 5, 15});
    EXPECT_EQ(Pages(store.dataCalendar), Range(2024, 1, 12));
    const std::vector<size_t> lengths{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int page = 0; page < 12; ++page) {
        EXPECT_EQ(store.GetDates(page).size(), lengths[page]);
        EXPECT_EQ(std::count(store.GetDates(page).begin(), store.GetDates(page).end(), 0),
                  static_cast<long>(lengths[page]));
    }
    const std::string text = Stored("DataCalendar");
    EXPECT_TRUE(text.starts_with(R"({"years":[2024,2024,2024,2024,2024,2024,2024,2024,2024,2024,)"
                                 R"(2024,2024],"months":[1,2,3,4,5,6,7,8,9,10,11,12],)"
                                 R"("dateReward":[[0,0,)"))
        << text;
}

TEST_F(DataCalendarTest, WindowRollsForwardAcrossTheYear) {
    CompleteEverywhere(StartOn({2024, 5, 15}), 4);

    auto& january = StartOn({2025, 1, 3});
    EXPECT_EQ(Pages(january.dataCalendar), Join(Range(2024, 2, 12), {"2025-1"}));
    EXPECT_EQ(january.GetDates(11), std::vector<int32_t>(31, 0));
    for (int page = 0; page < 11; ++page) EXPECT_EQ(january.GetDates(page)[3], 1) << page;
    january.CompleteDate(11, 2);

    auto& march = StartOn({2025, 3, 20});
    EXPECT_EQ(Pages(march.dataCalendar),
              Join(Join(Range(2024, 4, 12), {"2025-1"}), {"2025-2", "2025-3"}));
    EXPECT_EQ(march.GetDates(9)[1], 1);  // January 2025 kept its completion
    EXPECT_EQ(march.GetDates(10).size(), 28u);
    EXPECT_EQ(StoredCalendar(), march.dataCalendar);

    auto& december = StartOn({2025, 12, 1});
    EXPECT_EQ(Pages(december.dataCalendar), Range(2025, 1, 12));
}

TEST_F(DataCalendarTest, AfterAGapOnlyMonthsUpToTheCurrentOneMove) {
    PinDate({2023, 6, 1});
    GameSaveData::Instance()->Save("DataCalendar", DataCalendar());
    CompleteEverywhere(StartOn({2023, 6, 1}), 10);

    auto& store = StartOn({2025, 2, 10});
    EXPECT_EQ(Pages(store.dataCalendar), Join(Range(2023, 3, 12), {"2025-1", "2025-2"}));
    for (int page = 0; page < 10; ++page) EXPECT_EQ(store.GetDates(page)[9], 1) << page;
    EXPECT_EQ(store.GetDates(11), std::vector<int32_t>(28, 0));
}

// The front page was a later month of an old year, which used to stop the roll with nothing
// moved: today's challenge was then on no page at all.
TEST_F(DataCalendarTest, LongGapWithALaterMonthInFrontStillEndsWithTheCurrentMonth) {
    CompleteEverywhere(StartOn({2024, 5, 15}), 4);
    StartOn({2025, 3, 20});  // April 2024 ... March 2025
    CompleteEverywhere(StartOn({2025, 3, 20}), 6);

    auto& store = StartOn({2027, 2, 10});
    EXPECT_EQ(Pages(store.dataCalendar),
              Join(Join(Range(2024, 4, 12), {"2025-3"}), {"2027-1", "2027-2"}));
    for (int page = 0; page < 10; ++page) EXPECT_EQ(store.GetDates(page)[5], 1) << page;
    EXPECT_EQ(store.GetDates(10), std::vector<int32_t>(31, 0));
    EXPECT_EQ(store.GetDates(11), std::vector<int32_t>(28, 0));
    EXPECT_TRUE(store.GetTodayChallenge());
    EXPECT_EQ(StoredCalendar(), store.dataCalendar);

    // A year on, every month up to the current one has come round again.
    auto& later = StartOn({2028, 4, 1});
    EXPECT_EQ(Pages(later.dataCalendar), Join(Range(2024, 5, 12), Range(2028, 1, 4)));
}

// A clock set back below the pages' year lays the calendar out for the current year again
// instead of leaving it in the future.
TEST_F(DataCalendarTest, ClockSetBackBringsTheCalendarBackToTheCurrentYear) {
    StartOn({2025, 7, 1});
    auto& store = StartOn({2024, 12, 31});
    EXPECT_EQ(Pages(store.dataCalendar), Range(2024, 1, 12));
}

// The clock set ahead (to 2027-12-31) rolls every page, and set back again it lays out the
// current year: every day completed before, and the one completed in the future, is still there,
// each on the page of its own date.
TEST_F(DataCalendarTest, ClockSetAheadAndBackLosesNoCompletedDay) {
    auto& before = StartOn({2026, 12, 20});
    before.CompleteDate(11, 20);  // 2026-12-20
    before.CompleteDate(4, 3);    // 2026-05-03
    before.CompleteDate(0, 1);    // 2026-01-01
    auto& ahead = StartOn({2027, 12, 31});
    EXPECT_EQ(Pages(ahead.dataCalendar), Range(2027, 1, 12));
    EXPECT_EQ(std::count(ahead.GetDates(11).begin(), ahead.GetDates(11).end(), 1), 0);
    ahead.CompleteDate(11, 31);  // 2027-12-31
    auto& back = StartOn({2026, 12, 21});
    EXPECT_EQ(Pages(back.dataCalendar), Range(2026, 1, 12));
    EXPECT_EQ(back.GetDates(11)[19], 1);
    EXPECT_EQ(back.GetDates(4)[2], 1);
    EXPECT_EQ(back.GetDates(0)[0], 1);
    EXPECT_EQ(std::count(back.GetDates(11).begin(), back.GetDates(11).end(), 1), 1);
    EXPECT_EQ(StoredCalendar().completedDays, std::vector<int32_t>{20271231});
    // A year on, January 2027 comes round and the real December 2027 keeps its completed day.
    auto& later = StartOn({2027, 12, 1});
    EXPECT_EQ(later.GetDates(11)[30], 1);
    EXPECT_EQ(later.GetDates(0)[0], 0);
    // The 2026 days are a year old now, behind a day played since: the yearly roll discards
    // them, and the record is back to its three lists.
    EXPECT_TRUE(StoredCalendar().completedDays.empty());
    EXPECT_EQ(Stored("DataCalendar").find("completedDays"), std::string::npos);
}

// Regression: a clock moved a year ahead and back wiped the daily completions (334 done days
// became 0; 2038, 2100 and 9999-12-31 did the same): coming back, the window was laid out as
// January to December of the current year. It comes back to the pages the player saw, each
// completed day on its page, and the stored record is the one stored before.
TEST_F(DataCalendarTest, ClockMovedAheadAndBackKeepsEveryCompletedDay) {
    StartOn({2025, 2, 1});
    auto& store = StartOn({2026, 1, 20});  // February 2025 to January 2026
    ASSERT_EQ(Pages(store.dataCalendar), Join(Range(2025, 2, 12), Range(2026, 1, 1)));
    int done = 0;
    for (int page = 0; page < 12; ++page) {
        const int days = static_cast<int>(store.GetDates(page).size());
        for (int day = 1; day <= days; ++day) {
            if ((page == 0 && day < 20) || (page == 11 && day >= 20)) continue;
            store.CompleteDate(page, day);
            ++done;
        }
    }
    ASSERT_EQ(done, 334);
    const std::string before = Stored("DataCalendar");
    for (const LocalDate ahead : {LocalDate{2027, 1, 20}, LocalDate{2038, 1, 19},
                                  LocalDate{2100, 3, 1}, LocalDate{9999, 12, 31}}) {
        SCOPED_TRACE(std::to_string(ahead.year));
        StartOn(ahead);
        auto& back = StartOn({2026, 1, 21});
        EXPECT_EQ(Pages(back.dataCalendar), Join(Range(2025, 2, 12), Range(2026, 1, 1)));
        EXPECT_EQ(Stored("DataCalendar"), before);
    }
}

// A clock before the game's first day (a device reset to 1970) or past year 9999 changes
// nothing stored, and the right date afterwards finds the calendar as it was.
TEST_F(DataCalendarTest, ClockBeforeTheFirstDayOrPastYear9999ChangesNothingStored) {
    auto& store = StartOn({2026, 3, 2});
    store.CompleteDate(2, 2);
    store.CompleteDate(0, 5);
    const std::string before = Stored("DataCalendar");
    for (const LocalDate wrong :
         {LocalDate{1970, 1, 1}, LocalDate{2019, 12, 31}, LocalDate{10000, 1, 1}}) {
        SCOPED_TRACE(std::to_string(wrong.year));
        auto& odd = StartOn(wrong);
        EXPECT_EQ(Pages(odd.dataCalendar), Range(2026, 1, 12));
        EXPECT_EQ(Stored("DataCalendar"), before);
        StartOn({2026, 3, 3});
        EXPECT_EQ(Stored("DataCalendar"), before);
    }
}

// Regression: an ordinary yearly roll gave the stored record a fourth key ("completedDays")
// holding the rolled month's days of a year ago. Those are discarded by the roll, and the record
// keeps its three keys.
TEST_F(DataCalendarTest, OrdinaryYearlyRollKeepsTheThreeKeyForm) {
    auto& first = StartOn({2024, 5, 15});
    first.CompleteDate(1, 29);  // 2024-02-29
    first.CompleteDate(0, 3);   // 2024-01-03
    first.CompleteDate(4, 10);  // 2024-05-10
    for (const LocalDate next : {LocalDate{2025, 1, 3}, LocalDate{2025, 3, 3}}) {
        auto& store = StartOn(next);
        const std::string text = Stored("DataCalendar");
        EXPECT_EQ(RecordJson::parse(text).size(), 3u) << text.substr(0, 80);
        EXPECT_EQ(store.dataCalendar.years.back(), 2025);
    }
    const DataCalendar stored = StoredCalendar();
    // February 2025 has 28 fresh days; May 2024 keeps its day.
    EXPECT_EQ(Pages(stored), Join(Range(2024, 4, 12), Range(2025, 1, 3)));
    EXPECT_EQ(stored.dateReward[10], std::vector<int32_t>(28, 0));
    EXPECT_EQ(stored.dateReward[1][9], 1);
}

// A calendar whose pages are damaged starts anew but keeps the days its readable pages show.
TEST_F(DataCalendarTest, DamagedPagesKeepTheirCompletedDays) {
    DataCalendar damaged;
    damaged.dateReward[4][9] = 1;  // 2024-05-10
    damaged.months[7] = 7;         // two Julys
    Store("DataCalendar", RecordJson(damaged).dump());
    auto& store = StartOn({2024, 5, 15});
    EXPECT_EQ(Pages(store.dataCalendar), Range(2024, 1, 12));
    EXPECT_EQ(store.GetDates(4)[9], 1);
    EXPECT_EQ(LatestBackup("DataCalendar"), RecordJson(damaged).dump());
}

TEST_F(DataCalendarTest, CompleteDateIsSavedBeforeItReturns) {
    auto& store = StartOn({2024, 5, 15});
    store.CompleteDate(11, 5);
    EXPECT_EQ(store.GetDates(11)[4], 1);
    EXPECT_EQ(StoredCalendar().dateReward[11][4], 1);
    const std::string once = Stored("DataCalendar");
    store.CompleteDate(11, 5);
    EXPECT_EQ(Stored("DataCalendar"), once);
}

TEST_F(DataCalendarTest, CompleteDateOutsideTheCalendarIsLoggedAndIgnored) {
    auto& store = StartOn({2024, 5, 15});
    const auto before = store.dataCalendar;
    for (auto [page, day] : std::vector<std::pair<int, int>>{{12, 1}, {-1, 1}, {1, 30}, {0, 0}})
        store.CompleteDate(page, day);
    EXPECT_EQ(store.dataCalendar, before);
    EXPECT_TRUE(Logged("CompleteDate: no day 30 on calendar page 1"));
}

TEST_F(DataCalendarTest, TodaysChallengeIsOpenUntilCompleted) {
    auto& store = StartOn({2024, 5, 15});
    EXPECT_TRUE(store.GetTodayChallenge());
    store.CompleteDate(4, 15);
    EXPECT_FALSE(store.GetTodayChallenge());
    PinDate({2024, 5, 31});
    EXPECT_TRUE(store.GetTodayChallenge());
    PinDate({2025, 5, 15});  // the year is not compared
    EXPECT_FALSE(store.GetTodayChallenge());
}

TEST_F(DataCalendarTest, UnreadableCalendarsGiveTheDefaultAndAreKeptAside) {
    DataCalendar shortFebruary;
    shortFebruary.dateReward[1].pop_back();
    DataCalendar twoJanuaries;
    twoJanuaries.months[1] = 1;
    DataCalendar elevenPages;
    elevenPages.years.pop_back();
    const std::vector<std::string> bad{
        "not json",
        R"({"years":[1],"months":[1],"dateReward":[[0]]})",
        RecordJson(shortFebruary).dump(),
        RecordJson(twoJanuaries).dump(),
        RecordJson(elevenPages).dump(),
        "{}",
    };
    for (const auto& text : bad) {
        SCOPED_TRACE(text);
        Store("DataCalendar", text);
        auto& store = StartOn({2024, 5, 15});
        EXPECT_EQ(store.dataCalendar, DataCalendar());
        EXPECT_EQ(LatestBackup("DataCalendar"), text);
    }
}

TEST(DataCalendarRules, DaysOfMonth) {
    const std::vector<std::tuple<int, int, int>> cases{{2024, 2, 29}, {2023, 2, 28}, {1900, 2, 28},
                                                       {2000, 2, 29}, {2024, 4, 30}, {2024, 12, 31},
                                                       {2024, 13, 0}};
    for (auto [year, month, days] : cases)
        EXPECT_EQ(DataCalendar::GetDaysOfMonth(year, month), days) << year << "-" << month;
}

TEST(DataCalendarRules, DateToChallengeLevelId) {
    const std::vector<std::tuple<int, int, std::optional<int>>> cases{
        {1, 1, 1},     {1, 30, 30},           {2, 1, 31},
        {12, 30, 360}, {3, 31, std::nullopt}, {0, 5, std::nullopt}};
    for (auto [month, day, id] : cases)
        EXPECT_EQ(DataCalendar::GetChallengeLevelId(month, day), id) << month << "/" << day;
}

TEST(DataCalendarRules, RewardPiecesFollowCompletionsAndMissingDays) {
    std::vector<int32_t> leapFebruary(29, 0);
    EXPECT_TRUE(DataCalendar::IsRewardPieceRevealed(leapFebruary, 30));
    EXPECT_FALSE(DataCalendar::IsRewardPieceRevealed(leapFebruary, 29));
    leapFebruary[28] = 1;
    EXPECT_TRUE(DataCalendar::IsRewardPieceRevealed(leapFebruary, 29));

    std::vector<int32_t> february(28, 1);
    EXPECT_TRUE(DataCalendar::IsRewardPictureWhole(february));
    february[0] = 0;
    EXPECT_FALSE(DataCalendar::IsRewardPictureWhole(february));

    std::vector<int32_t> january(31, 1);
    january[30] = 0;  // the 31st never counts
    EXPECT_TRUE(DataCalendar::IsRewardPictureWhole(january));
    january[29] = 0;
    EXPECT_FALSE(DataCalendar::IsRewardPieceRevealed(january, 30));
    EXPECT_FALSE(DataCalendar::IsRewardPictureWhole(january));
    EXPECT_FALSE(DataCalendar::IsRewardPieceRevealed(january, 31));
}

}  // namespace
