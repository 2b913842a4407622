// jadeloom-levels: checks, measures, draws and generates the game's level files.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdl/ImageWrite.h"
#include "tools/levels/Generator.h"
#include "tools/levels/Packs.h"
#include "tools/levels/Render.h"
#include "tools/levels/Stats.h"
#include "tools/levels/Validate.h"

namespace {

using namespace levels;

// Turns the command line into one of five jobs on level files and pictures. ParseArgs fills a
// single Args, main picks the function by command name, and that function's return value becomes
// the exit code: 0 for success, 1 when the work failed or found problems, 2 for wrong usage.
// Render finds its layouts through SelectLevels, Preview has them made in memory, and both finish
// in SavePicture. Results go to stdout, while errors and generation progress go to stderr, so
// piped output such as the stats JSON stays free of them.
constexpr const char* kUsage =
    "usage: jadeloom-levels check [--root DIR]\n"
    "       jadeloom-levels stats [--root DIR] [--deals N] [--faces N] [--seed N] [--json]\n"
    "       jadeloom-levels render LEVEL FILE.png [--root DIR]\n"
    "         LEVEL: a normal level id 0-1199, P/L (pack P, line L, from 1), dN (daily id N),\n"
    "         pP (every level of pack P on one sheet), dA-B (daily ids A to B on one sheet)\n"
    "         or daily (the whole daily file on one sheet)\n"
    "       jadeloom-levels generate [--root DIR] [--seed N] [--packs N] [--daily N] [--no-times]\n"
    "       jadeloom-levels preview THEME FILE.png [--tiles N] [--count N] [--seed N]\n"
    "DIR is the resources folder (default: the shipped one).\n";

// One set of options serves every command. ParseArgs does not tie an option to a command, so
// "check --tiles 5" parses and the number goes unused. Defaults here hold unless an option
// replaces them.
struct Args {
    std::string command;
    std::vector<std::string> positional;
    std::filesystem::path root = JL_RESOURCE_DIR;
    long long deals = 200;
    long long faces = kDefaultPictureCount;
    // -1 means no seed was given. ParseArgs refuses negative numbers, so a user's seed can't be
    // mistaken for it. Stats and Generate then keep the seed already in their options, and Preview
    // takes kDefaultSeed.
    long long seed = -1;
    long long packs = kPackCount;
    long long daily = kDailyLevels;
    long long tiles = 100;
    long long count = 24;
    bool json = false;
    bool times = true;
};

// The whole text must be a decimal number: "12x" fails because parsing stops before the end, and
// empty text, a leading plus or an overflow fail too. A minus sign is accepted, so callers check
// the range. After a failure value may still have changed ("3-5" leaves 3), so it must not be read
// then.
bool ParseNumber(std::string_view text, long long& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

// Options and positional arguments may come in any order after the command. False makes main print
// the usage text; args may be half filled by then.
bool ParseArgs(int argc, char** argv, Args& args) {
    if (argc < 2) return false;
    args.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Reads the argument after the option and moves i onto it, so the loop doesn't see the
        // value again as a positional. A missing, malformed or negative number gives false;
        // tighter limits are tested at each option.
        auto number = [&](long long& out) {
            return i + 1 < argc && ParseNumber(argv[++i], out) && out >= 0;
        };
        // When --root is the last argument this test fails, and the argument falls through to the
        // "--" branch below, which refuses it.
        if (a == "--root" && i + 1 < argc) {
            args.root = argv[++i];
        } else if (a == "--deals") {
            if (!number(args.deals) || args.deals < 1) return false;
        } else if (a == "--faces") {
            if (!number(args.faces) || args.faces < 2) return false;
        } else if (a == "--seed") {
            if (!number(args.seed)) return false;
        } else if (a == "--packs") {
            if (!number(args.packs) || args.packs > kPackCount) return false;
        } else if (a == "--daily") {
            if (!number(args.daily) || args.daily > kDailyLevels) return false;
        } else if (a == "--tiles") {
            if (!number(args.tiles) || args.tiles < 2) return false;
        } else if (a == "--count") {
            if (!number(args.count) || args.count < 1) return false;
        } else if (a == "--json") {
            args.json = true;
        } else if (a == "--no-times") {
            args.times = false;
        } else if (a.starts_with("--")) {
            return false;
        } else {
            // The count isn't checked here; Render and Preview each demand exactly two. A text
            // with a single dash, such as "-5", also lands here.
            args.positional.emplace_back(a);
        }
    }
    return true;
}

int Check(const Args& args) {
    const CheckReport report = CheckResources(args.root);
    for (const std::string& p : report.problems) std::printf("%s\n", p.c_str());
    std::printf("%s\n", report.Summary().c_str());
    return report.problems.empty() ? 0 : 1;
}

int Stats(const Args& args) {
    StatsOptions options;
    options.deals = static_cast<int>(args.deals);
    options.pictureCount = static_cast<int>(args.faces);
    if (args.seed >= 0) options.seed = static_cast<std::uint64_t>(args.seed);
    StatsReport report;
    std::string error;
    if (!ComputeStats(args.root, options, report, error)) {
        std::fprintf(stderr, "jadeloom-levels: %s\n", error.c_str());
        return 1;
    }
    // fputs prints the text as it is, so a percent sign in it is harmless. The temporary string
    // lives until the call ends, which keeps c_str() valid.
    std::fputs((args.json ? StatsJson(report) : StatsTable(report)).c_str(), stdout);
    return 0;
}

// The layouts one LEVEL argument names; false with a message when it names none.
bool SelectLevels(const Args& args, const std::string& level, std::vector<Layout>& out,
                  std::string& error) {
    // Packs count from 0 here, and kPackCount, one past the last normal pack, stands for the daily
    // file. That lets pick and the forms below treat both kinds of file alike.
    auto readPack = [&](int pack, std::vector<Layout>& levels) {
        const std::string path = pack < kPackCount ? NormalPackPath(pack) : kDailyPath;
        if (!ReadLayoutFile(args.root / path, levels)) {
            error = "cannot read " + (args.root / path).string();
            return false;
        }
        return true;
    };
    // Lines count from 1, as the user types them, so 0 and anything past the end are refused
    // before line - 1 is used as an index. Each call reads the file again, also for every id of a
    // dA-B range.
    auto pick = [&](int pack, long long line) {
        std::vector<Layout> levels;
        if (!readPack(pack, levels)) return false;
        if (line < 1 || line > static_cast<long long>(levels.size())) {
            error = "no line " + std::to_string(line) + " in that file";
            return false;
        }
        out.push_back(levels[line - 1]);
        return true;
    };
    long long a = 0;
    long long b = 0;
    const std::size_t slash = level.find('/');
    if (level == "daily") return readPack(kPackCount, out);
    // Packs are typed from 1: "p3" gives a = 3 and reads pack index 2.
    if (level.size() > 1 && level[0] == 'p' && ParseNumber(level.substr(1), a)) {
        if (a < 1 || a > kPackCount) {
            error = "no pack " + level.substr(1);
            return false;
        }
        return readPack(static_cast<int>(a - 1), out);
    }
    if (level.size() > 1 && level[0] == 'd' && ParseNumber(level.substr(1), a)) {
        return pick(kPackCount, a);
    }
    const std::size_t dash = level.find('-');
    // For "d12-15" the dash is at 3, so substr(1, 2) gives "12" and substr(4) gives "15".
    if (level.size() > 1 && level[0] == 'd' && dash != std::string::npos &&
        ParseNumber(level.substr(1, dash - 1), a) && ParseNumber(level.substr(dash + 1), b)) {
        // Both ends are included. The first id without a line ends the loop with pick's message.
        for (long long id = a; id <= b; ++id) {
            if (!pick(kPackCount, id)) return false;
        }
        return !out.empty();
    }
    if (slash != std::string::npos && ParseNumber(level.substr(0, slash), a) &&
        ParseNumber(level.substr(slash + 1), b)) {
        if (a < 1 || a > kPackCount) {
            error = "no pack " + std::to_string(a);
            return false;
        }
        return pick(static_cast<int>(a - 1), b);
    }
    if (ParseNumber(level, a) && a >= 0 && a < kNormalLevels) {
        return pick(static_cast<int>(a / kLevelsPerPack), a % kLevelsPerPack + 1);
    }
    // Numbers outside the normal ids, such as "-1", end here as well as texts of no known form.
    error = "cannot read the level \"" + level + "\"";
    return false;
}

// Prints its own message on failure, so callers only turn the result into an exit code.
bool SavePicture(const Image& image, const std::string& path) {
    std::string error;
    if (engine::WritePng(path, image.width, image.height, image.rgba.data(), error)) return true;
    std::fprintf(stderr, "jadeloom-levels: cannot write %s: %s\n", path.c_str(), error.c_str());
    return false;
}

int Render(const Args& args) {
    if (args.positional.size() != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::vector<Layout> layouts;
    std::string error;
    if (!SelectLevels(args, args.positional[0], layouts, error)) {
        std::fprintf(stderr, "jadeloom-levels: %s\n", error.c_str());
        return 1;
    }
    // A single layout gets a picture of its own; several share one sheet.
    const Image image =
        layouts.size() == 1 ? RenderLayout(layouts.front()) : RenderSheet(layouts, 6);
    return SavePicture(image, args.positional[1]) ? 0 : 1;
}

int Preview(const Args& args) {
    if (args.positional.size() != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::vector<Layout> layouts =
        PreviewTheme(args.positional[0], static_cast<int>(args.tiles), static_cast<int>(args.count),
                     args.seed >= 0 ? args.seed : kDefaultSeed);
    // An empty result is treated as a theme without figures, and no picture is written.
    if (layouts.empty()) {
        std::fprintf(stderr, "jadeloom-levels: no figures for \"%s\"\n",
                     args.positional[0].c_str());
        return 1;
    }
    // The printed index is the layout's place in the list handed to RenderSheet, counted from 0.
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        std::printf("%zu: %zu tiles, %d layers\n", i, layouts[i].size(), LayerCount(layouts[i]));
    }
    return SavePicture(RenderSheet(layouts, 6), args.positional[1]) ? 0 : 1;
}

int Generate(const Args& args) {
    GenerateOptions options;
    if (args.seed >= 0) options.seed = static_cast<std::uint64_t>(args.seed);
    options.packs = static_cast<int>(args.packs);
    options.dailyLevels = static_cast<int>(args.daily);
    options.times = args.times;
    options.progress = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    // This calls the generator in levels, found through the type of its GenerateOptions argument,
    // and not this function again.
    const GeneratedLevels levels = Generate(options);
    // Failures are reported but don't stop the run: the files are still written below, and the
    // exit code is 1 at the end.
    for (const std::string& failure : levels.failures) {
        std::fprintf(stderr, "jadeloom-levels: %s\n", failure.c_str());
    }
    std::string error;
    if (!WriteLevelFiles(args.root, levels, error)) {
        std::fprintf(stderr, "jadeloom-levels: %s\n", error.c_str());
        return 1;
    }
    return levels.failures.empty() ? 0 : 1;
}

}  // namespace

// Arguments are parsed before the command name is looked at, so a bad option gives the usage text
// even with an unknown command.
int main(int argc, char** argv) {
    Args args;
    if (!ParseArgs(argc, argv, args)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (args.command == "check") return Check(args);
    if (args.command == "stats") return Stats(args);
    if (args.command == "render") return Render(args);
    if (args.command == "generate") return Generate(args);
    if (args.command == "preview") return Preview(args);
    std::fputs(kUsage, stderr);
    return 2;
}
