// AnalyticsManager before and after Init: dropped reports, fan-out, service choice by mode.
#include "sdk/analytics/AnalyticsManager.h"

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "sdk/core/Messenger.h"

namespace {

using Lumo::AnalyticsAbstract;
using Lumo::AnalyticsManager;

// Checks AnalyticsManager in two stages: first with Recorder services that write their calls as
// text into one shared vector, then with the real adapters, whose JSON lines are read back from a
// temporary folder. Init hands the manager its list of services and has to come first, since
// earlier reports are dropped. After that a report goes to the services in list order, or only to
// those of a given mode. The later tests add messages from the bus, pausing, the milestones of
// LumoGameAnalytics and the stored consent answer.
struct Recorder : AnalyticsAbstract {
    explicit Recorder(Mode m, std::vector<std::string>* log) : mode(m), calls(log) {}
    Mode mode;
    // Not owned. Both recorders write to the same vector, which makes the order between services
    // visible as well.
    std::vector<std::string>* calls;
    // Any mode other than GA is written as FB, which is enough for the two modes used here.
    std::string Name() const { return mode == Mode::GA ? "GA" : "FB"; }
    void Init() override { calls->push_back(Name() + " Init"); }
    void StartLevel(const std::string& l1, const std::string&) override {
        calls->push_back(Name() + " Start " + l1);
    }
    void FinishLevel(const std::string& l1, const std::string&) override {
        calls->push_back(Name() + " Finish " + l1);
    }
    void FailLevel(const std::string& l1, const std::string&) override {
        calls->push_back(Name() + " Fail " + l1);
    }
    void OnEvent(const std::string& name) override { calls->push_back(Name() + " " + name); }
    void OnEvent(const std::string& name, const Lumo::EventValues& values) override {
        std::string line = Name() + " " + name;
        // The pairs are appended as " key=value", so an event with one pair reads "GA NoMatch
        // NoMatch=Daily_35".
        for (const auto& [k, v] : values) line += " " + k + "=" + v;
        calls->push_back(line);
    }
    Mode GetMode() const override { return mode; }
};

class AnalyticsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Lumo::ResetSingletonsForTest(); }
    // Builds a new list on each call, because the manager takes ownership of the one it receives.
    // GA comes before Firebase, and the expected logs depend on that order.
    std::vector<std::unique_ptr<AnalyticsAbstract>> Services() {
        std::vector<std::unique_ptr<AnalyticsAbstract>> list;
        list.push_back(std::make_unique<Recorder>(AnalyticsAbstract::Mode::GA, &calls));
        list.push_back(std::make_unique<Recorder>(AnalyticsAbstract::Mode::Firebase, &calls));
        return list;
    }
    engine::Scene scene;
    std::vector<std::string> calls;
};

TEST_F(AnalyticsManagerTest, ReportsBeforeInitAreDroppedAndInitRunsOnce) {
    auto* manager = AnalyticsManager::Instance();
    ASSERT_NE(manager, nullptr);
    // Neither report may turn up later: the log checked below holds nothing but the two Init
    // lines, so early reports are not kept for replay.
    manager->OnEvent("DoHint", "Normal_3");
    manager->StartLevel("3");
    EXPECT_FALSE(manager->isReady());

    bool announced = false;
    // The listener is added before Init, which sends the message while it runs.
    Lumo::Messenger::AddListener(AnalyticsManager::MESSAGE_ANALYTICS_INIT,
                                 Callback<>([&] { announced = true; }));
    manager->Init(Services());
    manager->Init(Services());  // ignored: the first list stays
    EXPECT_TRUE(manager->isReady());
    EXPECT_TRUE(announced);
    // The second list writes to the same log, so initialising it too would give four lines instead
    // of two.
    EXPECT_EQ(calls, (std::vector<std::string>{"GA Init", "FB Init"}));
    EXPECT_EQ(manager->analyticsList().size(), 2u);
}

