// The unfinished game: what the board was when the player left in the middle of a level, so
// that the next start can offer it where it was. A record of its own ("DataResumeGame"); no
// older record changes, and a save without it simply has nothing to resume.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/core/GameState.h"
#include "game/records/GameSaveData.h"
#include "game/rules/Define.h"

struct DataResumeGame {
    static constexpr const char* kKey = "DataResumeGame";

    Define::GameMode mode = Define::GameMode::normal;
    int32_t levelId = 0;  // 0-based normal level id
    // The daily challenge played: its line of the daily file and its calendar day, by date
    // (dailyYear 0 in a record of an older version: the year of the calendar page). The page is
    // where the day was when the game was stored; a resumed game finds the day by its date.
    int32_t dailyId = 1;
    int32_t dailyPage = 0;
    int32_t dailyMonth = 0;
    int32_t dailyDate = 0;
    int32_t dailyYear = 0;
    int32_t time = 0;  // seconds played
    int32_t shuffles = 0;
    int32_t undos = 0;
    int32_t rank = 3;
    int32_t redealTimes = 10;
    // The board's own text form (tiles, faces, removed pairs), read by the board.
    std::string board;
    // The pairs put back that a redo takes off again, last put back last (tile ids).
    std::vector<std::vector<int32_t>> redo;

    // The record of a game in play (the daily day is the caller's to fill in).
    static DataResumeGame Of(const game::GameState& game);
    // The game the record holds, with the level's limits; none when its board or a value is not
    // one a game can reach.
    std::optional<game::GameState> Game(game::StarLimits limits) const;
    // Why the record may not be offered, or none: a normal level the level list does not open,
    // a daily challenge whose day has not come, is not on the calendar or does not go with its
    // level, or a value no game reaches.
    std::optional<std::string> Unplayable() const;
    // The calendar year of the daily day (dailyYear, or the page's year for an older record);
    // 0 when neither says.
    int DailyYear() const;

    // The game stored in store (the game's when none is given), or none. A record that is
    // damaged, or whose values do not fit together, is set aside by the save store (never lost)
    // and logged; it is then not offered.
    static std::optional<DataResumeGame> Load(GameSaveData& store);
    static std::optional<DataResumeGame> Load() { return Load(*GameSaveData::Instance()); }
    // Writes the record whole and flushes the store.
    void Save(GameSaveData& store) const;
    void Save() const { Save(*GameSaveData::Instance()); }
    // Forgets the stored game (it was won, given up or restarted).
    static void Clear(GameSaveData& store);
    static void Clear() { Clear(*GameSaveData::Instance()); }
    static bool Exists();

    bool operator==(const DataResumeGame&) const = default;
};

void to_json(RecordJson& j, const DataResumeGame& record);
void from_json(const RecordJson& j, DataResumeGame& record);
