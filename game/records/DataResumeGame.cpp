// The unfinished game's record.
#include "game/records/DataResumeGame.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "game/records/DataCalendar.h"
#include "game/records/DataGameProgress.h"
#include "game/rules/Levels.h"

// Carries a game in play into storage and back. Of copies the values out of a GameState, the
// caller adds the calendar day of a daily game, and Save writes the record whole. On the way back
// Load turns away damaged or impossible values, Unplayable tests the level or day against the
// player's progress and the calendar, and Game rebuilds the board before restoring the counters
// onto it. Load checks the board's text just for being non-empty, so a record that loads can still
// prove unplayable.
void to_json(RecordJson& j, const DataResumeGame& r) {
    j = RecordJson::object();
    j["mode"] = std::string(Define::GameModeName(r.mode));
    j["levelId"] = r.levelId;
    j["dailyId"] = r.dailyId;
    j["dailyPage"] = r.dailyPage;
    j["dailyMonth"] = r.dailyMonth;
    j["dailyDate"] = r.dailyDate;
    // A year of 0 means unknown and is left out, so that DailyYear falls back to the calendar page
    // after reading.
    if (r.dailyYear != 0) j["dailyYear"] = r.dailyYear;
    j["time"] = r.time;
    j["shuffles"] = r.shuffles;
    j["undos"] = r.undos;
    j["rank"] = r.rank;
    j["redealTimes"] = r.redealTimes;
    j["board"] = r.board;
    if (!r.redo.empty()) j["redo"] = r.redo;
}

void from_json(const RecordJson& j, DataResumeGame& r) {
    using record_json::ReadField;
    // Starting from the defaults keeps a reused object from holding on to old values where a key
    // is absent.
    r = DataResumeGame{};
    std::string mode = "normal";
    ReadField(j, "mode", mode);
    const auto parsed = Define::GameModeFromName(mode);
    // An unknown name must not fall back to normal: the mode decides whether levelId or the daily
    // fields are checked later.
    if (!parsed) throw RecordFormatError("\"mode\" is not a game mode: " + mode);
    r.mode = *parsed;
    ReadField(j, "levelId", r.levelId);
    ReadField(j, "dailyId", r.dailyId);
    ReadField(j, "dailyPage", r.dailyPage);
    ReadField(j, "dailyMonth", r.dailyMonth);
    ReadField(j, "dailyDate", r.dailyDate);
    ReadField(j, "dailyYear", r.dailyYear);
    ReadField(j, "time", r.time);
    ReadField(j, "shuffles", r.shuffles);
    ReadField(j, "undos", r.undos);
    ReadField(j, "rank", r.rank);
    ReadField(j, "redealTimes", r.redealTimes);
    ReadField(j, "board", r.board);
    ReadField(j, "redo", r.redo);
    // The JSON allows inner lists of any length, while Game takes two tile ids from each.
    for (const auto& pair : r.redo) {
        if (pair.size() != 2) throw RecordFormatError("\"redo\" holds an entry that is not a pair");
    }
}

DataResumeGame DataResumeGame::Of(const game::GameState& game) {
    DataResumeGame r;
    r.mode = game.Mode();
    r.levelId = game.LevelId();
    r.dailyId = game.DailyId();
    r.time = game.Time();
    r.shuffles = game.Shuffles();
    r.undos = game.Undos();
    r.rank = game.Rank();
    r.redealTimes = game.RedealTimesLeft();
    r.board = game.Board().ToJson();
    for (const auto& pair : game.RedoPairs()) r.redo.push_back({pair[0], pair[1]});
    return r;
}

std::optional<game::GameState> DataResumeGame::Game(game::StarLimits limits) const {
    auto board = board::Board::FromJson(this->board);
    // A cleared board is a finished game, which leaves nothing to resume.
    if (!board || board->Cleared()) return std::nullopt;
    game::GameState game(mode, levelId, dailyId, limits, std::move(*board));
    std::vector<std::array<int, 2>> pairs;
    for (const auto& pair : redo) {
        // Checked again because a record can be filled without from_json; a shorter entry would be
        // read past its end.
        if (pair.size() != 2) return std::nullopt;
        pairs.push_back({pair[0], pair[1]});
    }
    if (!game.Restore(time, shuffles, undos, rank, redealTimes, std::move(pairs)))
        return std::nullopt;
    return game;
}

