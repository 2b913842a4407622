// The remote-configuration client.
#include "services/remoteconfig/RemoteConfigClient.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "services/remoteconfig/ConfigDocument.h"
#include "services/remoteconfig/SavedFile.h"

namespace services {

namespace {

// Values move through three maps: a download fills fetched_, activation copies it to active_, and
// lookups read active_ before defaults_. Configure comes first, since it supplies the address and
// restores the saved state. Calls that finish later either queue a function in posted_ or wait in
// fetchWaiters_, and Update runs both, so callbacks never run inside the call that registered
// them. SaveState follows changes to the fetch history and to the fetched or active values.
constexpr const char* kTag = "RemoteConfigClient: ";
// How long the client backs off when the server itself answers "too many requests".
constexpr int64_t kServerBackOffMs = 60'000;

// The number parsers below need this because std::from_chars does not skip leading white space and
// they reject trailing characters.
std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

std::map<std::string, std::string> StringMap(const nlohmann::json& j) {
    std::map<std::string, std::string> out;
    if (!j.is_object()) return out;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.value().is_string()) out[it.key()] = it.value().get<std::string>();
    return out;
}

// A missing or non-integer entry gives 0, which the callers take as no fetch yet or not throttled.
int64_t Int(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

}  // namespace

// The whole trimmed text must be a finite number: " 2.5 " gives 2.5, while "12px" and "inf" give
// 0.
double ConfigValue::DoubleValue() const {
    const std::string t = Trimmed(text_);
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return 0;
    return v;
}

// Whole numbers are parsed as integers first, because a double loses exactness above 2^53. Other
// forms go through DoubleValue and are cut towards zero: "2.9" gives 2 and "1e3" gives 1000.
int64_t ConfigValue::LongValue() const {
    const std::string t = Trimmed(text_);
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec == std::errc() && end == t.data() + t.size()) return v;
    const double d = DoubleValue();
    // The bounds lie just inside the int64_t range (about 9.22e18), since casting a double outside
    // it is undefined. "9300000000000000000" therefore gives 0.
    if (d >= -9.2e18 && d <= 9.2e18) return static_cast<int64_t>(d);
    return 0;
}

bool ConfigValue::BooleanValue() const {
    std::string t = Trimmed(text_);
    std::transform(t.begin(), t.end(), t.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on";
}

// An instance already being destroyed is passed over, so a caller gets a fresh one instead. Null
// when there is no current scene.
RemoteConfigClient* RemoteConfigClient::Get() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return nullptr;
    for (RemoteConfigClient* found : scene->FindObjectsOfType<RemoteConfigClient>(true))
        if (!found->gameObject()->IsDestroying()) return found;
    engine::GameObject* go = engine::GameObject::Create("(service) RemoteConfigClient");
    go->DontDestroyOnLoad();
    return go->AddComponent<RemoteConfigClient>();
}

int64_t RemoteConfigClient::Now() const {
    if (options_.nowMs) return options_.nowMs();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void RemoteConfigClient::Configure(RemoteConfigOptions options) {
    if (configured_) return;
    configured_ = true;
    // The options must be in place before LoadState, which takes the file name and size limit from
    // them.
    options_ = std::move(options);
    LoadState();
}

void RemoteConfigClient::LoadState() {
    if (options_.stateFile.empty()) return;
    // The state holds two sets of values, fetched and active, plus times and layout, so it may be
    // larger than one download: 4 MiB with the default maxBytes.
    const auto text = ReadSmallFile(options_.stateFile, 4 * options_.maxBytes);
    if (!text) return;
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::LogWarning(std::string(kTag) + "saved state " + options_.stateFile +
                           " is unusable; starting without it");
        return;
    }
    fetched_ = StringMap(j.value("fetched", nlohmann::json::object()));
    active_ = StringMap(j.value("active", nlohmann::json::object()));
    fetchedTimeMs_ = Int(j, "fetchedTime");
    activeTimeMs_ = Int(j, "activeTime");
    info_.throttledEndTimeMs = Int(j, "throttledUntil");
    if (auto h = j.find("history"); h != j.end() && h->is_array())
        for (const auto& t : *h)
            if (t.is_number_integer()) history_.push_back(t.get<int64_t>());
    // FetchAsync drops expired times from the front and takes the front as the oldest, so the
    // history must be in ascending order.
    std::sort(history_.begin(), history_.end());
    // The status itself is not saved; a stored fetch time is what shows that an earlier run
    // succeeded.
    if (fetchedTimeMs_ > 0) {
        info_.lastFetchStatus = LastFetchStatus::Success;
        info_.fetchTimeMs = fetchedTimeMs_;
    }
}

