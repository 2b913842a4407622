// Android-only calls as they answer on the desktop build: no bridge, false results.
#include "sdk/core/LumoAndroidUtils.h"

#include "sdk/core/LumoLog.h"

namespace Lumo {

std::function<void(const std::string&, int)> LumoAndroidUtils::onOpenGooglePlayAppDetail;

bool LumoAndroidUtils::IsTabletDevice() {
    return false;
}

bool LumoAndroidUtils::IsPackageInstalled(const std::string& /*packageName*/) {
    return false;
}

void LumoAndroidUtils::OpenGooglePlayAppDetail(const std::string& packageName) {
    if (packageName.empty()) {
        LumoLog::Error("OpenGooglePlayAppDetail error! packageName IsNullOrEmpty!");
        return;
    }
    const bool opened = false;  // the store page opens only through the Android bridge
    if (onOpenGooglePlayAppDetail)
        onOpenGooglePlayAppDetail("OpenGooglePlayAppDetail", opened ? 1 : 0);
}

bool LumoAndroidUtils::CheckXiaomiCheckOnlinePreinstallApp(const std::string& pkg) {
    LumoLog::Debug("CheckXiaomiCheckOnlinePreinstallApp: " + pkg);
    const bool result = false;
    LumoLog::Debug(std::string("CheckXiaomiCheckOnlinePreinstallApp result: ") +
                   (result ? "True" : "False"));
    return result;
}

bool AndroidDeviceInfo::IsTabletDevice() {
    return false;
}

}  // namespace Lumo