TEST_F(AnalyticsManagerTest, FansOutAndChoosesByMode) {
    auto* manager = AnalyticsManager::Instance();
    manager->Init(Services());
    // Drops the two Init lines so that the comparison covers the reports alone.
    calls.clear();
    manager->StartLevel("7");
    manager->FinishLevel("7");
    manager->FailLevel("8");
    // A single text value is turned into a pair whose key is the event name itself.
    manager->OnEvent("NoMatch", "Daily_35");
    manager->OnEvent("OnlyGa", AnalyticsAbstract::Mode::GA);
    // No service in the list has this mode, so the event goes nowhere and no other service takes
    // it over.
    manager->OnEvent("Nobody", AnalyticsAbstract::Mode::Facebook);
    // An event with an empty set of values is not passed on, unlike one reported by name alone.
    manager->OnEvent("Empty", Lumo::EventValues{});
    EXPECT_EQ(calls,
              (std::vector<std::string>{"GA Start 7", "FB Start 7", "GA Finish 7", "FB Finish 7",
                                        "GA Fail 8", "FB Fail 8", "GA NoMatch NoMatch=Daily_35",
                                        "FB NoMatch NoMatch=Daily_35", "GA OnlyGa"}));
}

}  // namespace

// --- The manager with the two real adapters writing their events files ---

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/PlayerPrefs.h"
#include "sdk/ads/AdBase.h"
#include "sdk/analytics/AnalyticsConsent.h"
#include "sdk/analytics/FirebaseAnalytics.h"
#include "sdk/analytics/GaAnalytics.h"
#include "sdk/analytics/LumoGameAnalytics.h"
#include "sdk/core/TimerUtils.h"
#include "services/LoopbackCollector.h"

namespace {

namespace fs = std::filesystem;
using services::Json;

// Runs the manager with the GameAnalytics and Firebase adapters. Each writes one JSON object per
// line to its own file, and the helpers turn those files into lists that can be compared.
class AnalyticsServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Lumo::ResetSingletonsForTest();
        engine::PlayerPrefs::OpenInMemory();
        dir = fs::temp_directory_path() /
              ("jl_manager_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        // A test clock may refer to local variables of its test, so it must not stay installed for
        // the next one.
        Lumo::TimerUtils::SetClockForTest({});
    }
    // Service name and folder decide the file that Lines reads: "ga" ends up in
    // analytics/ga_events.jsonl under the test's folder.
    services::AnalyticsClientOptions Options(const std::string& service) {
        services::AnalyticsClientOptions o;
        o.service = service;
        o.folder = dir.string();
        return o;
    }
    // Fresh manager with the GameAnalytics adapter and a Firebase one (ready or not).
    AnalyticsManager* Start(bool firebaseReady = true) {
        std::vector<std::unique_ptr<AnalyticsAbstract>> list;
        list.push_back(std::make_unique<Lumo::GaAnalytics>(Options("ga")));
        list.push_back(
            std::make_unique<Lumo::FirebaseAnalytics>(firebaseReady, Options("firebase")));
        auto* manager = AnalyticsManager::Instance();
        manager->Init(std::move(list));
        return manager;
    }
    // A file that was never written gives an empty list, which is how a test sees that a service
    // sent nothing. A line that is not JSON makes parse throw and fails the test.
    std::vector<Json> Lines(const std::string& service) {
        std::vector<Json> lines;
        std::ifstream in(dir / "analytics" / (service + "_events.jsonl"));
        for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
        return lines;
    }
    // GameAnalytics design ids in order.
    std::vector<std::string> DesignIds() {
        std::vector<std::string> ids;
        // Progression and business lines share the file with the design events and are skipped
        // here.
        for (const auto& l : Lines("ga"))
            if (l["kind"] == "design") ids.push_back(l["id"]);
        return ids;
    }
    // Firebase events as "name {params}".
    std::vector<std::string> FirebaseEvents() {
        std::vector<std::string> out;
        for (const auto& l : Lines("firebase"))
            out.push_back(l["name"].get<std::string>() + " " + l["params"].dump());
        return out;
    }
    engine::Scene scene;
    fs::path dir;
};

