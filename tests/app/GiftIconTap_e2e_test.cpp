// The self-promotion gift icon on home and on the win dialog answers a player's tap at its
// centre: the tap goes down and up at that screen point, and the campaign's interstitial opens.
#include <gtest/gtest.h>

#include "services/TestLoopbackServer.h"

#include <chrono>
#include <thread>

#include "app/Options.h"
#include "app/Startup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Frame.h"
#include "game/NormalModeFixture.h"
#include "game/controller/UIControl.h"
#include "sdk/ads/SelfAd.h"
#include "sdk/ads/SelfAdViews.h"
#include "sdk/ads/SelfAdWrapper.h"

namespace {

using e2e::NormalModeE2E;

class GiftIconTap : public NormalModeE2E {
protected:
    void StartApp() {
        Lumo::ResetSingletonsForTest();
        ASSERT_TRUE(engine::PlayerPrefs::OpenDefault());
        host_ = std::make_unique<engine::TestHost>();
        engine::ui::InstallTestDriver(*host_);
        app::BuildScene(host_->scene(), context_);
        control_ = UIControl::gUIControl;
        ASSERT_NE(control_, nullptr);
        ASSERT_TRUE(host_->StepUntil([&] { return HomeShown(); }, 10));
        // The shipped campaigns and their pictures (read by a worker thread: waited for in
        // real time).
        ASSERT_TRUE(StepUntilReal(
            [] {
                Lumo::SelfAd* store = Lumo::SelfAd::Instance();
                if (!Lumo::SelfAdWrapper::IsShowSelfAd() || store == nullptr) return false;
                for (const auto& c : store->GetAllAds())
                    if (!c->IsIconLoaded() || !c->IsPortraitLoaded()) return false;
                return store->isConfigRead() && !store->GetAllAds().empty();
            },
            std::chrono::seconds(15)));
    }
    template <class Pred>
    bool StepUntilReal(Pred done, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            host_->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Presses and releases at the object's centre on screen, as a finger would; returns the
    // path of what the ray cast hit there.
    std::string TapAtCentreOf(engine::GameObject* go) {
        const engine::ui::Frame f = engine::ui::FrameOf(*go);
        const engine::Vec2 centre = f.world.Apply(f.LocalRect().Center());
        engine::GameObject* hit = engine::ui::Raycast(host_->scene(), centre);
        auto* events = engine::ui::EventSystem::Get(host_->scene());
        events->Process({engine::ui::PointerAction::Down, 0, centre, {}});
        events->Process({engine::ui::PointerAction::Up, 0, centre, {}});
        return hit != nullptr ? hit->Path() : "<nothing>";
    }
    // The interstitial the gift icon opens (not one the ad rules show on their own).
    bool IconInterstitialOpen() const {
        for (auto* view : host_->scene().FindObjectsOfType<Lumo::SelfAdInterstitial>())
            if (view->gameObject()->activeInHierarchy() && view->tracking == "IconInterstitial")
                return true;
        return false;
    }

    app::Options options_;
    app::StartContext context_{options_, [](int) {}};
};

TEST_F(GiftIconTap, ATapAtTheHomeIconsCentreOpensTheCampaign) {
    StartApp();
    CollectDailyReward();
    control_->uiHome.Get()->Show(true);
    host_->StepSeconds(1);
    engine::GameObject* gift = host_->Find("Canvas/UIHome/Top/GiftIcon/Gift");
    ASSERT_NE(gift, nullptr);
    // It shows once its picture is in (read on an HTTP worker).
    ASSERT_TRUE(testnet::StepUntilReal(*host_, [&] { return gift->activeInHierarchy(); }));
    const std::string hit = TapAtCentreOf(gift);
    EXPECT_TRUE(hit.rfind(gift->Path(), 0) == 0) << "the tap hit " << hit;
    host_->StepSeconds(0.5);
    EXPECT_TRUE(IconInterstitialOpen());
}

// On a first start home shows before the campaigns and their icons have arrived: the icon
// appears on that same showing of home once they have.
TEST_F(GiftIconTap, TheHomeIconAppearsOnceTheCampaignsArriveWithoutHomeShowingAgain) {
    StartApp();
    CollectDailyReward();
    auto* icon = host_->Find("Canvas/UIHome/Top/GiftIcon")->GetComponent<Lumo::UIGiftIcon>();
    ASSERT_NE(icon, nullptr);
    host_->StepSeconds(1.5);
    ASSERT_NE(icon->currentCampaign, nullptr);
    // The icon shows once its picture is in (decoded on a worker thread).
    EXPECT_TRUE(
        testnet::StepUntilReal(*host_, [&] { return icon->uiGiftGo->activeInHierarchy(); }));
    // Once shown, it stays with its campaign: no rotation while it is on screen.
    const auto shown = icon->currentCampaign;
    host_->StepSeconds(3);
    EXPECT_EQ(icon->currentCampaign, shown);
}

TEST_F(GiftIconTap, ATapAtTheWinDialogsIconCentreOpensTheCampaign) {
    StartApp();
    CollectDailyReward();
    ASSERT_TRUE(host_->Tap("Canvas/UIHome/Menu/Play"));
    host_->StepSeconds(1);
    TapLevelCell(0);
    ClearBoard();
    ASSERT_TRUE(host_->StepUntil([&] { return control_->uiLevelWinDialog() != nullptr; }, 5));
    host_->StepSeconds(1.5);
    // An interstitial may follow the win: closed as a player would, once it can be.
    if (Open("CanvasAd/LumoAdsWindow")) host_->Tap("CanvasAd/LumoAdsWindow/Box/Frame/Close");
    if (Open("MediationNetwork/Interstitial")) {
        host_->StepUntil([&] { return Open("MediationNetwork/Interstitial/Close"); }, 8);
        host_->Tap("MediationNetwork/Interstitial/Close");
    }
    host_->StepSeconds(1.5);
    ASSERT_FALSE(IconInterstitialOpen());
    engine::GameObject* win = host_->Find("Canvas/UILevelWin");
    ASSERT_NE(win, nullptr);
    auto* icon = win->GetComponentInChildren<Lumo::UIGiftIcon>(true);
    ASSERT_NE(icon, nullptr);
    engine::GameObject* gift = icon->uiGiftGo;
    ASSERT_NE(gift, nullptr);
    // The icon shows once its picture is in (decoded on a worker thread).
    ASSERT_TRUE(testnet::StepUntilReal(*host_, [&] { return gift->activeInHierarchy(); }));
    const std::string hit = TapAtCentreOf(gift);
    EXPECT_TRUE(hit.rfind(gift->Path(), 0) == 0) << "the tap hit " << hit;
    host_->StepSeconds(0.5);
    EXPECT_TRUE(IconInterstitialOpen());
}

}  // namespace
