// The one object through which the game asks for adverts: it waits for the ad policy, creates the
// ad items, starts their requests and decides, call by call, whether a banner, an interstitial, a
// rewarded video or a rewarded interstitial may be shown and by which item.
//
// Ad items report their events through OnAdEvent from any thread; the events wait in a locked
// queue that is drained on the main thread every frame. Everything else runs on the main thread.
// The operations the game calls are virtual so that a test double placed in the scene before
// first use (Singleton finds derived classes too) can answer for the orchestration.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "sdk/ads/AdBase.h"
#include "sdk/ads/RemoteConfigProvider.h"
#include "sdk/core/Callback.h"
#include "sdk/core/Singleton.h"

namespace Lumo {

// The game's hooks (all optional but the factory).
using AdIsRemoveAdCallback = std::function<bool()>;
using AdIsMuteCallback = std::function<bool()>;
using AdCheckShowBannerCallback = std::function<bool()>;
using AdCheckShowSelfAdCallback = std::function<bool()>;
using AdBannerStateCallback = std::function<void(bool state)>;
using AdBreakItemCallback = std::function<engine::GameObject*()>;
// The ad item factory: an item for a provider name ("maxm", "own"), or none. AdSdk owns what it
// returns.
using AdCreateAdItemCallback = std::function<AdBase*(const std::string& adProvider)>;
using AdOpenShowCallback = std::function<void()>;
// Whether the player has rated the game (the rule of ad_after_rate); unset counts as not rated.
using AdIsUserRatedCallback = std::function<bool()>;
// How engaged the player is, for the interstitial hold (full_hold): levels finished (normal wins
// and completed days) and minutes played in all. Unset counts as a new player: nothing finished
// yet.
struct AdEngagement {
    int levelsFinished = 0;
    double minutesPlayed = 0;
};
using AdEngagementCallback = std::function<AdEngagement()>;

class AdSdk : public Singleton<AdSdk> {
public:
    static constexpr const char* TAG = "[Lumo.AdSdk]";
    // The policy is looked at every POLICY_POLL_SECONDS until ready; after POLICY_LATE_WAITS
    // looks (about 20 s) "MESSAGE_ADSDK_ERROR_EVENT" carries fetch_remoteconfig_error, once.
    static constexpr float POLICY_POLL_SECONDS = 0.2f;
    static constexpr int POLICY_LATE_WAITS = 100;
    // Given to every ad item when it is created.
    static inline AdBannerPosition BANNER_POSITION = AdBannerPosition::Bottom;
    // The configuration source the ad policy uses; the bootstrap sets it from the SDK settings.
    static inline RemoteMode REMOTECONFIG_MODE = RemoteMode::Engine;
    // The height of a banner strip in canvas units; the bootstrap sets it from the network.
    static inline float BANNER_SLOT_HEIGHT = 0;

    ~AdSdk() override;

    // --- Start-up ---
    // Stores the canvas, the factory and the banner switch. The first call starts the start-up
    // routine; a later one logs "AdSdk Already init ads!" and only moves the items under go.
    virtual void Init(engine::GameObject* go, AdCreateAdItemCallback item, bool autoShowBanner);
    bool isInited() const { return mIsInited; }
    // The ad items have been created.
    virtual bool isAdInited() const { return mIsAdInited; }
    bool isRequestAd() const { return mIsRequestAd; }
    bool isMediationInited() const { return mIsMediationInited; }
    void SetAdBreakItemCallback(AdBreakItemCallback callback) {
        adBreakItemCallback = std::move(callback);
    }

    // --- Interstitials ---
    // The frequency rule applied to the caller's counter, then ShowInterstitial. True when an
    // interstitial is on its way.
    virtual bool ShowSmartInterstitial(int times, const std::vector<std::string>& exclude = {});
    virtual bool ShowSmartInterstitial(int times, const std::vector<std::string>& exclude,
                                       Callback<> afterClose);
    // afterClose replaces any earlier close callback, even when the show is refused; it is called
    // once, at the next interstitial_closed or interstitial_show_failed of any item. Every
    // interstitial (a resume advert too) is refused while the engagement hold lasts.
    virtual bool ShowInterstitial(const std::vector<std::string>& exclude, Callback<> afterClose);
    virtual bool IsInterstitialReady();

    // --- Rewarded videos ---
    // The callback gets true once when the reward was earned, false when the video closed
    // without it. A refused show (not initialised, switched off, nothing loaded) calls nothing.
    virtual void ShowRewardedVideo(Callback<bool> videoFinishCallback);
    void ShowRewardedVideo() { ShowRewardedVideo(nullptr); }
    virtual bool IsVideoReady();
    virtual int GetVideoReadyCount();

    // --- Rewarded interstitials and rectangles ---
    virtual void ShowRewardInterstitial(Callback<bool> callback);
    virtual bool IsRewardInterstitialReady();
    virtual bool IsRectangleReady();

    // --- Banners ---
    virtual void ShowBanner();
    virtual void HideBanner();
    AdBase* CurrentBanner() const { return currentBanner; }
    // The height of the banner strip on screen in canvas units (0 when none shows), so that the
    // game can keep its screens clear of it.
    float VisibleBannerHeight() const {
        return currentBanner != nullptr ? currentBanner->BannerHeight() : 0.0f;
    }
    // The strip a banner takes or is about to take, so that a screen can leave it free before
    // the banner arrives and nothing moves when it does: the banner's height while one shows;
    // 0 once it is known that none can come (adverts removed; the policy ready with banners
    // off, after the rating, or no item with a banner priority); else BANNER_SLOT_HEIGHT.
    float ExpectedBannerHeight();

