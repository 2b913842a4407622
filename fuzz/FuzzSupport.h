// Shared set-up for the fuzz programs: quiet logs and a private scratch folder per process.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace fuzz {

// Log lines are part of what is exercised (messages are built) but not printed.
inline void QuietLogs() {
    static const bool once = [] {
        engine::SetLogToStderr(false);
        engine::AddLogSink([](engine::LogLevel, const std::string& line) {
            volatile size_t n = line.size();
            (void)n;
        });
        return true;
    }();
    (void)once;
}

// A folder of this process's own under the system's temporary folder, emptied on request.
inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("jl-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchDir(), ec);
        });
        return d;
    }();
    return dir;
}

inline void ClearScratch() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(ScratchDir(), ec))
        std::filesystem::remove_all(e.path(), ec);
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
