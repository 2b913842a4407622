// Command-line options of the game program, parsed into plain values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    int width = 540;  // window size in pixels, portrait by default
    int height = 960;
    bool sizeGiven = false;  // --size: the remembered window size is not used
    bool headless = false;
    std::string screenshotPath;    // empty: no screenshot
    double screenshotAfter = 1.0;  // seconds of game time before the screenshot is taken
    std::string dataDir;           // absolute (made so from the working folder); empty: default
    std::string sdkSettings;       // a settings file over the SDK's shipped settings; empty: none
    std::optional<std::uint64_t> seed;
    int autoplay = 0;                 // levels to play automatically; 0: a normal run
    bool autoplayWatchVideos = true;  // --autoplay-videos watch|close
    bool autoplayAgree = true;        // --autoplay-consent agree|refuse
    bool autoplayDaily = false;       // the automatic player plays arrived calendar days instead
    bool autoplayShop = false;  // the automatic player also uses the skin screen and the store
    bool autoplayKeys = false;  // --autoplay-input keys: the automatic player uses keys only
    double timeScale = 1.0;  // headless runs: game seconds per real second; 0: as fast as possible
    bool help = false;
};

// path as an absolute, normal folder name (relative to the working folder; no trailing "/"), so
// that file names and addresses built on it do not change meaning with the working folder.
std::string AbsoluteFolder(const std::string& path);

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the arguments were valid
    bool ok() const { return error.empty(); }
};

// Parses the arguments after the program name. Unknown options, missing or malformed values give
// an error naming the offending argument; the options are then left at their defaults.
ParsedOptions ParseOptions(const std::vector<std::string>& args);

// The usage text printed for --help and after an error.
std::string Usage();

}  // namespace app
