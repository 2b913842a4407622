// The game's save store: every record as compact JSON text under its own preference key.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/JsonLimits.h"

// Records are written with keys in declaration order, so the text keeps an ordered object.
using RecordJson = nlohmann::ordered_json;

// A stored text that parses as JSON but does not have the record's shape (a string where a
// number belongs, a value out of range, a list of the wrong length).
class RecordFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Strict field readers for a record's from_json: a missing key (or null) leaves the field as the
// new record has it; a value of another type is a RecordFormatError. Unknown keys are ignored.
namespace record_json {

// The value as it would be stored, shortened for an error message.
inline std::string Shown(const RecordJson& j) {
    return engine::Excerpt(j.dump(-1, ' ', false, RecordJson::error_handler_t::replace), 80);
}

inline void ReadValue(const RecordJson& j, std::string_view key, int32_t& out) {
    if (j.is_number_integer()) {
        const auto v = j.get<int64_t>();
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
            out = static_cast<int32_t>(v);
            return;
        }
    } else if (j.is_number_unsigned() &&
               j.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())) {
        out = static_cast<int32_t>(j.get<uint64_t>());
        return;
    }
    throw RecordFormatError("\"" + std::string(key) + "\" is not a 32-bit integer: " + Shown(j));
}

inline void ReadValue(const RecordJson& j, std::string_view key, bool& out) {
    if (!j.is_boolean())
        throw RecordFormatError("\"" + std::string(key) + "\" is not a boolean: " + Shown(j));
    out = j.get<bool>();
}

inline void ReadValue(const RecordJson& j, std::string_view key, std::string& out) {
    if (!j.is_string())
        throw RecordFormatError("\"" + std::string(key) + "\" is not a string: " + Shown(j));
    out = j.get<std::string>();
}

template <class T>
requires std::is_enum_v<T>
void ReadValue(const RecordJson& j, std::string_view key, T& out) {
    int32_t v = 0;
    ReadValue(j, key, v);
    out = static_cast<T>(v);
}

// Records nested in records: their own from_json.
template <class T>
requires std::is_class_v<T>
void ReadValue(const RecordJson& j, std::string_view key, T& out) {
    if (!j.is_object())
        throw RecordFormatError("\"" + std::string(key) + "\" is not an object: " + Shown(j));
    from_json(j, out);
}

template <class T>
void ReadValue(const RecordJson& j, std::string_view key, std::vector<T>& out) {
    if (!j.is_array())
        throw RecordFormatError("\"" + std::string(key) + "\" is not a list: " + Shown(j));
    std::vector<T> items;
    items.reserve(j.size());
    for (const auto& element : j) {
        T item{};
        ReadValue(element, key, item);
        items.push_back(std::move(item));
    }
    out = std::move(items);
}

// Reads obj[key] into out when the key is present and not null.
template <class T>
void ReadField(const RecordJson& obj, std::string_view key, T& out) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return;
    ReadValue(*it, key, out);
}

// The whole text as one value of T: an object for a record, an array for a list, or a boolean.
template <class T>
T ReadRoot(const RecordJson& j) {
    T value{};
    ReadValue(j, "record", value);
    return value;
}

}  // namespace record_json

// The generic store. Save writes through and flushes; Load parses and lets errors through;
// LoadOrSetAside is what the record holders use (see below).
class GameSaveData {
public:
    // Stateless, so one static object rather than a scene singleton: it answers during start-up,
    // at shutdown and without a scene alike, and is never none.
    static GameSaveData* Instance();

    // Serialises data, replaces the text under name and flushes the preference store.
    template <class T>
    void Save(const std::string& name, const T& data) {
        const RecordJson j = data;
        // Invalid UTF-8 in a string is replaced rather than thrown: a save never fails midway.
        StoreText(name, j.dump(-1, ' ', false, RecordJson::error_handler_t::replace));
    }

    // Nothing when the key is missing, its text is empty or it is JSON null; otherwise the
    // parsed record. Throws (nlohmann::json::exception or RecordFormatError) on bad text.
    template <class T>
    std::optional<T> Load(const std::string& name) {
        const std::string text = GetData(name);
        if (text.empty()) return std::nullopt;
        if (std::string reason; !engine::JsonDepthWithin(text, &reason))
            throw RecordFormatError(reason);
        const RecordJson j = RecordJson::parse(text);
        if (j.is_null()) return std::nullopt;
        return record_json::ReadRoot<T>(j);
    }

    // Load, but a text that cannot be read (or that valid rejects) counts as no record: the
    // error is logged as "InitData exception = <message>", the text is copied to name + ".bad"
    // (replacing an older copy) so it is never lost, and nothing is returned.
    template <class T>
    std::optional<T> LoadOrSetAside(const std::string& name,
                                    const std::function<void(const T&)>& valid = nullptr) {
        try {
            auto value = Load<T>(name);
            if (value && valid) valid(*value);
            return value;
        } catch (const std::exception& e) {
            SetAside(name, e.what());
            return std::nullopt;
        }
    }

    // The raw stored text; empty when the key is missing.
    std::string GetData(const std::string& name) const;
    bool Exist(const std::string& name) const;

    static std::string BackupKey(const std::string& name) { return name + ".bad"; }

private:
    void StoreText(const std::string& name, const std::string& text);
    void SetAside(const std::string& name, const std::string& error);
};

// The local calendar date the records read as "today". Tests pin it with SetDateSource.
struct LocalDate {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
};
LocalDate Today();
// Replaces the local clock; an empty function restores it.
void SetDateSource(std::function<LocalDate()> source);
