// The level generator: seeded and deterministic, it makes every pack, the daily file and the
// time table.
#include "tools/levels/Generator.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <thread>

#include "tools/levels/Packs.h"
#include "tools/levels/ThemeBuilders.h"
#include "tools/levels/Validate.h"

namespace levels {

// The position in this list is the pack number: Generate mixes it into every level's seed, so
// moving a plan changes the levels it gets. The letter plan has 0, 0 because its figures are built
// at a fixed scale and not fitted to a size.
const std::vector<PackPlan>& NormalPlans() {
    // name, themes, first and last target tiles, {min layers, max layers, offset share}
    static const std::vector<PackPlan> plans{
        {kPackNames[0], {"simple"}, 12, 40, {1, 2, 0.0}},
        {kPackNames[1], {"simple"}, 28, 60, {2, 3, 0.2}},
        {kPackNames[2], {"classic"}, 44, 76, {2, 4, 0.3}},
        {kPackNames[3], {"rainbow"}, 52, 84, {2, 4, 0.2}},
        {kPackNames[4], {"pyramid"}, 60, 92, {3, 5, 0.5}},
        {kPackNames[5], {"tower"}, 68, 100, {3, 5, 0.2}},
        {kPackNames[6], {"bridge"}, 72, 108, {3, 5, 0.3}},
        {kPackNames[7], {"frame"}, 80, 112, {3, 6, 0.4}},
        {kPackNames[8], {"letter"}, 0, 0, {2, 5, 0.3}},
        {kPackNames[9], {"animal"}, 88, 120, {3, 6, 0.4}},
        {kPackNames[10], {"flower"}, 92, 124, {3, 6, 0.4}},
        {kPackNames[11], {"classic"}, 96, 128, {3, 6, 0.5}},
        {kPackNames[12], {"rainbow"}, 100, 132, {3, 7, 0.4}},
        {kPackNames[13], {"star"}, 100, 128, {3, 7, 0.5}},
        {kPackNames[14], {"castle"}, 108, 140, {4, 7, 0.4}},
        {kPackNames[15], {"gem"}, 112, 144, {4, 8, 0.5}},
        {kPackNames[16], {"classic"}, 116, 148, {4, 8, 0.6}},
        {kPackNames[17], {"rainbow"}, 120, 150, {4, 8, 0.5}},
        {kPackNames[18], {"mosaic"}, 128, 152, {4, 9, 0.6}},
        {kPackNames[19], {"grand"}, 136, 160, {5, 9, 0.6}},
    };
    return plans;
}

// TargetTiles recognises the daily plan by the address of this one static object, so pass it by
// reference or pointer; a copy would be treated as a normal pack.
const PackPlan& DailyPlan() {
    static const PackPlan plan{"1.DailyChallenge",
                               {"classic", "rainbow", "pyramid", "tower", "bridge", "frame",
                                "animal", "flower", "star", "castle", "gem", "mosaic", "simple"},
                               60,
                               110,
                               {2, 6, 0.4}};
    return plan;
}

namespace {

// The same pair gives the same seed on every run, and unsigned overflow simply wraps. Callers keep
// a fixed and vary b per level.
std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    Rng rng(a * 0x9E3779B97F4A7C15ull + b);
    return rng.NextU64();
}

struct Candidate {
    Layout layout;
    int tiles = 0;
};

// The figure of (theme, variant, seed) at one scale, made even; empty when that fails.
Layout BuildAt(const Theme& theme, int variant, std::uint64_t seed, double scale,
               const Style& style) {
    Rng rng(seed);
    // The flaw count is kept outside the figure, so it must be cleared before the build for the
    // test below to speak of this figure alone.
    kit::ResetFlaws();
    Figure f = theme.build(variant, scale, rng, style);
    if (kit::Flaws() > 0) return {};
    if (!f.MakeEven()) return {};
    return f.ToLayout();
}

// The scale whose figure comes closest to target tiles.
Layout FitToTarget(const Theme& theme, int variant, std::uint64_t seed, int target,
                   const Style& style) {
    // A coarse scan over the whole range finds the neighbourhood, then ever smaller steps refine
    // it. The seed stays the same throughout, so only the scale differs between tries. The result
    // is empty when no scale builds.
    Layout best;
    double bestScale = 1.0;
    int bestError = 1 << 30;
    auto consider = [&](double scale) {
        Layout layout = BuildAt(theme, variant, seed, scale, style);
        if (layout.size() < 2) return;
        const int error = std::abs(static_cast<int>(layout.size()) - target);
        // Strictly smaller, so on a tie the scale tried first stays.
        if (error < bestError) {
            bestError = error;
            best = std::move(layout);
            bestScale = scale;
        }
    };
    // Nineteen scales, from 0.2 to 2.0.
    for (int k = 0; k <= 18; ++k) consider(0.2 + 0.1 * k);
    for (double step : {0.05, 0.025, 0.0125}) {
        // consider may move bestScale, so the centre is fixed before both sides are tried. From
        // 0.8 the tries are 0.75 and 0.85; if 0.85 wins, the next are 0.825 and 0.875.
        const double centre = bestScale;
        consider(centre - step);
        consider(centre + step);
    }
    return best;
}

struct LevelRequest {
    // Not owned; it points at one of the static plans.
    const PackPlan* plan;
    int index;  // level within its file
    int count;  // levels in the file
    std::uint64_t seed;
};

// Sizes rise evenly from the first level to the last: with 12 to 40 tiles and 15 levels, index 7
// gives t = 0.5 and 26 tiles. A file of one level gets minTiles. Daily levels draw a random size
// instead.
int TargetTiles(const PackPlan& plan, int index, int count, Rng& rng) {
    if (&plan == &DailyPlan()) return rng.Range(plan.minTiles, plan.maxTiles);
    const double t = count > 1 ? double(index) / (count - 1) : 0.0;
    return static_cast<int>(std::lround(plan.minTiles + t * (plan.maxTiles - plan.minTiles)));
}

bool GoodDeal(const Layout& layout, const GenerateOptions& options, std::uint64_t seed) {
    // A generator of its own keeps the test deals from advancing the caller's random sequence.
    Rng rng(seed);
    return DeadEndRate(layout, options.dealTries, rng) <= options.maxDeadEndRate;
}

// Draws figures until one passes every test, for at most 400 attempts, and returns an empty layout
// if none does. Only an accepted layout enters seen.
Layout MakeLevel(const LevelRequest& request, const GenerateOptions& options,
                 std::set<std::string>& seen) {
    const PackPlan& plan = *request.plan;
    Rng rng(request.seed);
    const int target = TargetTiles(plan, request.index, request.count, rng);
    const bool letters = plan.themes.front() == "letter";
    // A target of 60 allows 3 tiles either way, and small targets still allow 2.
    const int tolerance = std::max(2, target / 16);
    for (int attempt = 0; attempt < 400; ++attempt) {
        // Themes and their variants take turns level by level, so a file gets every variant.
        const int themeCount = static_cast<int>(plan.themes.size());
        // The result is used without a test, so every theme named in a plan must be known to
        // FindTheme.
        const Theme* theme = FindTheme(plan.themes[(request.index + attempt) % themeCount]);
        // With the 13 daily themes, index 14 starts at theme 1 and variant 1 (if it has more than
        // one). A letter level keeps its variant through all attempts, as its place decides the
        // letter, and only the seed changes.
        const int variant = letters ? request.index % theme->variants
                                    : (request.index / themeCount + attempt) % theme->variants;
        const std::uint64_t seed = rng.NextU64();
        Layout layout = letters ? BuildAt(*theme, variant, seed, 1.0, plan.style)
                                : FitToTarget(*theme, variant, seed, target, plan.style);
        if (layout.size() < 2) continue;
        // The tolerance may go above the target but not below the pack's minimum: for a target of
        // 12 with minTiles 12, 14 tiles pass and 10 do not.
        if (!letters && (std::abs(static_cast<int>(layout.size()) - target) > tolerance ||
                         static_cast<int>(layout.size()) < plan.minTiles)) {
            continue;
        }
        const int layers = LayerCount(layout);
        if (layers < plan.style.minLayers || layers > plan.style.maxLayers) continue;
        if (!CheckLayoutRules(layout).empty()) continue;
        const std::string key = ShapeKey(layout);
        if (seen.count(key) != 0) continue;
        // Simulated dealing comes last, so layouts that the other tests reject are not dealt at
        // all. The changed seed separates the deals from the sequence that built the figure.
        if (!GoodDeal(layout, options, seed ^ 0xDEA1)) continue;
        seen.insert(key);
        return layout;
    }
    return {};
}

// A pack's levels grow in size: ordered by tiles, then layers (the letter pack keeps its
// reading order).
void OrderByDifficulty(std::vector<Layout>& levels) {
    // Equal levels keep the order they were made in, so the result stays deterministic. Empty
    // layouts have size 0 and move to the front.
    std::stable_sort(levels.begin(), levels.end(), [](const Layout& a, const Layout& b) {
        if (a.size() != b.size()) return a.size() < b.size();
        return LayerCount(a) < LayerCount(b);
    });
}

}  // namespace