TEST_F(AnalyticsServicesTest, EventsReachEachServiceInItsForm) {
    auto* manager = Start();
    manager->OnEvent("NoMatch", std::string("Daily_35"));
    // GameAnalytics builds one id, Six:1:3:4:5, in which 6 and 7 have no place, while Firebase
    // receives all seven pairs.
    manager->OnEvent(
        "Six",
        Lumo::EventValues{
            {"a", "1"}, {"b", ""}, {"c", "3"}, {"d", "4"}, {"e", "5"}, {"f", "6"}, {"g", "7"}});
    // The colon separates the parts of a GameAnalytics id. Firebase does not take such a name, so
    // this event is absent from its list.
    manager->OnEvent("Notification:NtfOn");
    manager->OnEvent("OnlyGa", AnalyticsAbstract::Mode::GA);
    manager->OnEvent("Nobody", AnalyticsAbstract::Mode::Facebook);
    manager->OnEvent("OpenGooglePlayAppDetail", 1.0f);
    // The dots of the package name are removed for both services: a.b.c becomes abc.
    manager->OnAdRecommendEvent("AD_RECOMMEND_ICON", "a.b.c");
    manager->OnAdRecommendEvent("AD_RECOMMEND_QUIT", "");
    manager->StartLevel("4");
    manager->FinishLevel("4", 120);
    manager->FailLevel("5");
    // The price is given in whole currency units. GameAnalytics stores it in cents, Firebase as
    // 0.125.
    manager->BusinessEvent("hints10", "USD", 1, 0.125f, "");

    EXPECT_EQ(DesignIds(),
              (std::vector<std::string>{"NoMatch:Daily_35", "Six:1:3:4:5", "Notification:NtfOn",
                                        "OnlyGa", "OpenGooglePlayAppDetail",
                                        "AD_RECOMMEND_ICON:abc", "AD_RECOMMEND_QUIT:"}));
    const auto ga = Lines("ga");
    // Index 4 is the fifth report that reached GameAnalytics, since the Facebook one left no line.
    // The number travels beside the id, not inside it.
    EXPECT_EQ(ga[4]["value"], 1.0);
    std::vector<std::string> progression;
    for (const auto& l : ga)
        if (l["kind"] == "progression")
            progression.push_back(l["status"].get<std::string>() + " " +
                                  l["progression01"].get<std::string>());
    EXPECT_EQ(progression, (std::vector<std::string>{"Start 4", "Complete 4", "Fail 5"}));
    EXPECT_EQ(ga.back()["kind"], "business");
    EXPECT_EQ(ga.back()["amount"], 12);  // 12.5 cents: halves go to the even neighbour
    EXPECT_EQ(ga.back()["cartType"], "GooglePlay");

    // Level reports and the GA-only event are missing here: of the level calls Firebase writes
    // nothing.
    EXPECT_EQ(FirebaseEvents(),
              (std::vector<std::string>{
                  R"(NoMatch {"NoMatch":"Daily_35"})",
                  R"(Six {"a":"1","b":"","c":"3","d":"4","e":"5","f":"6","g":"7"})",
                  R"(OpenGooglePlayAppDetail {"OpenGooglePlayAppDetail":1.0})",
                  R"(AD_RECOMMEND_ICON {"AD_RECOMMEND_ICON":"abc"})",
                  R"(AD_RECOMMEND_QUIT {"AD_RECOMMEND_QUIT":""})",
                  R"(purchase {"itemId":"hints10","currency":"USD","amount":1,"price":0.125})"}));
}

