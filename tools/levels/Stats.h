// The stats table: sizes and deal behaviour of the shipped levels, per pack and overall.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/levels/DealStats.h"
#include "tools/levels/Layout.h"

namespace levels {

struct Spread {
    int min = 0;
    int median = 0;
    int max = 0;
};

struct GroupStats {
    std::string name;
    int levels = 0;
    Spread tiles;
    Spread layers;
    DealStats deals;
    int worstRestarts = 0;        // most restarts any one level needed
    std::string worstLevel;       // that level ("pack:line"), empty when none restarted
    double worstDeadEndRate = 0;  // highest dead-end rate of one level
};

struct StatsReport {
    int dealsPerLevel = 0;
    std::vector<GroupStats> groups;  // the packs in order, then the daily file
    GroupStats overall;
};

struct StatsOptions {
    int deals = 200;
    int pictureCount = kDefaultPictureCount;
    std::uint64_t seed = 1;
    unsigned threads = 0;  // 0: one per processor
};

// Reads the shipped files under root. False with a message when a file cannot be read.
bool ComputeStats(const std::filesystem::path& root, const StatsOptions& options,
                  StatsReport& report, std::string& error);

std::string StatsTable(const StatsReport& report);
std::string StatsJson(const StatsReport& report);

// Reads one layout file's levels; false when it cannot be read.
bool ReadLayoutFile(const std::filesystem::path& path, std::vector<Layout>& levels);

}  // namespace levels
