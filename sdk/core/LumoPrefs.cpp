// Preference operations of the SDK: the flushing setters and the JSON record store.
#include "sdk/core/LumoPrefs.h"

namespace Lumo {

void LumoPrefs::SaveInt(const std::string& key, int value) {
    SetInt(key, value);
    engine::PlayerPrefs::Save();
}

void LumoPrefs::SaveBool(const std::string& key, bool value) {
    SetBool(key, value);
    engine::PlayerPrefs::Save();
}

void LumoPrefs::SaveString(const std::string& key, const std::string& value) {
    SetString(key, value);
    engine::PlayerPrefs::Save();
}

void LumoPrefs::StoreJson(const std::string& name, const std::string& json) {
    LumoLog::Debug("Save name: " + name + " , value : " + json);
    if (json.empty()) {
        LumoLog::Warning("Save name: " + name + " , ToJson error!");
        return;
    }
    SaveString(name, json);
}

void LumoPrefs::KeepDamaged(const std::string& name, const std::string& text) {
    // An older copy is never replaced: name_damaged, then name_damaged2, ... name_damaged10.
    std::string key = name + "_damaged";
    for (int n = 2; n <= 10 && engine::PlayerPrefs::HasKey(key); ++n)
        key = name + "_damaged" + std::to_string(n);
    LumoLog::Warning("Load name: " + name + " , FromJson error! Stored text kept as " + key);
    SaveString(key, text);
}

}  // namespace Lumo
