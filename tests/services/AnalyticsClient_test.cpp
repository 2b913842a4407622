// The analytics clients: event lines and rotation, the durable outbox against a collector that
// fails, restarts, consent, damaged outbox files, and the two client kinds' event forms.
#include "services/AnalyticsClient.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "engine/Http.h"
#include "services/LoopbackCollector.h"
#include "tests/engine/HostileFiles.h"

namespace fs = std::filesystem;
using services::AnalyticsClient;
using services::AnalyticsClientOptions;
using services::Json;
using testing_support::LoopbackCollector;

namespace {

// Fixture for the client tests. Each test owns a temporary folder and drives its client by hand:
// recorded events are written to disk, sealed into batch files and posted to a loopback collector
// as PumpUntil calls Poll and Http::Pump. A restart is played by destroying one client and
// building another on the same folder, so whatever the second one knows came from disk.
class AnalyticsClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps simultaneous runs apart, but a repeat within one process gets the
        // same name, so the folder is emptied before use as well as after.
        dir_ = fs::temp_directory_path() /
               ("jl_analytics_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // With the default empty url the client has no collector and only writes its local events
    // file.
    AnalyticsClientOptions Options(const std::string& url = {}) {
        AnalyticsClientOptions o;
        o.service = "ga";
        o.folder = dir_.string();
        o.collectorUrl = url;
        // Small on purpose: 10 recorded events need at least three batches, so a test can stop
        // with some of them unsent.
        o.batchSize = 4;
        // A zero wait lets a batch with fewer than four events leave without a SealPending call.
        // Tests that record 17 events and wait for PendingCount to reach zero depend on it.
        o.flushSeconds = 0;
        // Retries between 0.05 and 0.2 seconds let several failed attempts fit into the five
        // seconds that PumpUntil allows.
        o.retryMinSeconds = 0.05;
        o.retryMaxSeconds = 0.2;
        // The callback reads the fixture's flag each time it is called, so a test can withdraw
        // consent from a living client. It holds this, so no client may outlive the fixture.
        o.consent = [this] { return consent_; };
        return o;
    }

    // Parsing is strict: a torn or blank line throws and fails the test. A missing file gives an
    // empty list.
    static std::vector<Json> Lines(const std::string& path) {
        std::vector<Json> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
        return lines;
    }

    // Polls and pumps until done() or five real seconds pass.
    static bool PumpUntil(AnalyticsClient& client, const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The condition is tested before any work, so one that already holds returns true without
        // a single Poll.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            client.Poll();
            engine::Http::Pump();
            // The pause keeps the loop from spinning while the collector answers.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // The range is half open: 0 to 10 followed by 10 to 17 gives E0 to E16 with no id repeated.
    static void RecordNumbered(AnalyticsClient& client, int from, int to) {
        for (int i = from; i < to; ++i)
            client.Record(Json{{"kind", "design"}, {"id", "E" + std::to_string(i)}});
    }

    // A multiset, because a set would hide an event that was delivered twice. Each event must
    // carry an "id", which is why the test with drop reports sorts those out itself.
    static std::multiset<std::string> Ids(const std::vector<nlohmann::json>& events) {
        std::multiset<std::string> ids;
        for (const auto& e : events) ids.insert(e["id"].get<std::string>());
        return ids;
    }

    // The counterpart of Ids for a complete delivery: Expected(3) is E0, E1 and E2, once each.
    static std::multiset<std::string> Expected(int count) {
        std::multiset<std::string> ids;
        for (int i = 0; i < count; ++i) ids.insert("E" + std::to_string(i));
        return ids;
    }

    fs::path dir_;
    bool consent_ = true;
};

}  // namespace

TEST_F(AnalyticsClientTest, EachEventIsOneStampedLineAndTheFileRotatesBySize) {
    auto options = Options();
    options.maxFileBytes = 400;
    options.keptFiles = 2;
    AnalyticsClient client(options);
    // Thirty lines overflow 400 bytes more than once, so the live file is moved to .1 and an
    // earlier one to .2. With two kept files a .3 must not appear, and the oldest events are gone.
    RecordNumbered(client, 0, 30);
    const std::string path = client.EventsPath();
    EXPECT_EQ(path, (dir_ / "analytics" / "ga_events.jsonl").string());
    EXPECT_LE(fs::file_size(path), 400u);
    EXPECT_TRUE(fs::exists(path + ".1"));
    EXPECT_TRUE(fs::exists(path + ".2"));
    EXPECT_FALSE(fs::exists(path + ".3"));

    // The newest events are in the live file, in order, with the stamp fields first.
    const auto lines = Lines(path);
    ASSERT_FALSE(lines.empty());
    const Json& last = lines.back();
    EXPECT_EQ(last["id"], "E29");
    // The counter starts at 1 while the ids start at 0, so E29 carries 30.
    EXPECT_EQ(last["n"], 30);
    // Sorted keys would put "id" ahead of "time", so this also checks that the fields keep the
    // order they were written in.
    EXPECT_EQ(last.begin().key(), "time");
    EXPECT_EQ(last["session"].get<std::string>().size(), 16u);
    // Without a collector nothing is queued.
    EXPECT_EQ(client.PendingCount() + client.BatchCount(), 0u);
    EXPECT_FALSE(fs::exists(dir_ / "analytics" / "outbox"));
}

TEST_F(AnalyticsClientTest, EveryEventReachesAFailingCollectorExactlyOnceAcrossRestarts) {
    LoopbackCollector collector;
    using F = LoopbackCollector::Failure;
    // Refusals, and answers lost after the batch was taken (the retry must not duplicate it).
    collector.FailNext({F::Status503, F::TakeThen500, F::Status503, F::TakeThen500});
    {
        AnalyticsClient client(Options(collector.Url()));
        RecordNumbered(client, 0, 10);
        // The first three scripted answers are all failures, so when the wait stops at the third
        // request no batch has been acknowledged and the outbox still holds work for the next run.
        ASSERT_TRUE(PumpUntil(client, [&] { return collector.requests() >= 3; }));
        // The program ends with batches still unsent.
        EXPECT_GT(client.BatchCount(), 0u);
    }
    {
        // The next run finds them on disk, adds its own events and sends everything.
        AnalyticsClient client(Options(collector.Url()));
        RecordNumbered(client, 10, 17);
        // All three conditions are needed: events may still be pending, sealed in a batch, or in a
        // request whose answer is not in yet.
        ASSERT_TRUE(PumpUntil(client, [&] {
            return client.BatchCount() == 0 && client.PendingCount() == 0 && !client.Sending();
        }));
    }
    // Two batches were taken and then answered with 500, so they are posted again. Their ids must
    // still be counted once.
    EXPECT_EQ(Ids(collector.Events()), Expected(17));
    // Only a lower bound: with five batches taken it asks for at least seven requests.
    EXPECT_GE(collector.requests(), 4 + collector.batchesTaken() - 2);
    // Once everything is sent, a leftover batch file or one set aside under another name fails
    // here.
    for (const auto& entry : fs::directory_iterator(dir_ / "analytics" / "outbox" / "ga")) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "pending.jsonl" || name == "state.json") << name;
    }
    // The emptied file stays in place. If it were missing, file_size would throw.
    EXPECT_EQ(fs::file_size(dir_ / "analytics" / "outbox" / "ga" / "pending.jsonl"), 0u);
}

