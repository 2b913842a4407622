// The ad item base: ids and priorities from the policy, the request gates, the failure counting.
#include "sdk/ads/AdBase.h"

#include <gtest/gtest.h>

#include "AdTestSupport.h"
#include "engine/LogCapture.h"
#include "engine/TestHost.h"
#include "sdk/ads/AdConfig.h"
#include "sdk/ads/AdSdk.h"

namespace {

using adtest::MemorySource;
using Event = Lumo::AdBase::AdEvent;
using Lumo::RemoteMode;

// An adapter named "maxm" that counts its requests and fails its interstitial loads when told.
class CountingItem : public Lumo::AdBase {
public:
    // The name is the prefix under which the item finds its policy entries: "maxm_b" in
    // `banner_opts` is its banner priority, while "own_b" belongs to another adapter and must be
    // passed over.
    std::string ToString() const override { return "maxm"; }
    // Each counter rises only when a request has passed the base class's gates and reached the
    // matching hook below, so an unchanged counter means the request was refused.
    int banners = 0, interstitials = 0, videos = 0, rvintis = 0, inits = 0;
    // Goes through the base class's failure handler, which raises the retry count and sends the
    // failed event.
    void FailInterstitial() { OnIntiLoadFailed("no fill"); }
    // Resets the count directly instead of going through a load handler, so it adds no event to
    // the list.
    void LoadedInterstitial() { interstitialRetry = 0; }
    void FailBanner() { OnBannerLoadFailed("no fill"); }
    void FailVideo() { OnRewardVideoFailed("no fill"); }

protected:
    void OnInit() override { ++inits; }
    void OnRequestBanner() override { ++banners; }
    void OnRequestInterstitial() override { ++interstitials; }
    void OnRequestVideo() override { ++videos; }
    void OnRequestRVInti() override { ++rvintis; }
};

// Sets up one item in two steps: `Policy` fills the ad policy from memory, then `InitItem` lets
// the item read its ids and priorities from it. The order matters, because the item reads the
// policy while it is being initialised. Events sent by the item are collected in `events` in the
// order they arrive.
class AdBaseTest : public ::testing::Test {
protected:
    // The policy is a singleton that ignores a second `Init`, so without the reset the first
    // test's values would stay in force for the later ones.
    void SetUp() override { Lumo::ResetSingletonsForTest(); }

    void Policy(std::map<std::string, std::string> values) {
        std::vector<std::unique_ptr<Lumo::RemoteConfigProvider>> list;
        list.push_back(std::make_unique<MemorySource>(RemoteMode::Engine, std::move(values)));
        Lumo::AdConfig::Instance()->Init(std::move(list));
        // The item reads the policy in `Init`, so a policy that is not ready would leave its ids
        // and priorities unset and make the later checks meaningless.
        ASSERT_TRUE(Lumo::AdConfig::Instance()->ready());
    }
    void InitItem() {
        item.Init(nullptr, Lumo::AdBase::EventCallback([this](Lumo::AdBase* ad, Event e) {
                      EXPECT_EQ(ad, &item);
                      events.push_back(e);
                  }));
    }

