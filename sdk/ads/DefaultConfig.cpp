// The local defaults source.
#include "sdk/ads/DefaultConfig.h"

#include "engine/Resources.h"
#include "sdk/ads/AdOptions.h"
#include "sdk/core/LumoLog.h"

namespace Lumo {

void DefaultConfig::Init() {
    const auto text = engine::Resources::LoadText(RESOURCE);
    // Without the resource, ready stays false and GetValue answers "" for each key.
    if (!text) {
        LumoLog::Warning(std::string("DefaultConfig missing resource ") + RESOURCE);
        return;
    }
    for (const DefaultLine& line : ReadDefaultLines(*text)) {
        switch (line.kind) {
            case DefaultLine::Kind::Empty:
                LumoLog::Warning("default line : " + std::to_string(line.index) + " is empty!");
                break;
            case DefaultLine::Kind::Short:
                LumoLog::Warning("default line : " + std::to_string(line.index) +
                                 " has fewer than three fields!");
                break;
            case DefaultLine::Kind::Ok:
                // Assignment lets a later line replace an earlier one: a key listed with 1 and
                // then with 2 ends as 2.
                defaultParams[line.key] = line.value;
                LumoLog::Debug("DefaultConfig init key: " + line.key + ", val: " + line.value);
                break;
        }
    }
    // Ready means that the resource was read; it holds even if each line was skipped and the map
    // is empty.
    ready = true;
}

// Returns "" in three cases the caller can't tell apart: source not ready, key absent, or value
// stored as empty.
std::string DefaultConfig::GetValue(const std::string& key) {
    std::string value;
    if (ready) {
        if (auto it = defaultParams.find(key); it != defaultParams.end()) value = it->second;
    }
    LumoLog::Debug("DefaultConfig StringValue key: " + key + ", value: " + value);
    return value;
}

}  // namespace Lumo
