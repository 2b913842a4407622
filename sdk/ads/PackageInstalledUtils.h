// Whether an app is installed on the device, asked of the platform once per positive answer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/core/LumoAndroidUtils.h"

namespace Lumo {

class PackageInstalledUtils {
public:
    // Package names found installed this run (only positive answers are remembered).
    static inline std::vector<std::string> allInstalledPackages;
    static inline std::shared_ptr<PlatformUtilsAbstract> platformUtils;

    static void Init(std::shared_ptr<PlatformUtilsAbstract> platform) {
        platformUtils = std::move(platform);
    }
    // True for this application's own identifier, for a name already found installed, and when
    // the platform query says so.
    static bool IsInstalled(const std::string& packageName);

    // This application's own identifier ("games.jadeloom.mahjong"); set by the game at start-up.
    static const std::string& ApplicationIdentifier() { return applicationIdentifier; }
    static void SetApplicationIdentifier(std::string id) { applicationIdentifier = std::move(id); }

    // Forgets what was found (tests).
    static void Reset() {
        allInstalledPackages.clear();
        platformUtils.reset();
    }

private:
    static inline std::string applicationIdentifier;
};

}  // namespace Lumo
