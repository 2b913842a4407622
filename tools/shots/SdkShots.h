// The SDK's own screens, for jadeloom-shots.
#pragma once

#include <functional>
#include <string>

#include "engine/TestHost.h"
#include "game/controller/UIControl.h"

namespace sdkshots {

using WriteShot = std::function<bool(const std::string& name)>;

// Over home once the ads have started: the gift icon, the self-promotion interstitial, the quit
// dialog with a campaign, the age gate and the upgrade prompt. "" when all were written, else
// what failed.
std::string WriteSdkShots(engine::TestHost& host, UIControl& control, const WriteShot& write);

}  // namespace sdkshots
