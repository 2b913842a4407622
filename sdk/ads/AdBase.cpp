// The ad item base: policy reads, request gates, failure counting.
#include "sdk/ads/AdBase.h"

#include "sdk/ads/AdConfig.h"
#include "sdk/core/LumoLog.h"

namespace Lumo {

namespace {

// Gives ad items their common behaviour: settings read from the policy, gated requests, event
// reports and failure counts. Init loads the priorities and ad ids, then calls OnInit. Each
// request passes its gate, reports an event through SafeCallback and hands over to its OnRequest
// hook. This table is indexed by the AdEvent value, so its entries must keep the order of that
// enum.
constexpr const char* kEventNames[AdBase::AD_EVENT_COUNT] = {
    "banner_request",
    "banner_loaded",
    "banner_failed",
    "banner_click",
    "banner_show",
    "interstitial_request",
    "interstitial_loaded",
    "interstitial_failed",
    "interstitial_opened",
    "interstitial_click",
    "interstitial_closed",
    "interstitial_show_success",
    "interstitial_show_failed",
    "rewardvideo_request",
    "rewardvideo_loaded",
    "rewardvideo_failed",
    "rewardvideo_click",
    "rewardvideo_opened",
    "rewardvideo_finished",
    "rewardvideo_show_failed",
    "rewardvideo_closed",
    "rvinterstitial_request",
    "rvinterstitial_loaded",
    "rvinterstitial_failed",
    "rvinterstitial_click",
    "rvinterstitial_opened",
    "rvinterstitial_show_failed",
    "rvinterstitial_finished",
    "rvinterstitial_closed",
    "rectangle_request",
    "rectangle_loaded",
    "rectangle_failed",
    "mediation_inited",
    "banner_is_show",
};

AdConfig* Policy() {
    return AdConfig::Instance();
}

}  // namespace

const char* AdSdkErrorName(AdSdkError error) {
    switch (error) {
        case AdSdkError::undefine:
            return "undefine";
        case AdSdkError::fetch_remoteconfig_error:
            return "fetch_remoteconfig_error";
        case AdSdkError::interstitial_show_nofill:
            return "interstitial_show_nofill";
        case AdSdkError::rewardvideo_show_nofill:
            return "rewardvideo_show_nofill";
        case AdSdkError::rewardinti_show_nofill:
            return "rewardinti_show_nofill";
    }
    // Reached only by a value that matches no case, such as an integer cast to the enum.
    return "undefine";
}

std::string AdBase::AdEventName(AdEvent adEvent) {
    const int i = static_cast<int>(adEvent);
    // A value outside the table is returned as its number, so an unknown event still has readable
    // text and never indexes past the array.
    if (i < 0 || i >= AD_EVENT_COUNT) return std::to_string(i);
    return kEventNames[i];
}

void AdBase::Init(engine::GameObject* go, EventCallback callback) {
    AdConfig* policy = Policy();
    // Without a policy both retry settings become 0.
    retryInterval = policy ? policy->retry_interval() : 0;
    retryTimes = policy ? policy->retry_times() : 0;
    eventCallback = std::move(callback);
    goParent = go;
    bannerRetry = 0;
    interstitialRetry = 0;
    rewardVideoRetry = 0;
    bannerLoaded = false;
    // Priorities and ids are read before OnInit, so the hook can already use them. The callback
    // and parent are stored earlier for the same reason.
    SetActive(true);
    GetAdIds();
    OnInit();
}

void AdBase::RequestBanner() {
    AdConfig* policy = Policy();
    // A banner needs a policy, its switch turned on and a priority above 0. A refused request
    // returns silently, without an event.
    if (!policy || !policy->showBanner() || priorityBanner <= 0) return;
    SafeCallback(AdEvent::banner_request);
    OnRequestBanner();
}

void AdBase::RequestInterstitial() {
    AdConfig* policy = Policy();
    if (!policy || !policy->showInterstitial() || priorityInterstitial <= 0) return;
    SafeCallback(AdEvent::interstitial_request);
    OnRequestInterstitial();
}

void AdBase::RequestVideo() {
    AdConfig* policy = Policy();
    if (!policy || !policy->showRewardedVideo() || priorityVideo <= 0) return;
    // Reported before the hook runs, so the listener hears of the request ahead of any result the
    // hook reports at once.
    SafeCallback(AdEvent::rewardvideo_request);
    OnRequestVideo();
}

void AdBase::RequestRVInti() {
    AdConfig* policy = Policy();
    if (!policy || !policy->showRVInti() || priorityRVInti <= 0) return;
    SafeCallback(AdEvent::rvinterstitial_request);
    OnRequestRVInti();
}

void AdBase::SetActive(bool active) {
    DebugLog(std::string("SetActive ") + (active ? "True" : "False"));
    if (active) {
        ReadPriorities();
    } else {
        // Zero priorities are what switches an item off: the request gates refuse anything not
        // above 0.
        priorityBanner = priorityInterstitial = priorityVideo = priorityRectangle = priorityRVInti =
            0;
    }
    DebugLog("Priority priorityBanner:" + std::to_string(priorityBanner) +
             ", priorityInterstitial:" + std::to_string(priorityInterstitial) +
             ", priorityVideo:" + std::to_string(priorityVideo) +
             ", priorityRectangle:" + std::to_string(priorityRectangle) +
             ", priorityRVInti:" + std::to_string(priorityRVInti));
}

void AdBase::ReadPriorities() {
    AdConfig* policy = Policy();
    // Without a policy the priorities keep their present values.
    if (!policy) return;
    const std::string name = ToString();
    // The item's name forms the option keys: a name of "x" looks up "x_b" for banners and "x_rf"
    // for rewarded interstitials. The present priority is passed along as the default.
    priorityBanner =
        AdConfig::GetOptAsInt(policy->GetOpts("banner_opts"), name + "_b", priorityBanner);
    priorityInterstitial =
        AdConfig::GetOptAsInt(policy->GetOpts("full_opts"), name + "_f", priorityInterstitial);
    priorityVideo =
        AdConfig::GetOptAsInt(policy->GetOpts("video_opts"), name + "_v", priorityVideo);
    priorityRectangle =
        AdConfig::GetOptAsInt(policy->GetOpts("rect_opts"), name + "_r", priorityRectangle);
    priorityRVInti =
        AdConfig::GetOptAsInt(policy->GetOpts("rfull_opts"), name + "_rf", priorityRVInti);
}

void AdBase::GetAdIds() {
    AdConfig* policy = Policy();
    const std::string name = ToString();
    const AdOpts ids = policy ? policy->GetOpts(name + "_ids") : AdOpts{};
    // An empty set, which is also what a missing policy gives, leaves every id and the app key
    // untouched.
    if (ids.empty()) {
        DebugLog("GetAdIds get ad ids failed.");
        return;
    }
    idBanner = AdConfig::GetOptAsString(ids, name + "_b", idBanner);
    idInterstitail = AdConfig::GetOptAsString(ids, name + "_f", idInterstitail);
    idVideo = AdConfig::GetOptAsString(ids, name + "_v", idVideo);
    idRectangle = AdConfig::GetOptAsString(ids, name + "_r", idRectangle);
    idRVInti = AdConfig::GetOptAsString(ids, name + "_rf", idRVInti);
    // Unlike the ids, the app key defaults to an empty string rather than to its present value.
    appKey = AdConfig::GetOptAsString(ids, "app_key", "");
    LumoLog::Info(TAG, "AdIds idBanner:" + idBanner + ",idInterstitail:" + idInterstitail +
                           ",idVideo:" + idVideo + ",idRectangle:" + idRectangle +
                           ",idRVInti:" + idRVInti + ",appKey:" + appKey);
}

void AdBase::SafeCallback(AdEvent adEvent) {
    if (eventCallback) eventCallback(this, adEvent);
}

void AdBase::DebugLog(const std::string& text) const {
    if (debugLog) LumoLog::Debug(TAG, ToString() + " " + text);
}

void AdBase::OnBannerLoadFailed(const std::string& error) {
    (void)error;
    // Cleared before the event, so a listener that checks the flag sees the banner as not loaded.
    bannerLoaded = false;
    SafeCallback(AdEvent::banner_failed);
    // Counted after the event: during the first failure's callback bannerRetry is still 0, and it
    // becomes 1 on return. Nothing is requested again here.
    ++bannerRetry;
}

void AdBase::OnIntiLoadFailed(const std::string& error) {
    (void)error;
    SafeCallback(AdEvent::interstitial_failed);
    // As with banners, the listener sees the count without the present failure.
    ++interstitialRetry;
}

void AdBase::OnRewardVideoFailed(const std::string& error) {
    (void)error;
    SafeCallback(AdEvent::rewardvideo_failed);
    // Each ad kind has its own counter, so failed videos do not use up banner or interstitial
    // retries. Init sets the counters back to 0.
    ++rewardVideoRetry;
}

}  // namespace Lumo
