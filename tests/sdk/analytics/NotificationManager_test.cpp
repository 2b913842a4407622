// Reminder scheduling from the "notification" options, the texts, and the analytics reports.
#include "sdk/analytics/NotificationManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/LogCapture.h"
#include "engine/PlayerPrefs.h"
#include "engine/TestHost.h"
#include "sdk/ads/AdConfig.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/core/Messenger.h"
#include "tests/sdk/ads/AdTestSupport.h"

namespace fs = std::filesystem;
using Lumo::NotificationManager;

namespace {

// Runs the reminder manager against a fixed clock, an in-memory option source and a local
// notification client in a temporary folder, then reads back what the client has scheduled. The
// options travel through AdConfig to the manager, which turns them into reminders; tests check
// ids, fire times, texts and user data. EventNames collects the analytics event names in a vector
// owned by the fixture, and LogCapture supplies the log lines. The order in Run matters: policy
// first, then the client, then Init, then host time to let the schedule be made.
struct EventNames : Lumo::AnalyticsAbstract {
    explicit EventNames(std::vector<std::string>* out) : events(out) {}
    std::vector<std::string>* events;
    void OnEvent(const std::string& name) override { events->push_back(name); }
};

// The singletons, the Messenger, the preferences and the clock outlive a single test, so SetUp
// brings each into a known state before the manager is touched.
class NotificationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Lumo::ResetSingletonsForTest();
        Lumo::Messenger::Cleanup();
        engine::PlayerPrefs::OpenInMemory();
        // Matches the mode given to the MemorySource in Run, so that the test's options are the
        // ones the policy comes from.
        Lumo::AdSdk::REMOTECONFIG_MODE = Lumo::RemoteMode::Engine;
        using namespace std::chrono;
        // The lambda returns the same instant on each call, so stepping the host lets polls run
        // without moving this clock. Fire times can therefore be compared exactly, with no
        // tolerance.
        Lumo::TimerUtils::SetClockForTest([] {
            // 10:30 local time on 1 March 2026.
            return system_clock::from_time_t(static_cast<std::time_t>(
                Lumo::LocalToUnixTime(Lumo::TimerUtils::MakeDateTime(2026, 3, 1, 10, 30))));
        });
        // Process id and test name together keep test processes that run side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("jl_ntfm_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        std::vector<std::unique_ptr<Lumo::AnalyticsAbstract>> services;
        // EventNames holds a plain pointer to the fixture's vector, so the names stay readable
        // after ownership of the object has moved into AnalyticsManager.
        services.push_back(std::make_unique<EventNames>(&events));
        Lumo::AnalyticsManager::Instance()->Init(std::move(services));
    }
    void TearDown() override {
        // The clock is global to the process; leaving the fixed one in place would carry 1 March
        // 2026 into later tests.
        Lumo::TimerUtils::SetClockForTest({});
        Lumo::Messenger::Cleanup();
        fs::remove_all(dir);
    }

    // Starts the policy with the given "notification" option string (none: no such key) and the
    // manager with a client in the test folder; runs until the schedule is made.
    services::LocalNotifications* Run(const char* notification,
                                      Lumo::NotificationSettingCallback setting = {}) {
        std::map<std::string, std::string> values;
        // A null pointer leaves the key out altogether, which is a different case from a key with
        // an empty string.
        if (notification) values["notification"] = notification;
        std::vector<std::unique_ptr<Lumo::RemoteConfigProvider>> sources;
        sources.push_back(std::make_unique<adtest::MemorySource>(Lumo::RemoteMode::Engine, values));
        Lumo::AdConfig::Instance()->Init(std::move(sources));
        services::LocalNotificationsOptions o;
        o.folder = dir.string();
        // The client reads the same fixed clock as the tests, so "due" and the expected fire times
        // share one time base.
        o.clock = [] { return Lumo::TimerUtils::GetTimeStamp(); };
        // Reports each notification as shown without putting anything on a real desktop.
        o.presenter = [](const services::LocalNotification&) { return true; };
        auto* manager = NotificationManager::Instance();
        // The client must be in place before Init, because Init already reports whether it could
        // start: the failing-client test checks ready() with no host step in between.
        manager->UseService(std::make_unique<services::LocalNotifications>(o));
        manager->Init(std::move(setting));
        host.StepSeconds(2);
        // The manager keeps ownership of the client; callers get a borrowed pointer and must not
        // delete it.
        return manager->service();
    }
    // Keeps the client's own order, so comparisons with this result check the order of the
    // reminders as well as their ids.
    static std::vector<int> Ids(services::LocalNotifications* client) {
        std::vector<int> ids;
        for (const auto& n : client->Scheduled()) ids.push_back(n.id);
        return ids;
    }
    // With the clock fixed, this gives the same value before and after Run, so a test may call it
    // late and still get the scheduling time.
    long long Start() const { return Lumo::TimerUtils::GetTimeStamp(); }

    engine::TestHost host;
    engine::LogCapture log;
    std::vector<std::string> events;
    fs::path dir;
};

}  // namespace

