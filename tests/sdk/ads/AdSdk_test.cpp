// The ad orchestration: start-up, the frequency rule and both draws, the event pipeline and its
// lock, the show routine with the ad-break overlay, banners and the return from the background.
#include "sdk/ads/AdSdk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "sdk/ads/AdRules.h"
#include "tests/sdk/ads/AdPolicyFixture.h"

namespace {

using Lumo::AdBase;
using Lumo::AdSdk;
using Lumo::AdSdkError;
using AdEvent = Lumo::AdBase::AdEvent;
using adtest::AdFixture;
using adtest::BasePolicy;

// Drives AdSdk with scripted items and checks what it asks of them, what it answers its callers
// and what it announces on Messenger. A typical case adjusts BasePolicy, calls Start, sets the
// items' loaded flags, asks for a show and reports the events a network would send. Those events
// are queued, so the host must step before their effects are checked. Two clocks are in play:
// stepping the host moves delays and the overlay, while changing now moves the cool-down and the
// resume rule. The AdRulesTest cases call the rule functions directly, without a scene.
class AdSdkTest : public AdFixture {
protected:
    void Listen() {
        Lumo::Messenger::AddListener<AdSdkError>("MESSAGE_ADSDK_ERROR_EVENT",
                                                 [this](AdSdkError e) { errors.push_back(e); });
        Lumo::Messenger::AddListener<AdBase*, AdEvent>(
            "MESSAGE_ADSDK_EVENT", [this](AdBase* ad, AdEvent e) {
                // Entries read item:event, for example "b:banner_show".
                fired.push_back(ad->ToString() + ":" + AdBase::AdEventName(e));
            });
    }
    std::vector<AdSdkError> errors;
    std::vector<std::string> fired;
};

TEST_F(AdSdkTest, RefusesEveryShowBeforeItsItemsExist) {
    AdSdk* ads = AdSdk::Instance();
    ASSERT_NE(ads, nullptr);
    int called = 0;
    // The first round asks before any Init, the second after an Init that had neither canvas nor
    // factory; the answers must be the same.
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(ads->IsVideoReady());
        EXPECT_EQ(ads->GetVideoReadyCount(), 0);
        EXPECT_FALSE(ads->ShowSmartInterstitial(3));
        EXPECT_FALSE(ads->ShowInterstitial({}, Callback<>([&] { ++called; })));
        ads->ShowRewardedVideo(Callback<bool>([&](bool) { ++called; }));
        host.Step(3);
        ads->Init(nullptr, nullptr, true);
    }
    // The two flags differ: isInited follows the call to Init, while isAdInited waits for the
    // items.
    EXPECT_TRUE(ads->isInited());
    EXPECT_FALSE(ads->isAdInited());
    // A show refused this early drops its callback instead of answering false.
    EXPECT_EQ(called, 0);
}

TEST_F(AdSdkTest, DelayCallbackWaitsItsSecondsAlsoWhenAskedFromAnotherThread) {
    AdSdk* ads = AdSdk::Instance();
    int called = 0;
    ads->DelayCallback(0.5f, Callback<>([&] { ++called; }));
    host.StepSeconds(0.3);
    // The join puts this request in the queue at 0.3 s, so it falls due just after 0.8 s. Adding
    // 10 instead of 1 tells the two callbacks apart: 1 at 0.6 s, 11 at 0.9 s.
    std::thread([&] { ads->DelayCallback(0.5f, Callback<>([&] { called += 10; })); }).join();
    host.StepSeconds(0.1);
    EXPECT_EQ(called, 0);
    host.StepSeconds(0.2);
    EXPECT_EQ(called, 1);
    host.StepSeconds(0.3);
    EXPECT_EQ(called, 11);  // started at the next drain, on the main thread
}

