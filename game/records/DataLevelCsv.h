// The level tables: the normal packs, the daily file and the time table, loaded once per run.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"
#include "game/rules/BoardRules.h"
#include "game/rules/Levels.h"

class DataLevelCsv {
public:
    // The one instance for the whole run.
    static DataLevelCsv* Instance();

    // The normal packs' resource names in pack order, and the daily file's.
    std::array<std::string, rules::kPackCount> nConfigs = rules::kPackNames;
    std::string dconfig = rules::kDailyPackName;

    // Entry p holds the non-empty lines of pack p in file order; a pack that failed to load
    // is an empty entry, so later packs keep their places.
    std::vector<std::vector<std::string>> normalLevelData;
    std::vector<std::vector<std::string>> dailyLevelData;
    // Entry k holds the integers of line k of the time table, empty lines included.
    std::vector<std::vector<int>> normalLevelTime;

    // Loads every table: packs 1 to 10 in the first frame, 11 to 20 in the second, the daily
    // file and the time table in the third. Runs once per application run.
    engine::Routine InitLevelData();
    // Loads "Level/normal/" + dataName (type "normal") or "Level/daily/" + dataName ("daily").
    void InitData(std::string_view type, std::string_view dataName);
    // The rows of one level; chapter and level are 1-based. Bad arguments log
    // "GetLevelData chapter = <c>, level = <l>" and give an empty layout.
    board::LevelRows GetLevelData(std::string_view type, int chapter, int level) const;
    void InitLevelTimeData();
    // The limits of a normal level (0-based id): element 0 three stars, element 1 two stars.
    // Without a line for the level, {150, 240}; a line with fewer than two values is padded
    // with those defaults, so both elements can always be read.
    std::vector<int> GetLevelTime(int levelId) const;

    // Empties every table (tests and tools that load other files).
    void Clear();

    static constexpr std::string_view kNormalPath = rules::kNormalFolder;
    static constexpr std::string_view kDailyPath = rules::kDailyFolder;
    static constexpr std::string_view kTimePath = rules::kTimePath;
};
