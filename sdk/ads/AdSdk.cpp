// The ad orchestration's front: before its items exist it refuses every show.
#include "sdk/ads/AdSdk.h"

#include "engine/Routine.h"
#include "sdk/core/LumoLog.h"

namespace Lumo {

namespace {

void DebugLog(const std::string& text) {
    LumoLog::Debug(AdSdk::TAG, "[3060] " + text);
}

engine::Routine WaitThenCall(float delay, Callback<> callback) {
    if (delay <= 0) {
        co_await engine::NextFrame{};
    } else {
        co_await engine::Seconds{delay};
    }
    callback();
}

}  // namespace

void AdSdk::Init(engine::GameObject* go, AdCreateAdItemCallback item, bool autoShowBanner) {
    canvasGo = go;
    createAdItemCallback = std::move(item);
    isAutoShowBanner = autoShowBanner;
    if (mIsInited) {
        DebugLog("AdSdk Already init ads!");
        return;
    }
    mIsInited = true;
}

bool AdSdk::ShowSmartInterstitial(int times, const std::vector<std::string>& exclude) {
    return ShowSmartInterstitial(times, exclude, nullptr);
}

bool AdSdk::ShowSmartInterstitial(int times, const std::vector<std::string>& exclude,
                                  Callback<> afterClose) {
    (void)times;
    // No policy yet: the frequency rule has nothing to allow.
    if (!isAdInited()) return false;
    return ShowInterstitial(exclude, std::move(afterClose));
}

bool AdSdk::ShowInterstitial(const std::vector<std::string>& exclude, Callback<> afterClose) {
    (void)exclude;
    interstitialCloseCallback = std::move(afterClose);
    return false;
}

void AdSdk::ShowRewardedVideo(Callback<bool> videoFinishCallback) {
    // Nothing is loaded before the items exist, so the request is refused without a callback.
    (void)videoFinishCallback;
}

void AdSdk::DelayCallback(float delay, Callback<> callback) {
    if (!callback) return;
    StartRoutine(WaitThenCall(delay, std::move(callback)));
}

}  // namespace Lumo
