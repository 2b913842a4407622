// The game's own addresses (support mail, social page, store identifier), read from
// "Text/settings" once.
#pragma once

#include <string>
#include <string_view>

struct GameSettings {
    // A plain address (local@domain); "" when not configured.
    std::string supportMail;
    // An https address; "" when not configured.
    std::string socialPage;
    // The application's store identifier ("games.jadeloom.mahjong"); "" when not configured.
    std::string applicationId;

    // The settings resource, read on first use. A missing or malformed file, or a value that is
    // not of its kind, is logged and leaves that value empty: the action that needs it then
    // does nothing.
    static const GameSettings& Get();
    // Parses settings text; sourceName names it in log lines.
    static GameSettings Parse(std::string_view text, std::string_view sourceName);
    // Forgets the cached settings (tests that point the resources elsewhere).
    static void ResetForTest();

    static bool IsPlainMailAddress(std::string_view address);
    static bool IsHttpsAddress(std::string_view address);
    static bool IsApplicationId(std::string_view id);
};
