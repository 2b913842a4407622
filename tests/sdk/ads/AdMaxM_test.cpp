// The mediation adapter over the local mediation network: start, the rewarded video's event order
// with and without its reward, the consent dialog, banner placement, retries and the bidding
// options.
#include "sdk/ads/AdMaxM.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "engine/Platform.h"
#include "engine/ui/EventSystem.h"
#include "sdk/ads/DataGDPRConfirm.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "services/MediationService.h"
#include "services/MediationViews.h"
#include "tests/sdk/ads/AdPolicyFixture.h"

namespace {

using Lumo::AdBase;
using Lumo::AdMaxM;
using Lumo::AdSdk;
using AdEvent = Lumo::AdBase::AdEvent;
using services::MediationSdk;

std::map<std::string, std::string> MaxPolicy() {
    return {
        {"adm_provider", "maxm=1"},
        {"ad_opts",
         "banner_on=1;full_on=1;rewardedvideo_on=1;mediation=1;retry_times=3;"
         "retry_interval=30"},
        {"full_opts_extra", "times=1;full_mode=0"},
        {"maxm_ids", "maxm_b=ban;maxm_f=inter;maxm_v=video;app_key=key-1"},
        {"banner_opts", "maxm_b=1"},
        {"full_opts", "maxm_f=1"},
        {"video_opts", "maxm_v=1"},
    };
}

class AdMaxMTest : public adtest::AdFixture {
protected:
    void SetUp() override {
        AdFixture::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("jl-admaxm-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        engine::Platform::SetDataDir(dir_.string());
        engine::ui::InstallTestDriver(host);
        MediationSdk::ResetForTest();
        settings.initDelay = 0.2;
        settings.loadDelayMin = settings.loadDelayMax = 0.5;
        settings.fillRate = 1;
        settings.networkErrorRate = 0;
        settings.rewardedDuration = 3;
        settings.bannerRefresh = 0;
        settings.seed = 3;
        settings.sdkKeys = {"key-1"};
        Lumo::Messenger::AddListener<AdBase*, AdEvent>(
            "MESSAGE_ADSDK_EVENT",
            [this](AdBase*, AdEvent e) { events.push_back(AdBase::AdEventName(e)); });
    }
    void TearDown() override {
        MediationSdk::ResetForTest();
        engine::Platform::SetDataDir("");
        std::filesystem::remove_all(dir_);
        AdFixture::TearDown();
    }
    // Steps until the client's deliveries and the queue they fill have been handled.
    void Settle(double seconds) {
        const double end = host.clock().Now() + seconds;
        while (host.clock().Now() < end) {
            MediationSdk::WaitForDeliveries();
            host.Step();
        }
    }
    AdSdk* StartMax(std::map<std::string, std::string> policy = MaxPolicy()) {
        MediationSdk::SetSettings(settings);
        Lumo::AdConfig::Remotes remotes;
        remotes.push_back(std::make_unique<adtest::TableSource>(std::move(policy)));
        Lumo::AdConfig::Instance()->Init(std::move(remotes));
        AdSdk* ads = AdSdk::Instance();
        ads->Init(
            nullptr,
            [](const std::string& name) -> AdBase* {
                return name == "maxm" ? new AdMaxM() : nullptr;
            },
            true);
        Settle(1.0);
        return ads;
    }
    std::vector<std::string> After(const std::string& from) {
        auto it = std::find(events.begin(), events.end(), from);
        return it == events.end() ? std::vector<std::string>{}
                                  : std::vector<std::string>(it, events.end());
    }

    // SetUp fills these and StartMax passes them on, so a test's own values belong between the
    // two.
    services::MediationSettings settings;
    std::vector<std::string> events;
    std::filesystem::path dir_;
};

TEST_F(AdMaxMTest, StartsTheServiceAndRequestsOnceItReportsItsStart) {
    AdSdk* ads = StartMax();
    ASSERT_TRUE(ads->isAdInited());
    EXPECT_TRUE(ads->isMediationInited());
    EXPECT_TRUE(MediationSdk::IsInitialized());
    ASSERT_FALSE(events.empty());
    // Being first in the list proves that no request event came before the network reported its
    // start.
    EXPECT_EQ(events.front(), "mediation_inited");
    EXPECT_TRUE(ads->IsVideoReady());
    EXPECT_TRUE(ads->IsInterstitialReady());
    EXPECT_EQ(ads->CurrentBanner(), ads->GetAdItem("maxm"));  // loaded and shown by the rule
    EXPECT_GT(MediationSdk::VisibleBannerHeight(), 0);
}

TEST_F(AdMaxMTest, WatchedVideoReportsFinishedThenClosedAndLoadsTheNext) {
    AdSdk* ads = StartMax();
    std::vector<bool> results;
    ads->ShowRewardedVideo([&](bool r) { results.push_back(r); });
    // This is 0.2 s more than rewardedDuration, so the view has granted the reward by now.
    Settle(3.2);
    auto* view = host.scene().FindObjectsOfType<services::MediationRewardedView>().front();
    ASSERT_TRUE(view->Rewarded());
    // The reward is earned, but the caller hears of it only after the player has closed the ad.
    EXPECT_TRUE(results.empty());
    // Drops the events of the start and of the opening, so the exact comparison below begins with
    // the close.
    events.clear();
    ASSERT_TRUE(host.Tap("MediationNetwork/Rewarded/Close"));
    Settle(1.0);
    EXPECT_EQ(results, std::vector<bool>{true});
    std::erase(events, "banner_show");  // the banner comes back after the video
    EXPECT_EQ(events, (std::vector<std::string>{"rewardvideo_finished", "rewardvideo_closed",
                                                "rewardvideo_request", "rewardvideo_loaded"}));
    EXPECT_TRUE(ads->IsVideoReady());
    // The show had blocked the resume ad, and the close must lift that block again.
    EXPECT_TRUE(ads->CanShowResumeAd());
}

// One second of watching is less than the 3 s needed, so the caller gets false exactly once and no
// finished event is sent at any point.
TEST_F(AdMaxMTest, VideoClosedEarlyReportsOnlyTheClose) {
    AdSdk* ads = StartMax();
    std::vector<bool> results;
    // Cleared before the show, so the opened event is part of what is compared.
    events.clear();
    ads->ShowRewardedVideo([&](bool r) { results.push_back(r); });
    Settle(1.0);
    ASSERT_TRUE(host.Tap("MediationNetwork/Rewarded/Close"));
    Settle(0.3);
    EXPECT_EQ(results, std::vector<bool>{false});
    // Only the first two events are compared, because the request for the next video may already
    // follow within the 0.3 s.
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 2),
              (std::vector<std::string>{"rewardvideo_opened", "rewardvideo_closed"}));
    EXPECT_EQ(std::count(events.begin(), events.end(), "rewardvideo_finished"), 0);
}