TEST_F(AnalyticsServicesTest, AdEventsAndSdkErrorsMapToTheirForms) {
    auto* manager = Start();
    struct Case {
        int adEvent;
        const char* expected;  // GameAnalytics id, or "" for nothing
    };
    // The numbers select the ad type and the action. Several codes, among them -1 and 33, have no
    // form and must be dropped without disturbing the events after them.
    const Case cases[] = {
        {0, "ADBanner:Request:maxm"},
        {4, "ADBanner:Open:maxm"},
        {5, "ADInterstitial:Request:maxm"},
        {8, "ADInterstitial:Open:maxm"},
        {9, "ADInterstitial:Click:maxm"},
        {10, ""},
        {11, ""},
        {12, ""},
        {14, "ADRewardVideo:Loaded:maxm"},
        {18, "ADRewardVideo:Finished:maxm"},
        {19, ""},
        {33, ""},
        {-1, ""},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        // The third argument appears in none of the expected forms; the code and the network name
        // alone make up the event.
        manager->OnAdEvent("maxm", c.adEvent, "value" + std::to_string(c.adEvent));
        if (*c.expected) expected.push_back(c.expected);
    }
    // Six codes are sent, but only three of them yield an event.
    for (int error = 0; error <= 5; ++error) manager->OnAdSdkErrorEvent(error);
    expected.insert(expected.end(), {"SdkError:Remoteconfig_Fetch", "SdkError:ShowInti_Nofill",
                                     "SdkError:ShowRewardVideo_Nofill"});
    EXPECT_EQ(DesignIds(), expected);
    const auto firebase = FirebaseEvents();
    // Seven is the number of table rows with an expected id: codes 0, 4, 5, 8, 9, 14 and 18.
    ASSERT_EQ(firebase.size(), 7u);  // no SdkError: names hold ":"
    // Firebase gets the three parts split up: the first is the event name, the second the key and
    // the third its value.
    EXPECT_EQ(firebase.back(), R"(ADRewardVideo {"Finished":"maxm"})");
}

TEST_F(AnalyticsServicesTest, AdMessagesOnTheBusBecomeEvents) {
    Start();
    // ToString supplies the network name that becomes the last part of the event id.
    struct Max : Lumo::AdBase {
        std::string ToString() const override { return "maxm"; }
    } max;
    using Lumo::AdBase;
    // The template arguments are spelled out because &max is a Max*, and the message is to carry
    // an AdBase*.
    Lumo::Messenger::Broadcast<AdBase*, AdBase::AdEvent>("MESSAGE_ADSDK_EVENT", &max,
                                                         AdBase::AdEvent::rewardvideo_finished);
    // Closing an interstitial has no event form, so this message must leave no line. The same
    // holds for the rewardinti_show_nofill error below.
    Lumo::Messenger::Broadcast<AdBase*, AdBase::AdEvent>("MESSAGE_ADSDK_EVENT", &max,
                                                         AdBase::AdEvent::interstitial_closed);
    Lumo::Messenger::Broadcast("MESSAGE_ADSDK_ERROR_EVENT",
                               Lumo::AdSdkError::interstitial_show_nofill);
    Lumo::Messenger::Broadcast("MESSAGE_ADSDK_ERROR_EVENT",
                               Lumo::AdSdkError::rewardinti_show_nofill);
    EXPECT_EQ(DesignIds(), (std::vector<std::string>{"ADRewardVideo:Finished:maxm",
                                                     "SdkError:ShowInti_Nofill"}));
}

// Only the Firebase adapter is silent: GameAnalytics, in the same list, still gets both events.
TEST_F(AnalyticsServicesTest, AFirebaseClientNotReadyDropsEverything) {
    auto* manager = Start(false);
    manager->OnEvent("DoHint", std::string("Normal_1"));
    manager->OnAdEvent("own", 8, "interstitial_opened");
    EXPECT_EQ(DesignIds(),
              (std::vector<std::string>{"DoHint:Normal_1", "ADInterstitial:Open:own"}));
    EXPECT_TRUE(Lines("firebase").empty());
}

TEST_F(AnalyticsServicesTest, PlayTimeEventsAreSentOncePerRun) {
    auto* manager = AnalyticsManager::Instance();
    manager->LogGameTimeSpan(5000);  // before Init: nothing, and the flags stay set
    Start();
    // One second short of 20 minutes (1200 s), so nothing is sent.
    manager->LogGameTimeSpan(1199);
    // 1900 s is past 1200 and 1800, so one call sends both marks. The next call, at 2399, repeats
    // neither and is one second short of 2400.
    manager->LogGameTimeSpan(1900);
    manager->LogGameTimeSpan(2399);
    EXPECT_EQ(DesignIds(), (std::vector<std::string>{"GameTimeMore20Min", "GameTimeMore30Min"}));
    // Exactly 40 minutes counts as reached. The later 9000 adds nothing, because each mark is sent
    // once.
    manager->LogGameTimeSpan(2400);
    manager->LogGameTimeSpan(9000);
    EXPECT_EQ(DesignIds().size(), 3u);
    EXPECT_EQ(DesignIds().back(), "GameTimeMore40Min");
}

