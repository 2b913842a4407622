// The ad policy: source choice, the wait and fallback to the local defaults, and the parse.
#include "sdk/ads/AdConfig.h"

#include <gtest/gtest.h>

#include "AdTestSupport.h"
#include "engine/LogCapture.h"
#include "engine/TestHost.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/ads/DefaultConfig.h"
#include "sdk/core/Messenger.h"

namespace {

using adtest::MemorySource;
using Lumo::AdConfig;
using Lumo::RemoteMode;

// Feeds the ad policy from in-memory sources and from small text resources, and checks when it
// becomes ready and what it then answers. Init picks the first source whose mode matches the
// selected one; a ready source is parsed at once, a slow one is waited for, and the local defaults
// step in when no source matches or ten seconds pass. Becoming ready posts a message that the
// fixture counts. The last two tests look at the local defaults themselves, first with a made-up
// table and then with the shipped one.
constexpr const char* kLocalDefaults =
    "key,description,value\n"
    "ad_provider,,own=1\n"
    "ad_opts,,banner_on=1;full_on=1\n"
    "full_opts_extra,,times=5\n";

// The policy, the messenger and the selected mode are global, so the fixture resets them around
// each test.
class AdConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        Lumo::ResetSingletonsForTest();
        // Clears listeners before adding the counting one, so a listener left by an earlier test
        // cannot react to this test's message.
        Lumo::Messenger::Cleanup();
        Lumo::AdSdk::REMOTECONFIG_MODE = RemoteMode::Engine;
        Lumo::Messenger::AddListener("MESSAGE_ADCONFIG_READY",
                                     Callback<>([this] { ++readyMessages; }));
    }
    void TearDown() override {
        Lumo::AdSdk::REMOTECONFIG_MODE = RemoteMode::Engine;
        // The listener holds `this`; it has to go before the fixture does.
        Lumo::Messenger::Cleanup();
    }

    // Starts the policy on the given sources; returns the policy.
    AdConfig* Start(std::vector<std::unique_ptr<Lumo::RemoteConfigProvider>> sources) {
        AdConfig* config = AdConfig::Instance();
        config->Init(std::move(sources));
        return config;
    }
    // A braced list cannot fill a vector of unique_ptr, because initializer lists copy their
    // elements, so the source is moved in by hand.
    static std::vector<std::unique_ptr<Lumo::RemoteConfigProvider>> One(
        std::unique_ptr<Lumo::RemoteConfigProvider> source) {
        std::vector<std::unique_ptr<Lumo::RemoteConfigProvider>> list;
        list.push_back(std::move(source));
        return list;
    }

    engine::TestHost host;
    engine::LogCapture log;
    // Should reach 1 and stay there: the policy announces its readiness once, whichever source it
    // came from.
    int readyMessages = 0;
};

