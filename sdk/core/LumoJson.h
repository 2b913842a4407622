// JSON records: field lists that write compact JSON in declaration order and read with defaults.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/JsonLimits.h"

namespace Lumo {

// The JSON type of records: keys stay in insertion order, so a record's fields are written in the
// order its field list names them.
using Json = nlohmann::ordered_json;

namespace detail {
template <class J>
concept BasicJson = nlohmann::detail::is_basic_json<J>::value;
}  // namespace detail

// Compact JSON of data, or "" when it cannot be written (a field that does not convert, invalid
// UTF-8 in a string) or writes as null.
template <class T>
std::string ToJson(const T& data) {
    try {
        const Json json = data;
        if (json.is_null()) return {};
        return json.dump();
    } catch (const nlohmann::json::exception&) {
        return {};
    }
}

// The record read from text, or none when text is not JSON or does not fit T. Fields missing
// from the text keep T's default values; unknown keys are ignored.
template <class T>
std::optional<T> FromJson(std::string_view text) {
    if (!engine::JsonDepthWithin(text)) return std::nullopt;
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    try {
        return json.get<T>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace Lumo

// Inside a record's class (it must be default-constructible): LUMO_JSON_RECORD(Type, field1, ...)
// names the stored fields in order. Reading starts from a default-constructed Type, so a field
// missing from stored text keeps its default; a field of the wrong JSON type fails the read.
#define LUMO_JSON_RECORD(Type, ...)                                                             \
    template <::Lumo::detail::BasicJson LumoJsonType>                                           \
    friend void to_json(LumoJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {           \
        nlohmann_json_j = LumoJsonType::object();                                               \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                \
    }                                                                                           \
    template <::Lumo::detail::BasicJson LumoJsonType>                                           \
    friend void from_json(const LumoJsonType& nlohmann_json_j, Type& nlohmann_json_t) {         \
        const Type nlohmann_json_default_obj{};                                                 \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__)) \
    }

// The same for a type whose definition cannot be changed; use at namespace scope of the type.
#define LUMO_JSON_RECORD_NON_INTRUSIVE(Type, ...)                                               \
    template <::Lumo::detail::BasicJson LumoJsonType>                                           \
    void to_json(LumoJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                  \
        nlohmann_json_j = LumoJsonType::object();                                               \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                \
    }                                                                                           \
    template <::Lumo::detail::BasicJson LumoJsonType>                                           \
    void from_json(const LumoJsonType& nlohmann_json_j, Type& nlohmann_json_t) {                \
        const Type nlohmann_json_default_obj{};                                                 \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__)) \
    }
