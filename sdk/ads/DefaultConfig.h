// The local defaults shipped with the game: the resource "Text/default", read once.
#pragma once

#include <map>
#include <string>

#include "sdk/ads/RemoteConfigProvider.h"

namespace Lumo {

class DefaultConfig : public RemoteConfigProvider {
public:
    static constexpr const char* RESOURCE = "Text/default";

    // Reads the resource; without it the source stays not ready. Later lines replace earlier
    // values of the same key; empty and short lines are logged and skipped.
    void Init() override;
    bool Ready() override { return ready; }
    RemoteMode GetMode() override { return RemoteMode::Local; }
    std::string GetValue(const std::string& key) override;

    const std::map<std::string, std::string>& params() const { return defaultParams; }

private:
    std::map<std::string, std::string> defaultParams;
    bool ready = false;
};

}  // namespace Lumo
