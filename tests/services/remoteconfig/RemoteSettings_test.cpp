// The engine vendor's kind of remote settings: fetched at start, kept on disk, served at the next
// start, the update notification, and bad answers that keep what was held.
#include "services/remoteconfig/RemoteSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/LogCapture.h"
#include "engine/TestHost.h"
#include "services/TestLoopbackServer.h"

namespace {

namespace fs = std::filesystem;
using services::RemoteSettings;
using services::RemoteSettingsOptions;

// Runs the settings service against the loopback server or a local file, with its saved copy in a
// temporary directory. Run starts the service in a new scene and Finish steps frames until its
// fetch is over, so what a test reads between the two comes from the saved copy alone. A second
// Run in one test is the next start of the game. updates_ counts the notifications of the current
// run only.
class RemoteSettingsTest : public ::testing::Test {
protected:
    RemoteSettingsTest()
        : dir_(fs::temp_directory_path() / ("jl_rs_" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~RemoteSettingsTest() override { fs::remove_all(dir_); }

    // One run of the game: a fresh scene whose service starts with these options.
    RemoteSettings* Run(const std::string& url, RemoteSettingsOptions options = {}) {
        host_.reset();
        host_ = std::make_unique<engine::TestHost>();
        RemoteSettings* s = RemoteSettings::Get();
        options.url = url;
        options.cacheFile = (dir_ / "remote_settings.json").string();
        // The count is cleared and the listener added before Start, so no notification of this run
        // can be missed and none of an earlier run is counted.
        updates_ = 0;
        s->AddUpdatedListener([this] { ++updates_; });
        s->Start(options);
        return s;
    }
    // True means only that the fetch has ended, not that it succeeded; tests look at the values,
    // updates_ or the log for that.
    bool Finish(RemoteSettings* s) {
        return testnet::StepUntilReal(*host_, [s] { return s->fetchDone(); });
    }

    fs::path dir_;
    engine::LogCapture log_;
    testnet::LoopbackServer server_;
    std::unique_ptr<engine::TestHost> host_;
    int updates_ = 0;
};

TEST_F(RemoteSettingsTest, FetchesAtStartKeepsTheSetAndServesItNextStart) {
    server_.Route("/settings", {"HTTP/1.1 200 OK", R"({"ad_opts":"full_on=0","n":2.5,"on":true})"});
    RemoteSettings* s = Run(server_.Url("/settings"));
    EXPECT_EQ(RemoteSettings::Get(), s);
    // Nothing is saved yet and no frame has been stepped, so the set is empty until Finish.
    EXPECT_EQ(s->GetCount(), 0);
    ASSERT_TRUE(Finish(s));
    EXPECT_EQ(s->GetCount(), 3);
    EXPECT_EQ(s->GetString("ad_opts"), "full_on=0");
    EXPECT_FLOAT_EQ(s->GetFloat("n"), 2.5f);
    EXPECT_TRUE(s->GetBool("on"));
    EXPECT_FALSE(s->GetBool("ad_opts"));
    EXPECT_EQ(s->GetString("missing", "d"), "d");
    EXPECT_EQ(updates_, 1);

    // Next start: the saved set is there before any answer; a failed fetch keeps it.
    server_.Route("/settings", {"HTTP/1.1 503 Service Unavailable", "busy"});
    s = Run(server_.Url("/settings"));
    EXPECT_EQ(s->GetString("ad_opts"), "full_on=0");
    ASSERT_TRUE(Finish(s));
    EXPECT_EQ(s->GetCount(), 3);
    // Neither serving the saved set nor a failed fetch notifies the listener.
    EXPECT_EQ(updates_, 0);
    EXPECT_TRUE(log_.Has("RemoteSettings: fetch failed (HTTP 503); keeping 3 values"))
        << log_.All();
}

TEST_F(RemoteSettingsTest, BadAnswersKeepWhatWasHeld) {
    server_.Route("/good", {"HTTP/1.1 200 OK", R"({"k":"v"})"});
    // Leaves {"k":"v"} on disk. Each case below starts from that copy, so a bad answer that
    // overwrote it would also break the cases after it.
    ASSERT_TRUE(Finish(Run(server_.Url("/good"))));

    RemoteSettingsOptions quick;
    // 0.3 seconds is well short of the slow case's 2000 ms delay, and 1000 bytes is well below the
    // huge case's 5002. That body is blanks and a valid "{}", so its size alone is at fault.
    quick.timeoutSeconds = 0.3;
    quick.maxBytes = 1000;
    struct Case {
        const char* name;
        testnet::LoopbackServer::Reply reply;
        const char* logged;
    } cases[] = {
        {"not json", {"HTTP/1.1 200 OK", "<html>", 0}, "unusable (not JSON)"},
        {"wrong type", {"HTTP/1.1 200 OK", "[1]", 0}, "unusable (not a JSON object of keys)"},
        {"empty", {"HTTP/1.1 200 OK", "", 0}, "unusable (empty document)"},
        {"no values", {"HTTP/1.1 200 OK", R"({"a":[1]})", 0}, "hold no values"},
        {"huge", {"HTTP/1.1 200 OK", std::string(5000, ' ') + "{}", 0}, "response too large"},
        {"slow", {"HTTP/1.1 200 OK", R"({"k":"late"})", 2000}, "fetch failed"},
    };
    for (const Case& c : cases) {
        server_.Route("/bad", c.reply);
        RemoteSettings* s = Run(server_.Url("/bad"), quick);
        ASSERT_TRUE(Finish(s)) << c.name;
        // The slow answer carries "late" for the same key, so taking it after the timeout would
        // show here.
        EXPECT_EQ(s->GetString("k"), "v") << c.name;
        EXPECT_EQ(updates_, 0) << c.name;
        EXPECT_TRUE(log_.Has(c.logged)) << c.name << "\n" << log_.All();
    }
}

TEST_F(RemoteSettingsTest, ReadsAFileAddressAndIgnoresADamagedSavedCopy) {
    std::ofstream(dir_ / "remote_settings.json") << "{ damaged";
    std::ofstream(dir_ / "local.json") << R"({"ad_opts":"banner_on=1"})";
    RemoteSettings* s = Run("file://" + (dir_ / "local.json").string());
    // The damaged copy gives no values, and the local file is not read in before frames are
    // stepped.
    EXPECT_EQ(s->GetCount(), 0);
    EXPECT_TRUE(log_.Has("is unusable (not JSON); ignored"));
    ASSERT_TRUE(Finish(s));
    EXPECT_EQ(s->GetString("ad_opts"), "banner_on=1");

    // No address: only the saved copy, and nothing fetched.
    s = Run("");
    // Already true with no frame stepped, as there is no fetch to wait for. The value below was
    // saved by the run before, in place of the damaged copy.
    EXPECT_TRUE(s->fetchDone());
    EXPECT_EQ(s->GetString("ad_opts"), "banner_on=1");
    // Covers both runs: the file address was read without going through HTTP.
    EXPECT_EQ(server_.requests(), 0);
}

}  // namespace
