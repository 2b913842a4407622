// The engine vendor's kind of remote settings.
#include "services/remoteconfig/RemoteSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "services/remoteconfig/ConfigDocument.h"
#include "services/remoteconfig/SavedFile.h"

namespace services {

namespace {

// Holds one set of values, filled first from the saved copy and then replaced by a single
// download. Start loads the copy and begins the request, Update polls it, and Finish checks the
// result, swaps it in, saves it and calls the listeners. A failed, unusable or empty download
// leaves the held values alone. The getters read whatever is held at that moment, so answers can
// change once the download lands.
constexpr const char* kTag = "RemoteSettings: ";

// The cast to unsigned char matters: std::tolower is undefined for negative char values other than
// EOF.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

// An instance being destroyed is skipped and a new one made. The new one holds no values until
// Start is called on it.
RemoteSettings* RemoteSettings::Get() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return nullptr;
    for (RemoteSettings* found : scene->FindObjectsOfType<RemoteSettings>(true))
        if (!found->gameObject()->IsDestroying()) return found;
    engine::GameObject* go = engine::GameObject::Create("(service) RemoteSettings");
    go->DontDestroyOnLoad();
    return go->AddComponent<RemoteSettings>();
}

void RemoteSettings::Start(const RemoteSettingsOptions& options) {
    if (started_) return;
    started_ = true;
    options_ = options;
    // The saved copy is loaded before the request begins, so the getters have values while the
    // download runs. Listeners are not called for it.
    LoadSaved();
    if (options_.url.empty()) {
        engine::Log(std::string(kTag) + "no address set; " + std::to_string(values_.size()) +
                    " saved values");
        return;
    }
    engine::HttpOptions http;
    http.connectTimeoutSeconds = options_.connectTimeoutSeconds;
    http.timeoutSeconds = options_.timeoutSeconds;
    http.maxBytes = options_.maxBytes;
    request_ = engine::Http::Get(options_.url, http);
}

void RemoteSettings::LoadSaved() {
    if (options_.cacheFile.empty()) return;
    const auto text = ReadSmallFile(options_.cacheFile, options_.maxBytes);
    if (!text) return;
    std::string error;
    auto doc = ParseConfigDocument(*text, error);
    // An unusable copy leaves values_ empty, and the getters then return their defaults until a
    // download succeeds.
    if (!doc) {
        engine::LogWarning(std::string(kTag) + "saved copy " + options_.cacheFile +
                           " is unusable (" + error + "); ignored");
        return;
    }
    values_ = std::move(doc->values);
}

void RemoteSettings::Update() {
    if (request_ && request_->Done()) {
        // request_ is cleared before Finish, so fetchDone() is already true when the listeners
        // run.
        engine::HttpRequestPtr req = std::move(request_);
        request_.reset();
        Finish(*req);
    }
}

void RemoteSettings::Finish(engine::HttpRequest& req) {
    if (!req.Ok()) {
        engine::LogWarning(std::string(kTag) + "fetch failed (" + req.Error() + "); keeping " +
                           std::to_string(values_.size()) + " values");
        return;
    }
    std::string error;
    auto doc = ParseConfigDocument(req.Text(), error);
    if (!doc) {
        engine::LogWarning(std::string(kTag) + "fetched settings are unusable (" + error +
                           "); keeping " + std::to_string(values_.size()) + " values");
        return;
    }
    for (const std::string& line : doc->skipped)
        engine::LogWarning(std::string(kTag) + "skipped " + line);
    // A document such as {} parses well but has no values, as does one whose entries were all
    // skipped. Taking it would wipe the last good set in memory and on disk.
    if (doc->values.empty()) {
        engine::LogWarning(std::string(kTag) + "fetched settings hold no values; keeping " +
                           std::to_string(values_.size()) + " values");
        return;
    }
    values_ = std::move(doc->values);
    // Saving is skipped when no file is set. A failed save is only logged: the fresh values stay
    // in use and the listeners are still called.
    if (!options_.cacheFile.empty() &&
        !WriteFileAtomically(options_.cacheFile, WriteConfigDocument(values_)))
        engine::LogWarning(std::string(kTag) + "cannot save " + options_.cacheFile);
    const auto listeners = listeners_;  // a listener may add or remove listeners
    // Since a copy is walked, a listener removed by an earlier one in this round is still called,
    // and one added now is not.
    for (const auto& entry : listeners) entry.second();
}

std::string RemoteSettings::GetString(const std::string& key,
                                      const std::string& defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

// After the two words, the whole text must be a finite number: "0.0" is false and "2" is true.
// "yes" gives the default, and so does " true", because spaces are not trimmed.
bool RemoteSettings::GetBool(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string v = Lower(it->second);
    if (v == "true") return true;
    if (v == "false") return false;
    double number = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), number);
    if (ec == std::errc() && end == v.data() + v.size() && std::isfinite(number))
        return number != 0;
    return defaultValue;
}

// Partly numeric text such as "1.5f" and values beyond float range such as "1e40" give the
// default, never a truncated number.
static float GetFloatOf(const std::string& v, float defaultValue) {
    float number = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), number);
    if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(number))
        return defaultValue;
    return number;
}

float RemoteSettings::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : GetFloatOf(it->second, defaultValue);
}

std::vector<std::string> RemoteSettings::GetKeys() const {
    std::vector<std::string> keys;
    // The map iterates in key order, so the list comes out sorted.
    for (const auto& entry : values_) keys.push_back(entry.first);
    return keys;
}

int RemoteSettings::AddUpdatedListener(std::function<void()> listener) {
    // Ids start at 1 and are not reused after a removal, so an old id cannot remove a later
    // listener.
    const int id = nextListener_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void RemoteSettings::RemoveUpdatedListener(int id) {
    // An id that is not registered matches nothing and leaves the list as it was.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const auto& e) { return e.first == id; }),
                     listeners_.end());
}

}  // namespace services
