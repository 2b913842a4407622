// The challenge calendar record, its roll, and its store.
#include "game/records/DataCalendar.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <tuple>

#include "engine/Log.h"

DataCalendar::DataCalendar() {
    for (int month = 1; month <= kPages; ++month) {
        const int year = Today().year;
        years.push_back(year);
        months.push_back(month);
        dateReward.emplace_back(GetDaysOfMonth(year, month), 0);
    }
}

DataCalendar DataCalendar::Empty() {
    return DataCalendar(EmptyTag{});
}

int DataCalendar::GetDaysOfMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return kDays[month - 1];
}

bool DataCalendar::ClockUsable(const LocalDate& today) {
    if (today.year > 9999) return false;
    return std::tie(today.year, today.month, today.day) >=
           std::tie(kFirstDay.year, kFirstDay.month, kFirstDay.day);
}

// A page is due when its month has come round again: it is not after the current month and its
// year is an earlier one. Due pages move to the end with the current year (not their old year
// plus one) and fresh days, in month order, so the window always ends with the current month;
// every other page keeps its year and its completions. After a gap of over a year, later months
// keep their old year until their own month comes round. Every due page is taken, not only a
// run at the front: after a gap of more than a year the front page can be a later month of an
// old year (April 2024 seen in February 2027) with the due months behind it.
//
// A page of a later year than today's means the clock was set ahead and has come back: each
// such page goes back to the latest year its month has had by today (this year for the months
// up to the current one, last year for the later ones), so the window is again the one the
// player last saw in that year.
//
// Completed days are kept by date, so the pages show them again whatever the clock does: the
// days of a due page are kept (in completedDays) when the latest completed day of the calendar
// is among them, as it is when the clock is set a year or more past the last day played; when
// days played since lie on other pages, the due page's days are a year old and the roll
// discards them, as the window's yearly roll does, and the record keeps its three lists alone.
// A clock before the game's first day or past year 9999 rolls nothing.
void DataCalendar::CheckUpdateMonths() {
    const LocalDate today = Today();
    if (!ClockUsable(today)) return;
    std::vector<int32_t> all = AllCompletions();
    const size_t pages = std::min({years.size(), months.size(), dateReward.size()});
    bool moved = false;
    std::vector<int32_t> rolledOff;
    for (size_t i = 0; i < pages; ++i) {
        if (years[i] > today.year) {
            years[i] = months[i] <= today.month ? today.year : today.year - 1;
            moved = true;
        } else if (years[i] < today.year && months[i] <= today.month) {
            for (size_t d = 1; d <= dateReward[i].size(); ++d)
                if (dateReward[i][d - 1] == 1)
                    rolledOff.push_back(DateKey(years[i], months[i], static_cast<int>(d)));
            years[i] = today.year;
            moved = true;
        }
    }
    if (moved) {
        std::vector<size_t> order(pages);
        for (size_t i = 0; i < pages; ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
            return std::tie(years[a], months[a]) < std::tie(years[b], months[b]);
        });
        std::vector<int32_t> sortedYears, sortedMonths;
        std::vector<std::vector<int32_t>> freshDays;
        for (size_t i : order) {
            sortedYears.push_back(years[i]);
            sortedMonths.push_back(months[i]);
            freshDays.emplace_back(GetDaysOfMonth(years[i], months[i]), 0);
        }
        years = std::move(sortedYears);
        months = std::move(sortedMonths);
        dateReward = std::move(freshDays);
    }
    if (!rolledOff.empty() && !all.empty() &&
        all.back() > *std::max_element(rolledOff.begin(), rolledOff.end())) {
        std::sort(rolledOff.begin(), rolledOff.end());
        std::vector<int32_t> kept;
        std::set_difference(all.begin(), all.end(), rolledOff.begin(), rolledOff.end(),
                            std::back_inserter(kept));
        all = std::move(kept);
    }
    ShowCompletions(std::move(all));
}