TEST_F(AnalyticsClientTest, ACrashBetweenSealingAndRewritingPendingSendsNothingTwice) {
    LoopbackCollector collector;
    collector.AnswerAlways(503);
    const fs::path outbox = dir_ / "analytics" / "outbox" / "ga";
    std::string pendingBeforeSeal;
    {
        auto options = Options(collector.Url());
        options.flushSeconds = 1000;  // nothing is sealed on its own
        AnalyticsClient client(options);
        RecordNumbered(client, 0, 3);
        // Three events are fewer than a batch and the flush is far off, so they sit in
        // pending.jsonl. The copy has to be taken before SealPending, which moves them into a
        // batch.
        std::ifstream in(outbox / "pending.jsonl");
        pendingBeforeSeal.assign(std::istreambuf_iterator<char>(in), {});
        client.SealPending();
        ASSERT_EQ(client.BatchCount(), 1u);
    }
    // As if the pending file had not been rewritten, plus a line torn by the crash.
    std::ofstream(outbox / "pending.jsonl") << pendingBeforeSeal << "{\"seq\":9,\"ev";
    // A batch file with a proper name but unreadable content. It must be renamed with "bad-" in
    // front and must not hold up the real batch.
    std::ofstream(outbox / "batch-000000000000-garbage.json") << "not json";
    // Zero ends the standing 503, and the collector takes batches again.
    collector.AnswerAlways(0);
    AnalyticsClient client(Options(collector.Url()));
    // The three restored lines belong to the sealed batch and the torn fourth is no event, so
    // nothing may count as pending right after start-up.
    EXPECT_EQ(client.PendingCount(), 0u);
    ASSERT_TRUE(PumpUntil(client, [&] { return client.BatchCount() == 0 && !client.Sending(); }));
    EXPECT_EQ(Ids(collector.Events()), Expected(3));
    EXPECT_TRUE(fs::exists(outbox / "bad-batch-000000000000-garbage.json"));
}