TEST_F(AdSdkTest, PolicyLateByTwentySecondsIsReportedOnceAndStartUpKeepsWaiting) {
    Listen();
    AdSdk* ads = AdSdk::Instance();
    // AdConfig is never given a source here, so the policy stays missing for the whole case.
    ads->Init(
        nullptr, [](const std::string&) -> AdBase* { return nullptr; }, true);
    host.StepSeconds(19.9, 0.05);
    EXPECT_TRUE(errors.empty());
    // The steps add up to 20.2 s, just past the limit that 19.9 s had not reached.
    host.StepSeconds(0.3, 0.05);
    EXPECT_EQ(errors, std::vector<AdSdkError>{AdSdkError::fetch_remoteconfig_error});
    host.StepSeconds(40, 0.2);
    // After 60.2 s in all there is still one error, so the report is not repeated every twenty
    // seconds.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(ads->isAdInited());
}

TEST(AdRulesTest, FrequencyRule) {
    using Lumo::adrules::AllowSmartInterstitial;
    // Counting mode, every 3rd: 3 and 6 (and 0) only.
    std::vector<int> allowed;
    // The arguments are the mode, the cool-down in seconds, times, the caller's count and the
    // seconds since the last interstitial.
    for (int t = 0; t <= 6; ++t)
        if (AllowSmartInterstitial(0, 0, 3, t, 0)) allowed.push_back(t);
    EXPECT_EQ(allowed, (std::vector<int>{0, 3, 6}));
    EXPECT_FALSE(AllowSmartInterstitial(0, 0, 0, 3, 1e9));  // times 0: never
    // 4 is a multiple of -2, so a bare remainder test would let it through; a negative times must
    // refuse by itself.
    EXPECT_FALSE(AllowSmartInterstitial(0, 0, -2, 4, 1e9));
    // Cool-down mode, 60 s: 30 s later refused, 59.9 refused, 60 allowed; cd 0 always.
    EXPECT_FALSE(AllowSmartInterstitial(1, 60, 3, 1, 30));
    EXPECT_FALSE(AllowSmartInterstitial(1, 60, 3, 1, 59.9));
    EXPECT_TRUE(AllowSmartInterstitial(1, 60, 3, 1, 60));
    EXPECT_TRUE(AllowSmartInterstitial(1, 0, 3, 1, 0));
}

