// The local mediation network: start-up, loads with fill and failures, the full-screen ads and
// their event order, the banner strip, the consent dialog and delivery off the main thread.
#include "services/MediationService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/TestHost.h"
#include "engine/ui/EventSystem.h"
#include "services/MediationViews.h"

namespace {

namespace fs = std::filesystem;
using services::MediationSdk;
using services::MediationSettings;

const char* kInter = "inter-unit";
const char* kVideo = "video-unit";
const char* kBanner = "banner-unit";

// Fixture for the mediation tests. MediationSdk is static and shared by the whole process, so each
// test resets it before and after. Time passes only through the host's steps, while the events
// come back on another thread and are noted as short strings, which the tests read through Events.
class MediationServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetLogToStderr(false);
        dataDir_ =
            fs::temp_directory_path() /
            ("jl-mediation-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir_);
        fs::create_directories(dataDir_);
        // The consent answer and the settings file are looked up in this folder, so tests neither
        // read nor change real data.
        engine::Platform::SetDataDir(dataDir_.string());
        engine::ui::InstallTestDriver(host);
        MediationSdk::ResetForTest();
        settings.initDelay = 0.5;
        // Equal limits make the load delay exactly one second, so tests can check just before and
        // just after it.
        settings.loadDelayMin = settings.loadDelayMax = 1.0;
        // Certain fill and no network errors take chance out of the results. Tests that need a
        // failure change these before Start.
        settings.fillRate = 1.0;
        settings.networkErrorRate = 0;
        settings.interstitialCloseDelay = 5;
        settings.rewardedDuration = 15;
        settings.bannerRefresh = 0;
        settings.seed = 7;
        settings.sdkKeys = {"good-key"};
        settings.creatives = {
            {"c1", "Headline", "Body", "Pictures/1", "Mahjongs/MahjongIcon:Mahjong_Fruit", "Play"}};
        // Handlers are attached after the reset because a reset removes them. A test that resets
        // again has to record again.
        Record(MediationSdk::Interstitial(), "inter");
        Record(MediationSdk::Rewarded(), "video");
        Record(MediationSdk::Banner(), "banner");
        MediationSdk::OnSdkInitializedEvent() +=
            [this](const services::MediationSdkConfiguration& c) {
                Push(std::string("sdk-initialized ") +
                     (c.consentDialogState == services::MediationConsentDialogState::Applies
                          ? "applies"
                          : "does-not-apply"));
            };
    }
    void TearDown() override {
        // The handlers hold this, so they must be gone before the fixture's members are destroyed.
        MediationSdk::ResetForTest();
        engine::Platform::SetDataDir("");
        fs::remove_all(dataDir_);
        engine::SetLogToStderr(true);
    }

    // Called on the delivery thread, so the lists are guarded. threads_ gets one entry for each
    // event and is not emptied by ClearEvents.
    void Push(const std::string& event) {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
        threads_.push_back(std::this_thread::get_id());
    }
    // The handlers copy kind because they outlive this call. A captured reference would dangle.
    void Record(services::MediationAdEvents& events, const std::string& kind) {
        events.OnAdLoadedEvent +=
            [=, this](const std::string& unit, const services::MediationAdInfo&) {
                Push(kind + " loaded " + unit);
            };
        events.OnAdLoadFailedEvent +=
            [=, this](const std::string& unit, const services::MediationErrorInfo& e) {
                Push(kind + " load-failed " + unit + " " + std::to_string(e.code));
            };
        events.OnAdDisplayedEvent +=
            [=, this](const std::string&, const services::MediationAdInfo&) {
                Push(kind + " displayed");
            };
        events.OnAdDisplayFailedEvent +=
            [=, this](const std::string&, const services::MediationErrorInfo& e,
                      const services::MediationAdInfo&) {
                Push(kind + " display-failed " + std::to_string(e.code));
            };
        events.OnAdRevenuePaidEvent +=
            [=, this](const std::string&, const services::MediationAdInfo&) {
                Push(kind + " revenue");
            };
        events.OnAdClickedEvent += [=, this](const std::string&, const services::MediationAdInfo&) {
            Push(kind + " clicked");
        };
        events.OnAdHiddenEvent += [=, this](const std::string&, const services::MediationAdInfo&) {
            Push(kind + " hidden");
        };
        events.OnAdReceivedRewardEvent +=
            [=, this](const std::string&, const services::MediationReward& r,
                      const services::MediationAdInfo&) {
                Push(kind + " reward " + std::to_string(r.amount));
            };
    }
    std::vector<std::string> Events() {
        // Wait first, lock second: Push needs the same mutex, so waiting with it held would never
        // end.
        MediationSdk::WaitForDeliveries();
        std::lock_guard lock(mutex_);
        return events_;
    }
    void ClearEvents() {
        MediationSdk::WaitForDeliveries();
        std::lock_guard lock(mutex_);
        events_.clear();
    }
    void Start(const std::string& key = "good-key") {
        MediationSdk::SetSettings(settings);
        MediationSdk::SetSdkKey(key);
        MediationSdk::InitializeSdk();
        // Just over the 0.5 second start delay.
        host.StepSeconds(0.6);
        // ASSERT leaves only this helper, so the calling test would still run on after a failed
        // start.
        ASSERT_TRUE(MediationSdk::IsInitialized());
    }
    void LoadBoth() {
        MediationSdk::LoadInterstitial(kInter);
        MediationSdk::LoadRewardedAd(kVideo);
        // Both loads run side by side, so 1.1 seconds covers the one-second delay of each.
        host.StepSeconds(1.1);
    }
    // Returns the first view of the type in the scene, or null when there is none.
    template <class View>
    View* Showing() {
        for (auto* v : host.scene().FindObjectsOfType<View>()) return v;
        return nullptr;
    }