// Killed after sealing and before pending.jsonl was rewritten; the next run sends the batch and
// ends within one flush, so pending.jsonl still holds the sealed lines when a third run starts.
TEST_F(AnalyticsClientTest, AnalyticsEventsPostedTwiceAfterAKill) {
    LoopbackCollector collector;
    collector.AnswerAlways(503);
    const fs::path outbox = dir_ / "analytics" / "outbox" / "ga";
    auto options = Options(collector.Url());
    // The first two runs share this long flush time, so neither of them seals or flushes on its
    // own account.
    options.flushSeconds = 1000;
    std::string pendingBeforeSeal;
    {
        AnalyticsClient client(options);
        RecordNumbered(client, 0, 3);
        std::ifstream in(outbox / "pending.jsonl");
        pendingBeforeSeal.assign(std::istreambuf_iterator<char>(in), {});
        client.SealPending();
        ASSERT_EQ(client.BatchCount(), 1u);
    }
    std::ofstream(outbox / "pending.jsonl") << pendingBeforeSeal;
    collector.AnswerAlways(0);
    {
        // The second run sends the batch and its file goes away. From then on the stale pending
        // lines cannot be recognised by comparing them with a batch on disk.
        AnalyticsClient client(options);
        ASSERT_TRUE(
            PumpUntil(client, [&] { return client.BatchCount() == 0 && !client.Sending(); }));
    }
    {
        AnalyticsClient client(Options(collector.Url()));
        EXPECT_EQ(client.PendingCount(), 0u);
        // A fresh event shows that skipping the stale lines does not swallow new ones: E0 to E2
        // come from the batch and E3 from here.
        RecordNumbered(client, 3, 4);
        ASSERT_TRUE(PumpUntil(client, [&] {
            return client.PendingCount() + client.BatchCount() == 0 && !client.Sending();
        }));
    }
    EXPECT_EQ(Ids(collector.Events()), Expected(4));
}

