// The level generator: seeded and deterministic, it makes every pack, the daily file and the
// time table.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/levels/DealStats.h"
#include "tools/levels/Layout.h"
#include "tools/levels/Packs.h"
#include "tools/levels/Themes.h"

namespace levels {

constexpr std::uint64_t kDefaultSeed = 20240601;

// What one pack is made of and how large its levels grow from first to last.
struct PackPlan {
    std::string name;
    std::vector<std::string> themes;
    int minTiles = 0;  // target of the first level
    int maxTiles = 0;  // target of the last level
    Style style;
};
const std::vector<PackPlan>& NormalPlans();
const PackPlan& DailyPlan();

struct GenerateOptions {
    std::uint64_t seed = kDefaultSeed;
    int packs = 20;  // the first this many packs
    int levelsPerPack = kLevelsPerPack;
    int dailyLevels = kDailyLevels;
    bool times = true;   // calibrate the time table
    int timeDeals = 64;  // model plays per level for the time table
    int dealTries = 64;  // single deals per candidate for the dead-end test
    double maxDeadEndRate = 0.25;
    PlayerModel player;
    std::function<void(const std::string&)> progress;  // one line per finished pack
};

struct GeneratedLevels {
    std::vector<std::vector<Layout>> packs;
    std::vector<Layout> daily;
    std::vector<TimeLimits> times;      // per normal level id
    std::vector<std::string> failures;  // levels no candidate was found for
};

GeneratedLevels Generate(const GenerateOptions& options);

// Figures of one theme for a designer to look at: `count` figures cycling through its variants,
// each fitted to `tiles` tiles, with the style of the first pack made of the theme. Figures
// that cannot be fitted are left out.
std::vector<Layout> PreviewTheme(const std::string& theme, int tiles, int count,
                                 std::uint64_t seed);

// File texts: one line per level, "\n" line ends, a final line end.
std::string LayoutFileText(const std::vector<Layout>& levels);
std::string TimeFileText(const std::vector<TimeLimits>& times);

// Writes the files of levels under root (the resources folder). False (with a message) on a
// write failure; files are written whole to a temporary name and renamed into place.
bool WriteLevelFiles(const std::filesystem::path& root, const GeneratedLevels& levels,
                     std::string& error);

}  // namespace levels
