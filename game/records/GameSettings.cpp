// Reads and checks the game's settings resource.
#include "game/records/GameSettings.h"

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace {

// Loads a small JSON object and keeps from it the values that pass a checker of their own. Get
// fills the process-wide cache on its first call by passing the resource text to Parse, which
// sends each key through ReadChecked. The checkers are pure tests on text, so they can also be
// used apart from the cache. A reference returned by Get points into that cache and lasts until
// ResetForTest empties it.
constexpr const char* kResource = "Text/settings";

// A function-local static is built at first use, so the cache is ready even for a call made during
// static initialisation.
std::unique_ptr<GameSettings>& Cached() {
    static std::unique_ptr<GameSettings> settings;
    return settings;
}

bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Reads key into out when it holds a string that check accepts; logs anything else.
void ReadChecked(const nlohmann::json& j, const char* key, bool (*check)(std::string_view),
                 std::string_view source, std::string& out) {
    auto it = j.find(key);
    if (it == j.end()) {
        engine::LogWarning(std::string(source) + ": \"" + key + "\" is not set");
        return;
    }
    // The type is tested first because get_ref throws on a value that is not a string.
    if (!it->is_string() || !check(it->get_ref<const std::string&>())) {
        engine::LogWarning(std::string(source) + ": \"" + key +
                           "\" is not a valid value and is ignored");
        return;
    }
    out = it->get<std::string>();
}

}  // namespace

bool GameSettings::IsPlainMailAddress(std::string_view address) {
    const size_t at = address.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 >= address.size()) return false;
    if (address.find('@', at + 1) != std::string_view::npos) return false;
    // Nothing that would add headers or parameters to a mailto link.
    for (size_t i = 0; i < address.size(); ++i) {
        const char c = address[i];
        if (i == at) continue;
        const bool ok =
            IsAsciiAlnum(c) || c == '.' || c == '-' || (i < at && (c == '_' || c == '+'));
        if (!ok) return false;
    }
    const std::string_view domain = address.substr(at + 1);
    return domain.find('.') != std::string_view::npos && domain.front() != '.' &&
           domain.back() != '.';
}

bool GameSettings::IsHttpsAddress(std::string_view address) {
    constexpr std::string_view kScheme = "https://";
    if (address.substr(0, kScheme.size()) != kScheme || address.size() == kScheme.size())
        return false;
    // The cast matters where char is signed: UTF-8 bytes above 0x7f would otherwise be negative
    // and be refused as control characters.
    for (char c : address)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '"' || c == '\\')
            return false;
    return true;
}

bool GameSettings::IsApplicationId(std::string_view id) {
    if (id.empty() || id.front() == '.' || id.back() == '.') return false;
    for (char c : id)
        if (!IsAsciiAlnum(c) && c != '.' && c != '_') return false;
    return true;
}

GameSettings GameSettings::Parse(std::string_view text, std::string_view sourceName) {
    GameSettings settings;
    // The false argument turns off exceptions, so malformed text comes back as a discarded value.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::LogError(std::string(sourceName) + ": not a JSON object; no addresses are set");
        return settings;
    }
    ReadChecked(j, "supportMail", &IsPlainMailAddress, sourceName, settings.supportMail);
    ReadChecked(j, "socialPage", &IsHttpsAddress, sourceName, settings.socialPage);
    ReadChecked(j, "applicationId", &IsApplicationId, sourceName, settings.applicationId);
    return settings;
}

const GameSettings& GameSettings::Get() {
    auto& cached = Cached();
    if (!cached) {
        const std::optional<std::string> text = engine::Resources::LoadText(kResource);
        if (text) {
            cached = std::make_unique<GameSettings>(Parse(*text, kResource));
        } else {
            // Defaults are cached here too, so a missing resource is logged once and not looked up
            // again.
            engine::LogError(std::string(kResource) + ": missing; no addresses are set");
            cached = std::make_unique<GameSettings>();
        }
    }
    return *cached;
}

void GameSettings::ResetForTest() {
    Cached().reset();
}
