// The engine's log: stderr plus registered sinks.
#include "engine/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {
// One instance serves the whole process, and each function below takes mutex before it touches the
// other fields.
struct LogState {
    std::mutex mutex;
    bool enabled = true;
    bool toStderr = true;
    int nextId = 1;
    std::map<int, LogSink> sinks;
};
LogState& State() {
    // Built on the first call, so code that logs during static initialisation already finds a
    // working state.
    static LogState state;
    return state;
}
}  // namespace

void LogAt(LogLevel level, std::string_view text) {
    auto& s = State();
    std::map<int, LogSink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (!s.enabled) return;
        if (s.toStderr) {
            const char* prefix = level == LogLevel::Error     ? "E "
                                 : level == LogLevel::Warning ? "W "
                                                              : "";
            // A string_view need not end in a null character, so its length goes along as the
            // precision, which printf expects as an int.
            std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
        }
        // The sinks run from this copy after the lock is released. The mutex is not recursive, so
        // a sink that logs or adds or removes sinks would otherwise deadlock. Changes made
        // meanwhile apply from the next line on.
        sinks = s.sinks;
    }
    const std::string line(text);
    for (auto& [id, sink] : sinks) sink(level, line);
}

void Log(std::string_view text) {
    LogAt(LogLevel::Info, text);
}
void LogWarning(std::string_view text) {
    LogAt(LogLevel::Warning, text);
}
void LogError(std::string_view text) {
    LogAt(LogLevel::Error, text);
}

void SetLogEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().enabled = enabled;
}
bool IsLogEnabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled;
}
int AddLogSink(LogSink sink) {
    std::lock_guard lock(State().mutex);
    // Ids count up from 1 and are not handed back on removal, so removing an old id again leaves
    // newer sinks alone.
    int id = State().nextId++;
    State().sinks[id] = std::move(sink);
    return id;
}
void RemoveLogSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}
void SetLogToStderr(bool on) {
    std::lock_guard lock(State().mutex);
    State().toStderr = on;
}

}  // namespace engine