TEST(AdRulesTest, EngagementHold) {
    using Lumo::adrules::HoldInterstitial;
    struct Case {
        int levels, minutes, finished;
        double played;
        bool held;
    };
    // The hold ends only when both limits are reached: 3 levels with 4.99 minutes is held, 3 with
    // 5 is not. A limit of 0 or less switches off its half, so {3, 0, 3, 0} passes without any
    // time played.
    const Case cases[] = {
        {3, 5, 0, 0, true},    {3, 5, 2, 60, true}, {3, 5, 3, 4.99, true}, {3, 5, 3, 5, false},
        {3, 5, 40, 90, false}, {3, 0, 2, 0, true},  {3, 0, 3, 0, false},   {0, 5, 0, 4.9, true},
        {0, 5, 0, 5, false},   {0, 0, 0, 0, false}, {-1, -1, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HoldInterstitial(c.levels, c.minutes, c.finished, c.played), c.held)
            << c.levels << "/" << c.minutes << " with " << c.finished << " levels, " << c.played
            << " minutes";
}

TEST(AdRulesTest, BothDrawsAsWritten) {
    using Lumo::adrules::InterstitialDraw;
    using Lumo::adrules::RewardedDraw;
    const std::vector<int> weights = {1, 3};
    // r from 0 to total - 1 = 3.
    std::vector<int> inter, rewarded;
    for (int r = 0; r < 4; ++r) {
        // The results fit running sums of 1 and 4. The interstitial draw takes the first sum that
        // is at least r, the rewarded draw the first that is greater than r, so they part at r =
        // 1: index 0 against index 1.
        inter.push_back(InterstitialDraw(weights, r));
        rewarded.push_back(RewardedDraw(weights, r));
    }
    EXPECT_EQ(inter, (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(rewarded, (std::vector<int>{0, 1, 1, 1}));
    // A weight of 0 is never drawn; no candidate gives none.
    EXPECT_EQ(RewardedDraw(std::vector<int>{0, 2}, 0), 1);
    // -1 means that nobody was chosen; candidates whose weights are all 0 count the same as an
    // empty list.
    EXPECT_EQ(RewardedDraw(std::vector<int>{0, 0}, 0), -1);
    EXPECT_EQ(InterstitialDraw(std::vector<int>{}, 0), -1);
    EXPECT_EQ(RewardedDraw(std::vector<int>{}, 0), -1);
}

TEST_F(AdSdkTest, PlainModeMakesItsItemsAndRequestsAtOnce) {
    factory["m"] = true;
    auto policy = BasePolicy();
    // b=0 switches b off although the factory could make it, so a is the only one left.
    policy["ad_provider"] = "m=1;a=1;zz=1;b=0";
    AdSdk* ads = Start(policy);
    ASSERT_TRUE(ads->isAdInited());
    ASSERT_EQ(ads->adList().size(), 1u);  // the mediation class and the unknown name are skipped
    EXPECT_EQ(ads->adList()[0].first, "a");
    EXPECT_TRUE(ads->isRequestAd());
    // Comparing the whole list fixes the order of the requests and shows that nothing was shown
    // during start-up.
    EXPECT_EQ(Item("a")->calls,
              (std::vector<std::string>{"RequestBanner", "RequestInterstitial", "RequestVideo"}));
}

TEST_F(AdSdkTest, MediationModeRequestsOnlyAfterTheFirstMediationInited) {
    factory["m"] = true;
    auto policy = BasePolicy();
    // With this option the items come from adm_provider, which lists m and a, instead of
    // ad_provider with a and b.
    policy["ad_opts"] += ";mediation2=1";
    AdSdk* ads = Start(policy);
    ASSERT_EQ(ads->adList().size(), 2u);
    host.Step(5);
    EXPECT_FALSE(ads->isRequestAd());
    EXPECT_TRUE(Item("m")->calls.empty());
    Item("a")->Report(AdEvent::mediation_inited);  // not a mediation class: ignored
    host.Step(2);
    EXPECT_FALSE(ads->isRequestAd());
    Item("m")->Report(AdEvent::mediation_inited);
    host.Step(2);
    EXPECT_TRUE(ads->isRequestAd());
    EXPECT_EQ(Item("m")->Count("RequestInterstitial"), 1);
    // The report from m releases the requests of all items, including a, whose own report was
    // ignored.
    EXPECT_EQ(Item("a")->Count("RequestInterstitial"), 1);
    // A repeated report must not request again; the count below stays at 1.
    Item("m")->Report(AdEvent::mediation_inited);
    host.Step(2);
    EXPECT_EQ(Item("m")->Count("RequestInterstitial"), 1);
}

TEST_F(AdSdkTest, SkipVersionCreatesNothingAndShowsReportNoNoFill) {
    Listen();
    auto policy = BasePolicy();
    // Naming the running version itself makes the policy switch the ads off for this build.
    policy["ad_opts"] += std::string(";skip_version=") + JL_APP_VERSION;
    AdSdk* ads = Start(policy);
    host.Step(5);
    EXPECT_FALSE(ads->isAdInited());
    EXPECT_TRUE(made.empty());
    EXPECT_FALSE(ads->IsVideoReady());
    EXPECT_FALSE(ads->ShowInterstitial({}, nullptr));
    ads->ShowRewardedVideo(nullptr);
    // A refusal because no items exist is not a no-fill; that error is kept for items that have
    // nothing loaded.
    EXPECT_TRUE(errors.empty());
}

TEST_F(AdSdkTest, SmartInterstitialCountsOrCoolsDown) {
    auto policy = BasePolicy();
    AdSdk* ads = Start(policy);
    // An interstitial stays loaded throughout, so the refusals at 1, 2, 4 and 5 come from the
    // counting rule.
    Item("a")->interstitial = true;
    std::vector<int> shown;
    for (int t = 1; t <= 6; ++t)
        if (ads->ShowSmartInterstitial(t)) shown.push_back(t);
    EXPECT_EQ(shown, (std::vector<int>{3, 6}));
}

// A fresh install: every interstitial (smart, plain and the resume advert alike) waits for the
// third finished level and the fifth minute; rewarded videos stay the player's to choose.
TEST_F(AdSdkTest, FullHoldKeepsEveryInterstitialBackUntilThePlayerIsEngaged) {
    auto policy = BasePolicy();
    // A cool-down of 0 lets every call pass the frequency rule, which leaves the hold as the only
    // reason for a refusal.
    policy["full_opts_extra"] = "full_mode=1;cd=0";
    policy["full_hold"] = "levels=3;minutes=5";
    policy["app_opts"] = "resume_ad=1";
    AdSdk* ads = Start(policy);
    Item("b")->interstitial = true;
    Item("b")->video = true;
    EXPECT_FALSE(ads->ShowSmartInterstitial(1));  // no engagement hook: a new player
    Lumo::AdEngagement engaged;
    // The capture is by reference, so each later assignment to engaged is what the next show
    // reads.
    ads->engagementCallback = [&] { return engaged; };
    // Every pair misses at least one limit: {2, 30.0} lacks a level, {3, 4.9} and {40, 1.0} lack
    // minutes.
    for (auto [levels, minutes] : {std::pair{0, 0.0}, {2, 30.0}, {3, 4.9}, {40, 1.0}}) {
        engaged = {levels, minutes};
        EXPECT_FALSE(ads->ShowSmartInterstitial(1)) << levels << " levels, " << minutes << " min";
        EXPECT_FALSE(ads->ShowInterstitial({}, nullptr));
    }
    ads->OnApplicationPause(true);
    now += std::chrono::minutes(11);
    ads->OnApplicationPause(false);
    host.Step(3);
    // This covers all three routes at once: smart, plain and the return after eleven minutes away.
    EXPECT_EQ(Item("b")->Count("ShowInterstitial"), 0);
    int paid = 0;
    ads->ShowRewardedVideo(Callback<bool>([&](bool earned) { paid += earned; }));
    EXPECT_EQ(Item("b")->Count("ShowRewardedVideo"), 1);

    // Exactly on both limits, which is enough to end the hold.
    engaged = {3, 5.0};
    EXPECT_TRUE(ads->ShowSmartInterstitial(1));
    host.Step(3);
    EXPECT_EQ(Item("b")->Count("ShowInterstitial"), 1);
}

// With levels=0;minutes=0 the frequency rule is exactly the one without a hold (the case above),
// for a player who has done nothing yet.
TEST_F(AdSdkTest, FullHoldOfZeroAndZeroLeavesTheFrequencyRuleAsItWas) {
    auto policy = BasePolicy();  // counting, every 3rd
    policy["full_hold"] = "levels=0;minutes=0";
    AdSdk* ads = Start(policy);
    // The hook reports a default engagement, so limits of zero have to be met by a player without
    // any progress.
    ads->engagementCallback = [] { return Lumo::AdEngagement{}; };
    Item("a")->interstitial = true;
    std::vector<int> shown;
    for (int t = 1; t <= 6; ++t)
        if (ads->ShowSmartInterstitial(t)) shown.push_back(t);
    EXPECT_EQ(shown, (std::vector<int>{3, 6}));
}

TEST_F(AdSdkTest, CoolDownCountsFromTheLastStartAndTheFirstCallPasses) {
    auto policy = BasePolicy();
    policy["full_opts_extra"] = "full_mode=1;cd=60;times=3";
    AdSdk* ads = Start(policy);
    Item("b")->interstitial = true;
    EXPECT_TRUE(ads->ShowSmartInterstitial(1));  // the first of the run
    now += std::chrono::seconds(30);
    EXPECT_FALSE(ads->ShowSmartInterstitial(2));
    now += std::chrono::milliseconds(29900);
    EXPECT_FALSE(ads->ShowSmartInterstitial(3));
    // 30 + 29.9 + 0.1 makes 60 s since the first show. The two refused calls in between did not
    // restart the cool-down, or this one would be refused as well.
    now += std::chrono::milliseconds(100);
    EXPECT_TRUE(ads->ShowSmartInterstitial(4));
}

TEST_F(AdSdkTest, InterstitialDrawHonoursWeightsAndExclusions) {
    Listen();
    AdSdk* ads = Start(BasePolicy());  // a weighs 1, b weighs 3
    Item("a")->interstitial = Item("b")->interstitial = true;
    // Draws 0 and 1 go to a, 2 and 3 to b, which gives two shows each in spite of the weights 1
    // and 3.
    for (int r = 0; r < 4; ++r) {
        draw = r;
        ASSERT_TRUE(ads->ShowInterstitial({}, nullptr));
        host.Step();
    }
    EXPECT_EQ(Item("a")->Count("ShowInterstitial"), 2);
    EXPECT_EQ(Item("b")->Count("ShowInterstitial"), 2);
    // An excluded item is never chosen, even as the only one loaded: a no-fill then.
    Item("b")->interstitial = false;
    EXPECT_FALSE(ads->ShowInterstitial({"a"}, nullptr));
    // The single error belongs to the excluded show; the four shows before it raised none.
    EXPECT_EQ(errors, std::vector<AdSdkError>{AdSdkError::interstitial_show_nofill});
}

TEST_F(AdSdkTest, CloseCallbackRunsOnceAtTheNextCloseOfAnyItem) {
    AdSdk* ads = Start(BasePolicy());
    Item("a")->interstitial = true;
    int closed = 0;
    ASSERT_TRUE(ads->ShowInterstitial({}, [&] { ++closed; }));
    EXPECT_FALSE(ads->CanShowResumeAd());
    // The waiting callback belongs to AdSdk and not to the item shown, so b's close uses it up.
    // The failure reported by a in the same frame then finds none, and closed stays at 1.
    Item("b")->Report(AdEvent::interstitial_closed);
    Item("a")->Report(AdEvent::interstitial_show_failed);
    host.Step();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(ads->CanShowResumeAd());
    // A refused show still replaces the waiting callback.
    Item("a")->interstitial = false;
    ads->ShowInterstitial({}, [&] { closed += 10; });
    Item("a")->Report(AdEvent::interstitial_closed);
    host.Step();
    // 1 from the first callback plus 10 from the one that the refused show had left waiting.
    EXPECT_EQ(closed, 11);
}

TEST_F(AdSdkTest, RewardedVideoResultsComeFromTheEvents) {
    AdSdk* ads = Start(BasePolicy());
    Item("a")->video = true;
    ASSERT_TRUE(ads->IsVideoReady());
    std::vector<std::string> results;
    auto record = [&](const char* tag) {
        // Each result is stored as its tag with "+" for true or "-" for false, so the final list
        // shows which callback ran, in what order and with what answer.
        return Callback<bool>(
            [&results, tag](bool r) { results.push_back(std::string(tag) + (r ? "+" : "-")); });
    };
    // Watched: true once; the close afterwards calls nothing.
    ads->ShowRewardedVideo(record("watched"));
    EXPECT_FALSE(ads->CanShowResumeAd());
    // All three events are handled in a single step, in the order sent. The finish takes the
    // callback with true, so the close has nothing left to call.
    Item("a")->Report(AdEvent::rewardvideo_opened);
    Item("a")->Report(AdEvent::rewardvideo_finished);
    Item("a")->Report(AdEvent::rewardvideo_closed);
    host.Step();
    EXPECT_TRUE(ads->CanShowResumeAd());
    // Closed early: false once.
    ads->ShowRewardedVideo(record("closed"));
    Item("a")->Report(AdEvent::rewardvideo_closed);
    host.Step();
    // A second video replaces a waiting callback, which is never called.
    ads->ShowRewardedVideo(record("replaced"));
    ads->ShowRewardedVideo(record("second"));
    // A failed show answers false, just as an early close does.
    Item("a")->Report(AdEvent::rewardvideo_show_failed);
    host.Step();
    EXPECT_EQ(results, (std::vector<std::string>{"watched+", "closed-", "second-"}));
    // Watched, closed, replaced and second: the replaced video was also passed on to the item,
    // only its callback was lost.
    EXPECT_EQ(Item("a")->Count("ShowRewardedVideo"), 4);

    // Without a waiting callback a reward is announced on the bus.
    int announced = 0;
    Lumo::Messenger::AddListener("MESSAGE_REWARDED_VIDEO_COMPLETE", [&] { ++announced; });
    ads->ShowRewardedVideo();
    Item("a")->Report(AdEvent::rewardvideo_finished);
    host.Step();
    EXPECT_EQ(announced, 1);
}

TEST_F(AdSdkTest, RewardedDrawTakesTheFirstOnlyForZero) {
    AdSdk* ads = Start(BasePolicy());  // video weights a 1, b 3
    Item("a")->video = Item("b")->video = true;
    // Only r = 0 picks a; 1, 2 and 3 pick b. The split of 1 to 3 follows the weights, unlike the
    // interstitial draw with the same numbers.
    for (int r = 0; r < 4; ++r) {
        draw = r;
        ads->ShowRewardedVideo(nullptr);
    }
    EXPECT_EQ(Item("a")->Count("ShowRewardedVideo"), 1);
    EXPECT_EQ(Item("b")->Count("ShowRewardedVideo"), 3);
}

TEST_F(AdSdkTest, NothingLoadedMeansNoFillAndNoCallback) {
    Listen();
    AdSdk* ads = Start(BasePolicy());
    int called = 0;
    ads->ShowRewardedVideo([&](bool) { ++called; });
    // It starts as true so that the false checked below can only have come from the callback.
    bool rvResult = true;
    ads->ShowRewardInterstitial([&](bool r) { rvResult = r; });
    host.Step();
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(rvResult);  // a rewarded interstitial that cannot show answers false at once
    // One error for each refused call, in the order of the calls.
    EXPECT_EQ(errors, (std::vector<AdSdkError>{AdSdkError::rewardvideo_show_nofill,
                                               AdSdkError::rewardinti_show_nofill}));
    Item("b")->rvInterstitial = true;
    ads->ShowRewardInterstitial([&](bool r) { rvResult = r; });
    Item("b")->Report(AdEvent::rvinterstitial_finished);
    host.Step();
    EXPECT_TRUE(rvResult);
}

TEST_F(AdSdkTest, AdAfterRateStopsBannersInterstitialsAndRectanglesButNotVideos) {
    auto policy = BasePolicy();
    policy["app_opts"] = "ad_after_rate=1";
    AdSdk* ads = Start(policy);
    // Every item has all three formats loaded, so a refusal below is due to the option and not to
    // a missing ad.
    for (auto* item : {Item("a"), Item("b")})
        item->banner = item->interstitial = item->video = true;
    ads->ShowBanner();
    EXPECT_EQ(ads->CurrentBanner(), nullptr);
    EXPECT_FALSE(ads->ShowInterstitial({}, nullptr));
    EXPECT_FALSE(ads->IsRectangleReady());
    ads->ShowRewardedVideo(nullptr);
    // The sum holds whichever of the two the draw picks.
    EXPECT_EQ(Item("a")->Count("ShowRewardedVideo") + Item("b")->Count("ShowRewardedVideo"), 1);
    // Until this hook is set the player counts as not having rated; once it answers true,
    // interstitials are allowed again.
    ads->isUserRatedCallback = [] { return true; };
    EXPECT_TRUE(ads->ShowInterstitial({}, nullptr));
}

TEST_F(AdSdkTest, BannerTakesTheHighestPriorityAndComesBackAfterEvents) {
    Listen();
    AdSdk* ads = Start(BasePolicy());  // banner priorities a 1, b 2
    std::vector<bool> states;
    ads->bannerStateCallback = [&](bool s) { states.push_back(s); };
    Item("a")->banner = true;
    Item("a")->Report(AdEvent::banner_loaded);  // auto-show is on
    host.Step();
    EXPECT_EQ(ads->CurrentBanner(), Item("a"));
    Item("b")->banner = true;
    Item("b")->Report(AdEvent::banner_loaded);
    host.Step();
    // Priority 2 beats 1, so b takes over from a banner already on screen, and a is told to hide.
    EXPECT_EQ(ads->CurrentBanner(), Item("b"));
    EXPECT_EQ(Item("a")->Count("HideBanner"), 1);
    // The scripted item never reports banner_show itself, so this event comes from AdSdk.
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "b:banner_show"), 1);
    // Auto-show would bring b back at its next banner_loaded; a false answer from this hook
    // prevents it.
    ads->checkShowBannerCallback = [] { return false; };
    ads->HideBanner();
    Item("b")->Report(AdEvent::banner_loaded);
    host.Step();
    EXPECT_EQ(ads->CurrentBanner(), nullptr);
    // The first true is a's banner, the false and true after it are the change to b, and the last
    // false is HideBanner.
    EXPECT_EQ(states, (std::vector<bool>{true, false, true, false}));
}

TEST_F(AdSdkTest, AdBreakOverlayAnnouncesTheItemsInterstitialForOneSecond) {
    auto policy = BasePolicy();
    policy["ad_break"] = "b=1";
    AdSdk* ads = Start(policy);
    engine::GameObject* canvas = engine::GameObject::Create("CanvasAd");
    ads->Init(canvas, nullptr, true);  // a later call only moves the items
    int made = 0;
    // The callback returns an object without a parent; AdSdk puts it under the canvas given to the
    // second Init.
    ads->SetAdBreakItemCallback([&] {
        ++made;
        return engine::GameObject::Create("Overlay");
    });
    Item("a")->interstitial = Item("b")->interstitial = true;
    draw = 3;  // b
    ASSERT_TRUE(ads->ShowInterstitial({}, nullptr));
    engine::GameObject* overlay = ads->AdBreakObject();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->parent(), canvas);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_TRUE(AdSdk::IsFullScreenAdShowing()) << "a game's clock stands still under it";
    // 0.9 s is still inside the announcement and 1.1 s is past it, so the item's show must fall
    // between the two checks.
    host.StepSeconds(0.9);
    EXPECT_EQ(Item("b")->Count("ShowInterstitial"), 0);
    host.StepSeconds(0.2);
    EXPECT_EQ(Item("b")->Count("ShowInterstitial"), 1);
    EXPECT_FALSE(overlay->activeSelf());  // hidden right after the show call
    EXPECT_FALSE(AdSdk::IsFullScreenAdShowing()) << "the fake item shows nothing on screen";
    // An item not named in ad_break is shown at once.
    draw = 0;
    ASSERT_TRUE(ads->ShowInterstitial({}, nullptr));
    EXPECT_EQ(Item("a")->Count("ShowInterstitial"), 1);
    // Two shows but one overlay, since the item shown at once needed none.
    EXPECT_EQ(made, 1);
}