    engine::TestHost host;
    MediationSettings settings;
    fs::path dataDir_;
    std::mutex mutex_;
    std::vector<std::string> events_;
    std::vector<std::thread::id> threads_;
};

TEST_F(MediationServiceTest, StartsAfterItsDelayAndDeliversOffTheMainThread) {
    settings.consentApplies = true;
    MediationSdk::SetSettings(settings);
    MediationSdk::SetSdkKey("good-key");
    MediationSdk::InitializeSdk();
    MediationSdk::InitializeSdk();  // a second start does nothing
    // 0.4 and then 0.6 seconds in total bracket the delay of 0.5, so starting too early fails as
    // well as starting too late.
    host.StepSeconds(0.4);
    EXPECT_FALSE(MediationSdk::IsInitialized());
    EXPECT_TRUE(Events().empty());
    host.StepSeconds(0.2);
    EXPECT_EQ(Events(), (std::vector<std::string>{"sdk-initialized applies"}));
    // Events has released the mutex by now. It is not recursive, so taking it before that call
    // would deadlock.
    std::lock_guard lock(mutex_);
    // One entry although InitializeSdk was called twice: the second call must not report again.
    ASSERT_EQ(threads_.size(), 1u);
    EXPECT_NE(threads_[0], std::this_thread::get_id());
}

TEST_F(MediationServiceTest, LoadsAfterTheirDelayOrFailTheWayTheNetworkFails) {
    struct Case {
        const char* name;
        std::string key;
        double fill;
        double networkErrors;
        std::string unit;
        std::string expected;
    };
    // Each row changes one thing against the first. The network error row keeps a fill rate of
    // 1.0, so the error has to win over the fill.
    const std::vector<Case> cases = {
        {"filled", "good-key", 1.0, 0, kInter, "inter loaded inter-unit"},
        {"no fill", "good-key", 0.0, 0, kInter, "inter load-failed inter-unit 204"},
        {"network error", "good-key", 1.0, 1.0, kInter, "inter load-failed inter-unit -1000"},
        {"unknown key", "bad-key", 1.0, 0, kInter, "inter load-failed inter-unit -5002"},
        {"no unit id", "good-key", 1.0, 0, "", "inter load-failed  -5603"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediationSdk::ResetForTest();
        {
            std::lock_guard lock(mutex_);
            events_.clear();
        }
        // The reset above dropped the fixture's handlers. Only the interstitial ones are put back,
        // so the start event is not recorded here.
        Record(MediationSdk::Interstitial(), "inter");
        settings.fillRate = c.fill;
        settings.networkErrorRate = c.networkErrors;
        Start(c.key);
        MediationSdk::LoadInterstitial(c.unit);
        MediationSdk::LoadInterstitial(c.unit);  // a load in progress is not started again
        host.StepSeconds(0.9);
        // Without a unit id the failure need not wait for the load delay, so that case is left out
        // of the early check.
        if (!c.unit.empty()) {
            EXPECT_TRUE(Events().empty());
        }
        host.StepSeconds(0.2);
        const auto got = Events();
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back(), c.expected);
        // "load-failed" does not contain "loaded", so the unit is expected to be ready in the
        // filled case only.
        EXPECT_EQ(MediationSdk::IsInterstitialReady(c.unit),
                  c.expected.find("loaded") != std::string::npos);
        EXPECT_FALSE(MediationSdk::IsRewardedAdReady(c.unit));
    }
}