std::vector<int32_t> DataCalendar::AllCompletions() const {
    const size_t pages = std::min({years.size(), months.size(), dateReward.size()});
    std::vector<int32_t> all = completedDays;
    for (size_t i = 0; i < pages; ++i) {
        if (years[i] < 1 || years[i] > 9999 || months[i] < 1 || months[i] > 12) continue;
        const int days = std::min<int>(static_cast<int>(dateReward[i].size()),
                                       GetDaysOfMonth(years[i], months[i]));
        for (int d = 1; d <= days; ++d)
            if (dateReward[i][d - 1] == 1) all.push_back(DateKey(years[i], months[i], d));
    }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

void DataCalendar::ShowCompletions(std::vector<int32_t> all) {
    const size_t pages = std::min({years.size(), months.size(), dateReward.size()});
    std::vector<int32_t> shown;
    for (size_t i = 0; i < pages; ++i) {
        for (size_t d = 1; d <= dateReward[i].size(); ++d) {
            const int32_t key = DateKey(years[i], months[i], static_cast<int>(d));
            if (std::binary_search(all.begin(), all.end(), key)) {
                dateReward[i][d - 1] = 1;
                shown.push_back(key);
            }
        }
    }
    std::sort(shown.begin(), shown.end());
    std::vector<int32_t> rest;
    std::set_difference(all.begin(), all.end(), shown.begin(), shown.end(),
                        std::back_inserter(rest));
    // At most one completion a day: ten years of days bound the list; beyond, the oldest go.
    constexpr size_t kMaxDays = 3660;
    if (rest.size() > kMaxDays) rest.erase(rest.begin(), rest.end() - kMaxDays);
    completedDays = std::move(rest);
}

void DataCalendar::Validate() const {
    if (years.size() != kPages || months.size() != kPages || dateReward.size() != kPages)
        throw RecordFormatError("the calendar does not have 12 pages in each list");
    std::array<bool, 13> seen{};
    for (size_t i = 0; i < kPages; ++i) {
        const int month = months[i];
        if (month < 1 || month > 12 || seen[month])
            throw RecordFormatError("the calendar's months are not 1 to 12 once each");
        seen[month] = true;
        if (static_cast<int>(dateReward[i].size()) != GetDaysOfMonth(years[i], month))
            throw RecordFormatError("page " + std::to_string(i) +
                                    " does not have one entry per day");
    }
}

std::optional<int> DataCalendar::GetChallengeLevelId(int month, int day) {
    if (month < 1 || month > 12 || day < 1 || day > kChallengeDays) return std::nullopt;
    return (month - 1) * kChallengeDays + day;
}

bool DataCalendar::IsRewardPieceRevealed(const std::vector<int32_t>& dates, int piece) {
    if (piece < 1 || piece > kChallengeDays) return false;
    if (piece > static_cast<int>(dates.size())) return true;
    return dates[piece - 1] == 1;
}

bool DataCalendar::IsRewardPictureWhole(const std::vector<int32_t>& dates) {
    for (int piece = 1; piece <= kChallengeDays; ++piece)
        if (!IsRewardPieceRevealed(dates, piece)) return false;
    return true;
}

void to_json(RecordJson& j, const DataCalendar& c) {
    j = RecordJson::object();
    j["years"] = c.years;
    j["months"] = c.months;
    j["dateReward"] = c.dateReward;
    if (!c.completedDays.empty()) j["completedDays"] = c.completedDays;
}

void from_json(const RecordJson& j, DataCalendar& c) {
    c = DataCalendar::Empty();
    record_json::ReadField(j, "years", c.years);
    record_json::ReadField(j, "months", c.months);
    record_json::ReadField(j, "dateReward", c.dateReward);
    record_json::ReadField(j, "completedDays", c.completedDays);
    std::sort(c.completedDays.begin(), c.completedDays.end());
}

void DataCalendarChallenge::Init() {
    GameSaveData* store = GameSaveData::Instance();
    auto loaded = store->LoadOrSetAside<DataCalendar>(DataCalendarName);
    if (loaded) {
        try {
            loaded->Validate();
        } catch (const RecordFormatError& e) {
            // The pages cannot be used, but the days completed on those that can still be read
            // are kept by date and shown on the new calendar.
            engine::LogError(std::string("InitData exception = ") + e.what());
            store->KeepCopy(DataCalendarName,
                            "its pages are damaged; starting from a new "
                            "calendar with the completed days kept");
            DataCalendar fresh;
            fresh.completedDays = loaded->AllCompletions();
            *loaded = std::move(fresh);
        }
    }
    const bool had = loaded.has_value();
    dataCalendar = loaded ? std::move(*loaded) : DataCalendar();
    // A clock the calendar cannot trust (before the game's first day, past year 9999) changes
    // nothing stored.
    if (had && !DataCalendar::ClockUsable(Today())) return;
    dataCalendar.CheckUpdateMonths();
    Save();
}

void DataCalendarChallenge::Save() {
    GameSaveData::Instance()->Save(DataCalendarName, dataCalendar);
}

std::vector<int32_t>& DataCalendarChallenge::GetDates(int calendarIndex) {
    static std::vector<int32_t> none;
    if (calendarIndex < 0 || calendarIndex >= static_cast<int>(dataCalendar.dateReward.size())) {
        engine::LogWarning("GetDates: no calendar page " + std::to_string(calendarIndex));
        none.clear();
        return none;
    }
    return dataCalendar.dateReward[calendarIndex];
}

void DataCalendarChallenge::CompleteDate(int calendarIndex, int date) {
    auto& pages = dataCalendar.dateReward;
    if (calendarIndex < 0 || calendarIndex >= static_cast<int>(pages.size()) || date < 1 ||
        date > static_cast<int>(pages[calendarIndex].size())) {
        engine::LogWarning("CompleteDate: no day " + std::to_string(date) + " on calendar page " +
                           std::to_string(calendarIndex));
        return;
    }
    pages[calendarIndex][date - 1] = 1;
    Save();
}

void DataCalendarChallenge::CompleteDay(int year, int month, int date) {
    const LocalDate today = Today();
    if (month < 1 || month > 12 || date < 1 || year < 1 || year > 9999 ||
        date > DataCalendar::GetDaysOfMonth(year, month) ||
        DataCalendar::DateKey(year, month, date) >
            DataCalendar::DateKey(today.year, today.month, today.day)) {
        engine::LogWarning("CompleteDay: " + std::to_string(year) + "-" + std::to_string(month) +
                           "-" + std::to_string(date) + " is not a day that has come");
        return;
    }
    DataCalendar& c = dataCalendar;
    const size_t pages = std::min({c.years.size(), c.months.size(), c.dateReward.size()});
    for (size_t i = 0; i < pages; ++i) {
        if (c.years[i] == year && c.months[i] == month) {
            CompleteDate(static_cast<int>(i), date);
            return;
        }
    }
    std::vector<int32_t> all = c.AllCompletions();
    const int32_t key = DataCalendar::DateKey(year, month, date);
    if (std::find(all.begin(), all.end(), key) == all.end()) {
        all.insert(std::upper_bound(all.begin(), all.end(), key), key);
        c.ShowCompletions(std::move(all));
    }
    Save();
}

bool DataCalendarChallenge::GetTodayChallenge() const {
    const LocalDate today = Today();
    const auto& months = dataCalendar.months;
    const auto it = std::find(months.begin(), months.end(), today.month);
    if (it == months.end()) return false;
    const auto& dates = dataCalendar.dateReward[it - months.begin()];
    // A day the page does not have (a clock moved between years) cannot have been completed.
    if (today.day > static_cast<int>(dates.size())) return true;
    return dates[today.day - 1] == 0;
}
