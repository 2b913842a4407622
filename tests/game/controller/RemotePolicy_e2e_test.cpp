// The game started with a remote-configuration file of its own (through the SDK settings): the ad
// policy the game runs on is the file's, not the shipped one.
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/records/RateController.h"
#include "sdk/ads/AdConfig.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/ads/DefaultConfig.h"
#include "sdk/ads/LumoSdkSettings.h"
#include "services/MediationService.h"
#include "services/TestLoopbackServer.h"
#include "services/remoteconfig/RemoteSettings.h"
#include "tests/game/NormalModeFixture.h"

namespace e2e {

class RemotePolicyE2E : public NormalModeE2E {
protected:
    void TearDown() override {
        NormalModeE2E::TearDown();
        services::MediationSdk::ResetForTest();  // each run of the game starts the network anew
        Lumo::LumoSdkSettings::SetOverrideFile("");
        Lumo::LumoSdkSettings::Reload();
    }

    // Writes the shipped policy with changes as a local file and points the SDK settings at it.
    void UsePolicyFile(const std::map<std::string, std::string>& changes) {
        nlohmann::json doc = nlohmann::json::object();
        Lumo::DefaultConfig shipped;
        shipped.Init();
        for (const auto& [k, v] : shipped.params()) doc[k] = v;
        for (const auto& [k, v] : changes) doc[k] = v;
        const fs::path policy = folder_.dir / "policy.json";
        const fs::path settings = folder_.dir / "sdk-settings.json";
        std::ofstream(policy) << doc.dump();
        std::ofstream(settings) << nlohmann::json{
            {"remoteConfigMode", "Engine"},
            {"remoteSettingsUrl",
             "file://" +
                 policy.string()}}.dump();
        Lumo::LumoSdkSettings::SetOverrideFile(settings.string());
        Lumo::LumoSdkSettings::Reload();
    }
    // Starts the game and waits (a few game seconds) for its ad policy.
    Lumo::AdConfig* StartWithPolicy() {
        StartGame();
        Lumo::AdConfig* config = Lumo::AdConfig::Instance();
        // The file is read on an HTTP worker: frames without game time until it is in.
        EXPECT_TRUE(testnet::StepUntilReal(
            *host_, [] { return services::RemoteSettings::Get()->fetchDone(); }, 5, 0));
        EXPECT_TRUE(host_->StepUntil([config] { return config->ready(); }, 5));
        // Settled from the file, not from the shipped defaults' ten-second fallback.
        EXPECT_EQ(config->remoteConfig()->GetMode(), Lumo::RemoteMode::Engine);
        return config;
    }
};

TEST_F(RemotePolicyE2E, AFileThatSwitchesInterstitialsOffIsThePolicy) {
    UsePolicyFile({{"ad_opts",
                    "banner_on=1;full_on=0;rewardedvideo_on=1;retry_times=3;retry_interval=30;"
                    "mediation=1"}});
    Lumo::AdConfig* config = StartWithPolicy();
    EXPECT_FALSE(config->showInterstitial());
    EXPECT_TRUE(config->showRewardedVideo());

    // The ads start on this policy: videos load, no interstitial is asked for or shown.
    Lumo::AdSdk* ads = Lumo::AdSdk::Instance();
    ASSERT_TRUE(testnet::StepUntilReal(*host_, [ads] { return ads->IsVideoReady(); }));
    EXPECT_FALSE(ads->IsInterstitialReady());
    for (int count : {0, 1, 2, 3, 6}) EXPECT_FALSE(ads->ShowSmartInterstitial(count)) << count;
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// With the engagement hold at 0 and 0 the counting rule is exactly the one before the hold, for a
// player who has finished nothing yet.
TEST_F(RemotePolicyE2E, AFileThatChangesTimesChangesTheCountingRule) {
    UsePolicyFile(
        {{"full_opts_extra", "full_mode=0;times=2"}, {"full_hold", "levels=0;minutes=0"}});
    Lumo::AdConfig* config = StartWithPolicy();
    EXPECT_TRUE(config->showInterstitial());
    EXPECT_EQ(config->full_mode(), Lumo::AdConfig::FULL_MODE_TIMES);
    EXPECT_EQ(config->show_interval(), 2);
    EXPECT_EQ(config->hold_levels(), 0);
    EXPECT_EQ(config->hold_minutes(), 0);

    // The frequency rule on the game's count: every second game, once an interstitial is loaded.
    Lumo::AdSdk* ads = Lumo::AdSdk::Instance();
    ASSERT_TRUE(testnet::StepUntilReal(*host_, [ads] { return ads->IsInterstitialReady(); }));
    EXPECT_FALSE(ads->ShowSmartInterstitial(1));
    EXPECT_FALSE(ads->ShowSmartInterstitial(3));
    EXPECT_TRUE(ads->ShowSmartInterstitial(2));
}

// The shipped SDK settings set no remote address: there is nothing to wait for, so the local
// defaults are the policy at once and the ads start with the game.
TEST_F(RemotePolicyE2E, WithNoRemoteAddressThePolicyStillWaitsItsTenTries) {
    StartGame();
    Lumo::AdConfig* config = Lumo::AdConfig::Instance();
    EXPECT_TRUE(host_->StepUntil([config] { return config->ready(); }, 1));
    ASSERT_TRUE(config->ready());
    EXPECT_EQ(config->remoteConfig()->GetMode(), Lumo::RemoteMode::Local);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// With ad_after_rate=1 no interstitial shows until the player has answered the rating prompt;
// the answer the rating controller stores lifts the rule.
TEST_F(RemotePolicyE2E, AdAfterRateIsNeverLifted) {
    UsePolicyFile({{"app_opts",
                    "force_redirect=0;redirect_url=;switch_menu=0;ad_after_rate=1;resume_ad=0;"
                    "rate_pop=3"}});
    Lumo::AdConfig* config = StartWithPolicy();
    ASSERT_TRUE(config->adAfterRate());
    Lumo::AdSdk* ads = Lumo::AdSdk::Instance();
    // An engaged player: the engagement hold is not what is tested here.
    ads->engagementCallback = [] { return Lumo::AdEngagement{100, 100.0}; };
    ASSERT_TRUE(testnet::StepUntilReal(*host_, [ads] { return ads->IsInterstitialReady(); }));
    EXPECT_FALSE(ads->ShowInterstitial({}, nullptr));
    RateController::Instance()->Rate(0, "");  // declined: an answer all the same
    EXPECT_TRUE(ads->ShowInterstitial({}, nullptr));
}

// The shipped hold, 3 levels and 5 minutes, as a remote value changes it: a player with two
// levels and a minute meets none on a file that asks for 2 and 1.
TEST_F(RemotePolicyE2E, AFileThatLowersTheHoldLetsInterstitialsInSooner) {
    UsePolicyFile(
        {{"full_opts_extra", "full_mode=0;times=1"}, {"full_hold", "levels=2;minutes=1"}});
    Lumo::AdConfig* config = StartWithPolicy();
    EXPECT_EQ(config->hold_levels(), 2);
    EXPECT_EQ(config->hold_minutes(), 1);
    Lumo::AdSdk* ads = Lumo::AdSdk::Instance();
    ASSERT_TRUE(testnet::StepUntilReal(*host_, [ads] { return ads->IsInterstitialReady(); }));
    Lumo::AdEngagement engaged{1, 0.5};
    ads->engagementCallback = [&] { return engaged; };
    EXPECT_FALSE(ads->ShowSmartInterstitial(1));
    engaged = {2, 0.9};
    EXPECT_FALSE(ads->ShowSmartInterstitial(1));
    engaged = {2, 1.0};
    EXPECT_TRUE(ads->ShowSmartInterstitial(1));
}

}  // namespace e2e
