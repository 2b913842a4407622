// The SDK's logger: dated, tagged lines through the engine log, with four switchable level bits.
#pragma once

#include <string>
#include <string_view>

namespace Lumo {

class LumoLog {
public:
    static constexpr const char* TAG = "[Lumo]";
    static constexpr const char* TAG_INTEGRATION = "[Lumo.Integration]";

    static constexpr int Enable_None = 0;
    static constexpr int Enable_Debug = 1;
    static constexpr int Enable_Info = 2;
    static constexpr int Enable_Warning = 4;
    static constexpr int Enable_Error = 8;

    // The enabled levels; all four until SetLogType is called.
    static int flag;

    // "yyyy-MM-dd HH:mm:ss " (local time) + tag + " " + text.
    static std::string Format(std::string_view tag, std::string_view text);

    static void Debug(std::string_view text);
    static void Debug(std::string_view module, std::string_view text);
    static void Info(std::string_view text);
    static void Info(std::string_view module, std::string_view text);
    static void Warning(std::string_view text);
    static void Warning(std::string_view module, std::string_view text);
    static void Error(std::string_view text);
    static void Error(std::string_view module, std::string_view text);
    static void IntegrationLog(std::string_view text);

    // True when every bit of permission is set in flag.
    static bool IsAllow(int permission);
    // Sets flag, switches the engine log off for 0 (on otherwise), then logs each level's state.
    static void SetLogType(int logType);
};

}  // namespace Lumo
