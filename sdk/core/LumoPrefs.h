// Preference operations of the SDK over the engine's store, including whole JSON records.
#pragma once

#include <optional>
#include <string>

#include "engine/PlayerPrefs.h"
#include "sdk/core/LumoJson.h"
#include "sdk/core/LumoLog.h"

namespace Lumo {

class LumoPrefs {
public:
    static void SetInt(const std::string& key, int value) {
        engine::PlayerPrefs::SetInt(key, value);
    }
    static int GetInt(const std::string& key, int defaultValue) {
        return engine::PlayerPrefs::GetInt(key, defaultValue);
    }
    // Stored as the int 1 or 0; read back as true only for exactly 1.
    static void SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }
    static bool GetBool(const std::string& key, bool defaultValue) {
        return GetInt(key, defaultValue ? 1 : 0) == 1;
    }
    static void SetString(const std::string& key, const std::string& value) {
        engine::PlayerPrefs::SetString(key, value);
    }
    static std::string GetString(const std::string& key, const std::string& defaultValue) {
        return engine::PlayerPrefs::GetString(key, defaultValue);
    }

    // The set operation, then a flush of the store to disk.
    static void SaveInt(const std::string& key, int value);
    static void SaveBool(const std::string& key, bool value);
    static void SaveString(const std::string& key, const std::string& value);

    // Stores data as compact JSON (fields in declaration order, see LUMO_JSON_RECORD) under name
    // and flushes. Data that cannot be written as JSON is not stored; a warning is logged.
    template <class T>
    static void SaveJsonData(const std::string& name, const T& data) {
        StoreJson(name, ToJson(data));
    }

    // The record stored under name, or none when the text is missing or empty. Text that is not a
    // valid record also gives none, after a warning; it is first kept under name + "_damaged" (or
    // the next free "_damaged2" ... when an older copy is there) so that the fresh record the
    // caller saves next does not destroy the only copy.
    template <class T>
    static std::optional<T> LoadFromJson(const std::string& name) {
        const std::string text = GetString(name, "");
        if (text.empty()) return std::nullopt;
        std::optional<T> data = FromJson<T>(text);
        if (!data) KeepDamaged(name, text);
        return data;
    }

private:
    static void StoreJson(const std::string& name, const std::string& json);
    static void KeepDamaged(const std::string& name, const std::string& text);
};

}  // namespace Lumo
