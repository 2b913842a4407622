// The SDK bootstrap: the ad policy, then the ad orchestration one frame later, with the item
// factory and the ad-break overlay; and the quit flow.
#include "sdk/ads/AdLogicManager.h"

#include <vector>

#include "engine/Prefab.h"
#include "sdk/ads/AdConfig.h"
#include "sdk/ads/AdMaxM.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/ads/DefaultConfig.h"
#include "sdk/ads/EngineRemoteConfig.h"
#include "sdk/ads/FirebaseRemoteConfig.h"
#include "sdk/ads/LumoSdkSettings.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/NotificationManager.h"
#include "sdk/core/LumoLog.h"
#include "sdk/views/LumoAdBreak.h"
#include "sdk/views/LumoFloatDialog.h"
#include "sdk/views/LumoQuitWindow.h"

namespace Lumo {

namespace {

// The ad item factory: the mediation adapter for "maxm"; none for names it does not know.
AdBase* CreateAdItem(const std::string& adProvider) {
    if (adProvider == "maxm") return new AdMaxM();
    return nullptr;
}

engine::GameObject* CreateAdBreak() {
    return engine::Prefab::Instantiate("Prefabs/LumoAdBreak");
}

}  // namespace

void AdLogicManager::Init(engine::GameObject* canvas, float delayInitAds, bool skipNtf,
                          bool autoShowBanner) {
    if (mInited) return;
    LumoLog::Info("InitSetting...");
    if (const LumoSdkSettings* settings = LumoSdkSettings::Instance())
        AdSdk::REMOTECONFIG_MODE = settings->remoteConfigMode;
    LumoLog::IntegrationLog("Init...");
    mCanvasGo = canvas;
    mInitSkipNtf = skipNtf;
    mInited = true;
    // The desktop's Firebase-kind client has no dependencies to fetch: it is always usable.
    mFirebaseReady = true;
    // The engine vendor's settings are fetched at start-up, whichever source the policy uses.
    EngineRemoteConfig::StartService();
    LumoLog::IntegrationLog("Init...InitAnalytics...");
    if (auto* analytics = AnalyticsManager::Instance(); analytics && !analytics->isReady())
        analytics->Init(AnalyticsManager::DefaultServices(mFirebaseReady));
    InitRemoteConfig();
    if (!skipNtf) {
        LumoLog::IntegrationLog("Init...NotificationManager...");
        if (auto* notifications = NotificationManager::Instance()) notifications->Init(nullptr);
    }
    StartRoutine(InitAds(delayInitAds, autoShowBanner));
}

void AdLogicManager::InitRemoteConfig() {
    LumoLog::IntegrationLog("Init...InitRemoteConfig...");
    AdConfig::Remotes remotes;
    remotes.push_back(std::make_unique<DefaultConfig>());
    remotes.push_back(std::make_unique<EngineRemoteConfig>());
    if (mFirebaseReady) remotes.push_back(std::make_unique<FirebaseRemoteConfig>());
    if (AdConfig* config = AdConfig::Instance()) config->Init(std::move(remotes));
}

engine::Routine AdLogicManager::InitAds(float delayInitAds, bool autoShowBanner) {
    if (delayInitAds > 0) {
        co_await engine::Seconds{delayInitAds};
    } else {
        co_await engine::NextFrame{};
    }
    AdSdk* ads = AdSdk::Instance();
    if (ads == nullptr) co_return;
    ads->SetAdBreakItemCallback(CreateAdBreak);
    ads->Init(mCanvasGo, CreateAdItem, autoShowBanner);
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