// 130 batches sealed while the collector refuses every one; the cap is 100 batches by default.
TEST_F(AnalyticsClientTest, TheAnalyticsOutboxGrowsWithoutBoundWhileTheCollectorFails) {
    LoopbackCollector collector;
    collector.AnswerAlways(500);
    const fs::path outbox = dir_ / "analytics" / "outbox" / "ga";
    auto options = Options(collector.Url());
    // One event per batch makes both counts equal: 130 events give 130 batches, of which 100 stay
    // and 30 are dropped.
    options.batchSize = 1;
    auto batchFiles = [&] {
        int count = 0;
        // rfind with position 0 tests for a prefix, so names such as "bad-batch-" do not count.
        // The comparison adds 0 or 1.
        for (const auto& entry : fs::directory_iterator(outbox))
            count += entry.path().filename().string().rfind("batch-", 0) == 0;
        return count;
    };
    {
        AnalyticsClient client(options);
        RecordNumbered(client, 0, 130);
        client.SealPending();
        // The client's own count and the files on disk must agree, otherwise the cap would hold in
        // memory only.
        EXPECT_EQ(client.BatchCount(), 100u);
        EXPECT_EQ(batchFiles(), 100);
    }
    collector.AnswerAlways(0);
    AnalyticsClient client(options);
    EXPECT_EQ(client.BatchCount(), 100u);
    ASSERT_TRUE(PumpUntil(client, [&] {
        return client.PendingCount() + client.BatchCount() == 0 && !client.Sending();
    }));
    // The newest 100 events arrive, then one count of what was dropped, oldest first.
    std::multiset<std::string> newest;
    // 130 recorded less 100 kept leaves E30 as the oldest survivor.
    for (int i = 30; i < 130; ++i) newest.insert("E" + std::to_string(i));
    std::multiset<std::string> ids;
    std::vector<Json> reports;
    for (const auto& e : collector.Events()) {
        // The default value matters because an event need not have a "kind". The report is taken
        // out here so that the lookup of "id" below meets recorded events only.
        if (e.value("kind", "") == "outbox_dropped")
            reports.push_back(e);
        else
            ids.insert(e["id"].get<std::string>());
    }
    EXPECT_EQ(ids, newest);
    // The drops happened in the first client while the collector refused everything, yet the
    // report arrives through the second. The count therefore has to survive a restart, and arrive
    // as one report instead of thirty.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["batches"], 30);
    EXPECT_EQ(reports[0]["events"], 30);
    EXPECT_EQ(batchFiles(), 0);
}

TEST_F(AnalyticsClientTest, TheOutboxIsAlsoCappedInBytesFromTheServiceSettings) {
    LoopbackCollector collector;
    collector.AnswerAlways(500);
    // One batch of one "E<n>" event is about 200 bytes: 1000 bytes hold four or five of them.
    std::ofstream(dir_ / "services.json")
        << R"({"analytics": {"collector": ")" << collector.Url()
        << R"(", "batchSize": 1, "maxBatches": 50, "maxOutboxBytes": 1000}})";
    // Building the options from the file checks the whole way from the settings text to the cap
    // the client applies.
    auto options = AnalyticsClientOptions::FromSettings("ga", dir_.string());
    EXPECT_EQ(options.maxBatches, 50);
    EXPECT_EQ(options.maxOutboxBytes, 1000u);
    AnalyticsClient client(options);
    RecordNumbered(client, 0, 20);
    client.SealPending();
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(dir_ / "analytics" / "outbox" / "ga"))
        if (entry.path().filename().string().rfind("batch-", 0) == 0)
            bytes += fs::file_size(entry.path());
    // The limit applies to the batch files together. pending.jsonl and state.json are left out of
    // the sum.
    EXPECT_LE(bytes, 1000u);
    // A range, because the length of a line varies with its stamp fields. The lower bound catches
    // a cap that throws away far more than it must.
    EXPECT_GE(client.BatchCount(), 3u);
    EXPECT_LE(client.BatchCount(), 6u);
}

