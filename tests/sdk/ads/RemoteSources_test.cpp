// The policy from each kind of source as the SDK starts it: the engine vendor's settings and the
// remote-configuration client fetched over HTTP from a loopback server, the fallbacks to the local
// defaults, and the SDK settings that hold the addresses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "AdTestSupport.h"
#include "engine/LogCapture.h"
#include "engine/Platform.h"
#include "engine/TestHost.h"
#include "sdk/ads/AdConfig.h"
#include "sdk/ads/AdLogicManager.h"
#include "sdk/ads/AdOptions.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/ads/DefaultConfig.h"
#include "sdk/ads/FirebaseRemoteConfig.h"
#include "sdk/ads/LumoSdkSettings.h"
#include "sdk/core/Messenger.h"
#include "services/TestLoopbackServer.h"
#include "services/remoteconfig/RemoteSettings.h"

namespace {

namespace fs = std::filesystem;
using Lumo::AdConfig;
using Lumo::LumoSdkSettings;
using Lumo::RemoteMode;

constexpr double kFrozen = 0;  // frames run, game time stands still while the network answers

// The shipped defaults as a remote document, with some values replaced.
std::string PolicyDocument(const std::map<std::string, std::string>& changes) {
    nlohmann::json doc = nlohmann::json::object();
    Lumo::DefaultConfig shipped;
    shipped.Init();
    for (const auto& [k, v] : shipped.params()) doc[k] = v;
    for (const auto& [k, v] : changes) doc[k] = v;
    return doc.dump();
}

class RemoteSourcesTest : public ::testing::Test {
protected:
    RemoteSourcesTest()
        : dir_(fs::temp_directory_path() / ("jl_srcs_" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::Platform::SetDataDir(dir_.string());
        server_.Route("/policy",
                      {"HTTP/1.1 200 OK",
                       PolicyDocument({{"ad_opts", "banner_on=1;full_on=0;rewardedvideo_on=1"},
                                       {"full_opts_extra", "full_mode=0;times=4"}})});
    }
    ~RemoteSourcesTest() override {
        host_.reset();
        Lumo::ResetSingletonsForTest();
        LumoSdkSettings::SetOverrideFile("");
        LumoSdkSettings::Reload();
        Lumo::AdSdk::REMOTECONFIG_MODE = RemoteMode::Engine;
        engine::Platform::SetDataDir("");
        // A worker of the run just ended may still be writing its last file here.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    void Settings(const nlohmann::json& fields) {
        const fs::path file = dir_ / "sdk-settings.json";
        std::ofstream(file) << fields.dump();
        LumoSdkSettings::SetOverrideFile(file.string());
        LumoSdkSettings::Reload();
    }
    // One start of the SDK on a fresh scene.
    AdConfig* StartSdk() {
        host_.reset();
        Lumo::ResetSingletonsForTest();
        host_ = std::make_unique<engine::TestHost>();
        Lumo::AdLogicManager::Instance()->Init(nullptr);
        return AdConfig::Instance();
    }
    // Frames without game time until the network part is over, then the policy's one-second waits.
    bool WaitReady(AdConfig* config, const std::function<bool()>& networkDone) {
        return testnet::StepUntilReal(*host_, networkDone, 5, kFrozen) &&
               host_->StepUntil([config] { return config->ready(); }, 3);
    }
    bool Logged(const std::string& text) { return log_.Has(text); }

    fs::path dir_;
    engine::LogCapture log_;
    testnet::LoopbackServer server_;
    std::unique_ptr<engine::TestHost> host_;
};

TEST_F(RemoteSourcesTest, EngineSettingsFetchedOverHttpDriveThePolicy) {
    Settings({{"remoteConfigMode", "Engine"}, {"remoteSettingsUrl", server_.Url("/policy")}});
    AdConfig* config = StartSdk();
    ASSERT_TRUE(WaitReady(config, [] { return services::RemoteSettings::Get()->fetchDone(); }))
        << log_.All();
    EXPECT_EQ(config->remoteConfig()->GetMode(), RemoteMode::Engine);
    EXPECT_FALSE(config->showInterstitial());
    EXPECT_TRUE(config->showBanner());
    EXPECT_EQ(config->full_mode(), AdConfig::FULL_MODE_TIMES);
    EXPECT_EQ(config->show_interval(), 4);
    EXPECT_EQ(config->providers(), (std::vector<std::string>{"maxm", "own"}));
    EXPECT_TRUE(fs::exists(dir_ / "remote_settings.json"));

    // Next start without the server's help: the saved set serves at once.
    server_.Route("/policy", {"HTTP/1.1 500 Internal Server Error", ""});
    config = StartSdk();
    EXPECT_TRUE(config->ready());
    EXPECT_EQ(config->show_interval(), 4);
}

TEST_F(RemoteSourcesTest, FirebaseKindServesItsDefaultsFirstAndTheFetchedValuesAfterActivation) {
    Settings({{"remoteConfigMode", "Firebase"}, {"remoteConfigUrl", server_.Url("/policy")}});
    AdConfig* config = StartSdk();
    ASSERT_TRUE(WaitReady(config, [&] { return Logged(" Fetch completed successfully!"); }))
        << log_.All();
    EXPECT_EQ(config->remoteConfig()->GetMode(), RemoteMode::Firebase);
    // The snapshot was taken before the fetched values were activated: the in-app defaults.
    EXPECT_TRUE(config->showInterstitial());
    EXPECT_TRUE(log_.Has(" Fetch completed successfully!"));
    EXPECT_TRUE(log_.Has("FirebaseRemoteConfig Fetch Complete"));
    ASSERT_TRUE(testnet::StepUntilReal(
        *host_, [&] { return Logged("ActivateFetched = True"); }, 5, kFrozen));
    // Typed reads ask the client, which now has the fetched values.
    EXPECT_EQ(config->StringValue("full_opts_extra", ""), "full_mode=0;times=4");
    EXPECT_TRUE(config->BoolValue("max_gdpr", false));

    // The next start is inside the cache hour: no download, and the activated values serve.
    config = StartSdk();
    ASSERT_TRUE(host_->StepUntil([config] { return config->ready(); }, 3));
    EXPECT_FALSE(config->showInterstitial());
    EXPECT_EQ(config->show_interval(), 4);
    EXPECT_EQ(server_.requests(), 1);
}

TEST_F(RemoteSourcesTest, AFailedFetchFallsBackToTheLocalDefaultsAfterTenSeconds) {
    server_.Route("/broken", {"HTTP/1.1 200 OK", "<html>maintenance</html>"});
    Settings({{"remoteConfigMode", "Firebase"}, {"remoteConfigUrl", server_.Url("/broken")}});
    AdConfig* config = StartSdk();
    ASSERT_TRUE(testnet::StepUntilReal(
        *host_, [&] { return log_.Has(" Fetch failed for unknown reason"); }, 5, kFrozen))
        << log_.All();
    EXPECT_FALSE(config->ready());
    host_->StepSeconds(10.5);
    ASSERT_TRUE(config->ready());
    EXPECT_EQ(config->remoteConfig()->GetMode(), RemoteMode::Local);
    EXPECT_TRUE(log_.Has("Init...AdConfig, local config ready."));
    EXPECT_TRUE(config->showInterstitial());
}

TEST_F(RemoteSourcesTest, ASlowServerDoesNotHoldStartUpBeyondTheFallback) {
    server_.Route("/slow", {"HTTP/1.1 200 OK", "{\"ad_opts\":\"full_on=0\"}", 1500});
    Settings({{"remoteConfigMode", "Engine"}, {"remoteSettingsUrl", server_.Url("/slow")}});
    AdConfig* config = StartSdk();
    host_->StepSeconds(10.5);  // game time runs ahead of the answer
    ASSERT_TRUE(config->ready());
    EXPECT_EQ(config->remoteConfig()->GetMode(), RemoteMode::Local);
    EXPECT_TRUE(config->showInterstitial());
}

// The game hands the bootstrap its ad canvas, so the ads wait for the policy (and the age gate)
// before the orchestration starts: the twenty-second report must come from that wait too.
TEST_F(RemoteSourcesTest, ThePolicyNotReadyAfterTwentySecondsErrorCanNeverFire) {
    adtest::ResourceTree tree;  // no "Text/default": the local policy never loads
    tree.Write("LumoSdk/Settings.json", R"({"remoteConfigMode": "Local"})");
    LumoSdkSettings::Reload();
    host_ = std::make_unique<engine::TestHost>();
    Lumo::ResetSingletonsForTest();
    std::vector<Lumo::AdSdkError> errors;
    Lumo::Messenger::AddListener<Lumo::AdSdkError>(
        "MESSAGE_ADSDK_ERROR_EVENT", [&errors](Lumo::AdSdkError e) { errors.push_back(e); });
    engine::GameObject* canvas = engine::GameObject::Create("CanvasAd");
    Lumo::AdLogicManager::Instance()->Init(canvas);
    host_->StepSeconds(19.5, 0.1);
    EXPECT_TRUE(errors.empty());
    host_->StepSeconds(1.0, 0.1);
    EXPECT_EQ(errors, std::vector<Lumo::AdSdkError>{Lumo::AdSdkError::fetch_remoteconfig_error});
    host_->StepSeconds(30, 0.2);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(AdConfig::Instance()->ready());
    // Analytics turns it into its event.
    std::ifstream in(dir_ / "analytics" / "ga_events.jsonl");
    const std::string events((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(events.find("\"SdkError:Remoteconfig_Fetch\""), std::string::npos) << events;
    Lumo::Messenger::Cleanup();
}

// With no address there is nothing to wait for: the shipped defaults serve at once.
TEST_F(RemoteSourcesTest, WithNoAddressTheShippedDefaultsServeAtOnce) {
    AdConfig* config = StartSdk();  // the shipped settings: engine settings, no address
    host_->StepSeconds(0.1);
    ASSERT_TRUE(config->ready());
    EXPECT_EQ(config->remoteConfig()->GetMode(), RemoteMode::Local);
    EXPECT_TRUE(log_.Has("Init...AdConfig, remoteConfig has no address, local config ready."));
    EXPECT_EQ(server_.requests(), 0);
}

TEST_F(RemoteSourcesTest, InAppDefaultsKeepTheFirstValueOfAKey) {
    adtest::ResourceTree tree;
    tree.Write("Text/default", "key,d,v\na,,1\nempty,,\n\na,,2\n,,x\n");
    const auto defaults = Lumo::FirebaseRemoteConfig::LoadDefaults();
    EXPECT_EQ(defaults, (std::map<std::string, std::string>{{"a", "1"}}));
    EXPECT_TRUE(log_.Has("LoadDefaults default line : 3 is empty!"));
    EXPECT_TRUE(log_.Has("LoadDefaults init key: a, val: 1"));
    Lumo::DefaultConfig local;
    local.Init();
    EXPECT_EQ(local.GetValue("a"), "2");
}

TEST_F(RemoteSourcesTest, SettingsKeepTheirDefaultsForBadFields) {
    Settings({{"remoteConfigMode", "Cloud"},
              {"remoteSettingsUrl", 5},
              {"isInfoLogEnable", "yes"},
              {"remoteConfigUrl", "file:///x"}});
    const LumoSdkSettings* s = LumoSdkSettings::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->remoteConfigMode, RemoteMode::Engine);
    EXPECT_EQ(s->remoteSettingsUrl, "");
    EXPECT_TRUE(s->isInfoLogEnable);
    EXPECT_EQ(s->remoteConfigUrl, "file:///x");
    EXPECT_TRUE(log_.Has("Settings remoteConfigMode \"Cloud\" is unknown; keeping Engine"));

    std::ofstream(dir_ / "sdk-settings.json") << "[not settings";
    LumoSdkSettings::Reload();
    ASSERT_NE(LumoSdkSettings::Instance(), nullptr);  // the shipped settings serve
    EXPECT_TRUE(log_.Has("is not a readable JSON object; the shipped settings serve"));

    adtest::ResourceTree empty;
    LumoSdkSettings::Reload();
    EXPECT_EQ(LumoSdkSettings::Instance(), nullptr);
    EXPECT_TRUE(log_.Has("Error getting Settings: no resource LumoSdk/Settings"));
}

}  // namespace