TEST_F(MediationServiceTest, InterstitialClosesOnlyAfterItsDelayThenReportsHidden) {
    Start();
    LoadBoth();
    // Removes the start and load events, so the comparison below covers the showing alone.
    ClearEvents();
    MediationSdk::ShowInterstitial(kInter);
    EXPECT_FALSE(MediationSdk::IsInterstitialReady(kInter));  // shown once
    EXPECT_EQ(MediationSdk::ShowingFullscreen(), services::MediationFullscreen::Interstitial);
    host.Step();
    auto* view = Showing<services::MediationInterstitialView>();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(host.IsActive("MediationNetwork/Interstitial/Close"));
    EXPECT_TRUE(host.IsActive("MediationNetwork/Interstitial/Countdown"));
    view->Close();  // too early: nothing happens
    // The back key is held to the same delay as the close button, and both attempts must leave the
    // ad up.
    host.PressBack();
    host.StepSeconds(3);
    EXPECT_EQ(MediationSdk::ShowingFullscreen(), services::MediationFullscreen::Interstitial);
    // 3 + 2.1 seconds passes the close delay of 5.
    host.StepSeconds(2.1);
    EXPECT_TRUE(host.IsActive("MediationNetwork/Interstitial/Close"));
    // Tapping the ad reports a click but does not close it. The close button still works
    // afterwards.
    EXPECT_TRUE(host.Tap("MediationNetwork/Interstitial/Card/Action"));
    EXPECT_TRUE(host.Tap("MediationNetwork/Interstitial/Close"));
    host.Step();
    EXPECT_EQ(MediationSdk::ShowingFullscreen(), services::MediationFullscreen::None);
    EXPECT_EQ(Events(), (std::vector<std::string>{"inter displayed", "inter revenue",
                                                  "inter clicked", "inter hidden"}));
    // Shown again without a new load: the network refuses.
    MediationSdk::ShowInterstitial(kInter);
    // Showing used up the loaded ad. A refused show still reports, with -24 here, where a second
    // ad on top of another gets -23.
    EXPECT_EQ(Events().back(), "inter display-failed -24");
}

TEST_F(MediationServiceTest, BackKeyBelongsToTheAdWhileItIsUp) {
    Start();
    LoadBoth();
    MediationSdk::ShowInterstitial(kInter);
    // Past the close delay of 5 seconds, so here the back key does close the ad.
    host.StepSeconds(5.1);
    host.PressBack();
    host.Step();
    EXPECT_FALSE(host.scene().BackKeyDown());  // the game never saw it
    EXPECT_EQ(MediationSdk::ShowingFullscreen(), services::MediationFullscreen::None);
    host.PressBack();
    host.Step();
    EXPECT_TRUE(host.scene().BackKeyDown());  // with no ad up it is the game's again
}

