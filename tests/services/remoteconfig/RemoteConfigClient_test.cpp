// The remote-configuration client: defaults, fetch over HTTP, activation, cache expiry, throttling,
// status and failures, and state that survives a restart.
#include "services/remoteconfig/RemoteConfigClient.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/LogCapture.h"
#include "engine/TestHost.h"
#include "services/TestLoopbackServer.h"

namespace {

namespace fs = std::filesystem;
using services::FetchFailureReason;
using services::FetchResult;
using services::LastFetchStatus;
using services::RemoteConfigClient;
using services::ValueSource;

// Drives the client against a real loopback HTTP server, with a state file in a temporary
// directory and a clock the test moves by hand. Run builds a new scene and configures the client;
// calling it again in one test acts as a restart, because the state file stays. Fetch and Activate
// turn the callback calls into plain ones by stepping frames until the completion arrives. Fetched
// values do not show until Activate has been called.
class RemoteConfigClientTest : public ::testing::Test {
protected:
    RemoteConfigClientTest()
        : dir_(fs::temp_directory_path() / ("jl_rc_" + std::to_string(::getpid()))) {
        // Tests in one process share this directory name, so a state file left by an earlier one
        // must go before the first Run.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        server_.Route("/rc",
                      {"HTTP/1.1 200 OK", R"({"ad_opts":"full_on=0","n":"4.5","on":"yes"})"});
    }
    ~RemoteConfigClientTest() override { fs::remove_all(dir_); }

    // One run of the game with a fresh scene and client.
    RemoteConfigClient* Run(const std::string& path = "/rc", int fetchesPerWindow = 5) {
        // The old scene is destroyed before the next is built, so the two never exist together.
        // Tests take the returned pointer anew after each Run.
        host_.reset();
        host_ = std::make_unique<engine::TestHost>();
        RemoteConfigClient* c = RemoteConfigClient::Get();
        services::RemoteConfigOptions options;
        options.url = path.empty() ? "" : server_.Url(path);
        options.stateFile = (dir_ / "remote_config.json").string();
        options.fetchesPerWindow = fetchesPerWindow;
        // Reads nowMs_ at each call, so a test can pass an hour by adding to it after Configure,
        // with no real waiting.
        options.nowMs = [this] { return nowMs_; };
        c->Configure(options);
        return c;
    }
    // Fetches and waits for the completion; returns it.
    FetchResult Fetch(RemoteConfigClient* c, double expirySeconds = 0) {
        bool done = false;
        FetchResult result;
        // The completion arrives while frames are stepped, so waiting without stepping the host
        // would not finish. With the default expiry of 0 the last fetch is not reused.
        c->FetchAsync(expirySeconds, [&](const FetchResult& r) {
            result = r;
            done = true;
        });
        EXPECT_TRUE(testnet::StepUntilReal(*host_, [&] { return done; }));
        return result;
    }
    // Returns what the client reports: true when newer fetched values took effect, false when
    // there was nothing to activate.
    bool Activate(RemoteConfigClient* c) {
        bool done = false, activated = false;
        c->ActivateAsync([&](bool a) {
            activated = a;
            done = true;
        });
        EXPECT_FALSE(done);  // completions come on a later frame
        host_->Step();
        EXPECT_TRUE(done);
        return activated;
    }

    fs::path dir_;
    engine::LogCapture log_;
    testnet::LoopbackServer server_;
    // Declared after server_ and log_, so it is destroyed before them and the scene goes while
    // both still exist.
    std::unique_ptr<engine::TestHost> host_;
    int64_t nowMs_ = 1'700'000'000'000;
};

