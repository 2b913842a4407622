// Reads "services.json" from the data folder, section by section.
#include "services/ServiceSettings.h"

#include <filesystem>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/SafeFile.h"

namespace services {

namespace {
// Looks up one named section of a JSON settings file and reads typed values from it, falling back
// to defaults instead of failing. Section reads and parses the file afresh on each call and
// returns an object in every case, which callers then hand to String and Number. Absent files,
// sections and keys pass silently, while unreadable or wrongly typed ones are logged.
constexpr const char* kFileName = "services.json";
// 1,048,576 bytes, the limit handed to the file reader.
constexpr std::uintmax_t kMaxBytes = 1 << 20;
}  // namespace

nlohmann::json ServiceSettings::Section(const std::string& name, const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path path =
        fs::path(folder.empty() ? engine::Platform::DataDir() : folder) / kFileName;
    engine::FileError error = engine::FileError::None;
    const auto text = engine::ReadRegularFile(path.string(), kMaxBytes, &error);
    if (!text) {
        // Having no settings file is a normal setup, so only other read errors are worth a
        // warning.
        if (error != engine::FileError::Missing)
            engine::LogWarning("ServiceSettings: " + path.string() + " is " +
                               engine::FileErrorText(error) + "; defaults used");
        return nlohmann::json::object();
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next check
    // catches together with valid JSON whose top level is, say, an array.
    nlohmann::json all = nlohmann::json::parse(*text, nullptr, false);
    if (all.is_discarded() || !all.is_object()) {
        engine::LogWarning("ServiceSettings: " + path.string() +
                           " is not a JSON object; defaults used");
        return nlohmann::json::object();
    }
    auto it = all.find(name);
    if (it == all.end()) return nlohmann::json::object();
    if (!it->is_object()) {
        engine::LogWarning("ServiceSettings: section \"" + name +
                           "\" is not an object; defaults used");
        return nlohmann::json::object();
    }
    return *it;
}

std::string ServiceSettings::String(const nlohmann::json& section, const std::string& key,
                                    const std::string& fallback) {
    auto it = section.find(key);
    if (it == section.end()) return fallback;
    // No conversion is attempted: a number stored under this key yields the fallback.
    if (!it->is_string()) {
        engine::LogWarning("ServiceSettings: \"" + key + "\" is not a string; default used");
        return fallback;
    }
    return it->get<std::string>();
}

double ServiceSettings::Number(const nlohmann::json& section, const std::string& key,
                               double fallback) {
    auto it = section.find(key);
    if (it == section.end()) return fallback;
    // Integers and fractions both pass, so 50 is returned as 50.0, but the quoted text "50" is
    // logged and gives the fallback.
    if (!it->is_number()) {
        engine::LogWarning("ServiceSettings: \"" + key + "\" is not a number; default used");
        return fallback;
    }
    return it->get<double>();
}

}  // namespace services