TEST_F(AdConfigTest, ParsesEveryPropertyFromAReadySource) {
    auto source = std::make_unique<MemorySource>(
        RemoteMode::Engine,
        std::map<std::string, std::string>{
            {"ad_provider", "maxm=1;own=0;test=-1"},
            {"adm_provider", "maxm=x;own=2"},
            {"ad_break", "maxm=1"},
            {"app_opts",
             "force_redirect=2;redirect_url=market://details?id=a.b;switch_menu=1;"
             "ad_after_rate=1;resume_ad=3"},
            {"ad_opts",
             "banner_on=2;full_on=1;rewardedvideo_on=1;rvfull_on=1;rect_on= 1 ;"
             "skip_version=1.2;retry_times=3;retry_interval=30;mediation=0;mediation2=1;"
             "banner_type=2"},
            {"full_opts_extra", "video_menu=4;delay=2;times=6;cd=90;full_mode=1"},
            {"age_opts", "forchild=13"},
        });
    AdConfig* config = Start(One(std::move(source)));
    ASSERT_TRUE(config->ready());  // a ready source is parsed at once
    EXPECT_EQ(readyMessages, 1);
    // A provider stays in the list unless its state is 0, so "maxm=1;own=0;test=-1" keeps "maxm"
    // and "test", in the order written.
    EXPECT_EQ(config->providers(), (std::vector<std::string>{"maxm", "test"}));
    // From "maxm=x;own=2" only "own" is left, as "x" is not a number.
    EXPECT_EQ(config->mediation_providers(), (std::vector<std::string>{"own"}));
    EXPECT_EQ(config->adBreaks(), (std::vector<std::string>{"maxm"}));
    EXPECT_EQ(config->force_redirect(), 2);
    // The address itself contains "=", so an option must be split at its first "=" only; splitting
    // at each would cut off "a.b".
    EXPECT_EQ(config->redirect_url(), "market://details?id=a.b");
    EXPECT_TRUE(config->adSwitchMenu());
    EXPECT_TRUE(config->adAfterRate());
    EXPECT_EQ(config->adResume(), 3);
    EXPECT_FALSE(config->showBanner());  // only 1 counts as on
    EXPECT_TRUE(config->showInterstitial());
    EXPECT_TRUE(config->showRewardedVideo());
    EXPECT_TRUE(config->showRVInti());
    // Written as "rect_on= 1 " in the source: blanks around a value do not matter.
    EXPECT_TRUE(config->showRectangle());
    EXPECT_EQ(config->skip_version(), "1.2");
    EXPECT_EQ(config->retry_times(), 3);
    EXPECT_EQ(config->retry_interval(), 30);
    // Open although "mediation=0", because "mediation2=1" is set as well.
    EXPECT_TRUE(config->IsMediationOpen());
    EXPECT_EQ(config->bannerType(), 2);
    EXPECT_EQ(config->video_menu(), 4);
    EXPECT_EQ(config->show_delay(), 2);
    // The value of "times" is still read when "full_mode" selects the cooldown mode.
    EXPECT_EQ(config->show_interval(), 6);
    EXPECT_EQ(config->show_cd(), 90);
    EXPECT_EQ(config->full_mode(), AdConfig::FULL_MODE_CD);
    EXPECT_EQ(config->forChildAge(), 13);
    EXPECT_TRUE(log.Has("[Lumo.Integration] Init...AdConfig, Mode: Engine")) << log.All();
    EXPECT_TRUE(log.Has("OnInit ad provider = test, state: -1"));
    EXPECT_TRUE(log.Has("Init...AdConfig, remoteConfig config ready. moed:Engine"));
}

TEST_F(AdConfigTest, MissingKeysGiveTheDocumentedDefaults) {
    // Asked for without Init, so the values below are those the policy holds before it has parsed
    // anything.
    AdConfig* config = AdConfig::Instance();
    // Before ready: every format off, the initial numbers.
    EXPECT_FALSE(config->showInterstitial());
    EXPECT_EQ(config->show_interval(), 3);
    EXPECT_EQ(config->video_menu(), 10);
    EXPECT_EQ(config->forChildAge(), 0);
    EXPECT_TRUE(config->GetOpts("ad_opts").empty());

    // This source is ready but has no keys, which differs from not being ready: the interval goes
    // from 3 to 0 and the child age from 0 to 18, while the video menu value stays 10.
    Start(One(std::make_unique<MemorySource>(RemoteMode::Engine)));
    ASSERT_TRUE(config->ready());
    EXPECT_TRUE(config->providers().empty());
    EXPECT_FALSE(config->showBanner());
    EXPECT_EQ(config->video_menu(), 10);
    EXPECT_EQ(config->show_interval(), 0);  // counting mode with times 0: no counted interstitial
    EXPECT_EQ(config->show_delay(), 0);
    EXPECT_EQ(config->show_cd(), 0);
    EXPECT_EQ(config->full_mode(), AdConfig::FULL_MODE_TIMES);
    EXPECT_EQ(config->forChildAge(), 18);
    EXPECT_EQ(config->retry_times(), 0);
    EXPECT_FALSE(config->IsMediationOpen());
}

TEST_F(AdConfigTest, TakesTheFirstSourceOfTheSelectedModeAndInitsOnce) {
    Lumo::AdSdk::REMOTECONFIG_MODE = RemoteMode::Firebase;
    std::vector<std::unique_ptr<Lumo::RemoteConfigProvider>> list;
    list.push_back(std::make_unique<MemorySource>(
        RemoteMode::Engine, std::map<std::string, std::string>{{"ad_opts", "full_on=1"}}));
    // The raw pointer is kept only to compare and inspect; the list owns the source and hands it
    // on to the policy.
    auto* first = new MemorySource(RemoteMode::Firebase, {{"ad_opts", "banner_on=1"}});
    list.push_back(std::unique_ptr<Lumo::RemoteConfigProvider>(first));
    list.push_back(std::make_unique<MemorySource>(
        RemoteMode::Firebase, std::map<std::string, std::string>{{"ad_opts", "full_on=1"}}));
    AdConfig* config = Start(std::move(list));
    EXPECT_EQ(config->remoteConfig(), first);
    EXPECT_TRUE(config->showBanner());
    // The engine source and the second Firebase source both turn full_on on, so an interstitial
    // here would mean that the wrong one was chosen or that sources were merged.
    EXPECT_FALSE(config->showInterstitial());
    config->Init(One(std::make_unique<MemorySource>(RemoteMode::Firebase)));  // ignored
    EXPECT_EQ(config->remoteConfig(), first);
    // The ignored second Init must not initialise the chosen source again either.
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(readyMessages, 1);
}

