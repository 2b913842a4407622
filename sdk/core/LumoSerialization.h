// Wrappers that let a list or a map be stored as a JSON record.
#pragma once

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "sdk/core/LumoJson.h"

namespace Lumo {

template <class... Ts>
class LumoSerialization;

// A list, stored as {"target": [...]}.
template <class T>
class LumoSerialization<T> {
public:
    LumoSerialization() = default;
    explicit LumoSerialization(std::vector<T> list) : target(std::move(list)) {}
    const std::vector<T>& ToList() const { return target; }

    std::vector<T> target;

    LUMO_JSON_RECORD(LumoSerialization, target)
};

// A map, stored as {"keys": [...], "values": [...]} (the map's order); reading pairs up the
// first min(keys, values) entries.
template <class TKey, class TValue>
class LumoSerialization<TKey, TValue> {
public:
    LumoSerialization() = default;
    explicit LumoSerialization(std::map<TKey, TValue> map) : target(std::move(map)) {}
    const std::map<TKey, TValue>& ToDictionary() const { return target; }

    std::vector<TKey> keys;
    std::vector<TValue> values;
    std::map<TKey, TValue> target;

    // Copies target into keys and values, as done before writing.
    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        for (const auto& [k, v] : target) {
            keys.push_back(k);
            values.push_back(v);
        }
    }
    // Rebuilds target from keys and values, as done after reading.
    void OnAfterDeserialize() {
        target.clear();
        const size_t count = std::min(keys.size(), values.size());
        for (size_t i = 0; i < count; ++i) target[keys[i]] = values[i];
    }

    template <detail::BasicJson J>
    friend void to_json(J& json, const LumoSerialization& data) {
        // Same lists OnBeforeSerialize would make, built without touching data.
        J keyList = J::array(), valueList = J::array();
        for (const auto& [k, v] : data.target) {
            keyList.push_back(k);
            valueList.push_back(v);
        }
        json = J::object();
        json["keys"] = std::move(keyList);
        json["values"] = std::move(valueList);
    }
    template <detail::BasicJson J>
    friend void from_json(const J& json, LumoSerialization& data) {
        data = LumoSerialization();
        data.keys = json.value("keys", std::vector<TKey>{});
        data.values = json.value("values", std::vector<TValue>{});
        data.OnAfterDeserialize();
    }
};

}  // namespace Lumo