TEST_F(AnalyticsServicesTest, CustomDimensionsAreSavedOnPauseAndGivenBackAtTheNextStart) {
    auto* manager = Start();
    // The second argument decides whether the value is saved. This one is; "unsaved" below is not
    // and is missing from the stored record.
    manager->SetCustomDimension01("Game_Complete_5", true);
    manager->SetCustomDimension01("Game_Complete_5", true);  // kept once
    manager->SetCustomDimension02("unsaved", false);
    // Setting a dimension does not write the preference yet; the pause does.
    EXPECT_EQ(engine::PlayerPrefs::GetString("Lumo_CustomDimension"), "");
    manager->OnApplicationPause(true);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Lumo_CustomDimension"),
              R"({"customDimension01":["Game_Complete_5"],"customDimension02":[],)"
              R"("customDimension03":[]})");

    // The next run: the GameAnalytics client gets the dimension again before any event.
    Lumo::ResetSingletonsForTest();
    // Empties the events folder so that the file read below holds the second run alone. The
    // preferences stay, and the dimension comes back from them.
    fs::remove_all(dir);
    // The manager of the second run gets a scene of its own.
    engine::Scene next;
    Start()->OnEvent("Later");
    const auto ga = Lines("ga");
    ASSERT_EQ(ga.size(), 1u);
    EXPECT_EQ(ga[0]["custom01"], "Game_Complete_5");
    EXPECT_FALSE(ga[0].contains("custom02"));
}

// Going to the background is the last sure moment of a mobile run: what is pending is sealed.
TEST_F(AnalyticsServicesTest, SealPendingIsNeverCalledOnGoingToTheBackground) {
    testing_support::LoopbackCollector collector;
    // The collector refuses each delivery, so a sealed batch stays with the client and can still
    // be counted.
    collector.AnswerAlways(503);
    std::vector<std::unique_ptr<AnalyticsAbstract>> list;
    std::vector<services::AnalyticsClient*> clients;
    for (const char* service : {"ga", "firebase"}) {
        auto options = Options(service);
        options.collectorUrl = collector.Url();
        options.flushSeconds = 1000;  // nothing is sealed on its own
        if (std::string(service) == "ga") {
            auto ga = std::make_unique<Lumo::GaAnalytics>(options);
            // The raw pointer is taken before the adapter is moved into the list. Moving a
            // unique_ptr leaves the object where it is, so the pointer holds as long as the
            // manager keeps the adapter.
            clients.push_back(&ga->client().client());
            list.push_back(std::move(ga));
        } else {
            auto firebase = std::make_unique<Lumo::FirebaseAnalytics>(true, options);
            clients.push_back(&firebase->client().client());
            list.push_back(std::move(firebase));
        }
    }
    auto* manager = AnalyticsManager::Instance();
    manager->Init(std::move(list));
    manager->OnEvent("Before_Pause");
    for (auto* client : clients) {
        // One event waits at each client and no batch exists yet, which makes the pause the cause
        // of the change checked next.
        EXPECT_EQ(client->PendingCount(), 1u);
        EXPECT_EQ(client->BatchCount(), 0u);
    }
    manager->OnApplicationPause(true);
    // The pause reaches both services: the waiting event has become one batch at each client, so
    // pending goes from 1 to 0 and batches from 0 to 1.
    for (auto* client : clients) {
        EXPECT_EQ(client->PendingCount(), 0u) << client->options().service;
        EXPECT_EQ(client->BatchCount(), 1u) << client->options().service;
    }
}

