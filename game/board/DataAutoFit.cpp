// The saved state of the board's auto-fit switch, as JSON in the preference store.
#include "game/board/DataAutoFit.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

std::string DataAutoFit::ToJson() const {
    return nlohmann::json{{"autoFit", autoFit}}.dump();
}

DataAutoFit DataAutoFit::FromJson(const std::string& text) {
    DataAutoFit record;
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_object() && json.contains("autoFit") && json["autoFit"].is_boolean()) {
        record.autoFit = json["autoFit"].get<bool>();
    } else {
        engine::LogWarning(std::string(kKey) + " record cannot be read; auto-fit is off");
    }
    return record;
}

DataAutoFit DataAutoFit::Load() {
    if (!engine::PlayerPrefs::HasKey(kKey)) return DataAutoFit{};
    return FromJson(engine::PlayerPrefs::GetString(kKey));
}

void DataAutoFit::Save() const {
    engine::PlayerPrefs::SetString(kKey, ToJson());
    engine::PlayerPrefs::Save();
}
