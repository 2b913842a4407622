// The ad orchestration: start-up, the items, the event queue, the frequency rule and the draws,
// the shows, banners and the return from the background.
#include "sdk/ads/AdSdk.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/FrameRequest.h"
#include "engine/Platform.h"
#include "engine/Routine.h"
#include "sdk/ads/AdConfig.h"
#include "sdk/ads/AdRules.h"
#include "sdk/ads/AdUtils.h"
#include "sdk/ads/SelfAdViews.h"
#include "sdk/ads/SelfAdWrapper.h"
#include "sdk/core/LumoLog.h"
#include "sdk/core/Messenger.h"
#include "sdk/core/TimerUtils.h"
#include "services/MediationService.h"

#ifndef JL_APP_VERSION
// Stands in when the build defines no version. StartUp and ExpectedBannerHeight compare it as text
// with the policy's skip_version, so such a build is skipped by a policy that names "0.0.0".
#define JL_APP_VERSION "0.0.0"
#endif

namespace Lumo {

// The queue is static, so any thread can post without reaching an AdSdk object. The lock guards
// the vector; the atomic flag only lets DrainEvents skip the lock in frames with nothing to run.
std::mutex AdSdk::adEventsQueueLock;
std::vector<std::function<void()>> AdSdk::adEventsQueue;
std::atomic<bool> AdSdk::adEventsQueueEmpty{true};

namespace {

void DebugLog(const std::string& text) {
    LumoLog::Debug(AdSdk::TAG, "[3060] " + text);
}

std::string Bool(bool v) {
    return v ? "True" : "False";
}

// A delay of 0 or less still gives up one frame, so the callback does not run inside the call that
// asked for the delay.
engine::Routine WaitThenCall(float delay, Callback<> callback) {
    if (delay <= 0) {
        co_await engine::NextFrame{};
    } else {
        co_await engine::Seconds{delay};
    }
    callback();
}

AdConfig* Policy() {
    return AdConfig::Instance();
}

// Percent-decoding of a URL ("%3A" to ":"); "+" stays as it is.
std::string PercentDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text and be hexadecimal, which keeps std::stoi from
        // throwing; a stray "%" or "%zz" is copied as it stands. The casts matter because isxdigit
        // is undefined for negative char values.
        if (text[i] == '%' && i + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            // Together with the loop's own step this passes the three characters of the escape: in
            // "a%3Ab" the index goes from the "%" to the "b".
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// "yyyy-MM-dd HH:mm:ss".
std::string FormatDateTime(DateTime dt) {
    // Rounding down to midnight leaves a remainder from 0 up to 24 hours, even for moments before
    // 1970, so the three fields are never negative.
    const auto day = std::chrono::floor<std::chrono::days>(dt);
    const std::chrono::hh_mm_ss time(dt - day);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return TimerUtils::FormatDate(dt) + " " + text;
}

double SecondsBetween(AdSdk::TimePoint from, AdSdk::TimePoint to) {
    // The lowest time point means that there was no earlier moment. Subtracting it would overflow
    // the signed tick count, so a huge number of seconds is returned instead, which outlasts any
    // cool-down.
    if (from == AdSdk::TimePoint::min()) return 1e18;
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

AdSdk::~AdSdk() {
    // The queued actions point at this object's items.
    ClearEventQueue();
}

// --- Start-up ---

void AdSdk::Init(engine::GameObject* go, AdCreateAdItemCallback item, bool autoShowBanner) {
    canvasGo = go;
    createAdItemCallback = std::move(item);
    isAutoShowBanner = autoShowBanner;
    // A repeated call still takes over the new canvas, item callback and banner flag set above,
    // but it starts no second StartUp; the items already stored only move to the new canvas.
    if (mIsInited) {
        DebugLog("AdSdk Already init ads!");
        for (auto& [name, ad] : mAdList) ad->ChangeParent(go);
        return;
    }
    mIsInited = true;
    // OnResume measures the time away from this value, so it needs a sensible start before the
    // first pause is recorded.
    mPauseDT = TimerUtils::NowPrecise();
    StartRoutine(StartUp());
}

// Waits for the policy without a time limit, then either stops for a skipped version or creates
// the items by one of two routes. Until a route has run, mAdList is empty and the show calls find
// nothing to show.
engine::Routine AdSdk::StartUp() {
    int waits = 0;
    for (;;) {
        AdConfig* policy = Policy();
        if (policy != nullptr && policy->ready()) break;
        co_await engine::Seconds{POLICY_POLL_SECONDS};
        // The equality makes the late policy an error that is broadcast once; polling goes on
        // afterwards, so a policy that arrives later still starts the ads.
        if (++waits == POLICY_LATE_WAITS)
            Messenger::Broadcast<AdSdkError>("MESSAGE_ADSDK_ERROR_EVENT",
                                             AdSdkError::fetch_remoteconfig_error);
    }
    AdConfig* policy = Policy();
    if (policy == nullptr) co_return;
    LumoLog::IntegrationLog("Init...AdSdk...");

    // The redirect comes before the version check, so it also reaches a version whose ads are
    // skipped. The page opens only when the package named by the URL's id parameter is not
    // installed.
    if (policy->force_redirect() == 1 && !policy->redirect_url().empty()) {
        const std::string id = AdUtils::GetUrlParameter(policy->redirect_url(), "id");
        if (!engine::Platform::IsPackageInstalled(id))
            engine::Platform::OpenUrl(PercentDecode(policy->redirect_url()));
    }

    const std::string version = JL_APP_VERSION;
    // Leaving here keeps mIsAdInited and mIsRequestAd unset: pauses are ignored and an empty draw
    // broadcasts no error.
    if (policy->skip_version() == version) {
        DebugLog("Application.version: " + version + ", con version: " + policy->skip_version());
        co_return;
    }
    if (policy->IsMediationOpen()) {
        LumoLog::IntegrationLog("Init...AdSdk, DoInitMediationAds");
        DoInitMediationAds();
    } else {
        LumoLog::IntegrationLog("Init...AdSdk, DoInitAds");
        DoInitAds();
    }
}

void AdSdk::ReadRecommendAds() {
    recommendAds.clear();
    AdConfig* policy = Policy();
    if (policy == nullptr) return;
    const AdOpts opts = policy->GetOpts("recommend_ads");
    // An exe option that is missing, 0 or negative leaves the list empty, as it was just cleared.
    if (AdConfig::GetOptAsInt(opts, "exe", 0) <= 0) return;
    const std::string ids = AdConfig::GetOptAsString(opts, "ids", "");
    size_t start = 0;
    // Splits at "/" and drops empty pieces: "a/b//c" gives a, b and c. The bound includes the size
    // so that a text ending in "/" gets one last, empty piece and then leaves by the break.
    while (start <= ids.size()) {
        const size_t slash = ids.find('/', start);
        const std::string id =
            ids.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!id.empty()) recommendAds.push_back(id);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
}

void AdSdk::Store(const std::string& name, AdBase* item) {
    // A provider listed twice keeps its first item.
    if (GetAdItem(name) != nullptr) return;
    mAdList.emplace_back(name, item);
}

void AdSdk::DoInitAds() {
    if (!createAdItemCallback) {
        LumoLog::IntegrationLog("Init...AdSdk Error! createAdItem is null");
        return;
    }
    for (const std::string& name : Policy()->providers()) {
        AdBase* item = createAdItemCallback(name);
        if (item == nullptr) continue;
        // The item is kept here before any of the tests below, so one that is passed over or
        // listed twice is held as well. mAdList only has plain pointers to the items in use.
        mOwned.emplace_back(item);
        if (name == "own") {
            ReadRecommendAds();
            selfAdWrapper = item;
            showSelfAd = true;
        }
        // Mediation items are neither initialised nor stored on this route; DoInitMediationAds is
        // the one that handles them.
        if (item->IsMediationClass()) continue;
        item->SetBannerPosition(BANNER_POSITION);
        // Events raised while an item initialises are only queued by OnAdEvent. FireEvent handles
        // them at a later drain, when mAdList is complete.
        item->Init(canvasGo, [this](AdBase* ad, AdBase::AdEvent e) { OnAdEvent(ad, e); });
        Store(name, item);
    }
    mIsAdInited = true;
    Messenger::Broadcast("MESSAGE_ADSDK_ADITEMS_READY");
    LumoLog::IntegrationLog("Init...AdSdk, AdItems Ready. count:" + std::to_string(mAdList.size()));
    // On this route the requests start at once. The mediation route leaves them to the
    // mediation_inited event.
    StartRequests();
}

// Stores every item first, then initialises the ordinary ones and after them the mediation ones.
// No ad is requested here: FireEvent calls StartRequests when a mediation item reports
// mediation_inited.
void AdSdk::DoInitMediationAds() {
    if (!createAdItemCallback) {
        LumoLog::IntegrationLog("Init...AdSdk Error! createAdItem is null");
        return;
    }
    std::vector<std::pair<std::string, AdBase*>> waterfall, mediation;
    for (const std::string& name : Policy()->mediation_providers()) {
        AdBase* item = createAdItemCallback(name);
        if (item != nullptr) mOwned.emplace_back(item);
        if (name == "own") {
            ReadRecommendAds();
            selfAdWrapper = item;
            showSelfAd = true;
        }
        if (item == nullptr) continue;
        (item->IsMediationClass() ? mediation : waterfall).emplace_back(name, item);
        item->SetBannerPosition(BANNER_POSITION);
        Store(name, item);
    }
    auto callback = [this](AdBase* ad, AdBase::AdEvent e) { OnAdEvent(ad, e); };
    for (auto& [name, item] : waterfall) {
        DebugLog("DoInitMediationAds waterfall adList : " + name);
        item->Init(canvasGo, callback);
    }
    for (auto& [name, item] : mediation) {
        DebugLog("DoInitMediationAds mediation adList : " + name);
        item->Init(canvasGo, callback);
    }
    // The items count as ready from here, yet mIsRequestAd stays false until the mediation service
    // has started, so a show in between fails without a no-fill error.
    mIsAdInited = true;
    LumoLog::IntegrationLog("Init...AdSdk, AdItems Ready. mediation count:" +
                            std::to_string(mediation.size()));
    Messenger::Broadcast("MESSAGE_ADSDK_ADITEMS_READY");
}

void AdSdk::StartRequests() {
    RequestAll();
    // From now on an empty draw is a real lack of ads, and the show methods broadcast it as a
    // no-fill error.
    mIsRequestAd = true;
}

void AdSdk::RequestAll() {
    for (auto& [name, ad] : mAdList) {
        // The host is asked again for each item in every round, and muting goes ahead of that
        // item's requests.
        if (adIsMuteCallback && adIsMuteCallback()) ad->SetMute();
        ad->RequestBanner();
        ad->RequestInterstitial();
        ad->RequestVideo();
        ad->RequestRVInti();
    }
}

AdBase* AdSdk::GetAdItem(const std::string& name) const {
    for (auto& [n, ad] : mAdList)
        if (n == name) return ad;
    return nullptr;
}

// --- The event pipeline ---

void AdSdk::OnAdEvent(AdBase* ad, AdBase::AdEvent adEvent) {
    PostToMainThread([ad, adEvent] {
        if (AdSdk* sdk = AdSdk::Instance()) sdk->FireEvent(ad, adEvent);
    });
}

void AdSdk::PostToMainThread(std::function<void()> action) {
    std::lock_guard lock(adEventsQueueLock);
    adEventsQueue.push_back(std::move(action));
    // Set under the same lock as the push, so the flag cannot claim an empty queue once the action
    // is in it and the lock is free.
    adEventsQueueEmpty.store(false, std::memory_order_release);
    engine::RequestFrames();  // drained in the next frame, though the screen is still
}

void AdSdk::ClearEventQueue() {
    std::lock_guard lock(adEventsQueueLock);
    adEventsQueue.clear();
    adEventsQueueEmpty.store(true, std::memory_order_release);
}

// Runs on the main thread from Update and carries out the queued actions in the order they were
// posted.
void AdSdk::DrainEvents() {
    if (adEventsQueueEmpty.load(std::memory_order_acquire)) return;
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard lock(adEventsQueueLock);
        // Swapping takes the whole batch and lets the lock go before anything runs. An action may
        // therefore post again without blocking on the mutex, and what it posts waits for the next
        // drain instead of prolonging this one.
        actions.swap(adEventsQueue);
        // Resetting the flag inside the lock matters: done after it, the reset could hide an
        // action posted in between until some later post.
        adEventsQueueEmpty.store(true, std::memory_order_release);
    }
    for (auto& action : actions) action();
}

void AdSdk::Update() {
    DrainEvents();
}

void AdSdk::FireEvent(AdBase* ad, AdBase::AdEvent adEvent) {
    using E = AdBase::AdEvent;
    if (ad == nullptr) {
        DebugLog("FireEvent Error ad is null!");
        return;
    }
    DebugLog("FireEvent:" + ad->ToString() + ",event:" + AdBase::AdEventName(adEvent));
    // Listeners hear of the event before the switch acts on it, so they run ahead of the caller's
    // callbacks and of any banner change.
    Messenger::Broadcast<AdBase*, AdBase::AdEvent>("MESSAGE_ADSDK_EVENT", ad, adEvent);
    switch (adEvent) {
        case E::banner_loaded:
            ReShowBanner();
            break;
        case E::interstitial_closed:
        case E::interstitial_show_failed: {
            // The member is emptied before the call because the callback may ask for another
            // interstitial, which stores a new callback there. Clearing it afterwards would wipe
            // out that new one. The other cases follow the same order.
            Callback<> close = std::move(interstitialCloseCallback);
            interstitialCloseCallback = nullptr;
            close();
            ReShowBanner();
            // Undoes the ban that ShowInterstitialRoutine set before the show. A failed show takes
            // this path too, so it does not leave resume ads switched off.
            SetShowResumeAdState(true);
            break;
        }
        case E::rvinterstitial_closed:
            ReShowBanner();
            SetShowResumeAdState(true);
            break;
        case E::rewardvideo_finished:
            // Using up the callback here makes the reward count once: finished followed by closed
            // reports true and then nothing, while closed alone reports false. With no callback
            // waiting, as after a video started by OnResume, the completion goes out as a message.
            if (rewardedVideoCallback) {
                Callback<bool> done = std::move(rewardedVideoCallback);
                rewardedVideoCallback = nullptr;
                done(true);
            } else {
                Messenger::Broadcast("MESSAGE_REWARDED_VIDEO_COMPLETE");
            }
            ReShowBanner();
            break;
        case E::rewardvideo_show_failed:
            if (rewardedVideoCallback) {
                Callback<bool> done = std::move(rewardedVideoCallback);
                rewardedVideoCallback = nullptr;
                done(false);
            }
            break;
        // A callback still waiting at this point means that no finished event came first, so the
        // viewer left without the reward.
        case E::rewardvideo_closed:
            if (rewardedVideoCallback) {
                Callback<bool> done = std::move(rewardedVideoCallback);
                rewardedVideoCallback = nullptr;
                done(false);
            }
            SetShowResumeAdState(true);
            break;
        case E::rvinterstitial_show_failed: {
            Callback<bool> done = std::move(rewardInterstitialCallback);
            rewardInterstitialCallback = nullptr;
            done(false);
            SetShowResumeAdState(true);
            break;
        }
        // Only the reward is settled here; resume ads stay off until rvinterstitial_closed
        // arrives.
        case E::rvinterstitial_finished: {
            Callback<bool> done = std::move(rewardInterstitialCallback);
            rewardInterstitialCallback = nullptr;
            done(true);
            break;
        }
        case E::mediation_inited:
            // The flag lets only the first report start the requests, so a repeated event brings
            // no second round. Events of this kind from ordinary items are ignored.
            if (!mIsMediationInited && ad->IsMediationClass()) {
                mIsMediationInited = true;
                StartRequests();
            }
            break;
        default:
            break;
    }
}

// Gives the height to keep free for a banner. The real height wins once a banner shows; before
// that the answer is the full slot unless something already known rules a banner out.
float AdSdk::ExpectedBannerHeight() {
    if (const float shown = VisibleBannerHeight(); shown > 0) return shown;
    if (isRemoveAdCallback && isRemoveAdCallback()) return 0;
    AdConfig* policy = Policy();
    // Until the policy is ready nothing in it can rule a banner out, so the slot stays reserved.
    if (policy != nullptr && policy->ready()) {
        if (!policy->showBanner() || !RateAllows()) return 0;
        if (policy->skip_version() == JL_APP_VERSION) return 0;
        // Priorities can only be judged once the items exist. After that, a list with no banner
        // priority above 0 needs no space.
        if (mIsAdInited) {
            bool any = false;
            for (auto& [name, ad] : mAdList) any = any || ad->priorityBanner > 0;
            if (!any) return 0;
        }
    }
    return BANNER_SLOT_HEIGHT;
}

// --- Interstitials ---

bool AdSdk::RateAllows() const {
    AdConfig* policy = Policy();
    if (policy == nullptr || !policy->adAfterRate()) return true;
    return isUserRatedCallback && isUserRatedCallback();
}

bool AdSdk::EngagementHolds() const {
    AdConfig* policy = Policy();
    // With both bounds off the answer is known, so the host is not asked for its progress figures.
    if (policy == nullptr || (policy->hold_levels() <= 0 && policy->hold_minutes() <= 0))
        return false;
    const AdEngagement engaged = engagementCallback ? engagementCallback() : AdEngagement{};
    if (!adrules::HoldInterstitial(policy->hold_levels(), policy->hold_minutes(),
                                   engaged.levelsFinished, engaged.minutesPlayed))
        return false;
    // The log cuts the minutes to whole numbers while the rule compares fractions: 4.9 minutes
    // against a bound of 5 is held and logged as 4/5.
    DebugLog("Interstitial held: levels finished " + std::to_string(engaged.levelsFinished) + "/" +
             std::to_string(policy->hold_levels()) + ", minutes played " +
             std::to_string(static_cast<int>(engaged.minutesPlayed)) + "/" +
             std::to_string(policy->hold_minutes()));
    return true;
}

bool AdSdk::ShowSmartInterstitial(int times, const std::vector<std::string>& exclude) {
    return ShowSmartInterstitial(times, exclude, nullptr);
}

// Puts the frequency rule in front of ShowInterstitial. When the rule refuses, afterClose is
// neither stored nor called, so the caller has to go on by itself on false.
bool AdSdk::ShowSmartInterstitial(int times, const std::vector<std::string>& exclude,
                                  Callback<> afterClose) {
    AdConfig* policy = Policy();
    if (policy == nullptr || !policy->showInterstitial()) return false;
    const double since = SecondsBetween(mLatelyShowIntiDT, TimerUtils::NowPrecise());
    if (!adrules::AllowSmartInterstitial(policy->full_mode(), policy->show_cd(),
                                         policy->show_interval(), times, since))
        return false;
    return ShowInterstitial(exclude, std::move(afterClose));
}

// True means that a show was started as a routine, which may still wait for the random delay and
// the ad break. This method does not apply the frequency rule, so resume ads that come straight
// here are not bound by the cool-down.
bool AdSdk::ShowInterstitial(const std::vector<std::string>& exclude, Callback<> afterClose) {
    interstitialCloseCallback = std::move(afterClose);
    AdConfig* policy = Policy();
    if (policy == nullptr || !policy->showInterstitial()) return false;
    if (!RateAllows()) return false;
    if (isRemoveAdCallback && isRemoveAdCallback()) return false;
    if (EngagementHolds()) return false;
    AdBase* ad = ChooseInterstitial(exclude);
    if (ad == nullptr) {
        // Before the first requests an empty draw is expected and stays silent.
        if (mIsRequestAd)
            Messenger::Broadcast<AdSdkError>("MESSAGE_ADSDK_ERROR_EVENT",
                                             AdSdkError::interstitial_show_nofill);
        return false;
    }
    StartRoutine(ShowInterstitialRoutine(ad));
    return true;
}

// Makes a complete draw, so it uses up a random number and writes the log lines. It looks only at
// the items, not at the rating, ad removal or the engagement hold, which ShowInterstitial checks.
bool AdSdk::IsInterstitialReady() {
    return ChooseInterstitial({}) != nullptr;
}

AdBase* AdSdk::ChooseInterstitial(const std::vector<std::string>& exclude) {
    std::vector<AdBase*> candidates;
    std::vector<int> weights;
    int total = 0;
    for (auto& [name, ad] : mAdList) {
        const bool loaded = ad->IsInterstitalLoaded();
        const bool excluded = std::find(exclude.begin(), exclude.end(), name) != exclude.end();
        // A priority of 0 or less takes the item out of the draw, which also keeps the promise
        // InterstitialDraw relies on, that every weight is above 0.
        if (loaded && ad->priorityInterstitial > 0 && !excluded) {
            candidates.push_back(ad);
            weights.push_back(ad->priorityInterstitial);
            total += ad->priorityInterstitial;
        }
        DebugLog("ad = " + name + ", IsInterstitalLoaded = " + Bool(loaded) +
                 ", InterstitalPriority = " + std::to_string(ad->priorityInterstitial) +
                 ", total = " + std::to_string(total));
    }
    if (candidates.empty()) return nullptr;
    // At least one positive weight is in the list here, so the bound is above 0. A randomInt
    // callback, when set, replaces the built-in generator.
    const int r = randomInt ? randomInt(total) : AdUtils::GetRandomInt(total);
    const int index = adrules::InterstitialDraw(weights, r);
    return index < 0 ? nullptr : candidates[index];
}

engine::Routine AdSdk::ShowInterstitialRoutine(AdBase* ad) {
    AdConfig* policy = Policy();
    // The wait is a whole number of seconds below show_delay: a value of 3 gives 0, 1 or 2, and 0
    // goes on without a pause.
    if (policy != nullptr && policy->show_delay() > 0) {
        const int wait = randomInt ? randomInt(policy->show_delay())
                                   : AdUtils::GetRandomInt(policy->show_delay());
        if (wait > 0) co_await engine::Seconds{static_cast<float>(wait)};
    }
    bool breakShown = false;
    if (policy != nullptr) {
        const std::string name = ad->ToString();
        for (const std::string& b : policy->adBreaks()) {
            // An entry matches anywhere in the item's name, so "max" also selects "maxm". Empty
            // entries are passed over because an empty text is found in every name.
            if (!b.empty() && name.find(b) != std::string::npos) {
                breakShown = true;
                break;
            }
        }
    }
    if (breakShown) {
        // The overlay gets one frame to appear and then a full second on screen. If none can be
        // made, the second's pause still takes place.
        if (engine::GameObject* overlay = AdBreak()) {
            overlay->SetActive(true);
            overlay->SetAsLastSibling();
            co_await engine::NextFrame{};
        }
        co_await engine::Seconds{1.0f};
    }
    // Switched off before the ad opens, so that returning to the app while it is up does not start
    // another one through OnResume.
    SetShowResumeAdState(false);
    ad->ShowInterstitial();
    // The cool-down counts from the start of the show, after the delay and the ad break, not from
    // the request or the closing.
    mLatelyShowIntiDT = TimerUtils::NowPrecise();
    DebugLog("ShowIntiCD lately : " + FormatDateTime(TimerUtils::Now()));
    if (breakShown) {
        // The handle is read again because the overlay may have been destroyed during the waits
        // above.
        if (engine::GameObject* overlay = adBreakObj.Get()) {
            overlay->SetActive(false);
            co_await engine::NextFrame{};
        }
    }
}

namespace {

// The ad break overlay of the run, once made (none after its scene is gone).
engine::Handle<engine::GameObject> gAdBreakOverlay;

}  // namespace

// Asks three sources in turn: the mediation service, the ad break overlay and the self-promotion
// window. It reads the overlay from the file's own handle, so it depends on no member of an AdSdk
// object.
bool AdSdk::IsFullScreenAdShowing() {
    const services::MediationFullscreen shown = services::MediationSdk::ShowingFullscreen();
    if (shown == services::MediationFullscreen::Interstitial ||
        shown == services::MediationFullscreen::Rewarded) {
        return true;
    }
    if (const engine::GameObject* overlay = gAdBreakOverlay.Get();
        overlay != nullptr && overlay->activeInHierarchy()) {
        return true;
    }
    const Lumo::SelfAdWrapper* own = Lumo::SelfAdWrapper::Current();
    const SelfAdInterstitial* window = own != nullptr ? own->uiInterstitial.Get() : nullptr;
    return window != nullptr && window->IsShow();
}

// Makes the overlay on first use and returns the same one while it lives; once the handle is
// empty, the next call makes a new one. It is handed back inactive when new, and
// ShowInterstitialRoutine turns it on and off.
engine::GameObject* AdSdk::AdBreak() {
    if (engine::GameObject* existing = adBreakObj.Get()) return existing;
    if (!adBreakItemCallback || canvasGo == nullptr) return nullptr;
    engine::GameObject* overlay = adBreakItemCallback();
    if (overlay == nullptr) return nullptr;
    overlay->SetParent(canvasGo);
    overlay->SetLocalPosition({0, 0});
    overlay->rect().localScale = {1, 1};
    overlay->SetAsLastSibling();
    overlay->SetActive(false);
    adBreakObj = overlay;
    gAdBreakOverlay = overlay;
    return overlay;
}

// --- Rewarded videos and rewarded interstitials ---

AdBase* AdSdk::ChooseRewarded(bool interstitial) {
    std::vector<AdBase*> candidates;
    std::vector<int> weights;
    int total = 0;
    for (auto& [name, ad] : mAdList) {
        const bool loaded = interstitial ? ad->IsRVInterstitalLoaded() : ad->IsVideoLoaded();
        const int priority = interstitial ? ad->priorityRVInti : ad->priorityVideo;
        // Unlike the interstitial draw, items with priority 0 take part, but RewardedDraw never
        // picks them.
        if (loaded) {
            candidates.push_back(ad);
            weights.push_back(priority);
            total += priority;
        }
        if (interstitial) {
            DebugLog("Show Reward Interstitial ad = " + name + ", IsRVInterstitalLoaded = " +
                     Bool(loaded) + ", priority = " + std::to_string(priority) +
                     ", total = " + std::to_string(total));
        } else {
            DebugLog(" ad = " + name + ", IsVideoLoaded = " + Bool(loaded) + ", priority = " +
                     std::to_string(priority) + ", total = " + std::to_string(total));
        }
    }
    if (candidates.empty()) return nullptr;
    // When all loaded items have priority 0 there is no range to draw from. The r of 0 then makes
    // RewardedDraw stop at its first step and return -1, which ends as a null item.
    const int r = total <= 0 ? 0 : (randomInt ? randomInt(total) : AdUtils::GetRandomInt(total));
    const int index = adrules::RewardedDraw(weights, r);
    return index < 0 ? nullptr : candidates[index];
}

void AdSdk::ShowRewardedVideo(Callback<bool> videoFinishCallback) {
    AdConfig* policy = Policy();
    // A refusal here, like the missing ad below, returns without calling videoFinishCallback.
    if (!mIsInited || policy == nullptr || !policy->showRewardedVideo()) return;
    AdBase* ad = ChooseRewarded(false);
    if (ad == nullptr) {
        if (mIsRequestAd)
            Messenger::Broadcast<AdSdkError>("MESSAGE_ADSDK_ERROR_EVENT",
                                             AdSdkError::rewardvideo_show_nofill);
        return;
    }
    // Stored only once an ad is chosen, so a refused call leaves a callback that is still waiting
    // in place. It has to be set before the show, whose events consume it.
    rewardedVideoCallback = std::move(videoFinishCallback);
    SetShowResumeAdState(false);
    ad->ShowRewardedVideo();
}

bool AdSdk::IsVideoReady() {
    AdConfig* policy = Policy();
    if (policy == nullptr || !policy->showRewardedVideo()) return false;
    return GetVideoReadyCount() > 0;
}

int AdSdk::GetVideoReadyCount() {
    int count = 0;
    for (auto& [name, ad] : mAdList)
        if (ad->IsVideoLoaded()) ++count;
    return count;
}

// Differs from ShowRewardedVideo in that the caller hears about a refusal: when no show starts,
// the callback gets false before this returns.
void AdSdk::ShowRewardInterstitial(Callback<bool> callback) {
    rewardInterstitialCallback = std::move(callback);
    AdConfig* policy = Policy();
    if (policy != nullptr && policy->showRVInti()) {
        if (AdBase* ad = ChooseRewarded(true)) {
            SetShowResumeAdState(false);
            ad->ShowRewardedInterstitial();
            return;
        }
        if (mIsRequestAd)
            Messenger::Broadcast<AdSdkError>("MESSAGE_ADSDK_ERROR_EVENT",
                                             AdSdkError::rewardinti_show_nofill);
    }
    Callback<bool> done = std::move(rewardInterstitialCallback);
    rewardInterstitialCallback = nullptr;
    done(false);
}

bool AdSdk::IsRewardInterstitialReady() {
    AdConfig* policy = Policy();
    if (policy == nullptr || !policy->showRVInti()) return false;
    for (auto& [name, ad] : mAdList)
        if (ad->IsRVInterstitalLoaded()) return true;
    return false;
}

bool AdSdk::IsRectangleReady() {
    AdConfig* policy = Policy();
    if (policy == nullptr || !policy->showRectangle()) {
        DebugLog("IsRectangleReady is showRectangle: false");
        return false;
    }
    // Rectangles wait for the user's rating under the same option as banners and interstitials.
    if (!RateAllows()) {
        DebugLog("IsRectangleReady user not rated.");
        return false;
    }
    for (auto& [name, ad] : mAdList)
        if (ad->IsRectangleLoaded()) return true;
    return false;
}

// --- Banners ---

bool AdSdk::CanShowBannerNow() {
    AdConfig* policy = Policy();
    if (policy == nullptr || !policy->showBanner()) return false;
    if (!RateAllows()) return false;
    if (isRemoveAdCallback && isRemoveAdCallback()) return false;
    // The host's own check comes last and is asked only when the policy, the rating and ad removal
    // all allow a banner.
    if (checkShowBannerCallback) {
        const bool can = checkShowBannerCallback();
        DebugLog("CanShowBanner : " + Bool(can));
        if (!can) return false;
    }
    return true;
}

void AdSdk::ChooseAndShowBanner() {
    if (!CanShowBannerNow()) return;
    AdBase* best = nullptr;
    for (auto& [name, ad] : mAdList) {
        if (!ad->IsBannerLoaded()) continue;
        DebugLog(" ad = " + name +
                 ", IsBannerLoaded = True, priority = " + std::to_string(ad->priorityBanner));
        // Banners are not drawn by weight: the highest priority wins, and the strict comparison
        // keeps the earlier item on a tie. Priorities 5, 8 and 8 choose the second item.
        if (best == nullptr || ad->priorityBanner > best->priorityBanner) best = ad;
    }
    if (best == nullptr) return;
    // Only a banner of another item is hidden first. When the best item is already the current
    // one, it is simply shown again, without the host being told of a hidden banner in between.
    if (currentBanner != nullptr && currentBanner->ToString() != best->ToString()) {
        DebugLog("Hide Current banner : " + currentBanner->ToString());
        HideCurrentBanner();
    }
    DebugLog("Refresh banner!");
    currentBanner = best;
    best->ShowBanner();
    // Remembers that a banner is wanted, so ReShowBanner keeps refreshing it after later events
    // even when automatic banners are off.
    isShowBanner = true;
    if (bannerStateCallback) bannerStateCallback(currentBanner->IsBannerLoaded());
    // Broadcast directly rather than through the event queue, so listeners hear of it before this
    // call returns.
    Messenger::Broadcast<AdBase*, AdBase::AdEvent>("MESSAGE_ADSDK_EVENT", currentBanner,
                                                   AdBase::AdEvent::banner_show);
}

void AdSdk::HideCurrentBanner() {
    // The host is told before the banner goes, and also when there is no current banner to hide.
    if (bannerStateCallback) bannerStateCallback(false);
    if (currentBanner != nullptr) {
        currentBanner->HideBanner();
        currentBanner = nullptr;
    }
}

// Called after banner loads and at the end of full-screen ads. It acts only if banners are
// automatic or one was shown and not hidden since.
void AdSdk::ReShowBanner() {
    if (isAutoShowBanner || isShowBanner) ChooseAndShowBanner();
}

void AdSdk::ShowBanner() {
    ChooseAndShowBanner();
}

void AdSdk::HideBanner() {
    // Clears the wish that ReShowBanner reads. With automatic banners on, a later event can still
    // bring a banner back.
    isShowBanner = false;
    HideCurrentBanner();
}

// --- Self-promotion and other operations ---

bool AdSdk::IsShowSelfAd() {
    // With a callback set, its answer replaces the stored flag on each call, so the value set
    // while creating the items counts only without one.
    if (checkShowSelfAdCallback) showSelfAd = checkShowSelfAdCallback();
    return showSelfAd;
}

void AdSdk::DelayCallback(float delay, Callback<> callback) {
    if (!callback) return;
    // Routines are started on the main thread, so a call from another thread goes through the
    // queue and enters here again. Its delay then counts from that drain, not from the original
    // call.
    if (!engine::Scene::IsMainThread()) {
        PostToMainThread([delay, callback] {
            if (AdSdk* sdk = AdSdk::Instance()) sdk->DelayCallback(delay, callback);
        });
        return;
    }
    StartRoutine(WaitThenCall(delay, std::move(callback)));
}

void AdSdk::SetOrientation(bool landscape, bool hideBanner, bool forceReqAd, float delay) {
    isLandscape = landscape;
    DebugLog("SetOrientation isLandscape:" + Bool(landscape) + ",force:" + Bool(forceReqAd) +
             "hideBanner:" + Bool(hideBanner));
    if (hideBanner) {
        isShowBanner = false;
        HideCurrentBanner();
    }
    // Before the items are ready there is nothing to request. RequestAll is used instead of
    // StartRequests, so mIsRequestAd keeps its value.
    if (forceReqAd && mIsAdInited) DelayCallback(delay, [this] { RequestAll(); });
}

void AdSdk::SetAdItemActive(const std::string& adItemName, bool active) {
    if (AdBase* ad = GetAdItem(adItemName)) ad->SetActive(active);
}

void AdSdk::SetMute() {
    for (auto& [name, ad] : mAdList) ad->SetMute();
}

// Turned off before a full-screen ad opens and on again by its closed event; OnResume reads it.
void AdSdk::SetShowResumeAdState(bool value) {
    canShowResumeAd = value;
    DebugLog("SetShowResumeAdState:" + Bool(value));
}

// --- Return from the background ---

void AdSdk::OnApplicationPause(bool paused) {
    // Without ready items a pause is not recorded either, so the time from Init remains the
    // reference.
    if (!mIsAdInited) return;
    if (paused) {
        mPauseDT = TimerUtils::NowPrecise();
        for (auto& [name, ad] : mAdList) ad->OnPause(true);
        return;
    }
    // The resume ad is decided before the items learn that the app is back.
    OnResume();
    for (auto& [name, ad] : mAdList) ad->OnPause(false);
}

void AdSdk::OnResume() {
    AdConfig* policy = Policy();
    if (policy == nullptr || policy->adResume() <= 0 || !canShowResumeAd) return;
    const double minutes = SecondsBetween(mPauseDT, TimerUtils::NowPrecise()) / 60.0;
    // The time away is compared in minutes with fractions: with a bound of 5, 299 seconds is too
    // short and 300 is enough.
    if (minutes < policy->video_menu()) return;
    switch (policy->adResume()) {
        case 1:
            ShowInterstitial({}, nullptr);
            break;
        case 2:
            // Mode 2 prefers a rewarded video and falls back to an interstitial when none is
            // ready. The video starts without a callback, so FireEvent announces its completion as
            // a message.
            if (IsVideoReady()) {
                ShowRewardedVideo(nullptr);
            } else {
                ShowInterstitial({}, nullptr);
            }
            break;
        case 3:
            if (adOpenShowCallback) adOpenShowCallback();
            break;
        default:
            break;
    }
}

}  // namespace Lumo
