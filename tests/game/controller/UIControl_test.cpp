// The controller's openers and video flows: one dialog of each kind, the rewards of watched
// videos and downloads, the no-match offer's actions and the canvas match.
#include "game/controller/UIControl.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Platform.h"
#include "engine/ui/Canvas.h"
#include "game/dialogs/UITipGetGift.h"
#include "game/dialogs/UITipNoMatch.h"
#include "game/dialogs/UITipVideoAddHints.h"
#include "game/dialogs/UITipVideoOpen.h"
#include "game/dialogs/UITipVideoUnavailable.h"
#include "game/records/DataGameUser.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/core/Messenger.h"
#include "tests/game/FakeAds.h"
#include "tests/game/ScreenFixture.h"

namespace {

class UIControlTest : public ScreenTest {
protected:
    void BeforeStartUp() override {
        engine::GameObject* go = engine::GameObject::Create("Ads");
        ads = go->AddComponent<FakeAds>();
    }
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_EQ(Lumo::AdSdk::Instance(), ads);
    }
    void StartAnalytics() override {
        std::vector<std::unique_ptr<Lumo::AnalyticsAbstract>> services;
        services.push_back(std::make_unique<EventLog>(&events));
        Lumo::AnalyticsManager::Instance()->Init(std::move(services));
    }
    // Open dialogs of type T under the canvas (closing ones excluded).
    template <class T>
    int Count() const {
        int n = 0;
        for (const auto& child : canvas_->Children())
            if (!child->IsDestroying() && child->GetComponent<T>() != nullptr) ++n;
        return n;
    }
    int Coins() const { return DataGameUser::Instance()->GetUserCoins(); }

    FakeAds* ads = nullptr;
    std::vector<std::string> events;
};

TEST_F(UIControlTest, AWatchedVideoForCoinsClosesTheNoticeAndPaysTenOnce) {
    control_->ShowVideoOpen();
    control_->ShowVideoOpen();  // the notice is open: nothing more happens
    Settle(0.5);
    EXPECT_EQ(Count<UITipVideoOpen>(), 1);
    EXPECT_EQ(ads->requests, 1);
    EXPECT_EQ(events, std::vector<std::string>{"UmengClickToWatchVideo=True"});

    ads->Finish(true);
    Settle(0.5);
    EXPECT_EQ(Count<UITipVideoOpen>(), 0);
    ASSERT_EQ(Count<UITipGetGift>(), 1);
    EXPECT_EQ(TextAt("Canvas/UITipGetGift/Panel/Amount"), "+10");
    EXPECT_EQ(TextAt("Canvas/UITipGetGift/Panel/Desc"), "Congratulations!\nGet Gift!");
    EXPECT_EQ(Coins(), 10);
    EXPECT_EQ(audio_.audio().Effects(), std::vector<std::string>{"congratulation.mp3"});
}

TEST_F(UIControlTest, AVideoEndedWithoutRewardClosesTheNoticeAndPaysNothing) {
    int paid = 0;
    control_->ShowVideoToPay([&] { ++paid; });
    Settle(0.5);
    // A second request while the notice is open asks for no video.
    control_->ShowVideoToPay([&] { paid += 10; });
    EXPECT_EQ(ads->requests, 1);
    ads->Finish(false);
    Settle(0.5);
    EXPECT_EQ(Count<UITipVideoOpen>(), 0) << "the notice was left open for ever";
    EXPECT_EQ(paid, 0);

    control_->ShowVideoToPay([&] { ++paid; });
    EXPECT_EQ(ads->requests, 2);
    ads->Finish(true);
    Settle(0.5);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Count<UITipVideoOpen>(), 0);
    EXPECT_EQ(Coins(), 0);
}

TEST_F(UIControlTest, ADownloadRewardPaysFiveAndOpensOneGift) {
    Lumo::Messenger::Broadcast("MESSAGE_REWARDED_DOWNLOAD_COMPLETE");
    Lumo::Messenger::Broadcast("MESSAGE_REWARDED_DOWNLOAD_COMPLETE");
    Settle(0.5);
    EXPECT_EQ(Count<UITipGetGift>(), 1);
    EXPECT_EQ(TextAt("Canvas/UITipGetGift/Panel/Amount"), "+5");
    EXPECT_EQ(Coins(), 5);
    // The video gift is a dialog of its own kind.
    control_->ShowVideoOpen();
    ads->Finish(true);
    Settle(0.5);
    EXPECT_EQ(Count<UITipGetGift>(), 2);
    EXPECT_EQ(Coins(), 15);
}

TEST_F(UIControlTest, TheCoinOfferOpensOnceAndLeadsToAVideoOrTheUnavailableNotice) {
    control_->ShowVideoAddDiamonds();
    control_->ShowVideoAddDiamonds();
    Settle(0.5);
    EXPECT_EQ(Count<UITipVideoAddHints>(), 1);
    ASSERT_TRUE(Tap("Canvas/UITipVideoAddHints/Panel/Watch"));
    Settle(0.5);
    EXPECT_EQ(Count<UITipVideoAddHints>(), 0);
    EXPECT_EQ(Count<UITipVideoOpen>(), 1);
    EXPECT_EQ(ads->requests, 1);

    control_->uiVideoOpenDialog()->CloseForBtn();
    ads->ready = false;
    control_->ShowVideoAddDiamonds();
    Settle(0.5);
    ASSERT_TRUE(Tap("Canvas/UITipVideoAddHints/Panel/Watch"));
    Settle(0.5);
    EXPECT_EQ(Count<UITipVideoUnavailable>(), 1);
    EXPECT_EQ(ads->requests, 1);
    EXPECT_EQ(events.back(), "UmengClickToWatchVideo=False");
}