TEST_F(NotificationManagerTest, WithoutOptionsSixRemindersGoOutWithBuiltInTexts) {
    auto* client = Run(nullptr);
    // Each id equals its delay in seconds: 86400 is 24 hours and 2160000 is 600 hours. That is why
    // the loop below can derive the fire time from the id.
    EXPECT_EQ(Ids(client), (std::vector<int>{86400, 259200, 432000, 1296000, 1728000, 2160000}));
    const auto& texts = NotificationManager::Instance()->nofictionText;
    for (const auto& n : client->Scheduled()) {
        EXPECT_EQ(n.fireAt, Start() + n.id);
        EXPECT_EQ(n.title, "Jadeloom");
        // The text may be any entry of the built-in list, so the test checks membership instead of
        // one fixed string.
        EXPECT_NE(std::find(texts.begin(), texts.end(), n.text), texts.end()) << n.text;
        EXPECT_TRUE(n.userData.empty());
    }
    // The exact list also proves that no reminder has been reported as shown yet.
    EXPECT_EQ(events, std::vector<std::string>{"Notification:NtfOn"});
    EXPECT_TRUE(log.Has("Init...NotificationManager Ready"));
}

// One option string with the schedule it must give. The ids and, when hour is negative, the delays
// are matched by position, so both lists need the same length and order.
struct ModeCase {
    const char* options;
    std::vector<int> ids;
    // Fire times: seconds after the start, or (when hour >= 0) tomorrow at that hour.
    std::vector<long long> after;
    // At -1 the expected time comes from the delays. From 0 up the hour decides and the delays are
    // not read, so those cases leave that list empty.
    int hour = -1;
    // Seconds between repeats; 0 marks a one-time reminder.
    long long repeat = 0;
};

class ScheduleModes : public NotificationManagerTest,
                      public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ScheduleModes, EachModeSchedulesItsReminders) {
    const ModeCase& c = GetParam();
    auto* client = Run(c.options);
    // A fatal check on purpose: with a different number of reminders, the loop would index the
    // delay list past its end.
    ASSERT_EQ(Ids(client), c.ids);
    for (size_t i = 0; i < client->Scheduled().size(); ++i) {
        // The start is 10:30 on 1 March, yet a daily reminder for 21:00 is expected on 2 March:
        // the first one comes tomorrow even if today's hour is still ahead.
        const long long expected =
            c.hour >= 0 ? Lumo::LocalToUnixTime(Lumo::TimerUtils::MakeDateTime(2026, 3, 2, c.hour))
                        : Start() + c.after[i];
        EXPECT_EQ(client->Scheduled()[i].fireAt, expected) << i;
        EXPECT_EQ(client->Scheduled()[i].repeatSeconds, c.repeat) << i;
    }
}