// Defaults are left out, so they must be set again in each run. A failed write is only logged and
// the values in memory stay in use.
void RemoteConfigClient::SaveState() {
    if (options_.stateFile.empty()) return;
    nlohmann::json j;
    j["fetched"] = fetched_;
    j["active"] = active_;
    j["fetchedTime"] = fetchedTimeMs_;
    j["activeTime"] = activeTimeMs_;
    j["throttledUntil"] = info_.throttledEndTimeMs;
    j["history"] = history_;
    const std::string text = j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!WriteFileAtomically(options_.stateFile, text))
        engine::LogWarning(std::string(kTag) + "cannot save " + options_.stateFile);
}

void RemoteConfigClient::SetDefaultsAsync(std::map<std::string, std::string> defaults,
                                          std::function<void()> done) {
    // The new defaults replace the whole earlier set, and only when Update runs this. Until then
    // GetValue still answers from the old ones.
    Post([this, defaults = std::move(defaults), done = std::move(done)]() mutable {
        defaults_ = std::move(defaults);
        if (done) done();
    });
}

void RemoteConfigClient::FetchAsync(double cacheExpirationSeconds,
                                    std::function<void(const FetchResult&)> done) {
    // The callback is queued before any check, so the cached, throttled, failed and downloaded
    // paths can all answer it through CompleteFetch.
    if (done) fetchWaiters_.push_back(std::move(done));
    if (request_) return;  // joins the fetch in flight

    const int64_t now = Now();
    // A negative expiry counts as 0, and an age is never below 0, so either one skips the cached
    // answer. An expiry of 43200 seconds accepts a fetch up to 43,200,000 ms old.
    const double expiryMs = std::max(0.0, cacheExpirationSeconds) * 1000.0;
    // If the clock was set back, now lies before the fetch time; without the second test the
    // negative age would pass as fresh.
    if (fetchedTimeMs_ > 0 && now >= fetchedTimeMs_ &&
        static_cast<double>(now - fetchedTimeMs_) < expiryMs) {
        info_.lastFetchStatus = LastFetchStatus::Success;
        Post([this] { CompleteFetch({}); });
        return;
    }

    // Times that have left the window no longer count: with 3600 seconds, a fetch exactly
    // 3,600,000 ms old is dropped.
    const int64_t windowMs = static_cast<int64_t>(options_.windowSeconds * 1000.0);
    while (!history_.empty() && history_.front() <= now - windowMs) history_.pop_front();
    if (info_.throttledEndTimeMs > now ||
        static_cast<int>(history_.size()) >= options_.fetchesPerWindow) {
        // A full window opens again when its oldest fetch leaves it. With five fetches at minutes
        // 0, 10, 20, 30 and 40, a call at minute 45 is throttled until minute 60. The larger time
        // wins, so a longer server back-off is not shortened.
        if (static_cast<int>(history_.size()) >= options_.fetchesPerWindow)
            info_.throttledEndTimeMs =
                std::max(info_.throttledEndTimeMs, history_.front() + windowMs);
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Throttled;
        engine::LogWarning(std::string(kTag) + "fetch throttled");
        Post([this] { CompleteFetch({false, true, "throttled"}); });
        return;
    }
    if (options_.url.empty()) {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Error;
        Post([this] { CompleteFetch({false, true, "no address set"}); });
        return;
    }

    // The attempt is recorded and saved before the download starts, so failed fetches count too
    // and a restart does not reset the throttle.
    history_.push_back(now);
    SaveState();
    info_.lastFetchStatus = LastFetchStatus::Pending;
    engine::HttpOptions http;
    http.connectTimeoutSeconds = options_.connectTimeoutSeconds;
    http.timeoutSeconds = options_.timeoutSeconds;
    http.maxBytes = options_.maxBytes;
    request_ = engine::Http::Get(options_.url, http);
}