TEST_F(RemoteConfigClientTest, DefaultsThenFetchedValuesOnceActivated) {
    RemoteConfigClient* c = Run();
    bool defaultsSet = false;
    c->SetDefaultsAsync({{"ad_opts", "full_on=1"}, {"only_default", "d"}},
                        [&] { defaultsSet = true; });
    // Defaults are not there yet: like the other completions, they arrive on a later frame.
    EXPECT_TRUE(c->Keys().empty());
    host_->Step();
    ASSERT_TRUE(defaultsSet);
    EXPECT_EQ(c->GetValue("ad_opts").StringValue(), "full_on=1");
    EXPECT_EQ(c->GetValue("ad_opts").Source(), ValueSource::DefaultValue);
    EXPECT_EQ(c->GetValue("none").Source(), ValueSource::StaticValue);

    const FetchResult r = Fetch(c);
    EXPECT_FALSE(r.faulted);
    EXPECT_EQ(c->Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(c->Info().fetchTimeMs, nowMs_);
    EXPECT_EQ(c->GetValue("ad_opts").StringValue(), "full_on=1");  // fetched, not yet active
    EXPECT_TRUE(Activate(c));
    EXPECT_FALSE(Activate(c));  // nothing newer
    EXPECT_EQ(c->GetValue("ad_opts").StringValue(), "full_on=0");
    EXPECT_EQ(c->GetValue("ad_opts").Source(), ValueSource::RemoteValue);
    // Values are held as text and converted on reading: "4.5" gives 4.5 as a double and 4 as a
    // whole number, and "yes" reads as true.
    EXPECT_DOUBLE_EQ(c->GetValue("n").DoubleValue(), 4.5);
    EXPECT_EQ(c->GetValue("n").LongValue(), 4);
    EXPECT_TRUE(c->GetValue("on").BooleanValue());
    EXPECT_FALSE(c->GetValue("ad_opts").BooleanValue());
    // Keys joins the active values and the defaults; "ad_opts" is in both and is listed once.
    EXPECT_EQ(c->Keys(), (std::vector<std::string>{"ad_opts", "n", "on", "only_default"}));

    // A restart has the activated values at once.
    c = Run();
    EXPECT_EQ(c->GetValue("ad_opts").StringValue(), "full_on=0");
    EXPECT_EQ(c->Info().lastFetchStatus, LastFetchStatus::Success);
}

TEST_F(RemoteConfigClientTest, CacheExpiryAndThrottling) {
    // Two downloads are allowed per window, so the limit is reached within a few calls.
    RemoteConfigClient* c = Run("/rc", 2);
    Fetch(c, 3600);
    Fetch(c, 3600);  // within the hour: from the last fetch
    EXPECT_EQ(server_.requests(), 1);
    // 3601 seconds, one more than the expiry asked for, so the next call must download again.
    nowMs_ += 3601'000;
    Fetch(c, 3600);
    EXPECT_EQ(server_.requests(), 2);

    Fetch(c, 0);  // the second download of this window (the first one's has passed)
    // Refused by the client itself: the call faults, yet the server's count stays at 3.
    const FetchResult throttled = Fetch(c, 0);
    EXPECT_TRUE(throttled.faulted);
    EXPECT_EQ(server_.requests(), 3);
    EXPECT_EQ(c->Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(c->Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    const int64_t end = c->Info().throttledEndTimeMs;
    EXPECT_GT(end, nowMs_);

    c = Run("/rc", 2);  // a restart does not lift the throttle
    EXPECT_TRUE(Fetch(c, 0).faulted);
    EXPECT_EQ(server_.requests(), 3);
    // One millisecond past the end the client reported, a download goes through again.
    nowMs_ = end + 1;
    EXPECT_FALSE(Fetch(c, 0).faulted);
    EXPECT_EQ(server_.requests(), 4);
}

TEST_F(RemoteConfigClientTest, FailuresKeepTheValuesHeld) {
    RemoteConfigClient* c = Run();
    Fetch(c);
    Activate(c);
    struct Case {
        const char* path;
        testnet::LoopbackServer::Reply reply;
        FetchFailureReason reason;
    } cases[] = {
        {"/500", {"HTTP/1.1 500 Internal Server Error", "oops", 0}, FetchFailureReason::Error},
        {"/html", {"HTTP/1.1 200 OK", "<html>", 0}, FetchFailureReason::Error},
        {"/list", {"HTTP/1.1 200 OK", "[]", 0}, FetchFailureReason::Error},
        {"/429", {"HTTP/1.1 429 Too Many Requests", "", 0}, FetchFailureReason::Throttled},
    };
    for (const Case& cs : cases) {
        server_.Route(cs.path, cs.reply);
        // A window of 100 keeps the client's own limit out of the way, so Throttled in the last
        // case comes from the 429 answer.
        c = Run(cs.path, 100);
        EXPECT_TRUE(Fetch(c).faulted) << cs.path;
        EXPECT_EQ(c->Info().lastFetchStatus, LastFetchStatus::Failure) << cs.path;
        EXPECT_EQ(c->Info().lastFetchFailureReason, cs.reason) << cs.path;
        // A refused answer must not be kept as something to activate; the values from the first
        // run stay in force across these restarts.
        EXPECT_FALSE(Activate(c)) << cs.path;
        EXPECT_EQ(c->GetValue("ad_opts").StringValue(), "full_on=0") << cs.path;
        nowMs_ += 120'000;  // past any back-off
    }
    c = Run("", 100);
    const FetchResult none = Fetch(c);
    EXPECT_TRUE(none.faulted);
    EXPECT_EQ(none.error, "no address set");
}

TEST_F(RemoteConfigClientTest, AFetchInFlightIsPendingAndJoined) {
    // The 300 ms delay keeps the first fetch open while the second is asked for.
    server_.Route("/slow", {"HTTP/1.1 200 OK", R"({"k":"v"})", 300});
    RemoteConfigClient* c = Run("/slow");
    int completions = 0;
    c->FetchAsync(0, [&](const FetchResult&) { ++completions; });
    EXPECT_EQ(c->Info().lastFetchStatus, LastFetchStatus::Pending);
    c->FetchAsync(0, [&](const FetchResult&) { ++completions; });
    // Both callbacks must run, while the count below shows a single request: the second call
    // joined the first.
    ASSERT_TRUE(testnet::StepUntilReal(*host_, [&] { return completions == 2; }));
    EXPECT_EQ(server_.requests(), 1);
    EXPECT_EQ(c->Info().lastFetchStatus, LastFetchStatus::Success);
}

TEST_F(RemoteConfigClientTest, ADamagedStateFileIsSetAside) {
    // Cut off in the middle of a value, and written before Run because the file is read while the
    // client is configured: the log is checked before any frame is stepped.
    std::ofstream(dir_ / "remote_config.json") << "{\"fetched\": ";
    RemoteConfigClient* c = Run();
    EXPECT_TRUE(log_.Has("is unusable; starting without it"));
    EXPECT_FALSE(Fetch(c).faulted);
    EXPECT_TRUE(Activate(c));
    EXPECT_EQ(c->GetValue("ad_opts").StringValue(), "full_on=0");
}

}  // namespace
