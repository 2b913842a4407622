// A remote-configuration client of the common mobile kind: in-app defaults, a fetch from a
// configured address with a cache expiry, activation of the fetched values, the key list, typed
// values and the fetch status (success, failure, throttled, pending). Fetches are throttled after
// too many within a window, as the real service does. Fetched and active values, the fetch time and
// the fetch history live in a file in the data folder, so they survive a restart.
//
// One per scene (Get finds or makes it). Every completion runs on the main thread, from Update.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Http.h"

namespace services {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    int64_t throttledEndTimeMs = 0;  // Unix time in milliseconds; 0 when not throttled
    int64_t fetchTimeMs = 0;         // of the last successful fetch; 0 when none
};

class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}
    const std::string& StringValue() const { return text_; }
    // The number, or 0 when the text is not one.
    double DoubleValue() const;
    int64_t LongValue() const;
    // "1", "true", "t", "yes", "y", "on" (any case) are true; anything else is false.
    bool BooleanValue() const;
    ValueSource Source() const { return source_; }

private:
    std::string text_;
    ValueSource source_ = ValueSource::StaticValue;
};

struct FetchResult {
    bool cancelled = false;
    bool faulted = false;
    std::string error;
};

struct RemoteConfigOptions {
    std::string url;        // "" : every fetch fails with "no address set"
    std::string stateFile;  // "" : nothing survives the run
    double connectTimeoutSeconds = 5;
    double timeoutSeconds = 15;
    std::size_t maxBytes = 1u << 20;
    int fetchesPerWindow = 5;  // network fetches allowed per window before throttling
    double windowSeconds = 3600;
    std::function<int64_t()> nowMs;  // Unix time in milliseconds; the system clock when empty
};

class RemoteConfigClient : public engine::Behaviour {
public:
    static RemoteConfigClient* Get();

    // Sets where to fetch from and where to keep state, and loads that state. Once; later calls
    // are ignored.
    void Configure(RemoteConfigOptions options);
    bool configured() const { return configured_; }
    // Whether an address to fetch from is set.
    bool hasAddress() const { return !options_.url.empty(); }

    void SetDefaultsAsync(std::map<std::string, std::string> defaults, std::function<void()> done);
    // Served from the last fetch when it succeeded less than cacheExpirationSeconds ago; otherwise
    // downloaded (unless throttled). A call while a fetch runs joins it.
    void FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchResult&)> done);
    // Makes the fetched values the active ones; true when there was a newer fetch to activate.
    void ActivateAsync(std::function<void(bool)> done);

    const ConfigInfo& Info() const { return info_; }
    // Every key that has a default or an active value, sorted.
    std::vector<std::string> Keys() const;
    // The active value, else the default, else an empty static value.
    ConfigValue GetValue(const std::string& key) const;

    void Update() override;
    const char* TypeName() const override { return "RemoteConfigClient"; }

private:
    int64_t Now() const;
    void Post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }
    void FinishFetch(engine::HttpRequest& req);
    void CompleteFetch(const FetchResult& result);
    void LoadState();
    void SaveState();

    RemoteConfigOptions options_;
    bool configured_ = false;
    std::map<std::string, std::string> defaults_, active_, fetched_;
    int64_t fetchedTimeMs_ = 0;    // when fetched_ was downloaded
    int64_t activeTimeMs_ = 0;     // the fetch time of the values now active
    std::deque<int64_t> history_;  // times of network fetches within the window
    ConfigInfo info_;
    engine::HttpRequestPtr request_;
    std::vector<std::function<void(const FetchResult&)>> fetchWaiters_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace services