GeneratedLevels Generate(const GenerateOptions& options) {
    GeneratedLevels out;
    // One set serves all packs and the daily file, so no shape is accepted twice, and what earlier
    // packs took can change later picks.
    std::set<std::string> seen;
    const auto& plans = NormalPlans();
    for (int p = 0; p < options.packs && p < static_cast<int>(plans.size()); ++p) {
        std::vector<Layout> pack;
        for (int i = 0; i < options.levelsPerPack; ++i) {
            // Pack index 2, level index 5 mixes in 2005. Numbers stay distinct up to 1000 levels
            // per pack, and the daily levels start higher, at 90000.
            pack.push_back(MakeLevel({&plans[p], i, options.levelsPerPack,
                                      Mix(options.seed, static_cast<std::uint64_t>(p * 1000 + i))},
                                     options, seen));
            // The empty layout stays in the pack to hold its place; the caller learns of it from
            // failures.
            if (pack.back().empty()) {
                out.failures.push_back("no layout found for " + plans[p].name + " level " +
                                       std::to_string(i + 1));
            }
        }
        if (plans[p].themes.front() != "letter") OrderByDifficulty(pack);
        out.packs.push_back(std::move(pack));
        if (options.progress) options.progress("pack " + plans[p].name + " done");
    }
    for (int i = 0; i < options.dailyLevels; ++i) {
        out.daily.push_back(MakeLevel({&DailyPlan(), i, options.dailyLevels,
                                       Mix(options.seed, static_cast<std::uint64_t>(90000 + i))},
                                      options, seen));
        if (out.daily.back().empty()) {
            out.failures.push_back("no layout found for daily level " + std::to_string(i + 1));
        }
    }
    if (options.progress && options.dailyLevels > 0) options.progress("daily levels done");

    if (options.times) {
        // The pointers hold because out.packs no longer changes from here on. Daily levels get no
        // time limits.
        std::vector<const Layout*> normal;
        for (const auto& pack : out.packs) {
            for (const Layout& l : pack) normal.push_back(&l);
        }
        // Sized before the threads start, so each worker writes only its own elements and needs no
        // lock.
        out.times.resize(normal.size());
        // Each level has its own seed, so the threads' order does not change the result.
        const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
        std::vector<std::thread> workers;
        for (unsigned w = 0; w < threads; ++w) {
            // w is captured by value because the loop goes on changing it; the rest is by
            // reference and must outlive the threads.
            workers.emplace_back([&, w] {
                // With 4 threads, worker 1 takes levels 1, 5, 9 and so on.
                for (std::size_t id = w; id < normal.size(); id += threads) {
                    out.times[id] = CalibrateTimes(*normal[id], options.timeDeals,
                                                   Mix(options.seed, 500000 + id), options.player);
                }
            });
        }
        // All workers must finish before out is returned and the locals they refer to go away.
        for (auto& t : workers) t.join();
        if (options.progress) options.progress("time table done");
    }
    return out;
}

