// The local notifications client: replacing by id, cancelling, the stored schedule across runs,
// due notifications shown once (repeating ones moved on), a switched-off client, damaged files.
#include "services/LocalNotifications.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/HostileFiles.h"

namespace fs = std::filesystem;
using services::LocalNotification;
using services::LocalNotifications;

namespace {

// Fixture for the notification tests. Time is the field now and moves only when a test adds to it.
// The client shows what is due during Poll, through a presenter that writes to shown, and reports
// each delivery through onReceived. Calling Make again on the same folder stands for the next run
// of the program.
class LocalNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("jl_ntf_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<LocalNotifications> Make() {
        services::LocalNotificationsOptions o;
        o.folder = dir.string();
        o.clock = [this] { return now; };
        // Returning true tells the client that the notification was shown.
        o.presenter = [this](const LocalNotification& n) {
            shown.push_back(std::to_string(n.id) + " " + n.text);
            return true;
        };
        auto client = std::make_unique<LocalNotifications>(o);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(client->Initialize(true, 0, false));
        client->onReceived = [this](const std::vector<LocalNotification>& list) {
            // Only the size of each delivery is kept, so {2} means one call with two
            // notifications, not two calls.
            received.push_back(static_cast<int>(list.size()));
        };
        return client;
    }

    fs::path dir;
    std::int64_t now = 1'700'000'000;
    std::vector<std::string> shown;
    std::vector<int> received;
};

}  // namespace

TEST_F(LocalNotificationsTest, ScheduledNotificationsAreReplacedByIdAndShownOnceWhenDue) {
    auto client = Make();
    client->ScheduleOneTime(60, "Jadeloom", "first", 7, {{"open_url", "https://x"}}, 1);
    // The same id replaces the whole entry: text, delay and user data. The link given with the
    // first version must be gone.
    client->ScheduleOneTime(120, "Jadeloom", "replaced", 7, {}, 1);
    client->ScheduleOneTime(30, "Jadeloom", "cancelled", 8, {}, 1);
    // A repeating notification takes an absolute first time and an interval, while ScheduleOneTime
    // takes a delay from now.
    client->ScheduleRepeating(now + 10, 100, "Jadeloom", "daily", 1, {}, 1);
    client->Cancel(8);
    ASSERT_EQ(client->Scheduled().size(), 2u);
    EXPECT_EQ(client->Scheduled()[0].text, "replaced");
    EXPECT_TRUE(client->Scheduled()[0].userData.empty());

    client->Poll();
    EXPECT_TRUE(shown.empty());
    now += 125;  // both due; the repeating one twice over, shown once
    client->Poll();
    client->Poll();
    EXPECT_EQ(shown, (std::vector<std::string>{"7 replaced", "1 daily"}));
    EXPECT_EQ(received, std::vector<int>{2});
    ASSERT_EQ(client->Scheduled().size(), 1u);
    // Counted from the start, the repeats fall at 10, 110 and 210. At 125 the first two are past,
    // so the entry moves to 210, which is 10 + 200.
    EXPECT_EQ(client->Scheduled()[0].fireAt, now - 125 + 10 + 200);  // the next time ahead
    EXPECT_EQ(client->Badge(), 1);

    std::ifstream log(dir / "notifications" / "shown.log");
    std::string first;
    std::getline(log, first);
    EXPECT_NE(first.find("notification 7: Jadeloom: replaced"), std::string::npos) << first;
}

