// The engine's log: plain lines with a level, written to stderr and to any attached sinks.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Writes one line. Sinks see every line; stderr output can be switched off (SetEnabled(false)).
void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);
void LogAt(LogLevel level, std::string_view text);

// When disabled, nothing reaches stderr or the sinks.
void SetLogEnabled(bool enabled);
bool IsLogEnabled();

// A sink receives each line; returns an id for RemoveLogSink. Tests use sinks to assert log lines.
using LogSink = std::function<void(LogLevel, const std::string&)>;
int AddLogSink(LogSink sink);
void RemoveLogSink(int id);
// Whether lines also go to stderr (on by default; tests may turn it off to keep output short).
void SetLogToStderr(bool on);

}  // namespace engine