int DataResumeGame::DailyYear() const {
    if (dailyYear != 0) return dailyYear;
    const DataCalendarChallenge* calendar = DataCalendarChallenge::Instance();
    if (calendar == nullptr) return 0;
    const DataCalendar& c = calendar->dataCalendar;
    // The page indexes two parallel lists, so it must lie within both, and its month must still be
    // the stored one. With dailyPage 2 and dailyMonth 5, a months[2] of 6 gives 0 rather than the
    // year of another month.
    if (dailyPage < 0 || dailyPage >= static_cast<int>(c.months.size()) ||
        dailyPage >= static_cast<int>(c.years.size()) || c.months[dailyPage] != dailyMonth) {
        return 0;
    }
    return c.years[dailyPage];
}

std::optional<std::string> DataResumeGame::Unplayable() const {
    // The rebuilt game is thrown away, so default star limits will do: what counts is whether the
    // board and values form a game.
    if (!Game({})) return "its board or its values are not those of a game";
    if (mode == Define::GameMode::normal) {
        if (levelId < 0 || levelId >= rules::kNormalLevels) return "it names no level";
        DataGameProgress* progress = DataGameProgress::Instance();
        const DataGameLevelSave* level =
            progress != nullptr ? progress->GetLevel(levelId) : nullptr;
        if (level == nullptr || level->levelState == Define::LevelState::isLock)
            return "its level is locked";
        return std::nullopt;
    }
    const auto id = DataCalendar::GetChallengeLevelId(dailyMonth, dailyDate);
    if (!id || *id != dailyId) return "its day is not the daily challenge it names";
    const int year = DailyYear();
    if (year == 0) return "its day has no year";
    // The year has to be known by now, since the length of February depends on it.
    if (dailyDate > DataCalendar::GetDaysOfMonth(year, dailyMonth)) return "its day does not exist";
    const LocalDate today = Today();
    // Strictly later days are refused, so today's challenge passes.
    if (DataCalendar::DateKey(year, dailyMonth, dailyDate) >
        DataCalendar::DateKey(today.year, today.month, today.day)) {
        return "its day has not come";
    }
    const DataCalendarChallenge* calendar = DataCalendarChallenge::Instance();
    if (calendar == nullptr) return "there is no calendar";
    const DataCalendar& c = calendar->dataCalendar;
    // Searches by year and month instead of trusting dailyPage, which is where the day was when
    // the game was stored.
    for (size_t i = 0; i < c.months.size() && i < c.years.size(); ++i) {
        if (c.years[i] == year && c.months[i] == dailyMonth) return std::nullopt;
    }
    return "its day is not on the calendar";
}

std::optional<DataResumeGame> DataResumeGame::Load(GameSaveData& store) {
    const auto valid = [](const DataResumeGame& r) {
        if (r.levelId < 0 || r.time < 0 || r.time > game::GameState::kMaxTime || r.shuffles < 0 ||
            r.undos < 0 || r.rank < 1 || r.rank > 3 || r.board.empty()) {
            throw RecordFormatError("the unfinished game's values do not fit together");
        }
    };
    bool salvaged = false;
    auto record = store.LoadOrSetAside<DataResumeGame>(kKey, valid, &salvaged);
    if (!record) {
        // Unreadable, or values no game reaches: kept aside by the store, and not read again at
        // every start.
        Clear(store);
        return std::nullopt;
    }
    if (salvaged) {
        // Part of a game is no game: a salvaged record is not offered.
        engine::LogWarning("DataResumeGame: the stored game was damaged and is not offered");
        Clear(store);
        return std::nullopt;
    }
    return record;
}

void DataResumeGame::Save(GameSaveData& store) const {
    store.Save(kKey, *this);
}

// Deleting an absent key does nothing, so Load can call this even when the store has already moved
// the record away.
void DataResumeGame::Clear(GameSaveData& store) {
    store.Delete(kKey);
}

bool DataResumeGame::Exists() {
    return engine::PlayerPrefs::HasKey(kKey);
}
