// The adverts over the game, for jadeloom-shots --ads: the banner on home, a rewarded video in its
// countdown and at its end, the coin gift it pays, the ad-break overlay and an interstitial before
// and after it can be closed.
#pragma once

#include <functional>
#include <string>

#include "engine/TestHost.h"
#include "game/controller/UIControl.h"

namespace adshots {

using WriteShot = std::function<bool(const std::string& name)>;

// From home with the first start's login reward collected. An empty text when every picture was
// written, else what failed.
std::string WriteAdShots(engine::TestHost& host, UIControl& control, const WriteShot& write);

}  // namespace adshots