    // Declared first, so it is built before the log and the item and destroyed after them.
    engine::TestHost host;
    engine::LogCapture log;
    CountingItem item;
    std::vector<Event> events;
};

TEST_F(AdBaseTest, ReadsIdsAndPrioritiesOfItsOwnName) {
    // The priorities run from 2 to 6 with no repeats, so a value read for the wrong format shows
    // up at once. The "own" entries must not replace those of "maxm".
    Policy({{"maxm_ids", "maxm_b=B;maxm_f=F;maxm_v=V;maxm_r=R;maxm_rf=RF;app_key=K;own_b=x"},
            {"banner_opts", "maxm_b=2;own_b=9"},
            {"full_opts", "maxm_f=3"},
            {"video_opts", "maxm_v=4"},
            {"rect_opts", "maxm_r=5"},
            {"rfull_opts", "maxm_rf=6"},
            {"ad_opts", "retry_times=3;retry_interval=30"}});
    InitItem();
    EXPECT_EQ(item.inits, 1);
    EXPECT_EQ(item.GetIdBanner(), "B");
    EXPECT_EQ(item.GetIdInterstitail(), "F");
    EXPECT_EQ(item.GetIdVideo(), "V");
    EXPECT_EQ(item.GetIdRectangle(), "R");
    EXPECT_EQ(item.GetIdRVInti(), "RF");
    EXPECT_EQ(item.GetAppKey(), "K");
    EXPECT_EQ(item.priorityBanner, 2);
    EXPECT_EQ(item.priorityInterstitial, 3);
    EXPECT_EQ(item.priorityVideo, 4);
    EXPECT_EQ(item.priorityRectangle, 5);
    EXPECT_EQ(item.priorityRVInti, 6);
    EXPECT_EQ(item.GetRetryInterval(), 30);
    EXPECT_EQ(item.GetRetryTimes(), 3);
    EXPECT_TRUE(
        log.Has("AdIds idBanner:B,idInterstitail:F,idVideo:V,idRectangle:R,idRVInti:RF,appKey:K"))
        << log.All();

    // Switching the item off sets its five priorities to 0; switching it on again brings back the
    // policy's values.
    item.SetActive(false);
    EXPECT_EQ(item.priorityBanner + item.priorityInterstitial + item.priorityVideo +
                  item.priorityRectangle + item.priorityRVInti,
              0);
    EXPECT_TRUE(log.Has("maxm Priority priorityBanner:0, priorityInterstitial:0"));
    item.SetActive(true);
    EXPECT_EQ(item.priorityInterstitial, 3);
    EXPECT_EQ(item.priorityRVInti, 6);
}

TEST_F(AdBaseTest, NoIdsInThePolicyKeepsThemEmpty) {
    Policy({{"full_opts", "own_f=2"}});
    InitItem();
    EXPECT_TRUE(log.Has("maxm GetAdIds get ad ids failed."));
    EXPECT_EQ(item.GetIdInterstitail(), "");
    EXPECT_EQ(item.priorityInterstitial, 0);  // full_opts without maxm_f
    EXPECT_EQ(item.GetRetryTimes(), 0);       // the policy sets no retries
}

TEST_F(AdBaseTest, RequestsOnlyFormatsSwitchedOnWithAPriority) {
    // The four formats cover the combinations of switch and priority: on with 1, on with 0, off
    // with 1, and on with 2. A request needs both the switch and a priority above 0.
    Policy({{"ad_opts", "banner_on=1;full_on=1;rewardedvideo_on=0;rvfull_on=1"},
            {"banner_opts", "maxm_b=1"},
            {"full_opts", "maxm_f=0"},
            {"video_opts", "maxm_v=1"},
            {"rfull_opts", "maxm_rf=2"}});
    InitItem();
    item.RequestBanner();        // on, priority 1
    item.RequestInterstitial();  // on, priority 0
    item.RequestVideo();         // off, priority 1
    item.RequestRVInti();        // on, priority 2
    EXPECT_EQ(item.banners, 1);
    EXPECT_EQ(item.interstitials, 0);
    EXPECT_EQ(item.videos, 0);
    EXPECT_EQ(item.rvintis, 1);
    // A refused request sends no event either: only the banner and the rewarded interstitial
    // appear.
    EXPECT_EQ(events, (std::vector<Event>{Event::banner_request, Event::rvinterstitial_request}));

    // The policy's switches are still on; the priorities, now 0, are what stops these two
    // requests.
    item.SetActive(false);
    item.RequestBanner();
    item.RequestRVInti();
    EXPECT_EQ(item.banners, 1);
    EXPECT_EQ(item.rvintis, 1);
}

// With retry_times 3 and retry_interval 30 a unit that keeps failing is asked at 0, 30 and 60 s.
TEST_F(AdBaseTest, FailedLoadsAreRetriedWhileFewerThanRetryTimes) {
    Policy({{"ad_opts", "full_on=1;retry_times=3;retry_interval=30"}, {"full_opts", "maxm_f=1"}});
    InitItem();
    // Plays one unit's requests on a simulated clock and returns the seconds at which they were
    // made. `successAtRequest` counts from 1, so 0 means that no request succeeds.
    auto requestTimes = [&](int successAtRequest) {
        std::vector<int> times;
        int t = 0;
        // The limit of 10 ends the loop even if the item never stops allowing retries.
        for (int n = 1; n <= 10; ++n) {
            times.push_back(t);
            item.RequestInterstitial();
            // The load succeeds, which clears the count, and the next failure then counts as 1.
            if (n == successAtRequest)
                item.LoadedInterstitial(), item.FailInterstitial();
            else
                item.FailInterstitial();
            if (!item.CanRetryIntiReq()) break;
            t += item.GetRetryInterval();
        }
        return times;
    };
    // The failures raise the count to 1, 2 and 3. The first two are below `retry_times`, so waits
    // of 30 seconds follow them; the third ends the run at 60.
    EXPECT_EQ(requestTimes(0), (std::vector<int>{0, 30, 60}));
    EXPECT_EQ(item.GetInterstitialRetry(), 3);
    EXPECT_EQ(item.interstitials, 3);

    // The count is still 3 from the first run and has to be cleared, or the next run would stop
    // after one request.
    item.LoadedInterstitial();
    // A success at the second request resets the count: that failure is the first again.
    EXPECT_EQ(requestTimes(2), (std::vector<int>{0, 30, 60, 90}));

    // Banner and video failures are counted apart from the interstitial's, so each stands at 1
    // although the interstitial has reached 3 again.
    item.FailBanner();
    item.FailVideo();
    EXPECT_EQ(item.GetBannerRetry(), 1);
    EXPECT_FALSE(item.IsBannerLoadedFlag());
    EXPECT_EQ(item.GetRewardVideoRetry(), 1);
    EXPECT_TRUE(item.CanRetryVideoReq());
    // Three failures from the first run and four from the second; the successes in between sent no
    // event.
    EXPECT_EQ(std::count(events.begin(), events.end(), Event::interstitial_failed), 7);
    EXPECT_EQ(events.back(), Event::rewardvideo_failed);
}

TEST(AdVocabularyTest, EventsErrorsAndPositionsHaveTheirNumbersAndNames) {
    // The count is one more than the last event's number, 33, so an event added or moved shows up
    // here.
    EXPECT_EQ(Lumo::AdBase::AD_EVENT_COUNT, 34);
    EXPECT_EQ(static_cast<int>(Event::banner_is_show), 33);
    EXPECT_EQ(static_cast<int>(Event::mediation_inited), 32);
    EXPECT_EQ(static_cast<int>(Event::rewardvideo_closed), 20);
    EXPECT_EQ(Lumo::AdBase::AdEventName(Event::banner_request), "banner_request");
    EXPECT_EQ(Lumo::AdBase::AdEventName(Event::interstitial_show_failed),
              "interstitial_show_failed");
    EXPECT_EQ(Lumo::AdBase::AdEventName(Event::banner_is_show), "banner_is_show");
    // A number beyond the last event has no name and is given back as its digits.
    EXPECT_EQ(Lumo::AdBase::AdEventName(static_cast<Event>(34)), "34");
    EXPECT_STREQ(Lumo::AdSdkErrorName(Lumo::AdSdkError::rewardinti_show_nofill),
                 "rewardinti_show_nofill");
    EXPECT_EQ(static_cast<int>(Lumo::AdSdkError::rewardinti_show_nofill), 4);
    EXPECT_EQ(static_cast<int>(Lumo::AdBannerPosition::Custom), 2);
    // The base class can be used without an adapter: it has a name of its own and places its
    // banner at the bottom until told otherwise.
    Lumo::AdBase plain;
    EXPECT_EQ(plain.ToString(), "adbase");
    EXPECT_EQ(plain.GetBannerPosition(), Lumo::AdBannerPosition::Bottom);
    plain.SetBannerPosition(Lumo::AdBannerPosition::Top);
    EXPECT_EQ(plain.GetBannerPosition(), Lumo::AdBannerPosition::Top);
    EXPECT_FALSE(plain.IsMediationClass());
}

}  // namespace
