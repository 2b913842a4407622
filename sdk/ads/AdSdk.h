// The one object through which the game asks for adverts: interstitials, rewarded videos, banners.
//
// Until Init has run no ad item exists: no video is ready, every show refuses and no callback is
// called. The operations the game calls are virtual so that a test double placed in the scene
// before first use (Singleton finds derived classes too) can answer for the orchestration.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "sdk/ads/AdBase.h"
#include "sdk/ads/RemoteConfigProvider.h"
#include "sdk/core/Callback.h"
#include "sdk/core/Singleton.h"

namespace Lumo {

// The ad item factory: an item for a provider name ("maxm", "own"), or none.
using AdCreateAdItemCallback = std::function<AdBase*(const std::string& adProvider)>;

class AdSdk : public Singleton<AdSdk> {
public:
    static constexpr const char* TAG = "[Lumo.AdSdk]";
    // Given to every ad item when it is created.
    static inline AdBannerPosition BANNER_POSITION = AdBannerPosition::Bottom;
    // The configuration source the ad policy uses; the bootstrap sets it from the SDK settings.
    static inline RemoteMode REMOTECONFIG_MODE = RemoteMode::Engine;

    // Stores the canvas, the factory and the banner switch. Only the first call starts the
    // orchestration; later ones log "AdSdk Already init ads!".
    virtual void Init(engine::GameObject* go, AdCreateAdItemCallback item, bool autoShowBanner);
    bool isInited() const { return mIsInited; }
    // The ad items have been created.
    virtual bool isAdInited() const { return false; }

    // The frequency rule applied to the caller's counter, then ShowInterstitial. True when an
    // interstitial is on its way.
    virtual bool ShowSmartInterstitial(int times, const std::vector<std::string>& exclude = {});
    virtual bool ShowSmartInterstitial(int times, const std::vector<std::string>& exclude,
                                       Callback<> afterClose);
    // afterClose replaces any earlier close callback, even when the show is refused.
    virtual bool ShowInterstitial(const std::vector<std::string>& exclude, Callback<> afterClose);
    virtual bool IsInterstitialReady() { return false; }

    // The callback gets true once when the reward was earned, false when the video closed
    // without it. A refused show (not initialised, nothing loaded) calls nothing back.
    virtual void ShowRewardedVideo(Callback<bool> videoFinishCallback);
    void ShowRewardedVideo() { ShowRewardedVideo(nullptr); }
    virtual bool IsVideoReady() { return false; }
    virtual int GetVideoReadyCount() { return 0; }

    virtual void ShowBanner() {}
    virtual void HideBanner() {}

    // Calls callback after delay seconds (0: the next frame).
    void DelayCallback(float delay, Callback<> callback);

    const char* TypeName() const override { return "AdSdk"; }

protected:
    engine::GameObject* canvasGo = nullptr;
    AdCreateAdItemCallback createAdItemCallback;
    bool isAutoShowBanner = true;
    Callback<> interstitialCloseCallback;
    Callback<bool> rewardedVideoCallback;

private:
    bool mIsInited = false;
};

}  // namespace Lumo
