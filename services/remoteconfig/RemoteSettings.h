// The engine vendor's kind of remote settings: a key-value set fetched once at start-up from a
// configured address (http, https or file). The last good set is kept in a file and served at the
// next start until the fresh one arrives; each fresh set raises the update notification.
//
// One per scene (Get finds or makes it); everything happens on the main thread, the download on
// the engine's HTTP workers.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Http.h"

namespace services {

struct RemoteSettingsOptions {
    std::string url;        // "" : nothing is fetched; the saved set (if any) is all there is
    std::string cacheFile;  // "" : nothing is saved or served from disk
    double connectTimeoutSeconds = 5;
    double timeoutSeconds = 15;
    std::size_t maxBytes = 1u << 20;
};

class RemoteSettings : public engine::Behaviour {
public:
    // The instance in the current scene, made (kept across scene loads) on first use; none without
    // a scene.
    static RemoteSettings* Get();

    // Once; later calls are ignored. Serves the saved set at once, then fetches the fresh one.
    // (The behaviour's own Start stays reachable beside it.)
    using engine::Behaviour::Start;
    void Start(const RemoteSettingsOptions& options);
    bool started() const { return started_; }
    // The fetch is over (or none was made).
    bool fetchDone() const { return started_ && !request_; }
    // Whether an address to fetch from is set.
    bool hasAddress() const { return !options_.url.empty(); }

    int GetCount() const { return static_cast<int>(values_.size()); }
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    // "true"/"false" (any case) and numbers (non-zero is true); anything else gives defaultValue.
    bool GetBool(const std::string& key, bool defaultValue = false) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::vector<std::string> GetKeys() const;

    // Called on the main thread each time a fresh set has replaced the values.
    int AddUpdatedListener(std::function<void()> listener);
    void RemoveUpdatedListener(int id);

    void Update() override;
    const char* TypeName() const override { return "RemoteSettings"; }

private:
    void LoadSaved();
    void Finish(engine::HttpRequest& req);

    RemoteSettingsOptions options_;
    bool started_ = false;
    engine::HttpRequestPtr request_;
    std::map<std::string, std::string> values_;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 1;
};

}  // namespace services
