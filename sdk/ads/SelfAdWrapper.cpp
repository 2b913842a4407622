// The self-promotion ad item.
#include "sdk/ads/SelfAdWrapper.h"

#include <algorithm>

#include "engine/Platform.h"
#include "sdk/ads/AdConfig.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/ads/SelfAd.h"
#include "sdk/ads/SelfAdViews.h"
#include "sdk/core/LumoLog.h"
#include "sdk/core/Utils.h"

namespace Lumo {

namespace {

// Connects the campaign store to the ad system as one ad item and answers the static questions of
// the self-promotion views through the current item. Init passes the configured addresses to the
// store, which fetches the campaigns; showing then takes a campaign, finds or creates the view
// under the canvas and hands the campaign over. Before an item exists the static campaign getters
// return null and ShowCampaign does nothing. Picking a campaign also changes the rotation, so a
// getter call is not a mere look.
const char* Bool(bool v) {
    return v ? "True" : "False";
}

}  // namespace

SelfAdWrapper::SelfAdWrapper() {
    // The item constructed last becomes the one that the static methods use.
    current = this;
}

SelfAdWrapper::~SelfAdWrapper() {
    // The test matters when a newer item has already taken over: destroying the older one must not
    // clear the newer one's registration.
    if (current == this) current = nullptr;
}

bool SelfAdWrapper::IsShowSelfAd() {
    AdSdk* ads = AdSdk::Instance();
    return ads != nullptr && ads->IsShowSelfAd();
}

bool SelfAdWrapper::IsPortraitScreen() {
    return engine::Platform::Orientation() == engine::ScreenOrientation::Portrait;
}

void SelfAdWrapper::Init(engine::GameObject* go, EventCallback callback) {
    AdBase::Init(go, std::move(callback));
    // Addresses left empty, for want of a policy or an option, make the store use its defaults.
    std::string confUrl, iconUrl, picUrl;
    if (AdConfig* policy = AdConfig::Instance()) {
        const AdOpts opts = policy->GetOpts("own_opts");
        confUrl = AdConfig::GetOptAsString(opts, "conf", "");
        iconUrl = AdConfig::GetOptAsString(opts, "icon_url", "");
        picUrl = AdConfig::GetOptAsString(opts, "pic_url", "");
    }
    canvasGo = go;
    // Searches under canvasGo, so that must be set first; ChangeParent keeps the same order.
    FindInterstitialView();
    LumoLog::Debug("AdSdk selfad wrapper Init confUrl: " + confUrl);
    LumoLog::Debug("AdSdk selfad wrapper Init iconUrl: " + iconUrl);
    LumoLog::Debug("AdSdk selfad wrapper Init picUrl: " + picUrl);
    selfAd = SelfAd::Instance();
    if (selfAd != nullptr) selfAd->Init(confUrl, iconUrl, picUrl);
}

void SelfAdWrapper::ChangeParent(engine::GameObject* go) {
    AdBase::ChangeParent(go);
    canvasGo = go;
    FindInterstitialView();
}

void SelfAdWrapper::FindInterstitialView() {
    uiInterstitial = engine::Handle<SelfAdInterstitial>(
        canvasGo ? canvasGo->GetComponentInChildren<SelfAdInterstitial>(true) : nullptr);
}

void SelfAdWrapper::OnRequestInterstitial() {
    mInterstitialRequested = true;
}

bool SelfAdWrapper::IsInterstitalLoaded() {
    return mInterstitialRequested && selfAd != nullptr && selfAd->InterstitialReady(true);
}

void SelfAdWrapper::ShowBanner() {
    LumoLog::Debug("SelfAdWrapper ShowBanner");
}

void SelfAdWrapper::HideBanner() {
    LumoLog::Debug("SelfAdWrapper ShowBanner");
}

void SelfAdWrapper::ShowInterstitial() {
    LumoLog::Debug("SelfAdWrapper ShowInterstitial");
    const bool on = IsShowSelfAd();
    if (!on || selfAd == nullptr) {
        LumoLog::Debug(std::string("AdSdk.Instance.IsShowSelfAd() : ") + Bool(on));
        return;
    }
    if (SelfAdCampaignPtr campaign = selfAd->GetInterstitial(IsPortraitScreen()))
        ShowInterstitial(campaign, "Interstitial");
}

void SelfAdWrapper::ShowInterstitial(const SelfAdCampaignPtr& adUnit, const std::string& tracking) {
    const bool on = IsShowSelfAd();
    if (!on) {
        LumoLog::Debug(std::string("AdSdk.Instance.IsShowSelfAd() : ") + Bool(on));
        return;
    }
    // A view may still resolve through its handle while it is being destroyed, so that state also
    // calls for a new one.
    if (!uiInterstitial.Get() || uiInterstitial.Get()->gameObject()->IsDestroying()) {
        LumoLog::Debug("uiInterstitial == null create one!");
        uiInterstitial = engine::Handle<SelfAdInterstitial>(
            LumoFloatDialog::Create<SelfAdInterstitial>(canvasGo, SelfAdInterstitial::PREFAB));
    }
    SelfAdInterstitial* view = uiInterstitial.Get();
    if (!adUnit) {
        LumoLog::Debug("adUnit == null!!!!");
        return;
    }
    if (view == nullptr) return;
    // Must be set before ShowAdInterstitial, which reads the picture from it.
    view->adUnit = adUnit;
    view->tracking = tracking;
    view->Show(true);
    // The item may be gone when the view closes (the run ends): ask for the current one then.
    view->ShowAdInterstitial([] {
        if (SelfAdWrapper* item = Current()) item->SafeCallback(AdEvent::interstitial_closed);
    });
}

SelfAdCampaignPtr SelfAdWrapper::GetRecommendCampaign() {
    SelfAd* store = current ? current->selfAd : nullptr;
    AdSdk* ads = AdSdk::Instance();
    if (store == nullptr || ads == nullptr) return nullptr;
    const bool portrait = IsPortraitScreen();
    auto& ids = ads->recommendAds;
    for (auto it = ids.begin(); it != ids.end(); ++it) {
        SelfAdCampaignPtr campaign;
        if (!store->TryGetAdCampaign(*it, portrait, campaign)) continue;
        // The copy is needed because erase invalidates the iterator and removes the string.
        // Returning straight after means that the loop never uses the stale iterator. With a, b, c
        // and only b usable, b's campaign is returned and the list becomes a, c, b.
        std::string id = *it;
        ids.erase(it);
        ids.push_back(id);
        return campaign;
    }
    return nullptr;
}

SelfAdCampaignPtr SelfAdWrapper::GetQuitSelfAdCampaign() {
    SelfAd* store = current ? current->selfAd : nullptr;
    // Each successful call uses up a turn in the store's rotation, which ShowInterstitial shares,
    // so ask once per dialog and keep the result.
    return store ? store->GetInterstitial(IsPortraitScreen()) : nullptr;
}

void SelfAdWrapper::ShowCampaign(const SelfAdCampaignPtr& campaign, const std::string& tracking) {
    // A null campaign may be passed on; ShowInterstitial returns before giving it to the view.
    if (current != nullptr) current->ShowInterstitial(campaign, tracking);
}

}  // namespace Lumo