TEST_F(AdMaxMTest, InterstitialOpensClosesAndIsLoadedAgain) {
    AdSdk* ads = StartMax();
    int closed = 0;
    events.clear();
    EXPECT_FALSE(AdSdk::IsFullScreenAdShowing());
    ASSERT_TRUE(ads->ShowInterstitial({}, [&] { ++closed; }));
    Settle(5.2);
    EXPECT_TRUE(AdSdk::IsFullScreenAdShowing()) << "a game's clock stands still under it";
    ASSERT_TRUE(host.Tap("MediationNetwork/Interstitial/Close"));
    Settle(1.0);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(AdSdk::IsFullScreenAdShowing());
    std::erase(events, "banner_show");
    EXPECT_EQ(events, (std::vector<std::string>{"interstitial_opened", "interstitial_closed",
                                                "interstitial_request", "interstitial_loaded"}));
}

// The network's thread delivers events while the main thread drops the adapter (the ad system
// torn down): a handler in flight reads nothing of the adapter, and what it queued finds the
// adapter gone. The handlers used to read the adapter's mAlive on the delivery thread while its
// destructor reset it (a data race the ThreadSanitizer build reports, and a read after free).
TEST_F(AdMaxMTest, EventsDeliveredWhileTheAdapterIsDestroyedTouchNothingOfIt) {
    for (int round = 0; round < 3; ++round) {
        StartMax();
        ASSERT_NE(AdSdk::Instance()->GetAdItem("maxm"), nullptr);
        std::atomic<bool> stop{false};
        std::atomic<int> delivered{0};
        std::thread delivery([&] {
            const services::MediationAdInfo info{"ban", "BANNER", "house", "c1", 0, true};
            while (!stop.load()) {
                MediationSdk::Banner().OnAdExpandedEvent.Invoke("ban", info);
                MediationSdk::Banner().OnAdCollapsedEvent.Invoke("ban", info);
                delivered.fetch_add(1);
            }
        });
        while (delivered.load() < 50) std::this_thread::yield();
        // The ad system and its adapter go.
        engine::GameObject::Destroy(AdSdk::Instance()->gameObject());
        host.scene().FlushDestroys();
        EXPECT_EQ(MediationSdk::Banner().OnAdExpandedEvent.Count(), 0u);
        stop = true;
        delivery.join();
        // What was queued in between finds the adapter gone.
        Lumo::ResetSingletonsForTest();
        if (AdSdk* ads = AdSdk::Instance()) ads->DrainEvents();
        MediationSdk::ResetForTest();
    }
}