std::vector<Layout> PreviewTheme(const std::string& theme, int tiles, int count,
                                 std::uint64_t seed) {
    std::vector<Layout> out;
    const Theme* t = FindTheme(theme);
    if (t == nullptr) return out;
    // The daily style is the fallback; otherwise the first pack led by this theme decides, so
    // "classic" gets the style of the third plan.
    Style style = DailyPlan().style;
    for (const PackPlan& plan : NormalPlans()) {
        if (plan.themes.front() == theme) {
            style = plan.style;
            break;
        }
    }
    for (int i = 0; i < count; ++i) {
        const std::uint64_t figureSeed = Mix(seed, static_cast<std::uint64_t>(i));
        Layout layout = theme == "letter"
                            ? BuildAt(*t, i % t->variants, figureSeed, 1.0, style)
                            : FitToTarget(*t, i % t->variants, figureSeed, tiles, style);
        // Figures that fail to build are dropped, so the result can be shorter than count.
        if (layout.size() >= 2) out.push_back(std::move(layout));
    }
    return out;
}

// Each layout ends in one newline, even an empty one, so a level's line number follows from its
// index.
std::string LayoutFileText(const std::vector<Layout>& levels) {
    std::string text;
    for (const Layout& l : levels) {
        text += EncodeLine(l);
        text += '\n';
    }
    return text;
}

// One line per level, pack after pack: limits of 45 and 80 seconds become "45,80".
std::string TimeFileText(const std::vector<TimeLimits>& times) {
    std::string text;
    for (const TimeLimits& t : times) {
        text += std::to_string(t.threeStar) + "," + std::to_string(t.twoStar) + "\n";
    }
    return text;
}

namespace {

// Writes a temporary file beside the target and then renames it, so a failed write leaves the old
// file as it was.
bool WriteWhole(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing first brings buffered write errors into the stream state tested next. The
        // enclosing block closes the file before the rename, which Windows needs.
        out.flush();
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot rename " + temp.string() + " to " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

// Stops at the first error; files written before it stay replaced.
bool WriteLevelFiles(const std::filesystem::path& root, const GeneratedLevels& levels,
                     std::string& error) {
    for (std::size_t p = 0; p < levels.packs.size(); ++p) {
        if (!WriteWhole(root / NormalPackPath(static_cast<int>(p)), LayoutFileText(levels.packs[p]),
                        error)) {
            return false;
        }
    }
    // An empty daily list or time table writes nothing, so a file already there is kept.
    if (!levels.daily.empty() &&
        !WriteWhole(root / kDailyPath, LayoutFileText(levels.daily), error)) {
        return false;
    }
    if (!levels.times.empty() && !WriteWhole(root / kTimePath, TimeFileText(levels.times), error)) {
        return false;
    }
    return true;
}

}  // namespace levels
