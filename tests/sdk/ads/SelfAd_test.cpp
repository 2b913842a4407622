// The self-promotion store and its download queue, against a real HTTP server on 127.0.0.1.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Platform.h"
#include "engine/PlayerPrefs.h"
#include "engine/TestHost.h"
#include "sdk/ads/AssetDownloader.h"
#include "sdk/ads/PackageInstalledUtils.h"
#include "sdk/ads/SelfAd.h"
#include "sdk/core/Messenger.h"
#include "sdk/core/Singleton.h"
#include "sdk/core/Utils.h"
#include "services/TestLoopbackServer.h"

namespace fs = std::filesystem;

namespace {

// The header of a PNG picture of w x h pixels: all the picture check reads.
std::string Png(int w, int h) {
    // The explicit length keeps the zero bytes inside the literal: 8 bytes of signature, 4 of
    // chunk length and 4 of chunk name.
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Highest byte first, as PNG requires: 600 becomes 00 00 02 58 in hex.
    for (int v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
    // With the two 4-byte sizes, these five bytes complete the 13 bytes of header data that the
    // chunk length 0x0d announces.
    s += std::string("\x08\x06\0\0\0", 5);
    // Zeros bring the total to 45 bytes, with neither a real checksum nor pixel data.
    return s + std::string(16, '\0');
}

// Answers the installed-app question from a list that the test fills before it starts the store.
// Names must match exactly.
struct FakePlatform : Lumo::PlatformUtilsAbstract {
    std::vector<std::string> installed;
    int asked = 0;
    bool IsPackageInstalled(const std::string& name) override {
        ++asked;
        return std::find(installed.begin(), installed.end(), name) != installed.end();
    }
};

// Runs the store and the downloader against the loopback server. The host is held by pointer,
// unlike a plain member, so that a test can drop it and build another to play a second start of
// the game on the same data folder.
class SelfAdTest : public ::testing::Test {
protected:
    void SetUp() override {
        Lumo::ResetSingletonsForTest();
        Lumo::Messenger::Cleanup();
        engine::PlayerPrefs::OpenInMemory();
        dir = fs::temp_directory_path() /
              ("jl_selfad_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Platform::SetDataDir(dir.string());
        Lumo::PackageInstalledUtils::Reset();
        // Makes this id the running app's own, which the store leaves out of its campaigns. It
        // comes after Reset so that Reset cannot undo it.
        Lumo::PackageInstalledUtils::SetApplicationIdentifier("games.jadeloom.mahjong");
        platform = std::make_shared<FakePlatform>();
        Lumo::PackageInstalledUtils::Init(platform);
        // The host comes last, when the data folder and the platform are already in place.
        host = std::make_unique<engine::TestHost>();
    }
    void TearDown() override {
        // The host goes before the state it worked with is reset and the folder is deleted.
        host.reset();
        Lumo::PackageInstalledUtils::Reset();
        engine::Platform::SetDataDir("");
        Lumo::Messenger::Cleanup();
        fs::remove_all(dir);
    }

    // Serves a configuration of the given apps (ids), each with one icon and one picture.
    void ServeCampaigns(const std::vector<std::string>& ids) {
        std::string icons, apps;
        for (const std::string& id : ids) {
            if (!icons.empty()) icons += ",", apps += ",";
            // For com.maker.a the icon entry reads "com.maker.a.png,1,com.maker.a": file name,
            // number and app id in one comma-separated string.
            icons += "\"" + id + ".png,1," + id + "\"";
            apps += "{\"id\":\"" + id + "\",\"url\":\"https://example.invalid/" + id +
                    "\",\"priority\":1,\"portrait_pic\":[\"" + id + "_p.png,2\"]}";
            server.Route("/remote_config/icon/" + id + ".png", {.body = Png(128, 128)});
            server.Route("/remote_config/pic/" + id + "_p.png", {.body = Png(600, 1000)});
        }
        server.Route("/remote_config/conf/normal.conf",
                     {.body = "{\"icon\":[" + icons + "],\"app\":[" + apps + "]}"});
    }
    // The icon and picture addresses end in a slash because the file names of the configuration
    // are appended to them.
    void StartSelfAd() {
        Lumo::SelfAd::Instance()->Init(server.Url("/remote_config/conf/normal.conf"),
                                       server.Url("/remote_config/icon/"),
                                       server.Url("/remote_config/pic/"));
    }
    // Returns the outcome instead of asserting, because an ASSERT in here would end only the
    // helper and not the test.
    bool WaitQueueIdle() {
        return testnet::StepUntilReal(*host, [] {
            auto* d = Lumo::AssetDownloader::Instance();
            auto* s = Lumo::SelfAd::Instance();
            return s->isConfigRead() && !d->isRunning();
        });
    }

    fs::path dir;
    testnet::LoopbackServer server;
    std::shared_ptr<FakePlatform> platform;
    std::unique_ptr<engine::TestHost> host;
};

TEST_F(SelfAdTest, RequestsForOneAddressWhileQueuedMakeOneHttpRequest) {
    // The delay keeps the first request open while the second one is queued for the same address.
    server.Route("/a.txt", {.body = "hello", .delayMs = 100});
    std::vector<std::string> got;
    auto* d = Lumo::AssetDownloader::Instance();
    d->DownloadContent(server.Url("/a.txt"), 0, 0, [&](const std::string& s) { got.push_back(s); });
    d->DownloadContent(server.Url("/a.txt"), 0, 0, [&](const std::string& s) { got.push_back(s); });
    ASSERT_TRUE(testnet::StepUntilReal(*host, [&] { return got.size() == 2; }));
    // Both callers get the body although the server saw a single request.
    EXPECT_EQ(got, (std::vector<std::string>{"hello", "hello"}));
    EXPECT_EQ(server.requests(), 1);
    // Once finished, the same address is fetched again.
    d->DownloadContent(server.Url("/a.txt"), 0, 0, [&](const std::string& s) { got.push_back(s); });
    ASSERT_TRUE(testnet::StepUntilReal(*host, [&] { return got.size() == 3; }));
    EXPECT_EQ(server.requests(), 2);
}

TEST_F(SelfAdTest, FailedDownloadRetriesThenCallsNothingBack) {
    server.Route("/gone.png", {.head = "HTTP/1.1 503 Service Unavailable", .body = "busy"});
    server.Route("/ok.txt", {.body = "next"});
    int called = 0;
    std::string next;
    auto* d = Lumo::AssetDownloader::Instance();
    // The last number is the count of retries after the first attempt.
    d->DownloadFile(server.Url("/gone.png"), 0, 2, [&](const std::string&) { ++called; });
    // Works as a marker: this task is queued behind the failing one, so its answer shows that all
    // attempts on the first are over.
    d->DownloadContent(server.Url("/ok.txt"), 0, 0, [&](const std::string& s) { next = s; });
    ASSERT_TRUE(testnet::StepUntilReal(*host, [&] { return !next.empty(); }));
    EXPECT_EQ(called, 0);
    EXPECT_EQ(server.requests(), 4);  // 1 + 2 retries, then the next task
    // The body of the 503 answer must not be left in the cache as if it were the picture.
    EXPECT_FALSE(Lumo::AssetDownloader::IsAssetCached(server.Url("/gone.png")));
    EXPECT_FALSE(d->isRunning());
}

TEST_F(SelfAdTest, FileDownloadIsCachedUnderTheMd5OfItsAddress) {
    server.Route("/p.png", {.body = Png(10, 10)});
    std::string path;
    const std::string url = server.Url("/p.png");
    // The callback gets the path of the stored file, where DownloadContent hands over the text
    // itself.
    Lumo::AssetDownloader::Instance()->DownloadFile(url, 0, 0,
                                                    [&](const std::string& p) { path = p; });
    ASSERT_TRUE(testnet::StepUntilReal(*host, [&] { return !path.empty(); }));
    EXPECT_EQ(path, dir.string() + "/" + Lumo::Utils::Md5Sum(url));
    EXPECT_EQ(Lumo::AssetDownloader::GetCachedAssetFilePath(url), path);
    // An MD5 in hex has 32 characters, so the cached name carries no ".png" extension.
    EXPECT_EQ(fs::path(path).filename().string().size(), 32u);
}

TEST_F(SelfAdTest, CampaignsRotateAndASecondStartUsesTheCache) {
    ServeCampaigns({"com.maker.a", "com.maker.b", "com.maker.c"});
    StartSelfAd();
    ASSERT_TRUE(WaitQueueIdle());
    auto* selfAd = Lumo::SelfAd::Instance();
    ASSERT_EQ(selfAd->GetAllAds().size(), 3u);
    EXPECT_TRUE(selfAd->InterstitialReady(true));
    // The argument selects portrait. The configuration lists portrait pictures only, so landscape
    // has nothing to show.
    EXPECT_FALSE(selfAd->InterstitialReady(false));
    std::vector<std::string> order;
    // Four calls on three campaigns show the wrap: a, b, c and a again.
    for (int i = 0; i < 4; ++i) order.push_back(selfAd->GetInterstitial(true)->id);
    EXPECT_EQ(order, (std::vector<std::string>{"com.maker.a", "com.maker.b", "com.maker.c",
                                               "com.maker.a"}));
    EXPECT_EQ(selfAd->GetInterstitial(false), nullptr);
    Lumo::SelfAdCampaignPtr c;
    ASSERT_TRUE(selfAd->TryGetAdCampaign("com.maker.b", true, c));
    // The campaign hands out paths of cached files, not addresses. The path follows from the full
    // address, folder and file name together.
    EXPECT_EQ(c->GetIconUnit(),
              Lumo::AssetDownloader::CachePath(server.Url("/remote_config/icon/com.maker.b.png")));
    EXPECT_EQ(c->GetInterstitial(true),
              Lumo::AssetDownloader::CachePath(server.Url("/remote_config/pic/com.maker.b_p.png")));
    const int firstRun = server.requests();
    EXPECT_EQ(firstRun, 7);  // the configuration, three icons, three pictures

    // A second start: only the configuration is fetched; every picture is usable at once.
    host.reset();
    Lumo::ResetSingletonsForTest();
    host = std::make_unique<engine::TestHost>();
    StartSelfAd();
    ASSERT_TRUE(WaitQueueIdle());
    // 7 + 1 = 8 requests: a picture fetched again would push the count higher.
    EXPECT_EQ(server.requests(), firstRun + 1);
    ASSERT_NE(Lumo::SelfAd::Instance()->GetInterstitial(true), nullptr);
}

TEST_F(SelfAdTest, InstalledAppsAndThisAppAreNeverShown) {
    // Set before the start, because the store leaves an installed app's picture out when it reads
    // the configuration.
    platform->installed = {"com.maker.b"};
    ServeCampaigns({"com.maker.b", "games.jadeloom.mahjong", "com.maker.c"});
    StartSelfAd();
    ASSERT_TRUE(WaitQueueIdle());
    auto* selfAd = Lumo::SelfAd::Instance();
    auto all = selfAd->GetAllAds();
    ASSERT_EQ(all.size(), 2u);  // this app skipped; the installed one listed
    EXPECT_EQ(all[0]->id, "com.maker.b");
    EXPECT_TRUE(all[0]->packageInstalled);
    // The app stays in the list but has no portrait picture, so the interstitial rotation cannot
    // choose it.
    EXPECT_TRUE(all[0]->assetsPortrait.empty());
    Lumo::SelfAdCampaignPtr c;
    EXPECT_FALSE(selfAd->TryGetAdCampaign("com.maker.b", true, c));
    EXPECT_FALSE(selfAd->TryGetAdCampaign("games.jadeloom.mahjong", true, c));
    // With one usable campaign left, the rotation returns it each time instead of running dry.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(selfAd->GetInterstitial(true)->id, "com.maker.c");
    // Neither the installed app's picture nor this app's icon was fetched.
    EXPECT_EQ(server.requests(), 1 + 2 + 1);  // configuration, icons of b and c, picture of c
    EXPECT_TRUE(Lumo::PackageInstalledUtils::IsInstalled("games.jadeloom.mahjong"));
}

TEST_F(SelfAdTest, BadConfigurationsAndPicturesGiveNoCampaign) {
    struct Case {
        const char* conf;
        // The word "picture" asks for a well-formed 100 x 200 header; other text is served as it
        // stands.
        const char* picture;
        size_t campaigns;
        bool usable;
    };
    // A campaign can be listed and still be unusable, so the two are counted apart. A missing
    // "icon" list, a priority that is text and a non-numeric "z" after the file name do not cost
    // the campaign its picture.
    const Case cases[] = {
        {"not json", "", 0, false},
        {"[1,2]", "", 0, false},
        {"{\"app\":[{\"id\":\"x\",\"portrait_pic\":[\"x.png\"]}]}", "picture", 1, true},
        // Not a picture: deleted from the cache, never shown.
        {"{\"icon\":[],\"app\":[{\"id\":\"x\",\"portrait_pic\":[\"x.png\"]}]}", "<html>", 1, false},
        // A way out of the picture folder is refused.
        {"{\"icon\":[],\"app\":[{\"id\":\"x\",\"portrait_pic\":[\"../x.png\"]}]}", "picture", 1,
         false},
        {"{\"icon\":[],\"app\":[{\"id\":\"x\",\"priority\":\"high\",\"portrait_pic\":[\"x.png,z\"]}"
         "]}",
         "picture", 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.conf);
        host.reset();
        Lumo::ResetSingletonsForTest();
        // The address of x.png is the same in each case, so a picture cached by an earlier one
        // would make a later one look usable.
        fs::remove_all(dir);
        fs::create_directories(dir);
        host = std::make_unique<engine::TestHost>();
        server.Route("/remote_config/conf/normal.conf", {.body = k.conf});
        server.Route("/remote_config/pic/x.png",
                     {.body = std::string(k.picture) == "picture" ? Png(100, 200) : k.picture});
        StartSelfAd();
        // Waits on the queue alone, not on isConfigRead, so that the wait does not depend on the
        // configuration being accepted.
        ASSERT_TRUE(testnet::StepUntilReal(*host, [] {
            return !Lumo::AssetDownloader::Instance()->isRunning() &&
                   Lumo::AssetDownloader::Instance()->QueuedCount() == 0;
        }));
        // Extra frames for work that follows the last download, such as judging the picture.
        host->Step(10);
        auto* selfAd = Lumo::SelfAd::Instance();
        EXPECT_EQ(selfAd->GetAllAds().size(), k.campaigns);
        EXPECT_EQ(selfAd->InterstitialReady(true), k.usable);
    }
}

TEST_F(SelfAdTest, PictureLargerThanTheLimitIsRefused) {
    server.Route("/remote_config/conf/normal.conf",
                 {.body = "{\"icon\":[],\"app\":[{\"id\":\"x\",\"portrait_pic\":[\"x.png\"]}]}"});
    // Only the header claims this size; the body is 45 bytes long. The refusal therefore rests on
    // the declared dimensions, not on the amount of data.
    server.Route("/remote_config/pic/x.png", {.body = Png(20000, 20000)});
    StartSelfAd();
    ASSERT_TRUE(WaitQueueIdle());
    EXPECT_FALSE(Lumo::SelfAd::Instance()->InterstitialReady(true));
    // Refusing also removes the file, so a later start cannot take it from the cache.
    EXPECT_FALSE(Lumo::AssetDownloader::IsAssetCached(server.Url("/remote_config/pic/x.png")));
}

}  // namespace
