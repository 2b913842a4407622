// Reading and writing the remote configuration document.
#include "services/remoteconfig/ConfigDocument.h"

#include <nlohmann/json.hpp>

#include "engine/JsonLimits.h"

namespace services {

// Turns downloaded or saved text into a flat map of key to text, and writes such a map back.
// Checks on the raw text (size, blank, depth) come before the parse, so a huge or deeply nested
// document is refused before a tree is built. After that a bad entry costs only itself and leaves
// a line in skipped. The writer stores each value as a JSON string, which the reader takes back
// unchanged.
std::optional<ConfigDocument> ParseConfigDocument(std::string_view text, std::string& error,
                                                  const ConfigDocumentLimits& limits) {
    error.clear();
    if (text.size() > limits.maxBytes) {
        error = "document too large (" + std::to_string(text.size()) + " bytes)";
        return std::nullopt;
    }
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        error = "empty document";
        return std::nullopt;
    }
    if (engine::JsonDepth(text, limits.maxDepth) > limits.maxDepth) {
        error = "document nested too deeply";
        return std::nullopt;
    }
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    if (doc.is_object()) {
        auto entries = doc.find("entries");
        if (entries != doc.end() && entries->is_object()) doc = *entries;
    }
    if (!doc.is_object()) {
        error = "not a JSON object of keys";
        return std::nullopt;
    }
    ConfigDocument out;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        // Only accepted values count towards the limit. With 4096 held, the next key adds one line
        // and ends the loop, whatever its value.
        if (out.values.size() >= limits.maxKeys) {
            out.skipped.push_back("more than " + std::to_string(limits.maxKeys) + " keys");
            break;
        }
        if (key.empty() || key.size() > limits.maxKeyLength) {
            out.skipped.push_back("a key of length " + std::to_string(key.size()));
            continue;
        }
        const nlohmann::json& v = it.value();
        std::string value;
        if (v.is_string())
            value = v.get<std::string>();
        else if (v.is_boolean())
            value = v.get<bool>() ? "true" : "false";
        else if (v.is_number())
            value = v.dump();
        else {
            out.skipped.push_back(key + ": a " + std::string(v.type_name()) +
                                  " is not a configuration value");
            continue;
        }
        if (value.size() > limits.maxValueLength) {
            out.skipped.push_back(key + ": value too long");
            continue;
        }
        out.values[key] = std::move(value);
    }
    return out;
}

std::string WriteConfigDocument(const std::map<std::string, std::string>& values) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : values) doc[k] = v;
    // With the replace handler, invalid UTF-8 becomes a replacement character; the default handler
    // would throw.
    return doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace services
