// The SDK bootstrap: records the canvas; the services it starts are brought up by their owners.
#include "sdk/ads/AdLogicManager.h"

#include <vector>

#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/NotificationManager.h"
#include "sdk/core/LumoLog.h"
#include "sdk/views/LumoFloatDialog.h"
#include "sdk/views/LumoQuitWindow.h"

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
    // The desktop's Firebase-kind client has no dependencies to fetch: it is always usable.
    const bool firebaseReady = true;
    LumoLog::IntegrationLog("Init...InitAnalytics...");
    if (auto* analytics = AnalyticsManager::Instance(); analytics && !analytics->isReady())
        analytics->Init(AnalyticsManager::DefaultServices(firebaseReady));
    if (!skipNtf) {
        LumoLog::IntegrationLog("Init...NotificationManager...");
        if (auto* notifications = NotificationManager::Instance()) notifications->Init(nullptr);
    }
}

void AdLogicManager::ShowQuit() {
    if (mCanvasGo == nullptr) return;
    std::vector<LumoFloatDialog*> open;
    mCanvasGo->GetComponentsInChildren<LumoFloatDialog>(open);
    for (LumoFloatDialog* dialog : open)
        if (dialog->gameObject()->activeInHierarchy() && !dialog->gameObject()->IsDestroying())
            return;
    if (LumoQuitWindow* quit = LumoFloatDialog::Create<LumoQuitWindow>(mCanvasGo)) quit->Show(true);
}

}  // namespace Lumo
