// The SDK bootstrap: the ad policy, then the ad orchestration one frame later, with the item
// factory and the ad-break overlay; and the quit flow.
#include "sdk/ads/AdLogicManager.h"

#include <vector>

#include "engine/Prefab.h"
#include "sdk/ads/AdConfig.h"
#include "sdk/ads/AdMaxM.h"
#include "sdk/ads/AdSdk.h"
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
    LumoLog::IntegrationLog("Init...");
    mCanvasGo = canvas;
    mInitSkipNtf = skipNtf;
    mInited = true;
    if (AdConfig* policy = AdConfig::Instance()) policy->Init();
    StartRoutine(InitAds(delayInitAds, autoShowBanner));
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
