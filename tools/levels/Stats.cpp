// The stats table: sizes and deal behaviour of the shipped levels, per pack and overall.
#include "tools/levels/Stats.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "tools/levels/Packs.h"

namespace levels {

// The vector is cleared only once the file is open, so a file that cannot be opened leaves the
// caller's levels as they were. Line i of the file becomes levels[i].
bool ReadLayoutFile(const std::filesystem::path& path, std::vector<Layout>& levels) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    levels.clear();
    for (const std::string& line : board::SplitLines(buffer.str(), false)) {
        levels.push_back(DecodeLine(line));
    }
    return true;
}

namespace {

Spread SpreadOf(std::vector<int> values) {
    Spread s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    s.min = values.front();
    s.max = values.back();
    // With an even count this is the upper of the two middle values: 1, 2, 3, 10 gives 3. The
    // result is thus a value that really occurs.
    s.median = values[values.size() / 2];
    return s;
}

// One level to measure. The layout pointer refers into the file lists of ComputeStats, which must
// outlive the entry and keep their size; stats stays empty until a worker fills it in.
struct Entry {
    const Layout* layout;
    std::string where;
    int group;
    DealStats stats;
};

GroupStats Summarise(const std::string& name, const std::vector<const Entry*>& entries) {
    GroupStats g;
    g.name = name;
    g.levels = static_cast<int>(entries.size());
    std::vector<int> tiles;
    std::vector<int> layers;
    for (const Entry* e : entries) {
        tiles.push_back(static_cast<int>(e->layout->size()));
        layers.push_back(LayerCount(*e->layout));
        g.deals.Add(e->stats);
        // Strictly greater, so on a tie the earlier level keeps its place as the worst.
        if (e->stats.restarts > g.worstRestarts) {
            g.worstRestarts = e->stats.restarts;
            g.worstLevel = e->where;
        }
        // Tracked apart from the restarts: the highest dead-end rate may come from a level other
        // than worstLevel.
        g.worstDeadEndRate = std::max(g.worstDeadEndRate, e->stats.DeadEndRate());
    }
    g.tiles = SpreadOf(tiles);
    g.layers = SpreadOf(layers);
    return g;
}

}  // namespace

// Reads all files, measures each level on worker threads, then sums up per file and overall. A
// file that cannot be read ends the run before any measuring and leaves report untouched.
bool ComputeStats(const std::filesystem::path& root, const StatsOptions& options,
                  StatsReport& report, std::string& error) {
    // One list per pack, with the daily levels at index kPackCount. The size is fixed here because
    // the entries below point into these lists.
    std::vector<std::vector<Layout>> files(kPackCount + 1);
    std::vector<std::string> names;
    for (int p = 0; p <= kPackCount; ++p) {
        const std::string path = p < kPackCount ? NormalPackPath(p) : kDailyPath;
        if (!ReadLayoutFile(root / path, files[p])) {
            error = "cannot read " + (root / path).string();
            return false;
        }
        names.push_back(p < kPackCount ? kPackNames[p] : "daily");
    }
    std::vector<Entry> entries;
    for (int p = 0; p <= kPackCount; ++p) {
        for (std::size_t i = 0; i < files[p].size(); ++i) {
            // Levels are labelled from 1, so the first daily level is "daily:1".
            entries.push_back({&files[p][i], names[p] + ":" + std::to_string(i + 1), p, {}});
        }
    }
    // hardware_concurrency may return 0 when the number is unknown, so at least one worker is
    // forced.
    const unsigned threads =
        options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < threads; ++w) {
        // w is captured by value because the loop goes on changing it while the thread runs. The
        // rest is used by reference, which holds as the threads are joined before the function
        // goes on.
        workers.emplace_back([&, w] {
            // Workers take every threads-th entry: with 4 threads, worker 1 gets 1, 5, 9 and so
            // on. No two write the same entry, and the vector does not grow meanwhile, so no lock
            // is needed.
            for (std::size_t i = w; i < entries.size(); i += threads) {
                // The seed comes from the level's index and not from the worker, so the number of
                // threads does not change it. With seed 1 the first two levels get 1000003 and
                // 1000004.
                entries[i].stats = MeasureDeals(*entries[i].layout, options.deals,
                                                options.seed * 1000003u + i, options.pictureCount);
            }
        });
    }
    // The summaries below read the stats, so all workers have to be done first.
    for (auto& t : workers) t.join();

    report = StatsReport{};
    report.dealsPerLevel = options.deals;
    std::vector<const Entry*> all;
    for (int p = 0; p <= kPackCount; ++p) {
        std::vector<const Entry*> group;
        for (const Entry& e : entries) {
            if (e.group == p) group.push_back(&e);
        }
        report.groups.push_back(Summarise(names[p], group));
    }
    for (const Entry& e : entries) all.push_back(&e);
    report.overall = Summarise("overall", all);
    return true;
}

