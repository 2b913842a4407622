// The surroundings of one headless run of the game in a test: a fresh data folder, the shipped and
// generated resources, a phone-sized screen and a pinned date; errors logged meanwhile are kept.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "game/records/GameSaveData.h"

namespace e2e {

class GameFolder {
public:
    explicit GameFolder(const std::string& tag)
        : dir(std::filesystem::temp_directory_path() /
              ("jl-" + tag + "-e2e-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::SetLogToStderr(false);
        sink_ = engine::AddLogSink([this](engine::LogLevel level, const std::string& line) {
            // Pictures come from the generated art, which a build without the tools lacks.
            const bool missingArt = line.find(": no sprite \"") != std::string::npos;
            if (level == engine::LogLevel::Error && !missingArt) errors.push_back(line);
        });
        engine::Platform::SetDataDir(dir.string());
        // The local ad network fills every request and never fails, so each run is the same.
        std::ofstream(dir / "mediation_network.json")
            << R"({"fillRate": 1, "networkErrorRate": 0, "seed": 1})";
        engine::Platform::SetScreenSize(720, 1280);
        engine::Resources::SetRoots(JL_RESOURCE_DIR, JL_GENERATED_DIR);
        SetDateSource([] { return LocalDate{2024, 5, 15}; });
    }
    ~GameFolder() {
        SetDateSource(nullptr);
        engine::Platform::SetDataDir("");
        engine::RemoveLogSink(sink_);
        engine::SetLogToStderr(true);
        // A worker of the run just ended may still be writing its last file here.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    const std::filesystem::path dir;
    std::vector<std::string> errors;

private:
    int sink_ = 0;
};

}  // namespace e2e
