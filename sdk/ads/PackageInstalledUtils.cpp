// The installed-package check.
#include "sdk/ads/PackageInstalledUtils.h"

#include <algorithm>

#include "sdk/core/LumoLog.h"

namespace Lumo {

// Asks the cheapest source first: the own identifier, then the remembered names, then the
// platform. A positive platform answer is stored and not asked for again; a negative one is asked
// anew, so an app installed during the run is noticed.
bool PackageInstalledUtils::IsInstalled(const std::string& packageName) {
    bool installed = !applicationIdentifier.empty() && packageName == applicationIdentifier;
    if (!installed)
        installed = std::find(allInstalledPackages.begin(), allInstalledPackages.end(),
                              packageName) != allInstalledPackages.end();
    if (!installed && platformUtils && !packageName.empty() &&
        platformUtils->IsPackageInstalled(packageName)) {
        allInstalledPackages.push_back(packageName);
        installed = true;
    }
    LumoLog::Debug((installed ? "Is Installed : " : "Not Installed : ") + packageName);
    return installed;
}

}  // namespace Lumo
