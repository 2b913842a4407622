// Loading the SDK settings.
#include "sdk/ads/LumoSdkSettings.h"

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "engine/SafeFile.h"
#include "sdk/core/LumoLog.h"

namespace Lumo {

namespace {

// The settings override is a small JSON object.
constexpr std::size_t kMaxOverrideBytes = 1u << 20;

// The first two fields are read together: loaded means an attempt was made, and loaded without
// settings is a remembered failure. The override path stands apart from them and survives Reload.
struct State {
    bool loaded = false;
    std::optional<LumoSdkSettings> settings;
    std::string overrideFile;
};

// A local static is built on first use, so settings can be asked for even while other statics are
// still being initialised.
State& TheState() {
    static State state;
    return state;
}

template <class T>
void Read(const nlohmann::json& j, const char* key, T& field) {
    // An absent key leaves the field untouched, which is what lets the same code lay an override
    // over the shipped values.
    auto it = j.find(key);
    if (it == j.end()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean())
            field = it->get<bool>();
        else
            LumoLog::Warning(std::string("Settings field ") + key + " is not a boolean");
    } else {
        if (it->is_string())
            field = it->get<std::string>();
        else
            LumoLog::Warning(std::string("Settings field ") + key + " is not a text");
    }
}

// Fields present in j replace those of s; false when j is not an object.
bool Apply(const nlohmann::json& j, LumoSdkSettings& s) {
    // Tested before a field is written, so a rejected document leaves s as it was; Instance relies
    // on this when the override cannot be used.
    if (!j.is_object()) return false;
    Read(j, "isInfoLogEnable", s.isInfoLogEnable);
    Read(j, "isDebugLogEnable", s.isDebugLogEnable);
    Read(j, "isWarringLogEnable", s.isWarringLogEnable);
    Read(j, "isExceptionLogEnable", s.isExceptionLogEnable);
    Read(j, "isAdmobOpenbidding", s.isAdmobOpenbidding);
    Read(j, "adTestDevice", s.adTestDevice);
    Read(j, "remoteSettingsUrl", s.remoteSettingsUrl);
    Read(j, "remoteConfigUrl", s.remoteConfigUrl);
    Read(j, "analyticsCollectorUrl", s.analyticsCollectorUrl);
    Read(j, "selfAdServerUrl", s.selfAdServerUrl);
    if (auto it = j.find("remoteConfigMode"); it != j.end()) {
        std::string text = it->is_string()           ? it->get<std::string>()
                           : it->is_number_integer() ? std::to_string(it->get<long long>())
                                                     : std::string();
        // No mode has the value -1, so as a fallback it can be told apart from a real answer. The
        // number 3 is turned into the text "3" and gives Firebase; 9 gives -1, and the mode
        // already in s stays.
        const RemoteMode mode = RemoteModeFromName(text, static_cast<RemoteMode>(-1));
        if (mode == static_cast<RemoteMode>(-1))
            LumoLog::Warning("Settings remoteConfigMode " + it->dump() + " is unknown; keeping " +
                             RemoteModeName(s.remoteConfigMode));
        else
            s.remoteConfigMode = mode;
    }
    return true;
}

}  // namespace

const LumoSdkSettings* LumoSdkSettings::Instance() {
    State& st = TheState();
    if (st.loaded) return st.settings ? &*st.settings : nullptr;
    // Set before reading, so a failed load is not repeated on each call, and a call made during
    // the load gets null instead of starting another.
    st.loaded = true;
    const auto text = engine::Resources::LoadText(RESOURCE);
    if (!text) {
        LumoLog::Error(std::string("Error getting Settings: no resource ") + RESOURCE);
        return nullptr;
    }
    LumoSdkSettings s;
    // With exceptions switched off, malformed text parses to a discarded value, which is not an
    // object and so fails in Apply like one.
    if (!Apply(nlohmann::json::parse(*text, nullptr, false), s)) {
        LumoLog::Error(std::string("Error getting Settings: ") + RESOURCE +
                       " is not a JSON object");
        return nullptr;
    }
    if (!st.overrideFile.empty()) {
        const auto body = engine::ReadRegularFile(st.overrideFile, kMaxOverrideBytes);
        if (!body || !Apply(nlohmann::json::parse(*body, nullptr, false), s))
            LumoLog::Error("Error getting Settings: " + st.overrideFile +
                           " is not a readable JSON object; the shipped settings serve");
    }
    // Stored only after both layers are applied. Callers receive a pointer into this state.
    st.settings = s;
    return &*st.settings;
}

void LumoSdkSettings::SetOverrideFile(std::string path) {
    TheState().overrideFile = std::move(path);
}

// Pointers obtained from Instance must not be used after this, because the object they refer to is
// destroyed here.
void LumoSdkSettings::Reload() {
    TheState().loaded = false;
    TheState().settings.reset();
}

}  // namespace Lumo
