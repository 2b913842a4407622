// The self-promotion item and its views from their shipped layouts: the interstitial, the quit
// dialog with a campaign, the gift icon's rotation, and which store links are opened.
#include "sdk/ads/SelfAdViews.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Platform.h"
#include "engine/PlayerPrefs.h"
#include "engine/TestHost.h"
#include "engine/ui/Button.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/ads/AssetDownloader.h"
#include "sdk/ads/PackageInstalledUtils.h"
#include "sdk/ads/SelfAd.h"
#include "sdk/ads/SelfAdWrapper.h"
#include "sdk/core/Messenger.h"
#include "sdk/core/Singleton.h"
#include "sdk/views/LumoView.h"
#include "sdk/views/ViewComponents.h"
#include "services/TestLoopbackServer.h"

namespace fs = std::filesystem;

namespace {

// Drives the self-promotion interstitial, quit dialog and gift icon against a loopback server that
// serves the configuration and its pictures. The fixture gives each test fresh singletons,
// in-memory preferences, a data folder of its own and hooks that record opened addresses and
// send-to-back calls. StartItem publishes three campaigns, initialises the store before the
// wrapper, and steps the host until the downloads have ended. The tests then press buttons through
// onClick.Invoke and read the result from the views and the recorded vectors.
std::string Png(int w, int h) {
    // The length 16 must be given: the literal holds zero bytes, and the plain pointer constructor
    // would stop at the first of them, after 8 bytes.
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores both sizes as 32-bit numbers, highest byte first: 100 becomes 00 00 00 64 in hex.
    for (int v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
    // 24 bytes so far plus 21 zeros make 45. There is no valid checksum and no pixel data, so this
    // serves only readers that stop at the dimensions.
    return s + std::string(21, '\0');
}

class SelfAdViewsTest : public ::testing::Test {
protected:
    // The data folder is set before a test can start a download, since cached pictures are written
    // there.
    void SetUp() override {
        Lumo::ResetSingletonsForTest();
        Lumo::Messenger::Cleanup();
        Lumo::RegisterViewComponents();
        engine::PlayerPrefs::OpenInMemory();
        // The process id and the test name keep test processes running side by side out of each
        // other's cache.
        dir = fs::temp_directory_path() /
              ("jl_selfadv_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Platform::SetDataDir(dir.string());
        // Records the address instead of leaving the process. Returning true reports a successful
        // opening to the caller.
        engine::Platform::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        engine::Platform::SetSendToBackHook([this] { ++sentToBack; });
        Lumo::PackageInstalledUtils::Reset();
        canvas = engine::GameObject::Create("Canvas");
        canvas->StretchToParent();
        screen = engine::GameObject::Create("Screen", canvas)->AddComponent<Lumo::LumoView>();
        screen->Show(true);
    }
    // Both hooks capture this fixture, so they are cleared here, before it is destroyed. The item
    // goes first, while the canvas it was given is still in place.
    void TearDown() override {
        item.reset();
        engine::Platform::SetUrlOpener({});
        engine::Platform::SetSendToBackHook({});
        engine::Platform::SetDataDir("");
        Lumo::Messenger::Cleanup();
        fs::remove_all(dir);
    }

    // Three campaigns a, b, c with pictures and icons; c's store link is given by cLink.
    void StartItem(const std::string& cLink = "https://example.invalid/c") {
        std::string icons, apps;
        for (std::string id : {"a", "b", "c"}) {
            // One test serves both lists, because they grow together: a comma goes before each
            // entry but the first.
            if (!icons.empty()) icons += ",", apps += ",";
            icons += "\"" + id + ".png,1," + id + "\"";
            // The link is pasted into the JSON without escaping, so cLink must hold no quote or
            // backslash.
            const std::string link = id == "c" ? cLink : "market://details?id=" + id;
            apps += "{\"id\":\"" + id + "\",\"url\":\"" + link + "\",\"portrait_pic\":[\"" + id +
                    ".png\"]}";
            server.Route("/icon/" + id + ".png", {.body = Png(64, 64)});
            // The height of 100 differs from the icon's 64, which lets a test tell from the
            // texture which of the two was loaded.
            server.Route("/pic/" + id + ".png", {.body = Png(60, 100)});
        }
        server.Route("/conf", {.body = "{\"icon\":[" + icons + "],\"app\":[" + apps + "]}"});
        // The store starts once per run: with these addresses, before the item asks for it.
        Lumo::SelfAd::Instance()->Init(server.Url("/conf"), server.Url("/icon/"),
                                       server.Url("/pic/"));
        item = std::make_unique<Lumo::SelfAdWrapper>();
        item->Init(canvas, [this](Lumo::AdBase*, Lumo::AdBase::AdEvent e) { events.push_back(e); });
        Lumo::AdSdk::Instance()->checkShowSelfAdCallback = [] { return true; };
        // No campaign has the id "missing". It stands between two real ones so that the rotation
        // has to step over it.
        Lumo::AdSdk::Instance()->recommendAds = {"b", "missing", "c"};
        // An idle downloader alone would also be true before anything was queued, hence both
        // conditions. A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(testnet::StepUntilReal(host, [] {
            return Lumo::SelfAd::Instance()->isConfigRead() &&
                   !Lumo::AssetDownloader::Instance()->isRunning();
        }));
    }

