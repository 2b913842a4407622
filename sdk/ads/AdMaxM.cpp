// The mediation adapter: start, requests, shows and the event table over the service's client.
#include "sdk/ads/AdMaxM.h"

#include "sdk/ads/DataGDPRConfirm.h"

#include "sdk/ads/AdConfig.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/ads/DataGDPRConfirm.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/core/LumoLog.h"
#include "sdk/core/Messenger.h"
#include "services/MediationService.h"

namespace Lumo {

using services::MediationAdInfo;
using services::MediationErrorInfo;
using services::MediationReward;
using services::MediationSdk;

// --- AdAPSM ---

std::unique_ptr<AdAPSM> AdAPSM::Create() {
    // The caller owns the result and always gets an object, even when Init found nothing to read.
    auto aps = std::make_unique<AdAPSM>();
    aps->Init();
    return aps;
}

void AdAPSM::Init() {
#if defined(__ANDROID__) || (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    // Options are read just on Android and Apple mobile builds. Elsewhere, or without a policy
    // object, the fields keep their initial values.
    if (AdConfig* policy = AdConfig::Instance()) ReadOptions(policy->GetOpts("aps_id"));
#endif
}

void AdAPSM::ReadOptions(const AdOpts& opts) {
    // Only the value 1 switches these flags on; a missing entry counts as 0, and 2 is off as well.
    on = AdConfig::GetOptAsInt(opts, "on", 0) == 1;
    fvOn = AdConfig::GetOptAsInt(opts, "fv_on", 0) == 1;
    appKey = AdConfig::GetOptAsString(opts, "app_key", "");
    bannerId = AdConfig::GetOptAsString(opts, "aps_b", "");
    intiId = AdConfig::GetOptAsString(opts, "aps_f", "");
    intiVideoId = AdConfig::GetOptAsString(opts, "aps_fv", "");
    rewardVideoId = AdConfig::GetOptAsString(opts, "aps_v", "");
    auto flag = [](bool v) { return std::string(v ? "True" : "False"); };
    LumoLog::Debug(AdBase::TAG, "aps on:" + flag(on) + ",appKey:" + appKey + ",bannerId:" +
                                    bannerId + ",intiId:" + intiId + ",intiVideoId:" + intiVideoId +
                                    ",rewardVideoId:" + rewardVideoId + ",fv_on:" + flag(fvOn));
}

// --- AdMaxM ---

AdMaxM::AdMaxM() : mAlive(std::make_shared<int>(0)) {}

AdMaxM::~AdMaxM() {
    // The service's events outlive this item, so each listener added by OnInit and
    // SubscribeHandlers has to be removed here.
    for (auto& unsubscribe : mUnsubscribe) unsubscribe();
    // Work already queued for the main thread finds this item gone and does nothing.
    mAlive.reset();
}

void AdMaxM::OnMain(const std::weak_ptr<int>& alive, std::function<void()> fn) {
    // The token is tested when the queued work runs, not when it is posted. The functions passed
    // in capture the item's bare this, so the test has to come before the call. Since destruction
    // also happens on the main thread, the item cannot vanish between the test and the call.
    AdSdk::PostToMainThread([alive, fn = std::move(fn)] {
        if (alive.lock()) fn();
    });
}

// The order matters: the listener is added first so the initialised event cannot be missed, then
// consent and key are set, and the service is started last. Ad handlers follow in
// OnSdkInitialized.
void AdMaxM::OnInit() {
    const std::weak_ptr<int> alive = mAlive;
    const int id = MediationSdk::OnSdkInitializedEvent().Add(
        [this, alive](const services::MediationSdkConfiguration& config) {
            // The configuration is copied into the queued work, because the reference need not be
            // valid once the service's callback has returned.
            OnMain(alive, [this, config] { OnSdkInitialized(config); });
        });
    // The id returned by Add is the means of removing this one listener later, so it is stored
    // together with the removal.
    mUnsubscribe.push_back([id] { MediationSdk::OnSdkInitializedEvent().Remove(id); });
    // The player's privacy answer reaches the network before its start and whenever it changes.
    MediationSdk::SetHasUserConsent(DataGDPRConfirm::PersonalisedAdsAllowed());
    // The listener ignores what changed and reads the current answer again, so the service gets
    // the same rule as at the start.
    const int consentId = DataGDPRConfirm::AddChangeListener(
        [] { MediationSdk::SetHasUserConsent(DataGDPRConfirm::PersonalisedAdsAllowed()); });
    mUnsubscribe.push_back([consentId] { DataGDPRConfirm::RemoveChangeListener(consentId); });
    DebugLog("Init MaxSdk appKey:" + appKey);
    MediationSdk::SetSdkKey(appKey);
    MediationSdk::InitializeSdk();
}

void AdMaxM::OnSdkInitialized(const services::MediationSdkConfiguration& config) {
    DebugLog("Init MaxSdk Complete!");
    // Handlers are in place before mediation_inited is reported, so a request made in answer to
    // that event cannot lose its result.
    SubscribeHandlers();
    SafeCallback(AdEvent::mediation_inited);
    AdConfig* policy = AdConfig::Instance();
    // Without a policy, or without the max_gdpr entry, the service's own consent dialog stays off.
    const bool showGdpr = policy != nullptr && policy->BoolValue("max_gdpr", false);
    const bool applies =
        config.consentDialogState == services::MediationConsentDialogState::Applies;
    const char* state =
        applies ? "Applies"
        : config.consentDialogState == services::MediationConsentDialogState::DoesNotApply
            ? "DoesNotApply"
            : "Unknown";
    DebugLog(std::string("showGDPR:") + (showGdpr ? "True" : "False") +
             ",sdkConfiguration.ConsentDialogState:" + state);
    // Both are needed: the service says consent applies to this player, and the policy asks for
    // its dialog. DoesNotApply and Unknown both skip it.
    if (applies && showGdpr) {
        MediationSdk::ShowConsentDialog();
        if (AnalyticsManager* analytics = AnalyticsManager::Instance())
            analytics->OnEvent("Set_Max_GDPR");
    }
}

void AdMaxM::SubscribeHandlers() {
    // A repeated initialised event would otherwise add each handler twice, and one failed load
    // would then ask for two retries.
    if (mSubscribed) return;
    mSubscribed = true;
    // The handlers hold their own weak pointer: they never read this item on the client's thread,
    // where the destructor (on the main thread) may be resetting it.
    const std::weak_ptr<int> alive = mAlive;
    // Each handler runs on the client's thread and only hands its row over to the main thread.
    auto keep = [this](auto& event, auto handler) {
        const int id = event.Add(std::move(handler));
        // The event is captured by reference, so keep may only be given events that live longer
        // than this item. A local copy of an event would leave the destructor with a dangling
        // reference.
        mUnsubscribe.push_back([&event, id] { event.Remove(id); });
    };
    // Captures nothing, so the handlers can copy it freely. It is called from within OnMain, which
    // puts the broadcast on the main thread.
    auto paid = [](const std::string& unit, const MediationAdInfo& info) {
        Messenger::Broadcast<std::string, MediationAdInfo>(Msg_AdAdMax_OnPaidEvent, unit, info);
    };

    services::MediationAdEvents& inter = MediationSdk::Interstitial();
    keep(inter.OnAdLoadedEvent, [this, alive](const std::string&, const MediationAdInfo&) {
        OnMain(alive, [this] {
            DebugLog("Inti-Ready");
            // A successful load ends the run of failures, so the retry count starts again from
            // zero.
            interstitialRetry = 0;
            SafeCallback(AdEvent::interstitial_loaded);
        });
    });
    keep(inter.OnAdLoadFailedEvent, [this, alive](const std::string&, const MediationErrorInfo& e) {
        // The error is captured by value because it is read later, on another thread than the one
        // that delivered it.
        OnMain(alive, [this, e] {
            DebugLog("Inti-LoadFailed");
            // The failure is handled first and the question about a retry comes after it, so keep
            // these two calls in this order.
            OnIntiLoadFailed(e.message);
            if (CanRetryIntiReq()) Retry(false);
        });
    });
    keep(inter.OnAdDisplayedEvent, [this, alive](const std::string&, const MediationAdInfo&) {
        OnMain(alive, [this] {
            DebugLog("Inti-Showed");
            SafeCallback(AdEvent::interstitial_opened);
        });
    });
    keep(inter.OnAdClickedEvent, [this, alive](const std::string&, const MediationAdInfo&) {
        OnMain(alive, [this] {
            DebugLog("Inti-Click");
            SafeCallback(AdEvent::interstitial_click);
        });
    });
    keep(inter.OnAdHiddenEvent, [this, alive](const std::string&, const MediationAdInfo&) {
        OnMain(alive, [this] {
            DebugLog("Inti-Closed");
            SafeCallback(AdEvent::interstitial_closed);
            // The close is reported before the next ad is requested, and the zero delay lets the
            // listeners finish first.
            RequestAgainNextFrame(false);
        });
    });
    keep(inter.OnAdDisplayFailedEvent,
         [this, alive](const std::string&, const MediationErrorInfo&, const MediationAdInfo&) {
             OnMain(alive, [this] {
                 DebugLog("Inti-ShowFailed");
                 // The ad that failed to show is replaced by a fresh request, without the retry
                 // interval used after a failed load.
                 RequestAgainNextFrame(false);
             });
         });
    keep(inter.OnAdRevenuePaidEvent,
         [this, alive, paid](const std::string& unit, const MediationAdInfo& info) {
             // Unit and info are copied for the same reason as the error above: the work runs
             // after the service's callback has ended.
             OnMain(alive, [this, paid, unit, info] {
                 DebugLog("Inti-RevenuePaidEvent");
                 paid(unit, info);
             });
         });

    services::MediationAdEvents& video = MediationSdk::Rewarded();
    keep(video.OnAdLoadedEvent, [this, alive](const std::string&, const MediationAdInfo&) {
        OnMain(alive, [this] {
            DebugLog("RewardedVideo-Ready");
            rewardVideoRetry = 0;
            SafeCallback(AdEvent::rewardvideo_loaded);
        });
    });
    keep(video.OnAdLoadFailedEvent, [this, alive](const std::string&, const MediationErrorInfo& e) {
        OnMain(alive, [this, e] {
            DebugLog("RewardedVideo-LoadFailed");
            OnRewardVideoFailed(e.message);
            if (CanRetryVideoReq()) Retry(true);
        });
    });
    keep(video.OnAdDisplayedEvent, [this, alive](const std::string&, const MediationAdInfo&) {
        OnMain(alive, [this] {
            DebugLog("RewardedVideo-Showed");
            // Cleared at each opening, so a reward left from an earlier video cannot be paid for
            // this one.
            mGetReward = false;
            SafeCallback(AdEvent::rewardvideo_opened);
        });
    });
    keep(video.OnAdClickedEvent, [this, alive](const std::string&, const MediationAdInfo&) {
        OnMain(alive, [this] {
            DebugLog("RewardedVideo-Click");
            SafeCallback(AdEvent::rewardvideo_click);
        });
    });
    keep(video.OnAdRevenuePaidEvent,
         [this, alive, paid](const std::string& unit, const MediationAdInfo& info) {
             OnMain(alive, [this, paid, unit, info] {
                 DebugLog("RewardedVideo-RevenuePaidEvent");
                 paid(unit, info);
             });
         });
    keep(video.OnAdHiddenEvent, [this, alive](const std::string&, const MediationAdInfo&) {
        OnMain(alive, [this] {
            DebugLog("RewardedVideo-Hidden");
            // The close is put off by a frame so that a reward event handled just after the hidden
            // event still counts. With hidden first and reward second, mGetReward is already true
            // when CloseRewarded reads it.
            if (AdSdk* sdk = AdSdk::Instance()) sdk->DelayCallback(0, [this] { CloseRewarded(); });
        });
    });
    keep(video.OnAdDisplayFailedEvent,
         [this, alive](const std::string&, const MediationErrorInfo&, const MediationAdInfo&) {
             OnMain(alive, [this] {
                 DebugLog("RewardedVideo-ShowFailed");
                 // A video that was not shown earns nothing, so the flag is cleared before the
                 // next request.
                 mGetReward = false;
                 RequestAgainNextFrame(true);
             });
         });
    keep(video.OnAdReceivedRewardEvent,
         [this, alive](const std::string&, const MediationReward&, const MediationAdInfo&) {
             OnMain(alive, [this] {
                 DebugLog("RewardedVideo-ReceivedReward");
                 // Only remembers the reward. The finished event is sent by CloseRewarded, which
                 // keeps it ahead of the closed event.
                 mGetReward = true;
             });
         });

    services::MediationAdEvents& banner = MediationSdk::Banner();
    keep(banner.OnAdLoadedEvent, [this, alive](const std::string&, const MediationAdInfo&) {
        OnMain(alive, [this] {
            DebugLog("Banner-Ready");
            bannerRetry = 0;
            bannerLoaded = true;
            // A loaded banner is hidden until ShowBanner is called. This must come before
            // banner_loaded is reported, or it would undo a ShowBanner made by a listener in
            // answer to that event.
            HideBanner();
            SafeCallback(AdEvent::banner_loaded);
        });
    });
    keep(banner.OnAdLoadFailedEvent,
         [this, alive](const std::string&, const MediationErrorInfo& e) {
             OnMain(alive, [this, e] {
                 DebugLog("Banner-LoadFailed");
                 // The message is passed on and nothing more: unlike the interstitial and video
                 // handlers, this one does not call Retry.
                 OnBannerLoadFailed(e.message);
             });
         });
    keep(banner.OnAdExpandedEvent, [this, alive](const std::string&, const MediationAdInfo&) {
        // Expanding and collapsing are logged for diagnosis and change no state.
        OnMain(alive, [this] { DebugLog("Banner-Expanded"); });
    });
    keep(banner.OnAdCollapsedEvent, [this, alive](const std::string&, const MediationAdInfo&) {
        OnMain(alive, [this] { DebugLog("Banner-Collapsed"); });
    });
    keep(banner.OnAdClickedEvent, [this, alive](const std::string&, const MediationAdInfo&) {
        OnMain(alive, [this] {
            DebugLog("Banner-Click");
            SafeCallback(AdEvent::banner_click);
        });
    });
    keep(banner.OnAdRevenuePaidEvent,
         [this, alive, paid](const std::string& unit, const MediationAdInfo& info) {
             OnMain(alive, [this, paid, unit, info] {
                 DebugLog("Banner-RevenuePaidEvent");
                 paid(unit, info);
             });
         });
}

void AdMaxM::Retry(bool video) {
    AdSdk* sdk = AdSdk::Instance();
    // Without the orchestration there is no timer to use, so no new request is scheduled.
    if (sdk == nullptr) return;
    if (video) {
        // The delay is retryInterval, and the request goes through RequestVideo, the same entry
        // that CloseRewarded uses, not directly to OnRequestVideo.
        sdk->DelayCallback(static_cast<float>(retryInterval), [this] { RequestVideo(); });
    } else {
        sdk->DelayCallback(static_cast<float>(retryInterval), [this] { RequestInterstitial(); });
    }
}

void AdMaxM::RequestAgainNextFrame(bool video) {
    AdSdk* sdk = AdSdk::Instance();
    if (sdk == nullptr) return;
    if (video) {
        // Differs from Retry just in its zero delay: the request starts after the current event
        // has been dealt with.
        sdk->DelayCallback(0, [this] { RequestVideo(); });
    } else {
        sdk->DelayCallback(0, [this] { RequestInterstitial(); });
    }
}

// One frame after the video was hidden: the reward (when it came), the close, the next load.
void AdMaxM::CloseRewarded() {
    // Finished is sent before closed, so a listener knows about the reward by the time it handles
    // the close. Clearing the flag makes one reward count once.
    if (mGetReward) {
        SafeCallback(AdEvent::rewardvideo_finished);
        mGetReward = false;
    }
    DebugLog("RewardedVideo-Closed");
    SafeCallback(AdEvent::rewardvideo_closed);
    // Requested directly, since this method already runs a frame after the hidden event.
    RequestVideo();
}

void AdMaxM::OnRequestInterstitial() {
    DebugLog("Inti-Request");
    // An empty id ends the request with a log line and no event. Otherwise the result arrives
    // later through the loaded or load-failed handler.
    if (idInterstitail.empty()) {
        DebugLog("Inti-Request Error: id is empty!");
        return;
    }
    MediationSdk::LoadInterstitial(idInterstitail);
}

void AdMaxM::OnRequestVideo() {
    DebugLog("RewardVideo-Request");
    if (idVideo.empty()) {
        DebugLog("RewardVideo-Request Error: id is empty!");
        return;
    }
    MediationSdk::LoadRewardedAd(idVideo);
}

void AdMaxM::OnRequestBanner() {
    DebugLog("Banner-Request");
    if (idBanner.empty()) {
        DebugLog("Banner-Request Error: " + idBanner);
        return;
    }
    // Any position other than Top is placed at the bottom centre.
    MediationSdk::CreateBanner(idBanner, bannerPosition == AdBannerPosition::Top
                                             ? services::MediationBannerPosition::TopCenter
                                             : services::MediationBannerPosition::BottomCenter);
    MediationSdk::SetBannerBackgroundColor(idBanner, 0x00000000u);
}

void AdMaxM::ShowInterstitial() {
    // Readiness is checked again at the moment of showing, since time may have passed since the
    // load. If the ad is not ready, the call does nothing and raises no event.
    if (MediationSdk::IsInterstitialReady(idInterstitail))
        MediationSdk::ShowInterstitial(idInterstitail);
}

void AdMaxM::ShowRewardedVideo() {
    if (MediationSdk::IsRewardedAdReady(idVideo)) MediationSdk::ShowRewardedAd(idVideo);
}

void AdMaxM::ShowBanner() {
    MediationSdk::ShowBanner(idBanner);
}
void AdMaxM::HideBanner() {
    // Also called by the banner's loaded handler, so a change here affects what happens after each
    // load.
    MediationSdk::HideBanner(idBanner);
}

bool AdMaxM::IsInterstitalLoaded() {
    // The empty id is ruled out first, so the service is never asked about an ad unit that was not
    // configured.
    return !idInterstitail.empty() && MediationSdk::IsInterstitialReady(idInterstitail);
}

bool AdMaxM::IsVideoLoaded() {
    return !idVideo.empty() && MediationSdk::IsRewardedAdReady(idVideo);
}

void AdMaxM::SetMute() {
    // This call can only switch the sound off; it takes no argument for switching it on again.
    MediationSdk::SetMuted(true);
}

float AdMaxM::BannerHeight() {
    // The height of the banner as it is visible now, in contrast to the configured height returned
    // by BannerSlotHeight.
    return MediationSdk::VisibleBannerHeight();
}

float AdMaxM::BannerSlotHeight() {
    // Comes from the service's settings and not from a banner, so it can be read before one is
    // created. AdLogicManager::Init relies on that.
    return MediationSdk::Settings().bannerHeight;
}

}  // namespace Lumo
