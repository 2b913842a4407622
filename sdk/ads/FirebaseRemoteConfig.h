// The policy source over the remote-configuration client (services::RemoteConfigClient): in-app
// defaults from "Text/default", one fetch with a cache expiry of an hour, then a snapshot of the
// values. Ready only after a successful fetch; no fetch is repeated during the run.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "sdk/ads/RemoteConfigProvider.h"

namespace services {
class RemoteConfigClient;
}

namespace Lumo {

class FirebaseRemoteConfig : public RemoteConfigProvider {
public:
    static constexpr double FETCH_CACHE_SECONDS = 3600;

    // Does nothing unless the bootstrap reports the client usable (AdLogicManager::FirebaseReady).
    void Init() override;
    bool Ready() override { return isReady; }
    bool CanBecomeReady() override;
    // The snapshot's value; "" when not ready or absent.
    std::string GetValue(const std::string& key) override;
    RemoteMode GetMode() override { return RemoteMode::Firebase; }
    // The client's current values, read directly; 0, false, "" when not ready.
    double DoubleValue(const std::string& key) override;
    bool BoolValue(const std::string& key) override;
    std::string StringValue(const std::string& key) override;

    // The in-app defaults from "Text/default": the first value of each key; lines with an empty
    // key or value are left out.
    static std::map<std::string, std::string> LoadDefaults();
    // The client as the settings configure it (address, state file in the data folder).
    static services::RemoteConfigClient* Client();

private:
    void Fetch();
    void OnFetched(bool cancelled, bool faulted);
    void CopySnapshot();

    bool isReady = false;
    std::map<std::string, std::string> adConfigParams;
    // Completions check it, so a source destroyed before the client answers is never touched.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Lumo
