// The ad item of the mediation service ("maxm"), and the options of its bidding add-on.
//
// The service's client delivers its events on its own thread. Every handler here hands its work
// to the main thread through the orchestration's event queue, so the item's state, its retries
// and its reports are touched only on the main thread, in the order the events arrived.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/AdBase.h"
#include "sdk/ads/AdOptions.h"
#include "sdk/core/Callback.h"

namespace services {
struct MediationSdkConfiguration;
}

namespace Lumo {

// Options of the bidding add-on. Read on phones only; no bid is ever requested.
class AdAPSM {
public:
    bool on = false;
    bool fvOn = false;
    std::string appKey, bannerId, intiId, intiVideoId, rewardVideoId;

    static std::unique_ptr<AdAPSM> Create();
    // Reads the option string aps_id on Android and iOS; nothing elsewhere.
    void Init();
    // The reading itself, from the parsed option string.
    void ReadOptions(const AdOpts& opts);
    bool IsIntiVideoOn() const { return fvOn; }
    bool IsInited() const { return false; }

    // Bids are not requested: these do nothing and never call back.
    void RequestBannerIronSrc(Callback<std::string, void*> callback) { (void)callback; }
    void RequestBannerAdMax(Callback<std::string, void*> callback) { (void)callback; }
    void RequestIntiAdMax(Callback<bool, std::string, void*> callback) { (void)callback; }
    void RequestIntiVideoAdMax(Callback<bool, std::string, void*> callback) { (void)callback; }
    void RequestRewardVideoAdMax(Callback<bool, std::string, void*> callback) { (void)callback; }
    void DisposeBannerAd() {}
};

class AdMaxM : public AdBase {
public:
    static constexpr const char* Msg_AdAdMax_OnPaidEvent = "Msg_AdAdMax_OnPaidEvent";

    AdMaxM();
    ~AdMaxM() override;

    std::string ToString() const override { return "maxm"; }
    bool IsMediationClass() override { return true; }
    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial() override;
    void ShowRewardedVideo() override;
    bool IsBannerLoaded() override { return bannerLoaded; }
    bool IsInterstitalLoaded() override;
    bool IsVideoLoaded() override;
    void SetMute() override;
    float BannerHeight() override;
    // The height of the network's banner strip once one shows, in canvas units.
    static float BannerSlotHeight();

    // The current rewarded video granted its reward (cleared one frame after it closed).
    bool getReward() const { return mGetReward; }
    // Never created in this system.
    AdAPSM* adAps() const { return mAdAps.get(); }

protected:
    void OnInit() override;
    void OnRequestBanner() override;
    void OnRequestInterstitial() override;
    void OnRequestVideo() override;

private:
    // Runs fn on the main thread at the queue's next drain, unless the item alive watches is gone
    // by then. Called on the client's thread, so it touches no member.
    static void OnMain(const std::weak_ptr<int>& alive, std::function<void()> fn);
    void OnSdkInitialized(const services::MediationSdkConfiguration& config);
    void SubscribeHandlers();
    void Retry(bool video);
    void RequestAgainNextFrame(bool video);
    void CloseRewarded();

    bool mGetReward = false;
    std::unique_ptr<AdAPSM> mAdAps;
    std::shared_ptr<int> mAlive;
    // Removes this item's handlers from the client.
    std::vector<std::function<void()>> mUnsubscribe;
    bool mSubscribed = false;
};

}  // namespace Lumo
