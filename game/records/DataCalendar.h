// The challenge calendar: a rolling window of twelve months with each day's completion.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/records/GameSaveData.h"
#include "sdk/core/Singleton.h"

// The saved record. Invariants (checked on load): the three lists have 12 entries, every month
// 1 to 12 occurs once, and page i has one entry per day of (years[i], months[i]).
class DataCalendar {
public:
    static constexpr int kPages = 12;
    static constexpr int kChallengeDays = 30;  // the 31st has no challenge

    std::vector<int32_t> years;
    std::vector<int32_t> months;
    std::vector<std::vector<int32_t>> dateReward;  // 0 not completed, 1 completed; index 0 is day 1
    // Completed days (yyyymmdd, ascending) that no page shows: those a clock set ahead took off
    // the calendar (see CheckUpdateMonths). A page of their year and month shows them again, so
    // no completed day is lost. Not written while empty, so the record keeps its three lists
    // whenever every completion it keeps lies on a page.
    std::vector<int32_t> completedDays;

    // The default calendar: January to December of the current year, nothing completed.
    DataCalendar();
    // A record with empty lists, what a load starts from.
    static DataCalendar Empty();

    // The game's first day: no day before it can have been played, so a clock that reads
    // earlier (a device reset to 1970) is not believed.
    static constexpr LocalDate kFirstDay{2020, 1, 1};
    // Whether the calendar rolls and records by this date: from kFirstDay to 31 December 9999.
    static bool ClockUsable(const LocalDate& today);

    static int GetDaysOfMonth(int year, int month);
    // Moves every page whose month has come round again to the end with the current year, its
    // days as completedDays has them, so that the window ends with the current month. See the
    // .cpp for the rule.
    void CheckUpdateMonths();
    // Every completed day, on the pages (whose year and month are real) and off them, ascending.
    std::vector<int32_t> AllCompletions() const;
    // Marks on every page the days of `all` for its year and month; the rest become
    // completedDays (at most ten years of them, the latest).
    void ShowCompletions(std::vector<int32_t> all);
    static int32_t DateKey(int year, int month, int day) {
        return year * 10000 + month * 100 + day;
    }

    // Throws RecordFormatError when the invariants above do not hold.
    void Validate() const;

    // The daily level id of day `day` of `month`: (month - 1) * 30 + day, 1 to 360; none for
    // the 31st or a date outside the calendar.
    static std::optional<int> GetChallengeLevelId(int month, int day);
    // Piece `piece` (1 to 30) of a month's reward picture is shown when that day is completed,
    // or always when the month has fewer days than the piece number.
    static bool IsRewardPieceRevealed(const std::vector<int32_t>& dates, int piece);
    // Every piece 1 to 30 is revealed.
    static bool IsRewardPictureWhole(const std::vector<int32_t>& dates);

    bool operator==(const DataCalendar&) const = default;

private:
    struct EmptyTag {};
    explicit DataCalendar(EmptyTag) {}
};

void to_json(RecordJson& j, const DataCalendar& c);
void from_json(const RecordJson& j, DataCalendar& c);

// The calendar store: loads (or builds), rolls and saves the record once per run.
class DataCalendarChallenge : public Lumo::Singleton<DataCalendarChallenge> {
public:
    static constexpr const char* DataCalendarName = "DataCalendar";

    // Loads (or creates) the record when the holder is created.
    void Awake() override { Init(); }

    // A record that is missing, empty or unreadable gives the default calendar.
    void Init();
    void Save();
    std::vector<int32_t>& GetYears() { return dataCalendar.years; }
    std::vector<int32_t>& GetMonths() { return dataCalendar.months; }
    // The live day list of a page.
    std::vector<int32_t>& GetDates(int calendarIndex);
    // Marks day `date` (1-based) of page calendarIndex completed and saves at once.
    void CompleteDate(int calendarIndex, int date);
    // Marks the day of that date completed and saves at once: on its page when the calendar
    // shows its month, else kept with the completions no page shows. A day that does not exist or
    // has not come changes nothing (logged).
    void CompleteDay(int year, int month, int date);
    // Whether today's challenge is still open, on the first page of the current month.
    bool GetTodayChallenge() const;

    DataCalendar dataCalendar;
};
