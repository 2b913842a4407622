// jadeloom-events: prints the summary of analytics events files (counts per event, levels
// started and won, ads shown per level).
//
//   jadeloom-events [FILE...]           the given files, in order
//   jadeloom-events --data-dir DIR      DIR/analytics/ga_events.jsonl with its rotated files,
//                                       oldest first (the default data folder when no file given)
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "tools/events/EventsSummary.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::vector<std::string> files;
    std::string dataDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << "usage: jadeloom-events [--data-dir DIR] [FILE...]\n";
            return 0;
        }
        if (arg == "--data-dir") {
            if (i + 1 >= argc) {
                std::cerr << "jadeloom-events: --data-dir needs a folder\n";
                return 2;
            }
            dataDir = argv[++i];
            continue;
        }
        files.push_back(arg);
    }
    if (files.empty()) {
        const fs::path live = fs::path(dataDir.empty() ? engine::Platform::DataDir() : dataDir) /
                              "analytics" / "ga_events.jsonl";
        std::vector<std::string> rotated;
        for (int n = 1; fs::exists(live.string() + "." + std::to_string(n)); ++n)
            rotated.push_back(live.string() + "." + std::to_string(n));
        files.assign(rotated.rbegin(), rotated.rend());
        files.push_back(live.string());
    }
    events::Summary summary;
    int read = 0;
    for (const std::string& file : files) {
        std::ifstream in(file);
        if (!in) {
            std::cerr << "jadeloom-events: cannot read " << file << "\n";
            continue;
        }
        events::AddEvents(in, summary);
        ++read;
    }
    if (read == 0) return 1;
    std::cout << events::Format(summary);
    return 0;
}