    // An interstitial, a rewarded video, the ad break before an interstitial or a full-screen
    // self-promotion window covers the game now (a game's clock stands still under it).
    // Needs no instance: a game asks it every step.
    static bool IsFullScreenAdShowing();

    // --- Self-promotion ---
    bool IsShowSelfAd();
    AdBase* SelfAdWrapper() const { return selfAdWrapper; }
    // Campaign ids of the recommended list, in rotation order.
    std::vector<std::string> recommendAds;

    // --- Other operations ---
    // Calls callback after delay seconds (0: the next frame). From another thread than the main
    // one the wait is started on the main thread at the next drain of the event queue.
    void DelayCallback(float delay, Callback<> callback);
    bool IsRemoveAd() const { return isRemoveAdCallback ? isRemoveAdCallback() : false; }
    void SetOrientation(bool isLandscape, bool hideBanner, bool forceReqAd, float delay);
    bool IsLandscape() const { return isLandscape; }
    void SetAdItemActive(const std::string& adItemName, bool active);
    void SetMute();
    void SetShowResumeAdState(bool value);
    bool CanShowResumeAd() const { return canShowResumeAd; }

    // --- The adapters' entry ---
    // Queues the event for the main thread; callable from any thread.
    void OnAdEvent(AdBase* ad, AdBase::AdEvent adEvent);
    // Queues any action for the main thread's next drain, behind the events already waiting;
    // callable from any thread.
    static void PostToMainThread(std::function<void()> action);
    // Acts on one event (on the main thread): the broadcast, then the table of actions.
    void FireEvent(AdBase* ad, AdBase::AdEvent adEvent);
    // Runs what the queue holds now (the per-frame drain; tests call it too).
    void DrainEvents();
    // Drops what the queue holds (tests, between scenes).
    static void ClearEventQueue();

    // The items by provider name, in creation order.
    const std::vector<std::pair<std::string, AdBase*>>& adList() const { return mAdList; }
    AdBase* GetAdItem(const std::string& name) const;

    // The instant the frequency and resume rules measure from (TimerUtils' clock).
    using TimePoint = std::chrono::system_clock::time_point;
    TimePoint latelyShowIntiDT() const { return mLatelyShowIntiDT; }
    TimePoint pauseDT() const { return mPauseDT; }

    // The random source of the draws and the show delay: uniform in [0, max). Tests replace it.
    std::function<int(int max)> randomInt;

    // --- The game's hooks ---
    AdIsRemoveAdCallback isRemoveAdCallback;
    AdIsMuteCallback adIsMuteCallback;
    AdCheckShowBannerCallback checkShowBannerCallback;
    AdCheckShowSelfAdCallback checkShowSelfAdCallback;
    AdBannerStateCallback bannerStateCallback;
    AdBreakItemCallback adBreakItemCallback;
    AdCreateAdItemCallback createAdItemCallback;
    AdOpenShowCallback adOpenShowCallback;
    AdIsUserRatedCallback isUserRatedCallback;
    AdEngagementCallback engagementCallback;

    // The ad-break overlay, once made.
    engine::GameObject* AdBreakObject() const { return adBreakObj.Get(); }

    void Update() override;
    void OnApplicationPause(bool paused) override;
    const char* TypeName() const override { return "AdSdk"; }

protected:
    engine::GameObject* canvasGo = nullptr;
    bool isAutoShowBanner = true;
    Callback<> interstitialCloseCallback;
    Callback<bool> rewardedVideoCallback;
    Callback<bool> rewardInterstitialCallback;

private:
    engine::Routine StartUp();
    void DoInitAds();
    void DoInitMediationAds();
    void ReadRecommendAds();
    void StartRequests();
    void RequestAll();
    AdBase* ChooseInterstitial(const std::vector<std::string>& exclude);
    AdBase* ChooseRewarded(bool interstitial);
    engine::Routine ShowInterstitialRoutine(AdBase* ad);
    void ChooseAndShowBanner();
    void HideCurrentBanner();
    bool CanShowBannerNow();
    bool RateAllows() const;
    bool EngagementHolds() const;
    engine::GameObject* AdBreak();
    void ReShowBanner();
    void OnResume();
    void Store(const std::string& name, AdBase* item);

    bool mIsInited = false;
    bool mIsRequestAd = false;
    bool mIsAdInited = false;
    bool showSelfAd = false;
    bool isLandscape = false;
    bool mIsMediationInited = false;
    bool isShowBanner = false;
    bool canShowResumeAd = true;
    TimePoint mPauseDT{};
    TimePoint mLatelyShowIntiDT = TimePoint::min();
    AdBase* currentBanner = nullptr;
    AdBase* selfAdWrapper = nullptr;
    engine::Handle<engine::GameObject> adBreakObj;
    std::vector<std::pair<std::string, AdBase*>> mAdList;
    std::vector<std::unique_ptr<AdBase>> mOwned;

    static std::mutex adEventsQueueLock;
    static std::vector<std::function<void()>> adEventsQueue;
    static std::atomic<bool> adEventsQueueEmpty;
};

}  // namespace Lumo