TEST_F(AdConfigTest, NoSourceOfTheModeUsesTheLocalDefaultsAtOnce) {
    adtest::ResourceTree tree;
    tree.Write("Text/default", kLocalDefaults);
    Lumo::AdSdk::REMOTECONFIG_MODE = RemoteMode::Firebase;
    // The only source offered is of another mode, so it is passed over even though it is ready,
    // and no waiting time is needed.
    AdConfig* config = Start(One(std::make_unique<MemorySource>(RemoteMode::Engine)));
    ASSERT_TRUE(config->ready());
    EXPECT_TRUE(log.Has("Init...AdConfig, remoteConfig is empty, set local config."));
    EXPECT_EQ(config->remoteConfig()->GetMode(), RemoteMode::Local);
    // The 5 is "times=5" from the table above, which shows that the defaults were parsed and not
    // merely selected.
    EXPECT_EQ(config->show_interval(), 5);
}

TEST_F(AdConfigTest, ASourceNotReadyForTenSecondsIsReplacedByTheLocalDefaults) {
    adtest::ResourceTree tree;
    tree.Write("Text/default", kLocalDefaults);
    // The last argument makes the source report that it is not ready.
    AdConfig* config = Start(One(std::make_unique<MemorySource>(
        RemoteMode::Engine, std::map<std::string, std::string>{}, false)));
    // The two steps end at 9.5 and 10.5 seconds, on either side of the ten-second limit.
    host.StepSeconds(9.5);
    EXPECT_FALSE(config->ready());
    host.StepSeconds(1.0);
    ASSERT_TRUE(config->ready());
    EXPECT_TRUE(log.Has("Init...AdConfig, local config ready."));
    EXPECT_EQ(config->providers(), (std::vector<std::string>{"own"}));
    EXPECT_TRUE(config->showInterstitial());
    // The switch to the local defaults announces readiness just as a ready source does.
    EXPECT_EQ(readyMessages, 1);
}

TEST_F(AdConfigTest, WithoutLocalDefaultsItKeepsWaitingForTheSource) {
    adtest::ResourceTree tree;  // no Text/default in it
    auto* source = new MemorySource(RemoteMode::Engine, {{"ad_opts", "full_on=1"}}, false);
    AdConfig* config = Start(One(std::unique_ptr<Lumo::RemoteConfigProvider>(source)));
    // Well past the ten seconds: with no defaults to fall back on, the policy stays unready
    // instead of going on with an empty configuration.
    host.StepSeconds(15);
    EXPECT_FALSE(config->ready());
    source->SetReady(true);
    // Gives the waiting policy a little over a second to notice the source; the original source is
    // then used, not a replacement.
    host.StepSeconds(1.1);
    ASSERT_TRUE(config->ready());
    EXPECT_EQ(config->remoteConfig(), source);
    EXPECT_TRUE(config->showInterstitial());
}