TEST_F(AdSdkTest, ResumeAdNeedsItsMinutesAndNoAdOfOurOwnBehindThePause) {
    auto policy = BasePolicy();
    policy["app_opts"] = "resume_ad=1";
    policy["full_opts_extra"] = "times=0;video_menu=10";  // the counting rule would refuse all
    AdSdk* ads = Start(policy);
    Item("a")->interstitial = true;
    host.Pause(true);
    // video_menu=10 sets the minutes away that are needed: 9 are refused and exactly 10 are
    // enough.
    now += std::chrono::minutes(9);
    host.Pause(false);
    EXPECT_EQ(Item("a")->Count("ShowInterstitial"), 0);
    host.Pause(true);
    now += std::chrono::minutes(10);
    host.Pause(false);
    EXPECT_EQ(Item("a")->Count("ShowInterstitial"), 1);
    // Items hear of both returns, including the one that showed no advert.
    EXPECT_EQ(Item("a")->Count("OnPause(false)"), 2);
    // Back from a rewarded video of this system: nothing.
    Item("a")->video = true;
    ads->ShowRewardedVideo(nullptr);
    host.Pause(true);
    // Thirty minutes would be plenty, but the video has reported no close, so the pause counts as
    // its own.
    now += std::chrono::minutes(30);
    host.Pause(false);
    EXPECT_EQ(Item("a")->Count("ShowInterstitial"), 1);
}

