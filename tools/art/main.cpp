// jadeloom-art: draws the game's generated pictures and sounds into the build tree.
//
//   jadeloom-art --out DIR [--work DIR] [--resources DIR] [--steps
//   skins,ui,pictures,maps,sounds,sheets]
//                [--font-symbols F] [--font-symbola F] [--font-cjk F] [--font-emoji F]
//                [--font-ui F] [--font-ui-regular F]
#include <atomic>
#include <chrono>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "tools/art/Art.h"

namespace {

// Returns 2 so that main can end with `return Usage()`; a step that fails gives exit code 1
// instead.
int Usage() {
    std::fprintf(stderr,
                 "usage: jadeloom-art --out DIR [--work DIR] [--resources DIR] [--steps LIST]\n"
                 "       [--font-symbols F] [--font-symbola F] [--font-cjk F] [--font-emoji F]\n"
                 "       [--font-ui F] [--font-ui-regular F]\n"
                 "steps: skins, ui, pictures, maps, sounds, sheets, selfpromo (default: all)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    art::Options options;
    std::set<std::string> steps;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Options come in flag and value pairs, so a flag standing last, even an unknown one such
        // as `--help`, ends here before its name is looked at.
        if (i + 1 >= argc) return Usage();
        std::string value = argv[++i];
        if (arg == "--out")
            options.out = value;
        else if (arg == "--work")
            options.work = value;
        else if (arg == "--resources")
            options.resources = value;
        else if (arg == "--font-symbols")
            options.fontSymbols = value;
        else if (arg == "--font-symbola")
            options.fontSymbola = value;
        else if (arg == "--font-cjk")
            options.fontCjk = value;
        else if (arg == "--font-emoji")
            options.fontEmoji = value;
        else if (arg == "--font-ui")
            options.fontUi = value;
        else if (arg == "--font-ui-regular")
            options.fontUiRegular = value;
        else if (arg == "--steps") {
            std::stringstream list(value);
            // Empty pieces are dropped and the set merges repeats, so `ui,,maps,ui` selects ui and
            // maps. A second `--steps` adds to the first.
            for (std::string step; std::getline(list, step, ',');)
                if (!step.empty()) steps.insert(step);
        } else {
            return Usage();
        }
    }
    if (options.out.empty()) return Usage();
    // The default lies beside the output directory: `build/art` gives `build/art/../art-work`,
    // which is `build/art-work`.
    if (options.work.empty()) options.work = options.out + "/../art-work";
    const std::set<std::string> known{"skins",  "ui",     "pictures", "maps",
                                      "sounds", "sheets", "selfpromo"};
    for (const std::string& s : steps) {
        // Names are checked before any step starts, so a misspelt one ends the run with nothing
        // drawn. A new step needs its name in `known` as well as a `run` call below.
        if (!known.count(s)) {
            std::fprintf(stderr, "jadeloom-art: unknown step '%s'\n", s.c_str());
            return Usage();
        }
    }
    // A list with no names in it, such as `,`, also selects all steps.
    if (steps.empty()) steps = known;

    art::Fonts fonts;
    // Holds a pointer, not a copy, so `options` must outlive `fonts`.
    fonts.options = &options;
    art::Built built;
    // Atomic because `run` may clear it from the main thread and both worker threads.
    std::atomic<bool> ok = true;
    // Called from three threads at once, so `steps` must not change after the first one starts.
    auto run = [&](const char* name, auto&& fn) {
        if (!steps.count(name)) return;
        auto start = std::chrono::steady_clock::now();
        bool stepOk = fn();
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
        engine::Log(std::string("jadeloom-art: ") + name + (stepOk ? " done in " : " FAILED in ") +
                    std::to_string(ms) + " ms");
        // The flag is only ever cleared, so a later success can't hide a failure, and the
        // remaining steps still run.
        if (!stepOk) ok = false;
    };
    // Pictures and sounds use no fonts (the font library is not shared across threads) and
    // write only their own part of `built`, so they run beside the font-drawn steps.
    std::thread pictures(
        [&] { run("pictures", [&] { return art::MakePictures(options, built); }); });
    std::thread sounds([&] { run("sounds", [&] { return art::MakeSounds(options); }); });
    run("skins", [&] { return art::MakeSkins(options, fonts, built); });
    run("ui", [&] { return art::MakeUi(options, fonts, built); });
    run("maps", [&] { return art::MakeMaps(options, built); });
    run("selfpromo", [&] { return art::MakeSelfPromo(options, fonts); });
    // Both joins come before the sheets step and `Finish`, which use `built` and must not overlap
    // with a thread still writing to it.
    pictures.join();
    sounds.join();
    run("sheets", [&] { return art::MakeContactSheets(options, fonts, built); });
    // Runs even when steps were skipped or failed, and its own failure also makes the exit code 1.
    if (!built.Finish()) ok = false;
    return ok ? 0 : 1;
}