TEST_F(AdConfigTest, TypedReadersGiveTheDefaultUntilReadyAndOnAnError) {
    auto* source =
        new MemorySource(RemoteMode::Engine, {{"n", "7.9"}, {"b", "true"}, {"s", "x"}}, false);
    AdConfig* config = Start(One(std::unique_ptr<Lumo::RemoteConfigProvider>(source)));
    // The source does hold "n", but until it is ready the caller's default of 2 is returned.
    EXPECT_EQ(config->IntVal("n", 2), 2);
    source->SetReady(true);
    // No time has been stepped since SetReady, so the typed readers follow the source's readiness
    // at the moment of the call. The text "7.9" is cut to 7, not rounded to 8.
    EXPECT_EQ(config->IntVal("n", 2), 7);
    EXPECT_TRUE(config->BoolValue("b", false));
    EXPECT_EQ(config->StringValue("s", "d"), "x");
    // False although StringValue has just found "s", so HasKey does not tell whether a typed
    // reader will find a value.
    EXPECT_FALSE(config->HasKey("s"));
    // From here the source throws on typed reads; each reader has to catch that, log it and return
    // the caller's default.
    source->throwOnTyped = true;
    EXPECT_DOUBLE_EQ(config->DoubleValue("n", 1.5), 1.5);
    EXPECT_FALSE(config->BoolValue("b", false));
    EXPECT_EQ(config->StringValue("s", "d"), "d");
    EXPECT_TRUE(log.Has("get DoubleValue failed:typed read broke"));
    EXPECT_TRUE(log.Has("get BoolValue failed:typed read broke"));
    EXPECT_TRUE(log.Has("get StringValue failed:typed read broke"));
}

TEST_F(AdConfigTest, DefaultConfigKeepsTheLaterValueAndLogsBadLines) {
    adtest::ResourceTree tree;
    tree.Write("Text/default", "key,d,v\na,,1\n\nbroken\na,,2\n");
    Lumo::DefaultConfig local;
    EXPECT_EQ(local.GetValue("a"), "");  // not ready yet
    local.Init();
    ASSERT_TRUE(local.Ready());
    EXPECT_EQ(local.GetValue("a"), "2");
    EXPECT_EQ(local.GetValue("none"), "");
    // The stored text "2" is not converted here; the inherited typed read answers 0.
    EXPECT_DOUBLE_EQ(local.DoubleValue("a"), 0);  // typed reads are the base ones
    EXPECT_TRUE(log.Has("default line : 2 is empty!"));
    EXPECT_TRUE(log.Has("default line : 3 has fewer than three fields!"));
    EXPECT_TRUE(log.Has("DefaultConfig StringValue key: a, value: 2"));
}

// The shipped policy: every key the game reads is there, and the pacing follows the stores' advice.
TEST_F(AdConfigTest, ShippedDefaultsHoldThePolicyTheGameNeeds) {
    Lumo::DefaultConfig local;
    local.Init();
    ASSERT_TRUE(local.Ready());
    for (const char* key : {"ad_provider", "adm_provider", "ad_break", "app_opts", "ad_opts",
                            "full_opts_extra", "full_hold", "age_opts", "recommend_ads", "own_opts",
                            "maxm_ids", "banner_opts", "full_opts", "video_opts", "rect_opts",
                            "rfull_opts", "aps_id", "max_gdpr", "notification"})
        EXPECT_EQ(local.params().count(key), 1u) << key;
    EXPECT_FALSE(log.Has("is empty!"));
    EXPECT_FALSE(log.Has("fewer than three fields"));

    Lumo::AdSdk::REMOTECONFIG_MODE = RemoteMode::Local;
    AdConfig* config = AdConfig::Instance();
    // With the local mode selected, an empty list is enough: the policy supplies the local source
    // itself and is ready without any time passing.
    config->Init({});
    ASSERT_TRUE(config->ready());
    EXPECT_TRUE(config->showInterstitial());
    EXPECT_TRUE(config->showRewardedVideo());
    EXPECT_TRUE(config->showBanner());
    EXPECT_FALSE(config->showRVInti());  // a rewarded ad is only ever the player's choice
    EXPECT_EQ(config->adResume(), 0);    // nothing on return to the game
    EXPECT_EQ(config->force_redirect(), 0);
    EXPECT_EQ(config->full_mode(), AdConfig::FULL_MODE_CD);
    // A lower bound, so the shipped cooldown may be lengthened without touching this test but not
    // cut below 120.
    EXPECT_GE(config->show_cd(), 120);
    EXPECT_EQ(config->show_delay(), 0);
    // No interstitial before the third finished level and the fifth minute of play.
    EXPECT_EQ(config->hold_levels(), 3);
    EXPECT_EQ(config->hold_minutes(), 5);
    // The comparison covers the order too, so swapping the providers in the shipped table fails
    // here.
    EXPECT_EQ(config->providers(), (std::vector<std::string>{"maxm", "own"}));
    EXPECT_EQ(Lumo::AdBannerPosition::Bottom, Lumo::AdSdk::BANNER_POSITION);
}

}  // namespace
