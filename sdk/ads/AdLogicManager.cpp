// The SDK bootstrap: records the canvas; the services it starts are brought up by their owners.
#include "sdk/ads/AdLogicManager.h"

#include "sdk/core/LumoLog.h"

namespace Lumo {

void AdLogicManager::Init(engine::GameObject* canvas, float delayInitAds, bool skipNtf,
                          bool autoShowBanner) {
    (void)delayInitAds;
    (void)autoShowBanner;
    if (mInited) return;
    LumoLog::IntegrationLog("Init...");
    mCanvasGo = canvas;
    mInitSkipNtf = skipNtf;
    mInited = true;
}

}  // namespace Lumo
