// The policy source over the engine vendor's remote settings (services::RemoteSettings).
#pragma once

#include <string>

#include "sdk/ads/RemoteConfigProvider.h"

namespace services {
class RemoteSettings;
}

namespace Lumo {

class EngineRemoteConfig : public RemoteConfigProvider {
public:
    // Once: starts the service with the addresses of the SDK settings (when nobody has) and
    // subscribes to its update notification, which logs the number of keys.
    void Init() override;
    // Ready while the service holds at least one key; re-evaluated on every call.
    bool Ready() override;
    bool CanBecomeReady() override;
    std::string GetValue(const std::string& key) override { return StringValue(key); }
    RemoteMode GetMode() override { return RemoteMode::Engine; }
    double DoubleValue(const std::string& key) override;
    bool BoolValue(const std::string& key) override;
    std::string StringValue(const std::string& key) override;

    // The service as the settings configure it, started at most once per run.
    static services::RemoteSettings* StartService();

private:
    services::RemoteSettings* Service() const;
    bool inited = false;
    bool ready = false;
};

}  // namespace Lumo
