// The SDK's Android-only calls and the platform abstraction over them; off Android they answer
// false.
#pragma once

#include <functional>
#include <string>

namespace Lumo {

// Calls of the Java class "lumo.sdk.tools.Utils". This build has no Android bridge: every call
// answers false or does nothing, with the documented log lines.
class LumoAndroidUtils {
public:
    static bool IsTabletDevice();
    static bool IsPackageInstalled(const std::string& packageName);
    // Reports the analytics event "OpenGooglePlayAppDetail" with 1 when the store page opened,
    // else 0, through onOpenGooglePlayAppDetail (set by the analytics layer). An empty packageName
    // logs an error and calls nothing.
    static void OpenGooglePlayAppDetail(const std::string& packageName);
    static bool CheckXiaomiCheckOnlinePreinstallApp(const std::string& pkg);

    // The analytics hook: (event name, value). Unset until analytics starts.
    static std::function<void(const std::string&, int)> onOpenGooglePlayAppDetail;
};

// The static isTabletDevice of the Java class "lumo.sdk.tools.DeviceInfo"; false off Android.
class AndroidDeviceInfo {
public:
    static bool IsTabletDevice();
};

class DeviceUtils {
public:
    static bool IsTablet() { return LumoAndroidUtils::IsTabletDevice(); }
};

class PlatformUtilsAbstract {
public:
    virtual ~PlatformUtilsAbstract() = default;
    virtual bool IsPackageInstalled(const std::string& packageName) = 0;
};

class LumoAndroidPlatformUtils : public PlatformUtilsAbstract {
public:
    bool IsPackageInstalled(const std::string& packageName) override {
        return LumoAndroidUtils::IsPackageInstalled(packageName);
    }
};

}  // namespace Lumo
