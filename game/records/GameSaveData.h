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

// Field readers for a record's from_json: a missing key (or null) leaves the field as the new
// record has it; a value of another type is a RecordFormatError. Unknown keys are ignored.
//
// While a load salvages (GameSaveData::LoadOrSetAside does), a value that does not fit costs only
// that value: it is noted in the salvage and the field keeps its default, and a list entry that
// cannot be read becomes a new entry in its place, so the rest of the record is kept.
namespace record_json {

struct Salvage {
    std::vector<std::string> problems;
};
inline thread_local Salvage* tSalvage = nullptr;

// Makes reads on this thread salvage into salvage for the scope's life.
class SalvageScope {
public:
    explicit SalvageScope(Salvage& salvage) : previous_(tSalvage) { tSalvage = &salvage; }
    ~SalvageScope() { tSalvage = previous_; }
    SalvageScope(const SalvageScope&) = delete;
    SalvageScope& operator=(const SalvageScope&) = delete;

private:
    Salvage* previous_;
};

// A value that breaks a record's own rule: a RecordFormatError, or a note under salvage (the
// caller then keeps the field's default).
inline void Problem(const std::string& what) {
    if (tSalvage == nullptr) throw RecordFormatError(what);
    tSalvage->problems.push_back(what);
}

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
    for (size_t i = 0; i < j.size(); ++i) {
        T item{};
        if (tSalvage == nullptr) {
            ReadValue(j[i], key, item);
        } else {
            try {
                ReadValue(j[i], key, item);
            } catch (const std::exception& e) {
                tSalvage->problems.push_back("entry " + std::to_string(i) + ": " + e.what());
                item = T{};
            }
        }
        items.push_back(std::move(item));
    }
    out = std::move(items);
}

// Reads obj[key] into out when the key is present and not null.
template <class T>
void ReadField(const RecordJson& obj, std::string_view key, T& out) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return;
    if (tSalvage == nullptr) {
        ReadValue(*it, key, out);
        return;
    }
    T value = out;
    try {
        ReadValue(*it, key, value);
        out = std::move(value);
    } catch (const std::exception& e) {
        tSalvage->problems.emplace_back(e.what());
    }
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

    // Serialises data, replaces the text under name and flushes the preference store (at the
    // end of the outermost OneFlush when one is open).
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

    // Load, salvaging: a value that does not fit, or an entry of a list or object that cannot
    // even be parsed, costs only that value (it reads as new); what remains is returned and
    // stored back. A text of which nothing can be read (or that valid rejects) counts as no
    // record, and its key is removed. Either way the error is logged as "InitData exception =
    // <message>" and the text is copied aside under BackupKey(name) (or the next free backup
    // name, so an older copy is never replaced) and never lost, once: what the key holds after
    // the load reads without an error. *salvaged, when given, tells whether values were lost.
    template <class T>
    std::optional<T> LoadOrSetAside(const std::string& name,
                                    const std::function<void(const T&)>& valid = nullptr,
                                    bool* salvaged = nullptr) {
        if (salvaged) *salvaged = false;
        if (StoredAsNumber(name)) return std::nullopt;
        record_json::Salvage salvage;
        std::optional<T> value;
        try {
            record_json::SalvageScope scope(salvage);
            const std::string text = GetData(name);
            if (text.empty()) return std::nullopt;
            const std::optional<RecordJson> j = ParseSalvaging(text, salvage.problems);
            if (!j)
                throw RecordFormatError(salvage.problems.empty() ? "unreadable"
                                                                 : salvage.problems.front());
            if (j->is_null()) return std::nullopt;
            value = record_json::ReadRoot<T>(*j);
            if (valid) valid(*value);
        } catch (const std::exception& e) {
            SetAside(name, e.what());
            return std::nullopt;
        }
        if (!salvage.problems.empty()) {
            if (salvaged) *salvaged = true;
            KeepSalvaged(name, salvage.problems);
            Save(name, *value);
        }
        return value;
    }

    // Holds back the flushes of the saves made during its life and flushes once at its end, so
    // that records changed together reach the file in one transaction: a purchase's coins and
    // the item bought are both on disk or neither is, whenever the game is killed. Nests.
    class OneFlush {
    public:
        OneFlush();
        ~OneFlush();
        OneFlush(const OneFlush&) = delete;
        OneFlush& operator=(const OneFlush&) = delete;
    };

    // Removes the record under name and flushes (at the end of the outermost OneFlush when one
    // is open). Nothing when there is none.
    void Delete(const std::string& name);

    // Copies the stored text of name aside under the next free backup name with a warning
    // naming why; the record itself is left as it is. Returns the backup key used.
    std::string KeepCopy(const std::string& name, const std::string& why);

    // How many times the record under name was written or removed through this store in this
    // run: a screen showing a record reloads it when the count changes.
    int Revision(const std::string& name) const;

    // The raw stored text; empty when the key is missing.
    std::string GetData(const std::string& name) const;
    bool Exist(const std::string& name) const;

    // The first backup name of a record; later copies go to ".bad2", ".bad3", ... up to
    // kMaxBackups, after which the newest copy is replaced and the older ones stay.
    static std::string BackupKey(const std::string& name) { return name + ".bad"; }
    static constexpr int kMaxBackups = 10;
    // The backup name a new copy of name goes to.
    std::string FreeBackupKey(const std::string& name) const;

    // JSON text read whole, or, when it cannot be, what can be read of it: the entries of a list
    // or an object are read one by one, a list entry that cannot be read becoming null and an
    // object member being left out, each noted in problems. None when not even the outer list
    // or object can be made out.
    static std::optional<RecordJson> ParseSalvaging(std::string_view text,
                                                    std::vector<std::string>& problems);

private:
    void StoreText(const std::string& name, const std::string& text);
    void SetAside(const std::string& name, const std::string& error);
    void KeepSalvaged(const std::string& name, const std::vector<std::string>& problems);
    // A record key holding a number rather than text: logged and copied aside as text, once.
    bool StoredAsNumber(const std::string& name);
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
