// A source of the ad policy's text values: the local defaults, the engine vendor's remote settings
// or the remote-configuration client. AdConfig picks one and reads it through this interface.
#pragma once

#include <cstdint>
#include <string>

namespace Lumo {

// The kind of a configuration source.
enum class RemoteMode : int32_t { Undefine = 0, Local = 1, Engine = 2, Firebase = 3 };

// "Undefine", "Local", "Engine", "Firebase"; the number as text for any other value.
std::string RemoteModeName(RemoteMode mode);
// The mode named by text (exact names above, or their numbers); fallback for anything else.
RemoteMode RemoteModeFromName(const std::string& text, RemoteMode fallback);

class RemoteConfigProvider {
public:
    virtual ~RemoteConfigProvider() = default;

    virtual void Init() {}
    virtual bool Ready() { return false; }
    // Whether waiting can still make the source ready; false when it has no address to fetch
    // from, so the policy takes the local defaults at once instead of after its ten tries.
    virtual bool CanBecomeReady() { return true; }
    // The text value the policy parses as an option string; "" when absent or not ready.
    virtual std::string GetValue(const std::string& key) {
        (void)key;
        return {};
    }
    virtual RemoteMode GetMode() { return RemoteMode::Undefine; }
    // Typed values read straight from the service.
    virtual double DoubleValue(const std::string& key) {
        (void)key;
        return 0;
    }
    virtual bool BoolValue(const std::string& key) {
        (void)key;
        return false;
    }
    virtual std::string StringValue(const std::string& key) {
        (void)key;
        return {};
    }
    virtual bool HasKey(const std::string& key) {
        (void)key;
        return false;
    }
};

}  // namespace Lumo
