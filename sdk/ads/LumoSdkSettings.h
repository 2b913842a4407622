// The SDK's settings, built into the game as the resource "LumoSdk/Settings" (JSON), read on first
// use. A developer or tester may point the game at another settings file (the --sdk-settings
// option); its fields replace the shipped ones.
#pragma once

#include <string>

#include "sdk/ads/RemoteConfigProvider.h"

namespace Lumo {

struct LumoSdkSettings {
    static constexpr const char* RESOURCE = "LumoSdk/Settings";

    bool isInfoLogEnable = true;
    bool isDebugLogEnable = true;
    bool isWarringLogEnable = true;
    bool isExceptionLogEnable = true;
    RemoteMode remoteConfigMode = RemoteMode::Engine;
    bool isAdmobOpenbidding = false;
    std::string adTestDevice;
    // Where the engine vendor's remote settings and the remote-configuration document are
    // fetched from (http, https or file); "" fetches nothing and the shipped defaults serve.
    std::string remoteSettingsUrl;
    std::string remoteConfigUrl;
    // Where the analytics clients post their batches (http or https); "" keeps every event on the
    // machine. The "collector" of the data folder's services.json, when set, takes its place.
    std::string analyticsCollectorUrl;
    // The self-promotion server (http, https or file, ending in "/"), under which the campaign
    // configuration, icons and pictures lie; "" serves the campaigns that ship with the game
    // (the StreamingAssets folder "SelfPromo/").
    std::string selfAdServerUrl;

    // The loaded settings, or none when the resource is missing or unreadable ("Error getting
    // Settings: " is logged). Loaded once; a field of the wrong type keeps its default.
    static const LumoSdkSettings* Instance();
    // A settings file read over the resource; "" for none. Takes effect at the next Reload.
    static void SetOverrideFile(std::string path);
    // Forgets the loaded settings, so the next Instance reads them again (tests).
    static void Reload();
};

}  // namespace Lumo
