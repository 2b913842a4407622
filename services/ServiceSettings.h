// The machine's settings for the outside-service clients: the JSON file "services.json" in the data
// folder, one object per service ("analytics", ...). Addresses and keys live here, not in code.
//
//   { "analytics": { "collector": "http://127.0.0.1:8125/collect", "batchSize": 50 } }
//
// A missing file gives empty sections; a malformed file or section is logged and gives an empty
// section, so the clients run on their defaults.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace services {

class ServiceSettings {
public:
    // The section of the file in folder (the data folder when empty); an empty object when absent.
    static nlohmann::json Section(const std::string& name, const std::string& folder = {});

    // Typed reads of a section's key: the default when missing or of another type (logged).
    static std::string String(const nlohmann::json& section, const std::string& key,
                              const std::string& fallback);
    static double Number(const nlohmann::json& section, const std::string& key, double fallback);
};

}  // namespace services