TEST_F(MediationServiceTest, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    Start();
    LoadBoth();
    ClearEvents();
    MediationSdk::ShowRewardedAd(kVideo);
    // The refused ad is reported in the event list below and does not disturb the running video.
    MediationSdk::ShowInterstitial(kInter);  // one full-screen ad at a time
    host.StepSeconds(7.5);
    auto* view = Showing<services::MediationRewardedView>();
    ASSERT_NE(view, nullptr);
    EXPECT_NEAR(view->Remaining(), 7.5, 0.1);
    // 7.5 + 7.6 is 15.1 seconds, just past the full length of 15, so the reward is earned before
    // the ad is closed.
    host.StepSeconds(7.6);
    EXPECT_TRUE(view->Rewarded());
    EXPECT_TRUE(host.Tap("MediationNetwork/Rewarded/Close"));
    host.Step();
    EXPECT_EQ(Events(), (std::vector<std::string>{"video displayed", "video revenue",
                                                  "inter display-failed -23", "video reward 10",
                                                  "video hidden"}));

    ClearEvents();
    MediationSdk::LoadRewardedAd(kVideo);
    host.StepSeconds(1.1);
    MediationSdk::ShowRewardedAd(kVideo);
    // 14 of 15 seconds. The close button works early here, and what is lost is the reward.
    host.StepSeconds(14);
    EXPECT_TRUE(host.Tap("MediationNetwork/Rewarded/Close"));  // a second early: no reward
    // Runs past the moment the video would have ended, to catch a reward paid after closing.
    host.StepSeconds(2);
    EXPECT_EQ(Events(), (std::vector<std::string>{"video loaded video-unit", "video displayed",
                                                  "video revenue", "video hidden"}));
}

TEST_F(MediationServiceTest, BannerShowsOnceLoadedAtItsEdgeAndHides) {
    settings.bannerHeight = 100;
    Start();
    // Creating the banner also starts its load; there is no separate load call as for the
    // full-screen ads.
    MediationSdk::CreateBanner(kBanner, services::MediationBannerPosition::TopCenter);
    MediationSdk::SetBannerBackgroundColor(kBanner, 0);
    // Asked for before the load is done, so the request must be remembered: the banner appears
    // later without another call.
    MediationSdk::ShowBanner(kBanner);
    EXPECT_EQ(MediationSdk::VisibleBannerHeight(), 0);  // not loaded yet
    host.StepSeconds(1.1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"sdk-initialized does-not-apply",
                                                  "banner loaded banner-unit"}));
    EXPECT_EQ(MediationSdk::VisibleBannerHeight(), 100);
    auto* view = Showing<services::MediationBannerView>();
    ASSERT_NE(view, nullptr);
    // An anchor of 1 is the upper edge of the parent, which is where TopCenter belongs.
    EXPECT_EQ(view->gameObject()->rect().anchorMin.y, 1.0f);
    EXPECT_EQ(view->gameObject()->rect().sizeDelta.y, 100.0f);
    MediationSdk::HideBanner(kBanner);
    EXPECT_EQ(MediationSdk::VisibleBannerHeight(), 0);
    // Showing it again takes effect at once, with no time for a new load, so hiding keeps the
    // loaded ad.
    MediationSdk::ShowBanner(kBanner);
    EXPECT_EQ(MediationSdk::VisibleBannerHeight(), 100);
}

// The banner's headline lost its last word ("A new board every") in every portrait window: a
// headline wider than its place is set smaller until it is shown whole; a short one keeps the
// layout's size (28).
TEST_F(MediationServiceTest, BannerHeadlineTooWideIsShownWholeNotCut) {
    struct Case {
        std::string headline;
        bool smaller;
    };
    for (const Case& c : {Case{"A new board every day", true}, Case{"Fruit tiles", false}}) {
        SCOPED_TRACE(c.headline);
        // Takes away the previous case's banner and start, so that Start applies the new headline.
        MediationSdk::ResetForTest();
        settings.creatives = {{"c1", c.headline, "Body", "Pictures/1",
                               "Mahjongs/MahjongIcon:Mahjong_Fruit", "Play today"}};
        Start();
        MediationSdk::CreateBanner(kBanner, services::MediationBannerPosition::BottomCenter);
        MediationSdk::ShowBanner(kBanner);
        host.StepSeconds(1.2);
        auto* view = Showing<services::MediationBannerView>();
        ASSERT_NE(view, nullptr);
        auto* headline =
            view->gameObject()->FindChild("Strip/Headline")->GetComponent<engine::ui::Text>();
        ASSERT_NE(headline, nullptr);
        std::string shown;
        // Joins the laid-out pieces with spaces. If a word had been cut, the result would differ
        // from the headline.
        for (const auto& run : headline->Layout().runs)
            shown += (shown.empty() ? "" : " ") + run.text;
        EXPECT_EQ(shown, c.headline);
        EXPECT_EQ(headline->Layout().lineCount, 1);
        if (c.smaller) {
            EXPECT_LT(headline->fontSize, 28.0f);
            // The shrinking has a floor of 70 percent: 28 * 0.7 is 19.6.
            EXPECT_GE(headline->fontSize, 28.0f * 0.7f);
        } else {
            EXPECT_EQ(headline->fontSize, 28.0f);
        }
        MediationSdk::HideBanner(kBanner);
    }
}

