// A scene with an ad policy from a table of option strings, and a scripted ad item.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/TestHost.h"
#include "sdk/ads/AdBase.h"
#include "sdk/ads/AdConfig.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/core/Messenger.h"
#include "sdk/core/Singleton.h"
#include "sdk/core/TimerUtils.h"

namespace adtest {

// A ready source of the policy's values, of the mode the policy looks for.
class TableSource : public Lumo::RemoteConfigProvider {
public:
    explicit TableSource(std::map<std::string, std::string> values) : values_(std::move(values)) {}
    bool Ready() override { return true; }
    Lumo::RemoteMode GetMode() override { return Lumo::AdSdk::REMOTECONFIG_MODE; }
    // A key missing from the table reads as an empty string, so a case drops an option simply by
    // leaving it out.
    std::string GetValue(const std::string& key) override {
        auto it = values_.find(key);
        return it == values_.end() ? std::string() : it->second;
    }
    std::string StringValue(const std::string& key) override { return GetValue(key); }
    // Only the exact text "true" counts; "1" or an absent key gives false.
    bool BoolValue(const std::string& key) override { return GetValue(key) == "true"; }

private:
    std::map<std::string, std::string> values_;
};

// An ad item whose loaded formats the test sets; it records what it was asked.
class ScriptedItem : public Lumo::AdBase {
public:
    ScriptedItem(std::string name, bool mediation)
        : name_(std::move(name)), mediation_(mediation) {}
    std::string ToString() const override { return name_; }
    bool IsMediationClass() override { return mediation_; }
    bool IsBannerLoaded() override { return banner; }
    bool IsInterstitalLoaded() override { return interstitial; }
    bool IsVideoLoaded() override { return video; }
    bool IsRVInterstitalLoaded() override { return rvInterstitial; }
    // The show methods only record the call. No opened or closed event follows by itself, so a
    // case sends those through Report.
    void ShowBanner() override { calls.push_back("ShowBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
    void ShowRewardedVideo() override { calls.push_back("ShowRewardedVideo"); }
    void ShowRewardedInterstitial() override { calls.push_back("ShowRewardedInterstitial"); }
    void OnPause(bool paused) override {
        calls.push_back(paused ? "OnPause(true)" : "OnPause(false)");
    }
    // Raises an event as if the item's network had sent it. The cases step the host before they
    // check its effect.
    void Report(AdEvent e) { SafeCallback(e); }
    // Adds each comparison as 0 or 1 and matches the whole text, so "OnPause(true)" and
    // "OnPause(false)" are counted apart.
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    bool banner = false, interstitial = false, video = false, rvInterstitial = false;
    std::vector<std::string> calls;

protected:
    void OnRequestBanner() override { calls.push_back("RequestBanner"); }
    void OnRequestInterstitial() override { calls.push_back("RequestInterstitial"); }
    void OnRequestVideo() override { calls.push_back("RequestVideo"); }

private:
    std::string name_;
    bool mediation_;
};

// The policy every case starts from: plain mode, every format on, counting every 3rd call.
inline std::map<std::string, std::string> BasePolicy() {
    // For interstitials and videos a weighs 1 and b weighs 3, a total of 4, which is why the draw
    // cases run r from 0 to 3. The m entries matter only when a case adds "m" to factory.
    return {
        {"ad_provider", "a=1;b=1"},
        {"adm_provider", "m=1;a=1"},
        {"ad_opts", "banner_on=1;full_on=1;rewardedvideo_on=1;rvfull_on=1;rect_on=1;mediation=0"},
        {"full_opts_extra", "times=3;full_mode=0;cd=0;delay=0;video_menu=10"},
        {"app_opts", "resume_ad=0;ad_after_rate=0"},
        {"banner_opts", "a_b=1;b_b=2;m_b=1"},
        {"full_opts", "a_f=1;b_f=3;m_f=1"},
        {"video_opts", "a_v=1;b_v=3;m_v=1"},
        {"rfull_opts", "a_rf=1;b_rf=1"},
        {"rect_opts", "a_r=1"},
    };
}

class AdFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Lumo::ResetSingletonsForTest();
        // The queue is emptied separately from the singletons, so events left by an earlier case
        // cannot reach this one.
        Lumo::AdSdk::ClearEventQueue();
        engine::SetLogToStderr(false);
        // This clock stands still until a case changes now; stepping the host does not move it.
        Lumo::TimerUtils::SetClockForTest([this] { return now; });
    }
    void TearDown() override {
        // The clock function captures this and must be gone before the fixture is.
        Lumo::TimerUtils::SetClockForTest(nullptr);
        Lumo::Messenger::Cleanup();
        engine::SetLogToStderr(true);
    }

    // Starts the policy and the orchestration with the items the factory is given; steps until
    // the items exist.
    Lumo::AdSdk* Start(std::map<std::string, std::string> policy) {
        Lumo::AdConfig::Remotes remotes;
        remotes.push_back(std::make_unique<TableSource>(std::move(policy)));
        Lumo::AdConfig::Instance()->Init(std::move(remotes));
        Lumo::AdSdk* ads = Lumo::AdSdk::Instance();
        // The modulo keeps the result below max: with max 4, a draw of 3 gives 3 and 5 gives 1.
        // The test for max <= 0 avoids a division by zero.
        ads->randomInt = [this](int max) { return max <= 0 ? 0 : draw % max; };
        ads->Init(
            nullptr,
            [this](const std::string& name) -> Lumo::AdBase* {
                // A name is made at most once; an unknown or repeated name yields null.
                auto it = made.find(name);
                if (it != made.end() || !factory.count(name)) return nullptr;
                // The item is handed over through the return value; made keeps a plain pointer and
                // the fixture never deletes it.
                auto* item = new ScriptedItem(name, factory[name]);
                made[name] = item;
                return item;
            },
            true);
        // The wait is bounded and its result is not checked, so Start also returns when the items
        // are never made, as with a skipped version.
        host.StepUntil([&] { return ads->isAdInited(); }, 2);
        return ads;
    }
    // Checking count first keeps made[name] from inserting a null entry, which the factory would
    // take for an item already made.
    ScriptedItem* Item(const std::string& name) { return made.count(name) ? made[name] : nullptr; }

    engine::TestHost host;
    std::map<std::string, bool> factory{{"a", false}, {"b", false}};  // name -> mediation class
    std::map<std::string, ScriptedItem*> made;
    int draw = 0;
    std::chrono::system_clock::time_point now =
        std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 50);
};

}  // namespace adtest
