// The ad item interface: one adapter per ad network, driven by the orchestration. Holds what every
// item shares: ids and priorities read from the policy, the request gates and the failure counts.
#pragma once

#include <cstdint>
#include <string>

#include "engine/GameObject.h"
#include "sdk/core/Callback.h"

namespace Lumo {

enum class AdBannerPosition : int32_t { Top = 0, Bottom = 1, Custom = 2 };

// Raised by the orchestration.
enum class AdSdkError : int32_t {
    undefine = 0,
    fetch_remoteconfig_error = 1,
    interstitial_show_nofill = 2,
    rewardvideo_show_nofill = 3,
    rewardinti_show_nofill = 4,
};

const char* AdSdkErrorName(AdSdkError error);

class AdBase {
public:
    static constexpr const char* TAG = "[Lumo.AdBase]";

    enum class AdEvent : int32_t {
        banner_request = 0,
        banner_loaded = 1,
        banner_failed = 2,
        banner_click = 3,
        banner_show = 4,
        interstitial_request = 5,
        interstitial_loaded = 6,
        interstitial_failed = 7,
        interstitial_opened = 8,
        interstitial_click = 9,
        interstitial_closed = 10,
        interstitial_show_success = 11,
        interstitial_show_failed = 12,
        rewardvideo_request = 13,
        rewardvideo_loaded = 14,
        rewardvideo_failed = 15,
        rewardvideo_click = 16,
        rewardvideo_opened = 17,
        rewardvideo_finished = 18,
        rewardvideo_show_failed = 19,
        rewardvideo_closed = 20,
        rvinterstitial_request = 21,
        rvinterstitial_loaded = 22,
        rvinterstitial_failed = 23,
        rvinterstitial_click = 24,
        rvinterstitial_opened = 25,
        rvinterstitial_show_failed = 26,
        rvinterstitial_finished = 27,
        rvinterstitial_closed = 28,
        rectangle_request = 29,
        rectangle_loaded = 30,
        rectangle_failed = 31,
        mediation_inited = 32,
        banner_is_show = 33,
    };
    static constexpr int AD_EVENT_COUNT = 34;
    // The event's name as written above ("banner_request"); the number as text when unknown.
    static std::string AdEventName(AdEvent adEvent);

    using EventCallback = Callback<AdBase*, AdEvent>;

    virtual ~AdBase() = default;

    // The provider name, which is also the item's key in the policy.
    virtual std::string ToString() const { return "adbase"; }
    virtual void ChangeParent(engine::GameObject* go) { goParent = go; }
    // Once, by the orchestration after it has set the banner position: retry rule, callback and
    // canvas, priorities and ad unit ids from the policy, then OnInit.
    virtual void Init(engine::GameObject* go, EventCallback callback);

    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual void ShowInterstitial() {}
    virtual void ShowRewardedVideo() {}
    virtual void ShowRewardedInterstitial() {}
    virtual bool IsBannerLoaded() { return false; }
    virtual bool IsInterstitalLoaded() { return false; }
    virtual bool IsVideoLoaded() { return false; }
    virtual bool IsRVInterstitalLoaded() { return false; }
    virtual void OnPause(bool isPaused) { (void)isPaused; }
    virtual void SetMute() {}
    virtual void SetBannerPosition(AdBannerPosition position) { bannerPosition = position; }
    virtual bool IsRectangleLoaded() { return false; }
    virtual bool IsMediationClass() { return false; }
    // The height of this item's banner strip on screen, in canvas units; 0 when none shows.
    virtual float BannerHeight() { return 0; }

    // Each requests its format when the policy switches it on and this item's priority for it is
    // above 0: the request event, then the adapter's OnRequest...; otherwise nothing.
    void RequestBanner();
    void RequestInterstitial();
    void RequestVideo();
    void RequestRVInti();

    // True re-reads the five priorities from the policy; false sets them all to 0, so the item is
    // never chosen and requests nothing.
    void SetActive(bool active);

    int GetRetryInterval() const { return retryInterval; }
    bool CanRetryIntiReq() const { return interstitialRetry < retryTimes; }
    bool CanRetryVideoReq() const { return rewardVideoRetry < retryTimes; }

    int priorityBanner = 0;
    int priorityInterstitial = 0;
    int priorityVideo = 0;
    int priorityRectangle = 0;
    int priorityRVInti = 0;

    AdBannerPosition GetBannerPosition() const { return bannerPosition; }
    engine::GameObject* parent() const { return goParent; }
    const std::string& GetAppKey() const { return appKey; }
    const std::string& GetIdBanner() const { return idBanner; }
    const std::string& GetIdInterstitail() const { return idInterstitail; }
    const std::string& GetIdVideo() const { return idVideo; }
    const std::string& GetIdRectangle() const { return idRectangle; }
    const std::string& GetIdRVInti() const { return idRVInti; }
    bool IsBannerLoadedFlag() const { return bannerLoaded; }
    int GetBannerRetry() const { return bannerRetry; }
    int GetInterstitialRetry() const { return interstitialRetry; }
    int GetRewardVideoRetry() const { return rewardVideoRetry; }
    int GetRetryTimes() const { return retryTimes; }

protected:
    virtual void OnInit() {}
    virtual void OnRequestBanner() {}
    virtual void OnRequestInterstitial() {}
    virtual void OnRequestVideo() {}
    virtual void OnRequestRVInti() {}

    // Reports an event to the orchestration (when a callback is set).
    void SafeCallback(AdEvent adEvent);
    // Debug line "<name> <text>" with TAG, when debugLog is on.
    void DebugLog(const std::string& text) const;
    // Each reports the format's failure event and counts one more consecutive failure; a banner
    // failure also clears bannerLoaded. The error text is not used.
    void OnBannerLoadFailed(const std::string& error);
    void OnIntiLoadFailed(const std::string& error);
    void OnRewardVideoFailed(const std::string& error);

    EventCallback eventCallback;
    AdBannerPosition bannerPosition = AdBannerPosition::Bottom;
    engine::GameObject* goParent = nullptr;
    std::string appKey;
    std::string idBanner, idInterstitail, idRVInti, idVideo, idRectangle;
    bool bannerLoaded = false;
    int retryInterval = 10;
    int retryTimes = 5;
    // Consecutive load failures per format; an adapter sets a count back to 0 on a successful load.
    int bannerRetry = 0;
    int interstitialRetry = 0;
    int rewardVideoRetry = 0;
    bool debugLog = true;

private:
    void ReadPriorities();
    void GetAdIds();
};

}  // namespace Lumo