TEST_F(MediationServiceTest, BannerThatFailsTriesAgainOnItsOwn) {
    settings.fillRate = 0;
    settings.bannerRefresh = 20;
    Start();
    MediationSdk::CreateBanner(kBanner, services::MediationBannerPosition::BottomCenter);
    host.StepSeconds(1.1);
    EXPECT_EQ(Events().back(), "banner load-failed banner-unit 204");
    settings.fillRate = 1;
    // The fixture's settings are a copy, so a change after Start has to be handed over again. The
    // next try then uses it.
    MediationSdk::SetSettings(settings);
    // The failure comes after about 1 second, the next try 20 seconds later, and its load takes 1
    // more: about 22. The steps add up to 22.1.
    host.StepSeconds(21);
    EXPECT_EQ(Events().back(), "banner loaded banner-unit");
}

TEST_F(MediationServiceTest, ConsentAnswerIsKeptInTheDataFolder) {
    Start();
    // -1 means not answered yet, and 0 means declined.
    EXPECT_EQ(MediationSdk::ConsentAnswer(), -1);
    MediationSdk::ShowConsentDialog();
    host.Step();
    EXPECT_EQ(MediationSdk::ShowingFullscreen(), services::MediationFullscreen::Consent);
    EXPECT_TRUE(host.Tap("MediationNetwork/Consent/Panel/Decline"));
    host.Step();
    EXPECT_EQ(MediationSdk::ShowingFullscreen(), services::MediationFullscreen::None);
    EXPECT_EQ(MediationSdk::ConsentAnswer(), 0);
    // The reset forgets what is in memory, so the answer that follows has to come from disk.
    MediationSdk::ResetForTest();
    EXPECT_EQ(MediationSdk::ConsentAnswer(), 0);  // read back from the file
    std::ofstream(dataDir_ / "mediation_state.json") << "{not json";
    MediationSdk::ResetForTest();
    EXPECT_EQ(MediationSdk::ConsentAnswer(), -1);  // a damaged file asks again
}

TEST_F(MediationServiceTest, SettingsFileOverridesTheShippedOnesAndBadValuesKeepThem) {
    MediationSettings base;
    std::string error;
    // Parse succeeds although several values are bad: each is judged alone, and base is changed in
    // place.
    EXPECT_TRUE(MediationSettings::Parse(
        R"({"fillRate": 3, "loadDelayMin": 2, "loadDelayMax": 1, "rewardedDuration": "long",
            "sdkKeys": ["k", 5], "creatives": [{"headline": "no id"}]})",
        base, &error));
    EXPECT_EQ(base.fillRate, 1.0);         // clamped
    // The file gives 2 as the minimum and 1 as the maximum, so the maximum is raised to 2.
    EXPECT_EQ(base.loadDelayMax, 2.0);     // never below the minimum
    EXPECT_EQ(base.rewardedDuration, 15);  // wrong type: kept
    // Only the entry that is not a string is dropped, not the whole list.
    EXPECT_EQ(base.sdkKeys, std::vector<std::string>{"k"});
    EXPECT_TRUE(base.creatives.empty());  // a creative without an id is dropped
    // Valid JSON, but an array at the top level. This is refused as a whole, with a message.
    EXPECT_FALSE(MediationSettings::Parse("[1, 2]", base, &error));
    EXPECT_EQ(error, "not a JSON object");

    // Names a single setting, so the others have to keep their shipped values.
    std::ofstream(dataDir_ / "mediation_network.json") << R"({"fillRate": 0.25})";
    const MediationSettings loaded = MediationSettings::Load();
    EXPECT_EQ(loaded.fillRate, 0.25);
    EXPECT_FALSE(loaded.creatives.empty());  // the shipped creatives stay
    std::ofstream(dataDir_ / "mediation_network.json") << "garbage";
    // An unreadable file leaves the shipped rate of 0.9. The 0.25 is gone, since opening the
    // stream emptied the old file.
    EXPECT_EQ(MediationSettings::Load().fillRate, 0.9);
}

}  // namespace