namespace {

// Rates are stored as fractions and shown in percent, 0.125 as 12.50%. The field widths belong to
// the header text in StatsTable and have to change together with it. snprintf cuts a line that
// would overrun the buffer.
std::string Row(const GroupStats& g) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer,
                  "%-15s %4d  %3d %3d %3d   %d %d %d   %6.2f%%  %6.2f%%  %6.3f%%  %5d  %6.1f%%  %s",
                  g.name.c_str(), g.levels, g.tiles.min, g.tiles.median, g.tiles.max, g.layers.min,
                  g.layers.median, g.layers.max, 100.0 * g.deals.DeadEndRate(),
                  100.0 * g.worstDeadEndRate, 100.0 * g.deals.RestartRate(), g.worstRestarts,
                  100.0 * g.deals.StuckRate(), g.worstLevel.empty() ? "-" : g.worstLevel.c_str());
    return buffer;
}

// Unlike in the table, rates stay fractions here, and the raw counts are given beside them.
nlohmann::json GroupJson(const GroupStats& g) {
    return {{"name", g.name},
            {"levels", g.levels},
            {"tiles", {{"min", g.tiles.min}, {"median", g.tiles.median}, {"max", g.tiles.max}}},
            {"layers", {{"min", g.layers.min}, {"median", g.layers.median}, {"max", g.layers.max}}},
            {"deals", g.deals.deals},
            {"attempts", g.deals.attempts},
            {"deadEnds", g.deals.deadEnds},
            {"deadEndRate", g.deals.DeadEndRate()},
            {"worstDeadEndRate", g.worstDeadEndRate},
            {"restarts", g.deals.restarts},
            {"restartRate", g.deals.RestartRate()},
            {"worstRestarts", g.worstRestarts},
            {"worstLevel", g.worstLevel},
            {"randomPlays", g.deals.randomPlays},
            {"randomStuck", g.deals.randomStuck},
            {"randomStuckRate", g.deals.StuckRate()}};
}

}  // namespace

std::string StatsTable(const StatsReport& report) {
    std::string out = std::to_string(report.dealsPerLevel) + " deals per level\n";
    out +=
        "pack            lvls  tiles min/med/max  layers  dead-end  (worst)   restart  (most)  "
        "stuck  "
        "most restarts\n";
    for (const GroupStats& g : report.groups) out += Row(g) + "\n";
    out += Row(report.overall) + "\n";
    return out;
}

std::string StatsJson(const StatsReport& report) {
    // Made an array explicitly, since a default json value is null and a report without groups
    // would then print null instead of [].
    nlohmann::json groups = nlohmann::json::array();
    for (const GroupStats& g : report.groups) groups.push_back(GroupJson(g));
    const nlohmann::json doc{{"dealsPerLevel", report.dealsPerLevel},
                             {"groups", groups},
                             {"overall", GroupJson(report.overall)}};
    return doc.dump(2) + "\n";
}

}  // namespace levels