void RemoteConfigClient::FinishFetch(engine::HttpRequest& req) {
    const int64_t now = Now();
    FetchResult result;
    // Failure is assumed first; the branches below change only what differs.
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Error;
    if (!req.Ok()) {
        result.faulted = true;
        result.error = req.Error();
        // A cancelled fetch has both cancelled and faulted set, so callers telling them apart must
        // test cancelled first.
        if (req.Error() == "cancelled") {
            result.cancelled = true;
        } else if (req.Status() == 429) {
            // This back-off applies even when the local window has room, because FetchAsync checks
            // the end time as well as the history.
            info_.lastFetchFailureReason = FetchFailureReason::Throttled;
            info_.throttledEndTimeMs = now + kServerBackOffMs;
        }
        engine::LogWarning(std::string(kTag) + "fetch failed (" + req.Error() + ")");
    } else {
        std::string error;
        auto doc = ParseConfigDocument(req.Text(), error);
        if (!doc) {
            result.faulted = true;
            result.error = error;
            engine::LogWarning(std::string(kTag) + "fetched configuration is unusable (" + error +
                               "); keeping the values held");
        } else {
            for (const std::string& line : doc->skipped)
                engine::LogWarning(std::string(kTag) + "skipped " + line);
            // The set is replaced as a whole, so keys the server no longer sends disappear.
            // active_ stays as it is until ActivateAsync.
            fetched_ = std::move(doc->values);
            fetchedTimeMs_ = now;
            info_.lastFetchStatus = LastFetchStatus::Success;
            info_.fetchTimeMs = now;
        }
    }
    SaveState();
    CompleteFetch(result);
}

void RemoteConfigClient::CompleteFetch(const FetchResult& result) {
    // The list is emptied before the callbacks run, so one that calls FetchAsync again adds to a
    // new list and not to the one being walked.
    auto waiters = std::move(fetchWaiters_);
    fetchWaiters_.clear();
    for (auto& w : waiters) w(result);
}

void RemoteConfigClient::ActivateAsync(std::function<void(bool)> done) {
    Post([this, done = std::move(done)] {
        // The times are compared when this runs, not when it was posted. activeTimeMs_ takes the
        // fetch time, so a second activation of the same fetch reports false. Both times are
        // saved, so a fetch left unactivated can still be activated after a restart.
        const bool newer = fetchedTimeMs_ > activeTimeMs_;
        if (newer) {
            active_ = fetched_;
            activeTimeMs_ = fetchedTimeMs_;
            SaveState();
        }
        if (done) done(newer);
    });
}

std::vector<std::string> RemoteConfigClient::Keys() const {
    std::vector<std::string> keys;
    for (const auto& e : defaults_) keys.push_back(e.first);
    // Keys that also have a default are skipped to avoid duplicates. Defaults b, d and active a, b
    // give b, d, a, which is why the sort follows.
    for (const auto& e : active_)
        if (!defaults_.count(e.first)) keys.push_back(e.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// An active value wins even when its text is empty. Fetched values not yet activated are not
// looked at.
ConfigValue RemoteConfigClient::GetValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end())
        return {it->second, ValueSource::RemoteValue};
    if (auto it = defaults_.find(key); it != defaults_.end())
        return {it->second, ValueSource::DefaultValue};
    return {};
}

void RemoteConfigClient::Update() {
    if (request_ && request_->Done()) {
        // The request is moved out first, so a callback that fetches again starts a new request
        // rather than joining the finished one.
        engine::HttpRequestPtr req = std::move(request_);
        request_.reset();
        FinishFetch(*req);
    }
    if (!posted_.empty()) {
        // The batch is taken out because its functions may post more; those wait for the next
        // Update, and the loop's vector is not changed under it.
        auto batch = std::move(posted_);
        posted_.clear();
        for (auto& fn : batch) fn();
    }
}

}  // namespace services