    engine::TestHost host;
    testnet::LoopbackServer server;
    fs::path dir;
    // Raw pointers to scene objects: the fixture neither deletes them nor resets them in TearDown.
    engine::GameObject* canvas = nullptr;
    Lumo::LumoView* screen = nullptr;
    std::unique_ptr<Lumo::SelfAdWrapper> item;
    std::vector<Lumo::AdBase::AdEvent> events;
    std::vector<std::string> opened;
    int sentToBack = 0;
};

TEST_F(SelfAdViewsTest, InterstitialShowsTheCampaignOpensItsLinkAndReportsTheClose) {
    StartItem();
    EXPECT_FALSE(item->IsInterstitalLoaded());  // not requested: no policy asks for it
    // The store can be ready while the item reports nothing loaded, so ShowInterstitial below
    // works without a request.
    EXPECT_TRUE(Lumo::SelfAd::Instance()->InterstitialReady(true));
    EXPECT_FALSE(Lumo::AdSdk::IsFullScreenAdShowing());
    item->ShowInterstitial();
    auto* view = canvas->GetComponentInChildren<Lumo::SelfAdInterstitial>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Lumo::AdSdk::IsFullScreenAdShowing()) << "a game's clock stands still under it";
    EXPECT_EQ(view->resourcePath, "Prefabs/LumoAdsWindow");
    ASSERT_TRUE(view->adUnit);
    // Rotation starts with the first app of the configuration.
    EXPECT_EQ(view->adUnit->id, "a");
    EXPECT_EQ(view->tracking, "Interstitial");
    // The picture object stays inactive until its texture has been loaded, which takes some
    // frames.
    ASSERT_TRUE(
        testnet::StepUntilReal(host, [&] { return view->uiAdImage->gameObject()->activeSelf(); }));
    ASSERT_TRUE(view->uiAdImage->texture);
    EXPECT_EQ(view->uiAdImage->texture->height, 100);
    // Room is left for the bottom banner (before the show, a frame after Show): the box's lower
    // edge is raised by the banner height.
    host.Step(2);
    // For a stretched box with a centred pivot, the lower edge lies at 50 - 0.5 * -100 = 100 and
    // the upper one at 50 + 0.5 * -100 = 0: only the bottom moves.
    EXPECT_FLOAT_EQ(view->boxRectTrans->rect().sizeDelta.y, -100);
    EXPECT_FLOAT_EQ(view->boxRectTrans->rect().anchoredPosition.y, 50);
    view->uiAdImageBtn->onClick.Invoke();
    host.Step(30);
    EXPECT_FALSE(Lumo::AdSdk::IsFullScreenAdShowing()) << "closed by the tap";
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=a"}));
    // The comparison is exact, so the tap itself must add no event besides the close.
    EXPECT_EQ(events,
              (std::vector<Lumo::AdBase::AdEvent>{Lumo::AdBase::AdEvent::interstitial_closed}));
}

// Needs no server or store: the campaign is built by hand and holds only a link.
TEST_F(SelfAdViewsTest, OnlyHttpHttpsAndMarketLinksAreOpened) {
    struct Case {
        const char* link;
        bool opens;
    };
    for (Case k : {Case{"https://example.invalid/c", true}, Case{"http://x.invalid/", true},
                   Case{"market://details?id=c", true}, Case{"file:///etc/passwd", false},
                   Case{"javascript:alert(1)", false}, Case{"$(reboot)", false}, Case{"", false}}) {
        SCOPED_TRACE(k.link);
        auto campaign = std::make_shared<Lumo::SelfAdCampaign>();
        campaign->url = k.link;
        // The vector belongs to the fixture, so without this the count of one case would run into
        // the next.
        opened.clear();
        // Result and opener are checked separately: a refused link must return false and also
        // never reach the opener.
        EXPECT_EQ(Lumo::LumoSelfAdUtils::OpenAd(campaign), k.opens);
        EXPECT_EQ(opened.size(), k.opens ? 1u : 0u);
    }
}