TEST_F(LocalNotificationsTest, TheScheduleOutlivesTheProgramAndTheSwitchHoldsShows) {
    {
        auto client = Make();
        client->ScheduleOneTime(86400, "Jadeloom", "tomorrow", 86400, {{"image_url", "p.png"}}, 1);
        client->SetEnabled(false);
    }
    auto client = Make();
    ASSERT_EQ(client->Scheduled().size(), 1u);
    EXPECT_EQ(client->Scheduled()[0].userData.at("image_url"), "p.png");
    EXPECT_FALSE(client->IsEnabled());
    // 90000 seconds is past the 86400 of the delay, so the notification is due, but the stored
    // switch is off.
    now += 90000;
    client->Poll();
    EXPECT_TRUE(shown.empty());
    // Being switched off holds a due notification back without dropping it. The next Poll after
    // switching on shows it.
    client->SetEnabled(true);
    client->Poll();  // fell due while the program was not running: shown at the next chance
    EXPECT_EQ(shown, std::vector<std::string>{"86400 tomorrow"});
    client->ScheduleOneTime(5, "Jadeloom", "x", 5, {}, 1);
    client->CancelAll();
    // A further client reads the schedule from disk, so CancelAll must have cleared the stored
    // copy too.
    EXPECT_TRUE(Make()->Scheduled().empty());
}

TEST_F(LocalNotificationsTest, OfWhatFellDueWhileClosedOnlyTheLatestIsShown) {
    {
        auto client = Make();
        client->ScheduleOneTime(100, "Jadeloom", "day 1", 100, {}, 1);
        client->ScheduleOneTime(200, "Jadeloom", "day 3", 200, {}, 1);
        client->ScheduleOneTime(5000, "Jadeloom", "later", 5000, {}, 1);
        client->ScheduleRepeating(now + 50, 100, "Jadeloom", "daily", 1, {}, 1);
    }
    now += 1000;
    auto client = Make();
    client->Poll();
    // After 1000 seconds the entries at 100 and 200 are both overdue, and only the later is shown.
    // The repeating one, missed from 50 up to 950, is moved on without being shown.
    EXPECT_EQ(shown, std::vector<std::string>{"200 day 3"});
    ASSERT_EQ(client->Scheduled().size(), 2u);
    EXPECT_EQ(client->Scheduled()[0].id, 5000);
    // The repeats run 50, 150 and so on to 950, so the first one after 1000 is 1050, which is 50 +
    // 1000.
    EXPECT_EQ(client->Scheduled()[1].fireAt, now - 1000 + 50 + 1000);  // the next repeat ahead
}

TEST_F(LocalNotificationsTest, ADamagedScheduleIsSetAsideAndOneBadEntryCostsOnlyItself) {
    fs::create_directories(dir / "notifications");
    std::ofstream(dir / "notifications" / "scheduled.json")
        << R"({"enabled":true,"items":[{"id":1,"title":"T","text":"ok","fireAt":5},)"
        << R"({"id":"two","title":"T","text":"bad","fireAt":5}]})";
    // The id "two" has the wrong type and loses its entry. The good entry stays although its time
    // is long past, since loading alone shows and removes nothing.
    EXPECT_EQ(Make()->Scheduled().size(), 1u);

    // This text is no JSON at all, so the client starts with an empty schedule and keeps the file
    // under another name.
    std::ofstream(dir / "notifications" / "scheduled.json") << "{torn";
    EXPECT_TRUE(Make()->Scheduled().empty());
    EXPECT_TRUE(fs::exists(dir / "notifications" / "scheduled.json.damaged"));
}

// A FIFO at shown.log or scheduled.json: the schedule loads, and a due notification is shown,
// without waiting on the FIFO.
TEST_F(LocalNotificationsTest, FifosBesideTheScheduleBlockNothing) {
    const fs::path folder = dir / "notifications";
    hostile::MakeFifo(folder / "shown.log");
    hostile::MakeFifo(folder / "scheduled.json");
    ASSERT_TRUE(hostile::FinishesWithin(5,
                                        [&] {
                                            auto client = Make();
                                            // A delay of zero is due at once, so the single Poll
                                            // shows it without moving the clock. The writes to
                                            // both FIFO paths fall inside the time limit.
                                            client->ScheduleOneTime(0, "Jadeloom", "due", 3, {}, 1);
                                            client->Poll();
                                        },
                                        {folder / "shown.log", folder / "scheduled.json"}));
    EXPECT_EQ(shown, std::vector<std::string>{"3 due"});
}