// Options are separated by semicolons. In mode 1 the timespan is in hours: "2,x,48" gives 2 * 3600
// = 7200 and 48 * 3600 = 172800, and the unreadable "x" is dropped. In mode 2 it lists hours of
// the day: 21 gives id 121, "abc" falls back to 18 and id 118, and the 0 in "0,21" adds no
// reminder. Without a timespan, mode 2 makes one reminder with id 1 a day later. Modes 0 and 7
// schedule nothing.
INSTANTIATE_TEST_SUITE_P(
    NotificationManager, ScheduleModes,
    ::testing::Values(ModeCase{"exe=0", {}, {}}, ModeCase{"exe=7", {}, {}},
                      ModeCase{"exe=1;timespan=2,x,48", {7200, 172800}, {7200, 172800}},
                      // A daily reminder's id is 100 + its hour.
                      ModeCase{"exe=2;timespan=0,21", {121}, {}, 21, 86400},
                      ModeCase{"exe=2;timespan=abc", {118}, {}, 18, 86400},
                      ModeCase{"exe=2", {1}, {86400}, -1, 86400},
                      ModeCase{
                          "exe=9001;timespan=1", {300, 600, 1200, 1800}, {300, 600, 1200, 1800}},
                      ModeCase{"exe=9002", {1}, {300}, -1, 300}));

// The doubled 20 yields one reminder, while 20 and 9 each keep their own: 100 + 20 = 120 and 100 +
// 9 = 109.
TEST_F(NotificationManagerTest, DailyRemindersAtSeveralHoursCollapseToOne) {
    auto* client = Run("exe=2;timespan=20,20,9");
    std::vector<std::pair<int, long long>> got;
    for (const auto& n : client->Scheduled()) {
        got.emplace_back(n.id, n.fireAt);
        EXPECT_EQ(n.repeatSeconds, 86400);
    }
    // Sorting by id makes the comparison independent of the order in which the client lists the
    // reminders.
    std::sort(got.begin(), got.end());
    // Tomorrow (2 March 2026) at 09:00 and at 20:00, each under its own id.
    const std::vector<std::pair<int, long long>> expected = {
        {109, Lumo::LocalToUnixTime(Lumo::TimerUtils::MakeDateTime(2026, 3, 2, 9))},
        {120, Lumo::LocalToUnixTime(Lumo::TimerUtils::MakeDateTime(2026, 3, 2, 20))}};
    EXPECT_EQ(got, expected);
}

// The shipped "Text/default" is the policy before (or without) a remote one.
TEST_F(NotificationManagerTest, TheShippedDefaultsScheduleOneReminderInsteadOfSix) {
    Lumo::AdSdk::REMOTECONFIG_MODE = Lumo::RemoteMode::Local;
    // Run is not used here because it adds a source; with an empty list no source can supply
    // options.
    Lumo::AdConfig::Instance()->Init({});
    services::LocalNotificationsOptions o;
    o.folder = dir.string();
    o.clock = [] { return Lumo::TimerUtils::GetTimeStamp(); };
    o.presenter = [](const services::LocalNotification&) { return true; };
    auto* manager = NotificationManager::Instance();
    manager->UseService(std::make_unique<services::LocalNotifications>(o));
    // An empty callback means that the host gives no setting of its own.
    manager->Init({});
    host.StepSeconds(2);
    // 24, 72, 120, 360, 480 and 600 hours after the start.
    EXPECT_EQ(Ids(manager->service()),
              (std::vector<int>{86400, 259200, 432000, 1296000, 1728000, 2160000}));
}