// Each case puts something that is not an outbox file where one is expected. Start-up must not
// block, memory must not run out, and events recorded now must still reach the collector.
TEST_F(AnalyticsClientTest, FifosAndDevicesBesideTheStore) {
    struct Case {
        const char* name;
        const char* file;  // under analytics/
        enum { Fifo, DevZero, Huge } kind;
        // True where the client has to rename the intruder with "bad-" in front. The events file
        // lies outside the outbox and is not checked for that.
        bool setAside;
    } cases[] = {
        {"fifo batch", "outbox/ga/batch-000000000007-aa.json", Case::Fifo, true},
        {"fifo pending", "outbox/ga/pending.jsonl", Case::Fifo, true},
        {"fifo events file", "ga_events.jsonl", Case::Fifo, false},
        {"batch linked to /dev/zero", "outbox/ga/batch-000000000007-aa.json", Case::DevZero, true},
        {"200 MB batch", "outbox/ga/batch-000000000007-aa.json", Case::Huge, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's files, so each obstacle meets a fresh store.
        fs::remove_all(dir_ / "analytics");
        const fs::path path = dir_ / "analytics" / c.file;
        if (c.kind == Case::Fifo) hostile::MakeFifo(path);
        if (c.kind == Case::DevZero) hostile::LinkToDevZero(path);
        // 200 << 20 is 209,715,200 bytes. The file is sparse and takes hardly any disk space, but
        // reading it whole would fill that much memory.
        if (c.kind == Case::Huge) hostile::MakeSparse(path, 200 << 20);
        LoopbackCollector collector;
        // Declared outside the timed block, because the client built in there is pumped
        // afterwards.
        std::unique_ptr<AnalyticsClient> client;
        ASSERT_TRUE(hostile::FinishesWithin(5,
                                            [&] {
                                                // Construction, recording and sealing all run under
                                                // the time limit, since opening a FIFO can block in
                                                // any of them.
                                                client = std::make_unique<AnalyticsClient>(
                                                    Options(collector.Url()));
                                                RecordNumbered(*client, 0, 2);
                                                client->SealPending();
                                            },
                                            {path}));
        ASSERT_TRUE(PumpUntil(*client, [&] {
            return client->PendingCount() + client->BatchCount() == 0 && !client->Sending();
        }));
        EXPECT_EQ(Ids(collector.Events()), Expected(2));
        if (c.setAside) {
            // symlink_status looks at the entry itself, so the link is found under its new name
            // whatever it points to.
            EXPECT_TRUE(fs::exists(
                fs::symlink_status(path.parent_path() / ("bad-" + path.filename().string()))));
        }
        client.reset();
    }
}

TEST_F(AnalyticsClientTest, ARefusedBatchIsSetAsideAndTheQueueMovesOn) {
    LoopbackCollector collector;
    // Unlike the 500 and 503 of the other tests, 400 is final: the batch is not tried again but
    // renamed to "rejected-batch-".
    collector.AnswerAlways(400);
    AnalyticsClient client(Options(collector.Url()));
    RecordNumbered(client, 0, 4);
    // The queue counts as empty although nothing was delivered, because a batch set aside is no
    // longer part of it.
    ASSERT_TRUE(PumpUntil(client, [&] {
        return client.PendingCount() + client.BatchCount() == 0 && !client.Sending();
    }));
    int rejected = 0;
    for (const auto& entry : fs::directory_iterator(dir_ / "analytics" / "outbox" / "ga"))
        rejected += entry.path().filename().string().rfind("rejected-batch-", 0) == 0;
    EXPECT_EQ(rejected, 1);
    collector.AnswerAlways(0);
    RecordNumbered(client, 4, 8);
    // Four events, not eight: E0 to E3 stay in the rejected file and only E4 to E7 arrive.
    ASSERT_TRUE(PumpUntil(client, [&] { return collector.Events().size() == 4; }));
}

TEST_F(AnalyticsClientTest, RefusedConsentKeepsEverythingOnTheMachine) {
    LoopbackCollector collector;
    // Refusals keep the first six events in the outbox, so there is something to discard when
    // consent is withdrawn.
    collector.AnswerAlways(503);
    AnalyticsClient client(Options(collector.Url()));
    RecordNumbered(client, 0, 6);
    ASSERT_TRUE(PumpUntil(client, [&] { return collector.requests() >= 1; }));
    consent_ = false;
    collector.AnswerAlways(0);
    RecordNumbered(client, 6, 10);
    // That nothing arrives cannot be waited for, so the loop runs a fixed 50 rounds, at least 100
    // ms, which is longer than the shortest retry delay.
    for (int i = 0; i < 50; ++i) {
        client.Poll();
        engine::Http::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(collector.Events().empty());
    // Withdrawn consent empties the queue and removes its file. Stopping the sending alone would
    // let the old events leave later.
    EXPECT_EQ(client.PendingCount() + client.BatchCount(), 0u);
    EXPECT_FALSE(fs::exists(dir_ / "analytics" / "outbox" / "ga" / "pending.jsonl"));
    // The local file still has every event.
    EXPECT_EQ(Lines(client.EventsPath()).size(), 10u);
    // Consent given again: only events from then on leave.
    consent_ = true;
    RecordNumbered(client, 10, 12);
    client.SealPending();
    ASSERT_TRUE(PumpUntil(client, [&] { return collector.Events().size() == 2; }));
    // E0 to E9 were recorded before consent came back and must not reappear.
    EXPECT_EQ(Ids(collector.Events()), (std::multiset<std::string>{"E10", "E11"}));
}

TEST_F(AnalyticsClientTest, TheTwoClientKindsWriteTheirEventForms) {
    services::GameAnalyticsClient ga(Options());
    ga.AddDesignEvent("Early");  // before Initialize: dropped
    ga.Initialize();
    // Set once, the dimension is stamped on events that follow, which is why the first line below
    // has "custom01".
    ga.SetCustomDimension(1, "Game_Complete_5");
    ga.AddDesignEvent("NoMatch:Daily_35");
    ga.AddDesignEvent("OpenGooglePlayAppDetail", 1.0);
    ga.AddProgressionEvent("Complete", "12", "");
    ga.AddBusinessEvent("USD", 199, "hints", "hints", "GooglePlay", "");
    const auto lines = Lines(ga.client().EventsPath());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["kind"], "design");
    EXPECT_EQ(lines[0]["id"], "NoMatch:Daily_35");
    // An event recorded without a value has no such field, so a reader can tell it from a value of
    // zero.
    EXPECT_FALSE(lines[0].contains("value"));
    EXPECT_EQ(lines[0]["custom01"], "Game_Complete_5");
    EXPECT_EQ(lines[1]["value"], 1.0);
    EXPECT_EQ(lines[2]["status"], "Complete");
    EXPECT_EQ(lines[2]["progression01"], "12");
    // The empty last argument leaves its field out instead of writing an empty string.
    EXPECT_FALSE(lines[2].contains("progression02"));
    EXPECT_EQ(lines[3]["amount"], 199);

    auto options = Options();
    // The service name is part of the file name, so the two clients can share a folder without
    // mixing their lines.
    options.service = "firebase";
    services::FirebaseAnalyticsClient firebase(options);
    firebase.LogEvent("NoMatch", Json{{"NoMatch", "Daily_35"}});
    firebase.LogEvent("Notification:NtfOn");  // not a valid name
    // An invalid parameter name costs only that parameter, while an invalid event name costs the
    // event. The value 0.0 is kept.
    firebase.LogEvent("OpenGooglePlayAppDetail",
                      Json{{"OpenGooglePlayAppDetail", 0.0}, {"bad name", "x"}});
    const auto events = Lines(firebase.client().EventsPath());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "NoMatch");
    EXPECT_EQ(events[0]["params"], (Json{{"NoMatch", "Daily_35"}}));
    EXPECT_EQ(events[1]["params"], (Json{{"OpenGooglePlayAppDetail", 0.0}}));
}