TEST_F(AnalyticsServicesTest, MilestonesAreSentOncePerInstallation) {
    using namespace std::chrono;
    sys_seconds now = sys_days{2026y / 3 / 1} + 12h;
    // The clock reads now by reference, so adding days to the variable moves the time that the
    // tracker sees.
    Lumo::TimerUtils::SetClockForTest([&] { return system_clock::time_point(now); });
    Start();
    Lumo::LumoGameAnalytics tracker;
    EXPECT_EQ(tracker.LogEventGameComplete(), 0);  // no first game yet
    EXPECT_TRUE(tracker.LogFirstGameStart());
    // The result tells whether this call was the first start; the second one sends nothing.
    EXPECT_FALSE(tracker.LogFirstGameStart());
    // Five completions send events for the first, second, third and fifth; the fourth is no
    // milestone.
    for (int i = 0; i < 5; ++i) tracker.LogEventGameComplete();
    // The first day counts as day 1, so nine days later is day 10, which falls in the day7_login
    // band.
    now += days(9);
    tracker.LogEventDayLogin();
    now += days(1);
    tracker.LogEventDayLogin();  // same band (day7_login): nothing more
    // 9 + 1 + 190 = 200 days after the start is day 201, and the login sends day90_login.
    now += days(190);
    tracker.LogEventDayLogin();
    EXPECT_EQ(DesignIds(), (std::vector<std::string>{
                               "First_Game_Start", "First_Game_Complete", "Game_Complete_2",
                               "Game_Complete_3", "Game_Complete_5", "day7_login", "day90_login"}));
    // The lines follow the order of the ids above: index 5 is day7_login and index 6 is
    // day90_login. Each carries its day number as value.
    const auto ga = Lines("ga");
    EXPECT_EQ(ga[5]["value"], 10.0);
    EXPECT_EQ(ga[6]["value"], 201.0);
    // The latest completion milestone is set as the first custom dimension and accompanies later
    // events.
    EXPECT_EQ(ga[6]["custom01"], "Game_Complete_5");
    // A new tracker (the next run) keeps the count.
    EXPECT_EQ(Lumo::LumoGameAnalytics().GetLastGameComplete(), 5);
    EXPECT_EQ(Lumo::LumoGameAnalytics::MainLevelGroupKey(500), "MainLevel_01");
    EXPECT_EQ(Lumo::LumoGameAnalytics::MainLevelGroupKey(1000), "MainLevel_03");
    EXPECT_EQ(Lumo::LumoGameAnalytics::DailyLevelGroupKey(501), "DailyLevel_02");
    // The level number is padded with zeros to five digits, which makes the keys sort in level
    // order as text.
    EXPECT_EQ(Lumo::LumoGameAnalytics::LevelIndexKey(42), "L00042");
}

// Checks how the GDPRConfirm record is read, and that an override stands above it.
TEST(AnalyticsConsentTest, TheStoredAnswerDecides) {
    engine::PlayerPrefs::OpenInMemory();
    struct Case {
        const char* record;
        bool given;
    };
    // A record whose firstShow is still true counts as no consent even with agree true. Once
    // firstShow is false, a missing agree counts as given and an explicit false does not. Text in
    // place of a boolean and damaged JSON both read as refused.
    const Case cases[] = {{"", true},
                          {R"({"firstShow":true,"agree":true})", false},
                          {R"({"firstShow":false,"agree":false})", false},
                          {R"({"firstShow":false})", true},
                          {R"({"agree":"no"})", false},
                          {"{damaged", false}};
    for (const Case& c : cases) {
        engine::PlayerPrefs::SetString("GDPRConfirm", c.record);
        EXPECT_EQ(Lumo::AnalyticsConsent::Given(), c.given) << c.record;
    }
    // The damaged record of the last case is still stored and reads as refused, so a true result
    // can come only from the override. Clearing it with nullopt brings the stored answer back.
    Lumo::AnalyticsConsent::Override(true);
    EXPECT_TRUE(Lumo::AnalyticsConsent::Given());
    Lumo::AnalyticsConsent::Override(std::nullopt);
    EXPECT_FALSE(Lumo::AnalyticsConsent::Given());
}

}  // namespace
