// The self-promotion ad item "own": an interstitial from the campaign store, shown in the
// "LumoAdsWindow" view; the recommended list behind the gift icon; the quit dialog's campaign.
#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "sdk/ads/AdBase.h"
#include "sdk/ads/SelfAdCampaign.h"

namespace Lumo {

class SelfAd;
class SelfAdInterstitial;

// An ad item that can show a given campaign.
class AdSelfBase : public AdBase {
public:
    virtual void ShowInterstitial(const SelfAdCampaignPtr& adUnit, const std::string& tracking) = 0;
    using AdBase::ShowInterstitial;
};

class SelfAdWrapper : public AdSelfBase {
public:
    static constexpr float BANNER_HEIGHT = 100;

    SelfAdWrapper();
    ~SelfAdWrapper() override;

    std::string ToString() const override { return "own"; }
    void Init(engine::GameObject* go, EventCallback callback) override;
    void ChangeParent(engine::GameObject* go) override;

    bool IsInterstitalLoaded() override;
    bool IsBannerLoaded() override { return false; }
    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial() override;
    void ShowInterstitial(const SelfAdCampaignPtr& adUnit, const std::string& tracking) override;

    // The self-promotion placements' common questions, answered for the one "own" item of the
    // run (none before the orchestration made it: self-promotion is off).
    static SelfAdWrapper* Current() { return current; }
    // Self-promotion is on (the orchestration's answer: the "own" item was made, or the game's
    // hook says so).
    static bool IsShowSelfAd();
    // The first id of the orchestration's recommended list whose campaign is usable for the icon
    // placement in this orientation; the id then moves to the end of the list. None leaves the
    // list as it was.
    static SelfAdCampaignPtr GetRecommendCampaign();
    // The next campaign with a picture for this orientation (moved to the end of the rotation).
    static SelfAdCampaignPtr GetQuitSelfAdCampaign();
    // Shows the campaign through the "own" item; nothing when there is none.
    static void ShowCampaign(const SelfAdCampaignPtr& campaign, const std::string& tracking);
    static bool IsPortraitScreen();

    SelfAd* selfAd = nullptr;
    engine::GameObject* canvasGo = nullptr;
    engine::Handle<SelfAdInterstitial> uiInterstitial;

protected:
    // The campaigns are fetched once, at Init; a request only marks the format as wanted, so
    // that an interstitial the policy switched off is never reported ready.
    void OnRequestInterstitial() override;

private:
    void FindInterstitialView();
    bool mInterstitialRequested = false;

    static inline SelfAdWrapper* current = nullptr;
};

}  // namespace Lumo
