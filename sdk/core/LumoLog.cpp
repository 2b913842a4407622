// The SDK's logger.
#include "sdk/core/LumoLog.h"

#include <ctime>

#include "engine/Log.h"

namespace Lumo {

// Builds dated, tagged lines and passes them to the engine log when their level's bit is set in
// the shared flag. The overloads without a module add the default tag and forward to the
// two-argument ones, which do the formatting and the level test. Integration lines travel as Info,
// so they disappear when that bit is off.
int LumoLog::flag =
    LumoLog::Enable_Debug | LumoLog::Enable_Info | LumoLog::Enable_Warning | LumoLog::Enable_Error;

std::string LumoLog::Format(std::string_view tag, std::string_view text) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
    std::string line(stamp);
    line.append(tag);
    line.push_back(' ');
    line.append(text);
    return line;
}

void LumoLog::Debug(std::string_view text) {
    Debug(TAG, text);
}
void LumoLog::Debug(std::string_view module, std::string_view text) {
    // The line is built before the level test, so a muted message still costs its formatting.
    const std::string line = Format(module, text);
    if (IsAllow(Enable_Debug)) engine::Log(line);
}

void LumoLog::Info(std::string_view text) {
    Info(TAG, text);
}
void LumoLog::Info(std::string_view module, std::string_view text) {
    const std::string line = Format(module, text);
    if (IsAllow(Enable_Info)) engine::Log(line);
}

void LumoLog::Warning(std::string_view text) {
    Warning(TAG, text);
}
void LumoLog::Warning(std::string_view module, std::string_view text) {
    const std::string line = Format(module, text);
    if (IsAllow(Enable_Warning)) engine::LogWarning(line);
}

void LumoLog::Error(std::string_view text) {
    Error(TAG, text);
}
void LumoLog::Error(std::string_view module, std::string_view text) {
    const std::string line = Format(module, text);
    if (IsAllow(Enable_Error)) engine::LogError(line);
}

void LumoLog::IntegrationLog(std::string_view text) {
    Info(TAG_INTEGRATION, text);
}

bool LumoLog::IsAllow(int permission) {
    // Comparing with permission, not with 0, demands all the bits asked for: with flag 1, asking
    // for 3 fails. Asking for 0 succeeds.
    return (flag & permission) == permission;
}

void LumoLog::SetLogType(int logType) {
    // Set first so the state lines below obey the new levels. They go out as Info: a logType of 9
    // enables Debug and Error, yet prints none of them.
    flag = logType;
    engine::SetLogEnabled(logType != 0);
    const auto state = [](int bit) { return IsAllow(bit) ? "True" : "False"; };
    Info(std::string("IsAllow Enable_Debug") + state(Enable_Debug));
    Info(std::string("IsAllow Enable_Info") + state(Enable_Info));
    Info(std::string("IsAllow Enable_Warning") + state(Enable_Warning));
    Info(std::string("IsAllow Enable_Error") + state(Enable_Error));
}

}  // namespace Lumo