// Ad items may report from any thread: several threads post at once while frames run, and every
// event is acted on once, on the main thread, each thread's events in the order it sent them.
TEST_F(AdSdkTest, EventsFromSeveralThreadsWhileFramesRun) {
    AdSdk* ads = Start(BasePolicy());
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::vector<int>> seen(kThreads);
    const std::thread::id main = std::this_thread::get_id();
    std::atomic<int> offMain{0};
    // Holds the threads back until all of them exist and the listener is registered, so they post
    // together and no click goes uncounted.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kEach; ++i) {
                // Of the 500 turns, i = 0, 5, 10 and so on send a click, 100 per thread; the other
                // 400 post a task.
                if (i % 5 == 0) {
                    ads->OnAdEvent(Item("a"), AdEvent::banner_click);
                } else {
                    // t and i are copied because the task runs later, when the loop has moved on.
                    AdSdk::PostToMainThread([&, t, i] {
                        if (std::this_thread::get_id() != main) ++offMain;
                        // No lock is needed as long as every task runs on the main thread, which
                        // offMain checks.
                        seen[t].push_back(i);
                    });
                }
            }
        });
    }
    int clicks = 0;
    Lumo::Messenger::AddListener<AdBase*, AdEvent>("MESSAGE_ADSDK_EVENT", [&](AdBase*, AdEvent e) {
        if (e == AdEvent::banner_click) ++clicks;
    });
    go = true;
    for (int frame = 0; frame < 200; ++frame) host.Step();
    for (auto& th : threads) th.join();
    // Events posted after the last of the 200 frames are still queued once the threads have ended;
    // these steps handle them.
    host.Step(2);
    EXPECT_EQ(offMain.load(), 0);
    // 4 threads × 500 / 5 makes 400 clicks.
    EXPECT_EQ(clicks, kThreads * kEach / 5);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach - kEach / 5)) << t;
        // Sorted numbers mean that each thread's tasks kept their order; how the threads
        // interleave is left open.
        EXPECT_TRUE(std::is_sorted(seen[t].begin(), seen[t].end())) << t;
    }
}

TEST_F(AdSdkTest, AnEventWithoutAnItemIsDropped) {
    Listen();
    AdSdk* ads = Start(BasePolicy());
    host.Step();
    // Clears whatever start-up announced, so that only the event below could fill the list.
    fired.clear();
    // Called directly because Report always passes its own item and cannot send a null one.
    ads->OnAdEvent(nullptr, AdEvent::rewardvideo_finished);
    host.Step();
    EXPECT_TRUE(fired.empty());
}

}  // namespace
