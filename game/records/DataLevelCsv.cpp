// The level tables: loading by resource path and handing out one level's rows or limits.
#include "game/records/DataLevelCsv.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/rules/Define.h"

// Reads the level text files into line tables and answers lookups from them. InitLevelData must
// have run first, since lookups only read what it stored; it is a coroutine and fills the tables
// over several frames. Level lines stay as text until GetLevelData parses the one asked for, while
// the time table is parsed on loading.
DataLevelCsv* DataLevelCsv::Instance() {
    static DataLevelCsv instance;
    return &instance;
}

engine::Routine DataLevelCsv::InitLevelData() {
    // A second run reloads rather than appending a second copy of every pack.
    normalLevelData.clear();
    dailyLevelData.clear();
    for (size_t p = 0; p < nConfigs.size(); ++p) {
        InitData(Define::GameModeName(Define::GameMode::normal), nConfigs[p]);
        // Gives up the frame after p = 9 and p = 19, so a lookup made between frames sees only the
        // packs loaded so far.
        if ((p + 1) % 10 == 0) co_await engine::NextFrame{};
    }
    InitData(Define::GameModeName(Define::GameMode::daily), dconfig);
    InitLevelTimeData();
}

void DataLevelCsv::InitData(std::string_view type, std::string_view dataName) {
    const auto mode = Define::GameModeFromName(type);
    if (!mode) {
        engine::LogError("InitData type = " + std::string(type) + " is not a level type");
        return;
    }
    const std::string path =
        std::string(*mode == Define::GameMode::normal ? kNormalPath : kDailyPath) +
        std::string(dataName);
    std::vector<std::string> lines;
    if (auto text = engine::Resources::LoadText(path)) {
        // Blank lines are dropped here, so a level number counts non-empty lines only.
        lines = board::SplitLines(*text, false);
    } else {
        engine::LogError("Level file " + path + " could not be loaded; it has no levels");
    }
    auto& table = *mode == Define::GameMode::normal ? normalLevelData : dailyLevelData;
    // Pushed even when loading failed: the position in the table is the chapter number less one.
    table.push_back(std::move(lines));
}

board::LevelRows DataLevelCsv::GetLevelData(std::string_view type, int chapter, int level) const {
    const auto mode = Define::GameModeFromName(type);
    const auto* table = !mode                               ? nullptr
                        : *mode == Define::GameMode::normal ? &normalLevelData
                                                            : &dailyLevelData;
    // The order matters: the chapter is checked before it is used as an index to get the pack's
    // line count.
    if (table == nullptr || chapter < 1 || chapter > static_cast<int>(table->size()) || level < 1 ||
        level > static_cast<int>((*table)[chapter - 1].size())) {
        engine::LogError("GetLevelData chapter = " + std::to_string(chapter) +
                         ", level = " + std::to_string(level));
        return {};
    }
    // Both numbers are 1-based, so chapter 2, level 3 reads entry [1][2].
    return board::ParseLevelLine((*table)[chapter - 1][level - 1]);
}

void DataLevelCsv::InitLevelTimeData() {
    // Cleared before loading, so after a failed load GetLevelTime falls back to the defaults.
    normalLevelTime.clear();
    const auto text = engine::Resources::LoadText(kTimePath);
    if (!text) {
        engine::LogError(std::string("Level time table ") + std::string(kTimePath) +
                         " could not be loaded; every level gets 150 and 240 seconds");
        return;
    }
    // Blank lines are kept here, because the line's position is the level id.
    for (const std::string& line : board::SplitLines(*text, true)) {
        normalLevelTime.push_back(board::ParseTimeLine(line));
    }
}

std::vector<int> DataLevelCsv::GetLevelTime(int levelId) const {
    if (levelId < 0 || levelId >= static_cast<int>(normalLevelTime.size())) {
        return {board::kDefaultThreeStarsTime, board::kDefaultTwoStarsTime};
    }
    // A copy, so the padding below never changes the stored table. A line holding only 100 gives
    // {100, 240}.
    std::vector<int> limits = normalLevelTime[levelId];
    if (limits.size() < 1) limits.push_back(board::kDefaultThreeStarsTime);
    if (limits.size() < 2) limits.push_back(board::kDefaultTwoStarsTime);
    return limits;
}

void DataLevelCsv::Clear() {
    normalLevelData.clear();
    dailyLevelData.clear();
    normalLevelTime.clear();
}