// One run per case: the dialog comes only where consent applies and the policy asks for it.
class AdMaxMConsentTest
    : public AdMaxMTest,
      public ::testing::WithParamInterface<std::tuple<bool, std::string, bool>> {};

// The parameters are whether consent applies, the policy's max_gdpr text and whether a dialog is
// expected. The network must count as started in every case, so an open dialog does not hold the
// start back.
TEST_P(AdMaxMConsentTest, ConsentDialogOnlyWhereConsentAppliesAndThePolicyAsks) {
    const auto& [applies, maxGdpr, dialog] = GetParam();
    // Has to be set before StartMax, which copies the settings to the network.
    settings.consentApplies = applies;
    auto policy = MaxPolicy();
    // This is a policy value of its own with the text "true" or "false", not an option inside
    // ad_opts.
    policy["max_gdpr"] = maxGdpr;
    AdSdk* ads = StartMax(policy);
    ASSERT_TRUE(ads->isMediationInited());
    EXPECT_EQ(MediationSdk::ShowingFullscreen() == services::MediationFullscreen::Consent, dialog);
}

// The first case meets both conditions and the other two drop one each, which shows that neither
// is enough alone.
INSTANTIATE_TEST_SUITE_P(Cases, AdMaxMConsentTest,
                         ::testing::Values(std::make_tuple(true, "true", true),
                                           std::make_tuple(true, "false", false),
                                           std::make_tuple(false, "true", false)));

// The player's privacy answer reaches the network before its start; a later change in Options
// reaches it too. Without consent the network's configuration and every ad it shows say
// non-personalised, and the ad's top bar tells the player.
class AdMaxMPersonalisedTest : public AdMaxMTest, public ::testing::WithParamInterface<bool> {
protected:
    // Shows an interstitial and returns whether it was served personalised (checked on the
    // ad's info, its view and its top bar), closing it again.
    bool ShowInterstitialPersonalised(AdSdk* ads) {
        bool personalised = false;
        // The handler writes to a local variable by reference, so it must be removed again before
        // this method returns.
        const int id = MediationSdk::Interstitial().OnAdDisplayedEvent.Add(
            [&](const std::string&, const services::MediationAdInfo& info) {
                personalised = info.personalised;
            });
        EXPECT_TRUE(ads->ShowInterstitial({}, [] {}));
        Settle(5.2);
        MediationSdk::Interstitial().OnAdDisplayedEvent.Remove(id);
        auto views = host.scene().FindObjectsOfType<services::MediationInterstitialView>();
        EXPECT_EQ(views.size(), 1u);
        // A failed EXPECT does not stop the method, and front() on an empty list would be
        // undefined.
        if (views.empty()) return personalised;
        EXPECT_EQ(views.front()->personalised(), personalised);
        engine::GameObject* label = views.front()->gameObject()->FindChild("TopBar/Label");
        EXPECT_NE(label, nullptr);
        if (label != nullptr) {
            const std::string text = label->GetComponent<engine::ui::Text>()->text;
            // Comparing the two truth values checks both directions: the word must be there for a
            // non-personalised ad and must be missing for a personalised one.
            EXPECT_EQ(text.find("non-personalised") != std::string::npos, !personalised) << text;
        }
        EXPECT_TRUE(host.Tap("MediationNetwork/Interstitial/Close"));
        // Leaves time for the next interstitial to load. It is chosen under the consent in force
        // at this moment, which the next call of this method then observes.
        Settle(1.0);
        return personalised;
    }
};

TEST_P(AdMaxMPersonalisedTest, NetworkFollowsTheConsentAnswerAndItsChanges) {
    const bool agree = GetParam();
    Lumo::AgeGateController::Instance()->SetUserAge(0);
    auto* consent = Lumo::DataGDPRConfirm::Instance();
    consent->SetGDPRAgreeState(agree);
    consent->SetGDPRFirstShow(false);
    std::vector<bool> configConsent;
    const int id = MediationSdk::OnSdkInitializedEvent().Add(
        [&](const services::MediationSdkConfiguration& c) {
            configConsent.push_back(c.hasUserConsent);
        });
    AdSdk* ads = StartMax();
    MediationSdk::OnSdkInitializedEvent().Remove(id);
    ASSERT_TRUE(ads->isMediationInited());
    EXPECT_EQ(configConsent, std::vector<bool>{agree});
    EXPECT_EQ(MediationSdk::HasUserConsent(), agree);
    EXPECT_EQ(ShowInterstitialPersonalised(ads), agree);

    // The player changes the answer in Options' privacy entry.
    consent->SetGDPRAgreeState(!agree);
    EXPECT_EQ(MediationSdk::HasUserConsent(), !agree);
    Settle(1.0);
    // The ad loaded under the old answer: after a withdrawal it is shown non-personalised; after
    // an agreement it stays non-personalised (it was chosen without consent), the next one is not.
    const bool preloaded = ShowInterstitialPersonalised(ads);
    EXPECT_FALSE(preloaded);
    EXPECT_EQ(ShowInterstitialPersonalised(ads), !agree);
}