TEST_F(UIControlTest, TheNoMatchOfferReDealsAfterAWatchedVideoAndReportsTheLevel) {
    FakeBoard* board = MakeBoard();
    board->Show(false);
    Settle(0.2);
    control_->mPresentLevelId = 7;
    control_->ShowNoMatch();
    control_->ShowNoMatch();
    Settle(0.5);
    EXPECT_EQ(Count<UITipNoMatch>(), 1);
    EXPECT_EQ(events, std::vector<std::string>{"NoMatch=Normal_7"});

    ASSERT_TRUE(Tap("Canvas/UITipNoMatch/Panel/Continue"));
    Settle(0.5);
    ads->Finish(true);
    Settle(0.5);
    EXPECT_EQ(board->reDeals, 1) << "continued after the video";
    EXPECT_EQ(Count<UITipNoMatch>(), 0);

    control_->gameMode = Define::GameMode::daily;
    control_->mDailyChallengeId = 35;
    control_->ShowNoMatch();
    Settle(0.5);
    EXPECT_EQ(events.back(), "NoMatch=Daily_35");
    control_->uiNoMatchDialog()->mGiveUpCallback();
    EXPECT_EQ(board->giveUps, 1);
}

TEST_F(UIControlTest, TheCoinRefreshReachesTheBoardOnlyWhileItShows) {
    FakeBoard* board = MakeBoard();
    control_->UpdateCoinsCount();
    EXPECT_EQ(board->coinRefreshes, 0) << "a hidden board refreshes when it shows";
    board->Show(false);
    Settle(0.2);
    const int onShow = board->coinRefreshes;
    control_->UpdateCoinsCount();
    EXPECT_EQ(board->coinRefreshes, onShow + 1);
}

TEST_F(UIControlTest, TheCanvasMatchesTheWidthUpToNineBySixteen) {
    auto* scaler = canvas_->AddComponent<engine::ui::CanvasScaler>();
    control_->canvasScaler = scaler;
    const std::vector<std::pair<std::pair<int, int>, float>> cases = {
        {{1080, 1920}, 0.0f}, {{1080, 2340}, 0.0f}, {{1536, 2048}, 1.0f}, {{720, 1280}, 0.0f}};
    for (const auto& [size, match] : cases) {
        engine::Platform::SetScreenSize(size.first, size.second);
        control_->CheckCanvasScalerMatch();
        EXPECT_EQ(scaler->matchWidthOrHeight(), match) << size.first << "x" << size.second;
    }
    engine::Platform::SetScreenSize(720, 1280);
}

}  // namespace

namespace {

// Fault: the video's coins were paid only once its gift dialog had opened, so a second video
// watched while the first gift was still up (or a gift that could not open) paid nothing.
TEST_F(UIControlTest, ACoinVideoWatchedWhileItsGiftIsOpenStillPaysItsCoins) {
    control_->ShowVideoOpen();
    ads->Finish(true);
    Settle(0.5);
    ASSERT_EQ(Count<UITipGetGift>(), 1);
    control_->ShowVideoOpen();
    ads->Finish(true);
    Settle(0.5);
    EXPECT_EQ(Count<UITipGetGift>(), 1);
    EXPECT_EQ(Coins(), 20);
}

// Fault: a video whose completion was reported twice paid its reward twice.
TEST_F(UIControlTest, AVideoReportedTwicePaysOnce) {
    control_->ShowVideoOpen();
    Callback<bool> done = ads->pending;
    done(true);
    done(true);
    Settle(0.5);
    EXPECT_EQ(Coins(), 10);
    int paid = 0;
    control_->ShowVideoToPay([&] { ++paid; });
    done = ads->pending;
    done(false);
    done(true);  // a late reward after the video said it was closed early
    EXPECT_EQ(paid, 0);
}

}  // namespace

namespace {

// The "more games" entry has no games to show: it opens nothing and pays nothing.
TEST_F(UIControlTest, TheMoreGamesEntryOpensNothing) {
    Settle(0.5);
    const size_t before = canvas_->ChildCount();
    const int coins = Coins();
    control_->ShowMore();
    Settle(0.5);
    EXPECT_EQ(canvas_->ChildCount(), before);
    EXPECT_EQ(Coins(), coins);
}

// Nothing calls it in the game today (the tile prefab names the picture itself); it is kept for
// a tile drawn without a skin face.
TEST_F(UIControlTest, TheDefaultTileFaceIsTheUiSetsMudiumPictureLoadedOnce) {
    const engine::Sprite face = control_->LoadDefaultMahjongSprite();
    ASSERT_TRUE(face);
    EXPECT_EQ(face->name, "img_mahjong_mudium");
    EXPECT_EQ(control_->LoadDefaultMahjongSprite(), face);
}

}  // namespace
