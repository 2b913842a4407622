// The policy source over the engine vendor's remote settings.
#include "sdk/ads/EngineRemoteConfig.h"

#include "engine/Platform.h"
#include "sdk/ads/LumoSdkSettings.h"
#include "sdk/core/LumoLog.h"
#include "services/remoteconfig/RemoteSettings.h"

namespace Lumo {

namespace {
// Reads policy values from the engine vendor's remote settings service, which exists apart from
// this object and may already be running. Init starts it if needed, and the getters then ask the
// live service instead of a copy. Ready also stores its result in a flag the getters test, so
// until Ready has returned true they give an empty text, false or 0, even if the service holds
// keys.
constexpr const char* kCacheFile = "/remote_settings.json";
}

services::RemoteSettings* EngineRemoteConfig::StartService() {
    services::RemoteSettings* service = services::RemoteSettings::Get();
    // A service that is already running keeps the options it was started with; the SDK settings
    // are not applied to it.
    if (service && !service->started()) {
        services::RemoteSettingsOptions options;
        if (const LumoSdkSettings* settings = LumoSdkSettings::Instance())
            options.url = settings->remoteSettingsUrl;
        options.cacheFile = engine::Platform::DataDir() + kCacheFile;
        service->Start(options);
    }
    return service;
}

services::RemoteSettings* EngineRemoteConfig::Service() const {
    return services::RemoteSettings::Get();
}

void EngineRemoteConfig::Init() {
    if (inited) return;
    // Set before the service is looked up, so a repeated Init cannot add a second listener.
    inited = true;
    services::RemoteSettings* service = StartService();
    if (!service) return;
    // The handler holds nothing of this object, so it may outlive it.
    service->AddUpdatedListener([] {
        if (services::RemoteSettings* s = services::RemoteSettings::Get())
            LumoLog::Info("EngineRemoteConfig updated, keys: " + std::to_string(s->GetCount()));
    });
}

bool EngineRemoteConfig::Ready() {
    services::RemoteSettings* service = Service();
    ready = service != nullptr && service->GetCount() > 0;
    return ready;
}

bool EngineRemoteConfig::CanBecomeReady() {
    services::RemoteSettings* service = Service();
    // A service that has not been started has no options yet, so a missing address says nothing
    // about it and waiting still counts as worthwhile.
    return service != nullptr && (!service->started() || service->hasAddress());
}

std::string EngineRemoteConfig::StringValue(const std::string& key) {
    services::RemoteSettings* service = ready ? Service() : nullptr;
    const std::string value = service ? service->GetString(key) : std::string();
    LumoLog::Debug("EngineRemoteConfig StringValue key: " + key + ", value: " + value);
    return value;
}

bool EngineRemoteConfig::BoolValue(const std::string& key) {
    services::RemoteSettings* service = ready ? Service() : nullptr;
    const bool value = service ? service->GetBool(key) : false;
    LumoLog::Debug("EngineRemoteConfig BoolValue key: " + key +
                   ", value: " + (value ? "True" : "False"));
    return value;
}

double EngineRemoteConfig::DoubleValue(const std::string& key) {
    services::RemoteSettings* service = ready ? Service() : nullptr;
    // The service delivers a float, so the result has only single precision: 0.1 comes back as
    // roughly 0.100000001.
    const double value = service ? static_cast<double>(service->GetFloat(key)) : 0.0;
    LumoLog::Debug("EngineRemoteConfig DoubleValue key: " + key +
                   ", value: " + std::to_string(value));
    return value;
}

}  // namespace Lumo