INSTANTIATE_TEST_SUITE_P(Answers, AdMaxMPersonalisedTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Agreed" : "Refused"; });

// Consent takes three things together: an agreement, an answered dialog and an age that is not a
// child's. The test starts with the dialog open, answers it, then sets the age to 9, and consent
// goes from false to true and back to false.
TEST_F(AdMaxMTest, NoPersonalisedAdsBeforeTheAnswerOrForAChild) {
    Lumo::AgeGateController::Instance()->SetUserAge(0);
    auto* consent = Lumo::DataGDPRConfirm::Instance();
    consent->SetGDPRAgreeState(true);  // agreed, but the dialog has not been answered yet
    consent->SetGDPRFirstShow(true);
    AdSdk* ads = StartMax();
    ASSERT_TRUE(ads->isMediationInited());
    EXPECT_FALSE(MediationSdk::HasUserConsent());
    consent->SetGDPRFirstShow(false);
    EXPECT_TRUE(MediationSdk::HasUserConsent());
    Lumo::AgeGateController::Instance()->SetUserAge(9);
    EXPECT_FALSE(MediationSdk::HasUserConsent());
    Lumo::AgeGateController::Instance()->SetUserAge(0);
}

class AdMaxMBannerTest : public AdMaxMTest,
                         public ::testing::WithParamInterface<Lumo::AdBannerPosition> {};

TEST_P(AdMaxMBannerTest, BannerSitsAtTheTopOnlyWhenAskedFor) {
    const Lumo::AdBannerPosition position = GetParam();
    // The position is a static that later tests would inherit. It is needed during StartMax and
    // put back right after it, before the first ASSERT can leave the test.
    AdSdk::BANNER_POSITION = position;
    StartMax();
    AdSdk::BANNER_POSITION = Lumo::AdBannerPosition::Bottom;
    auto views = host.scene().FindObjectsOfType<services::MediationBannerView>();
    ASSERT_EQ(views.size(), 1u);
    // An anchor of 1 is the top edge and 0 the bottom edge. Custom is expected at the bottom, the
    // same as Bottom.
    EXPECT_EQ(views[0]->gameObject()->rect().anchorMin.y,
              position == Lumo::AdBannerPosition::Top ? 1.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Positions, AdMaxMBannerTest,
                         ::testing::Values(Lumo::AdBannerPosition::Top,
                                           Lumo::AdBannerPosition::Bottom,
                                           Lumo::AdBannerPosition::Custom));

TEST_F(AdMaxMTest, FailedLoadsAreRetriedWhileFewerThanRetryTimesFailed) {
    settings.fillRate = 0;
    StartMax();
    auto requests = [&] {
        return std::count(events.begin(), events.end(), "interstitial_request");
    };
    EXPECT_EQ(requests(), 1);
    Settle(30.5);
    EXPECT_EQ(requests(), 2);
    Settle(30);
    EXPECT_EQ(requests(), 3);
    Settle(90);
    EXPECT_EQ(requests(), 3);  // the third failure is not retried
    EXPECT_EQ(std::count(events.begin(), events.end(), "interstitial_failed"), 3);
}

TEST(AdAPSMTest, ReadsItsOptionsAndNeverBids) {
    Lumo::AdAPSM aps;
    aps.ReadOptions(Lumo::AdConfig::ParserParams2Dict(
        "on=1;fv_on=2;app_key=k;aps_b=b;aps_f=f;aps_fv=fv;aps_v=v"));
    EXPECT_TRUE(aps.on);
    EXPECT_FALSE(aps.IsIntiVideoOn());  // only 1 counts as on
    EXPECT_EQ(aps.appKey + aps.bannerId + aps.intiId + aps.intiVideoId + aps.rewardVideoId,
              "kbffvv");
    EXPECT_FALSE(aps.IsInited());
    bool called = false;
    aps.RequestIntiAdMax([&](bool, std::string, void*) { called = true; });
    EXPECT_FALSE(called);
    auto created = Lumo::AdAPSM::Create();  // off the phones nothing is read
    EXPECT_FALSE(created->on);
    EXPECT_EQ(AdMaxM().adAps(), nullptr);
}

}  // namespace