TEST_F(SelfAdViewsTest, QuitDialogShowsThePictureThenExitSendsTheGameToTheBack) {
    StartItem();
    // Asking for the campaign already moves the rotation on: this call takes a, and the one
    // further down gets b.
    auto campaign = Lumo::SelfAdWrapper::GetQuitSelfAdCampaign();
    ASSERT_TRUE(campaign);
    auto* dialog = Lumo::LumoFloatDialog::Create<Lumo::SelfAdQuitDialog>(
        canvas, Lumo::SelfAdQuitDialog::PREFAB);
    ASSERT_NE(dialog, nullptr);
    // The campaign is assigned before the dialog is shown, as ShowQuitDialog takes no argument to
    // name it.
    dialog->adUnit = campaign;
    dialog->ShowQuitDialog();
    ASSERT_TRUE(testnet::StepUntilReal(host, [&] { return dialog->uiChild->activeSelf(); }));
    // The next quit takes the next campaign in rotation.
    EXPECT_EQ(Lumo::SelfAdWrapper::GetQuitSelfAdCampaign()->id, "b");
    dialog->uiExitBtn->onClick.Invoke();
    host.Step(30);
    // Exit goes through the send-to-back hook and does not end the process, so the test can go on
    // and look for the dialog.
    EXPECT_EQ(sentToBack, 1);
    EXPECT_EQ(canvas->GetComponentInChildren<Lumo::SelfAdQuitDialog>(true), nullptr);
}

TEST_F(SelfAdViewsTest, GiftIconRotatesThroughTheRecommendedListAndHidesWhenOff) {
    auto* home = engine::GameObject::Create("Home", canvas);
    auto* giftGo = engine::GameObject::Create("Gift", home);
    auto* button = giftGo->AddComponent<engine::ui::Button>();
    auto* picture =
        engine::GameObject::Create("Icon", giftGo)->AddComponent<engine::ui::RawImage>();
    // The parent is inactive while the component is added and wired, so start-up code that runs on
    // activation finds its three fields set.
    home->SetActive(false);
    auto* gift = home->AddComponent<Lumo::UIGiftIcon>();
    gift->uiGiftGo = giftGo;
    gift->uiGift = picture;
    gift->uiGiftBtn = button;
    home->SetActive(true);
    EXPECT_FALSE(giftGo->activeSelf());

    gift->ShowAdIcon();  // no "own" item: self-promotion is off
    EXPECT_FALSE(giftGo->activeSelf());

    StartItem();
    gift->ShowAdIcon();
    ASSERT_TRUE(gift->currentCampaign);
    EXPECT_EQ(gift->currentCampaign->id, "b");
    // The icon showed a flat grey square until its picture came: it shows with the picture, and
    // never without it (the picture is a local file, so it may already be there by now).
    EXPECT_TRUE(!giftGo->activeSelf() || picture->texture) << "shown without its picture";
    ASSERT_TRUE(testnet::StepUntilReal(host, [&] { return giftGo->activeSelf(); }));
    EXPECT_TRUE(picture->texture);
    button->onClick.Invoke();  // the interstitial for b, then the next recommended campaign
    // The press shows b and moves the icon on at once: "missing" has no campaign and is passed
    // over, so c is next.
    EXPECT_EQ(gift->currentCampaign->id, "c");
    auto* view = canvas->GetComponentInChildren<Lumo::SelfAdInterstitial>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->adUnit->id, "b");
    // The tracking name tells an interstitial opened from the icon from one shown by the item,
    // which has "Interstitial".
    EXPECT_EQ(view->tracking, "IconInterstitial");
    gift->ShowAdIcon();
    EXPECT_EQ(gift->currentCampaign->id, "b");
    // A shown id moves to the end, an unknown one keeps its place: b, missing, c becomes missing,
    // c, b after b, then missing, b, c after c, then missing, c, b after b again.
    EXPECT_EQ(Lumo::AdSdk::Instance()->recommendAds,
              (std::vector<std::string>{"missing", "c", "b"}));

    // With oneTime set, a press hides the icon instead of leaving the next campaign in its place.
    gift->oneTime = true;
    button->onClick.Invoke();
    EXPECT_FALSE(giftGo->activeSelf());
}

}  // namespace
