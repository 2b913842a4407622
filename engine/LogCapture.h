// Test and tool support: the log lines written while one of these is alive, kept off stderr.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace engine {

class LogCapture {
public:
    LogCapture() {
        SetLogToStderr(false);
        id_ = AddLogSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() {
        RemoveLogSink(id_);
        SetLogToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Whether some line contains part.
    bool Has(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    // How many lines equal line exactly.
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // Every line, one per row, for failure messages.
    std::string All() const {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }

    std::vector<std::string> lines;

private:
    int id_ = 0;
};

}  // namespace engine