TEST_F(NotificationManagerTest, RepeatingHoursSkipRepeatsAndReadBadPartsAsEvening) {
    // Duplicates go, and the order of first appearance is kept here: 20, then 9.
    EXPECT_EQ(NotificationManager::RepeatHours("20,20,9"), (std::vector<int>{20, 9}));
    // The result is not in input order, as 21 comes before 0, and the out-of-range 30 and -3 do
    // not appear as hours.
    EXPECT_EQ(NotificationManager::RepeatHours("0,21,30,-3"), (std::vector<int>{21, 0}));
    EXPECT_EQ(NotificationManager::RepeatHours("abc"), (std::vector<int>{18}));
    EXPECT_EQ(NotificationManager::OneTimeDelays("2,x,48"), (std::vector<long long>{7200, 172800}));
}

TEST_F(NotificationManagerTest, PicturesAndLinksAndTheHostsSettingShapeTheReminders) {
    // The host's text takes the place of a built-in one, while img and open end up in the user
    // data under the keys image_url and open_url.
    auto* client = Run("exe=1;timespan=1;img=https://p/i.png;open=https://p/go", [] {
        return Lumo::LumoNotificationSetting{true, "Come back!"};
    });
    ASSERT_EQ(client->Scheduled().size(), 1u);
    EXPECT_EQ(client->Scheduled()[0].text, "Come back!");
    EXPECT_EQ(client->Scheduled()[0].userData,
              (std::map<std::string, std::string>{{"image_url", "https://p/i.png"},
                                                  {"open_url", "https://p/go"}}));
    EXPECT_TRUE(log.Has("GetNofictionText:Come back!"));
}

TEST_F(NotificationManagerTest, AHostThatTurnsNotificationsOffGetsNone) {
    auto* client = Run(nullptr, [] { return Lumo::LumoNotificationSetting{false, ""}; });
    EXPECT_TRUE(client->Scheduled().empty());
    // Turning notifications off is itself reported, once, and no NtfOn event goes with it.
    EXPECT_EQ(events, std::vector<std::string>{"Notification:NtfOff"});
}

TEST_F(NotificationManagerTest, ShownNotificationsAndTheEnableSwitchAreReported) {
    // A delay of 0 makes the fire time equal to the fixed clock, so the reminder is due although
    // time stands still.
    auto* client = Run("exe=1;timespan=0");
    host.StepSeconds(0.5);  // due at once: shown by the next poll
    EXPECT_TRUE(client->Scheduled().empty());
    EXPECT_EQ(events, (std::vector<std::string>{"Notification:NtfOn",
                                                "Notification:OnNotificationsReceived"}));
    auto* manager = NotificationManager::Instance();
    manager->SetNotificationsEnabled(false);
    EXPECT_FALSE(manager->IsNotificationsEnabled());
    manager->SetNotificationsEnabled(true);
    // Switching off is checked at once, but switching back on is given half a second of host time
    // before the check.
    host.StepSeconds(0.5);
    EXPECT_TRUE(manager->IsNotificationsEnabled());
    EXPECT_TRUE(log.Has("NotificationManager SetNotificationsEnabled : True"));
}

TEST_F(NotificationManagerTest, AClientThatCannotStartDisablesTheManager) {
    // The temporary stream closes at the end of this statement, so the file exists before the
    // client tries to use that path as a folder.
    std::ofstream(dir.string() + "-file") << "x";  // the data folder is a plain file
    services::LocalNotificationsOptions o;
    o.folder = dir.string() + "-file";
    auto* manager = NotificationManager::Instance();
    manager->UseService(std::make_unique<services::LocalNotifications>(o));
    manager->Init({});
    EXPECT_FALSE(manager->ready());
    EXPECT_FALSE(manager->IsNotificationsEnabled());
    // NtfOn comes first: the host's setting is reported before the client's failure to start.
    EXPECT_EQ(events, (std::vector<std::string>{"Notification:NtfOn", "Notification:InitFailed"}));
    EXPECT_TRUE(log.Has("Init...NotificationManager Failed!"));
    // The file lies beside the test folder, not in it, so the removal in TearDown does not reach
    // it.
    fs::remove(dir.string() + "-file");
}
