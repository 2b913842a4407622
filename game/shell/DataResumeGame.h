// The unfinished game: what the board was when the player left in the middle of a level, so
// that the next start can offer it where it was. A record of its own ("DataResumeGame"); no
// older record changes, and a save without it simply has nothing to resume.
#pragma once

#include <optional>
#include <string>

#include "game/rules/Define.h"
#include "game/shell/GameSaveData.h"

struct DataResumeGame {
    static constexpr const char* kKey = "DataResumeGame";

    Define::GameMode mode = Define::GameMode::normal;
    int32_t levelId = 0;  // 0-based normal level id
    // The daily challenge played: its line of the daily file and its calendar day.
    int32_t dailyId = 1;
    int32_t dailyPage = 0;
    int32_t dailyMonth = 0;
    int32_t dailyDate = 0;
    int32_t time = 0;  // seconds played
    int32_t shuffles = 0;
    int32_t undos = 0;
    int32_t rank = 3;
    int32_t redealTimes = 10;
    // The board's own text form (tiles, faces, removed pairs), read by the board.
    std::string board;

    // The stored game, or none. A record that is damaged, or whose values do not fit together,
    // is set aside by the save store (never lost) and logged; it is then not offered.
    static std::optional<DataResumeGame> Load();
    // Writes the record whole and flushes the store.
    void Save() const;
    // Forgets the stored game (it was won, given up or restarted).
    static void Clear();
    static bool Exists();

    bool operator==(const DataResumeGame&) const = default;
};

void to_json(RecordJson& j, const DataResumeGame& record);
void from_json(const RecordJson& j, DataResumeGame& record);
