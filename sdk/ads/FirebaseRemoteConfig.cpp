// The policy source over the remote-configuration client.
#include "sdk/ads/FirebaseRemoteConfig.h"

#include <ctime>

#include "engine/Platform.h"
#include "engine/Resources.h"
#include "sdk/ads/AdLogicManager.h"
#include "sdk/ads/AdOptions.h"
#include "sdk/ads/DefaultConfig.h"
#include "sdk/ads/LumoSdkSettings.h"
#include "sdk/core/LumoLog.h"
#include "services/remoteconfig/RemoteConfigClient.h"

namespace Lumo {

namespace {

// Fills a map of policy values from the remote-configuration client through a chain of
// completions. Init hands the client the shipped defaults; once they are in, the map is copied a
// first time and the fetch starts; a successful fetch turns the source ready and copies the map
// again. GetValue reads that map, while the typed getters ask the client directly, and all of them
// give empty results until the source is ready.
constexpr const char* kStateFile = "/remote_config.json";

std::string FormatTime(int64_t ms) {
    // Whole seconds are kept and the rest is dropped: 1999 ms becomes second 1.
    const std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Only while the source object lives.
template <class F>
auto Guarded(const std::shared_ptr<bool>& alive, F f) {
    // Holds the flag weakly: a shared copy in here would keep it alive and the test would pass
    // even after the source was destroyed. The bool's value is never read; its existence is the
    // signal.
    return [weak = std::weak_ptr<bool>(alive), f](auto&&... args) {
        if (weak.lock()) f(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace

// Configures the client on the first call that finds it unconfigured, so it does not matter
// whether Init, CanBecomeReady or a getter comes first. Later calls just return the client, and
// later changes to the settings do not reach it from here. Null when there is no client.
services::RemoteConfigClient* FirebaseRemoteConfig::Client() {
    services::RemoteConfigClient* client = services::RemoteConfigClient::Get();
    if (client && !client->configured()) {
        services::RemoteConfigOptions options;
        if (const LumoSdkSettings* settings = LumoSdkSettings::Instance())
            options.url = settings->remoteConfigUrl;
        options.stateFile = engine::Platform::DataDir() + kStateFile;
        client->Configure(std::move(options));
    }
    return client;
}

std::map<std::string, std::string> FirebaseRemoteConfig::LoadDefaults() {
    std::map<std::string, std::string> defaults;
    const auto text = engine::Resources::LoadText(DefaultConfig::RESOURCE);
    if (!text) return defaults;
    for (const DefaultLine& line : ReadDefaultLines(*text)) {
        if (line.kind == DefaultLine::Kind::Empty) {
            LumoLog::Warning("LoadDefaults default line : " + std::to_string(line.index) +
                             " is empty!");
            continue;
        }
        if (line.kind == DefaultLine::Kind::Short) {
            LumoLog::Warning("LoadDefaults default line : " + std::to_string(line.index) +
                             " has fewer than three fields!");
            continue;
        }
        // Skipped before the emplace below, so a key whose first line has no value can still take
        // one from a later line.
        if (line.key.empty() || line.value.empty()) continue;
        LumoLog::Info("LoadDefaults init key: " + line.key + ", val: " + line.value);
        defaults.emplace(line.key, line.value);  // the first line of a key wins
    }
    return defaults;
}

void FirebaseRemoteConfig::Init() {
    AdLogicManager* bootstrap = AdLogicManager::Instance();
    // Nothing has been marked as done at this point, so Init can be called again once the
    // bootstrap reports the client usable.
    if (!bootstrap || !bootstrap->FirebaseReady()) return;
    services::RemoteConfigClient* client = Client();
    if (!client) return;
    // The fetch is started from the completion, not after this call, so that it begins only once
    // the defaults have been handled. Guarded is what makes capturing the raw this acceptable.
    client->SetDefaultsAsync(LoadDefaults(), Guarded(alive, [this] {
                                 CopySnapshot();
                                 Fetch();
                             }));
    LumoLog::Info("FirebaseRemoteConfig Init.");
}

bool FirebaseRemoteConfig::CanBecomeReady() {
    services::RemoteConfigClient* client = Client();
    return client != nullptr && client->hasAddress();
}

void FirebaseRemoteConfig::Fetch() {
    services::RemoteConfigClient* client = Client();
    if (!client) return;
    LumoLog::Debug("Fetching emoteConfig data... fetchDataCache = " +
                   std::to_string(static_cast<int>(FETCH_CACHE_SECONDS)) + " s");
    client->FetchAsync(FETCH_CACHE_SECONDS,
                       Guarded(alive, [this](const services::FetchResult& result) {
                           OnFetched(result.cancelled, result.faulted);
                       }));
}

// The two flags only choose the first log line. What happens next follows the client's own record
// of its last fetch, so readiness depends on lastFetchStatus and not on these arguments.
void FirebaseRemoteConfig::OnFetched(bool cancelled, bool faulted) {
    if (cancelled)
        LumoLog::Info(" Fetch canceled.");
    else if (faulted)
        LumoLog::Info(" Fetch encountered an error.");
    else
        LumoLog::Info(" Fetch completed successfully!");

    services::RemoteConfigClient* client = Client();
    if (!client) return;
    const services::ConfigInfo& info = client->Info();
    switch (info.lastFetchStatus) {
        case services::LastFetchStatus::Success: {
            // Copied out because info refers to data owned by the client, while the activation
            // handler may run later. The handler takes the number by value and uses nothing of
            // this object, so it needs no Guarded.
            const int64_t fetchTime = info.fetchTimeMs;
            client->ActivateAsync([fetchTime](bool activated) {
                LumoLog::Info(" Remote data loaded and ready (last fetch time " +
                              FormatTime(fetchTime) +
                              "). , ActivateFetched = " + (activated ? "True" : "False"));
            });
            // From here on GetValue answers from the map. Nothing in this class sets the flag back
            // to false, and the other two cases leave it as it is.
            isReady = true;
            CopySnapshot();
            LumoLog::Info("FirebaseRemoteConfig Fetch Complete");
            break;
        }
        case services::LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == services::FetchFailureReason::Throttled)
                LumoLog::Info(" Fetch throttled until " + FormatTime(info.throttledEndTimeMs));
            else if (info.lastFetchFailureReason == services::FetchFailureReason::Error)
                LumoLog::Info(" Fetch failed for unknown reason");
            break;
        case services::LastFetchStatus::Pending:
            LumoLog::Info(" Latest Fetch call still pending.");
            break;
    }
}

// Merges the client's values into the map instead of replacing it: a key the client no longer
// lists, or lists with an empty value, keeps what an earlier copy stored. With a=1 and b=2 in the
// map and the client giving a=5, an empty b and c=3, the result is a=5, b=2, c=3.
void FirebaseRemoteConfig::CopySnapshot() {
    services::RemoteConfigClient* client = Client();
    if (!client) return;
    const std::vector<std::string> keys = client->Keys();
    if (keys.empty()) {
        LumoLog::Info("keys is null");
        return;
    }
    for (const std::string& key : keys) {
        const std::string value = client->GetValue(key).StringValue();
        if (value.empty()) continue;
        auto it = adConfigParams.find(key);
        if (it != adConfigParams.end()) {
            it->second = value;
            LumoLog::Debug("FirebaseRemoteConfig Update key: " + key + ", value: " + value);
        } else {
            adConfigParams.emplace(key, value);
            LumoLog::Debug("FirebaseRemoteConfig Add New key: " + key + ", value: " + value);
        }
    }
}

std::string FirebaseRemoteConfig::GetValue(const std::string& key) {
    if (!isReady) return {};
    // Uses find because operator[] would insert an empty entry for each unknown key that is asked
    // for.
    auto it = adConfigParams.find(key);
    return it == adConfigParams.end() ? std::string() : it->second;
}

double FirebaseRemoteConfig::DoubleValue(const std::string& key) {
    // Asks the client, not the map, so the result can differ from GetValue when the client's value
    // has become empty and the map still holds the older one.
    services::RemoteConfigClient* client = isReady ? Client() : nullptr;
    return client ? client->GetValue(key).DoubleValue() : 0.0;
}

bool FirebaseRemoteConfig::BoolValue(const std::string& key) {
    services::RemoteConfigClient* client = isReady ? Client() : nullptr;
    return client ? client->GetValue(key).BooleanValue() : false;
}

std::string FirebaseRemoteConfig::StringValue(const std::string& key) {
    services::RemoteConfigClient* client = isReady ? Client() : nullptr;
    return client ? client->GetValue(key).StringValue() : std::string();
}

}  // namespace Lumo
