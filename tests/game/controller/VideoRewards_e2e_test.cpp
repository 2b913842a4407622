// The game's video offers with the real ad system and its local network: a video watched to the
// end pays, one closed early pays nothing; the banner stays off the board and clear of home.
#include <gtest/gtest.h>

#include <fstream>

#include <chrono>
#include <thread>

#include "game/NormalModeFixture.h"
#include "game/board/UIGame.h"
#include "game/controller/UIControl.h"
#include "game/dialogs/UITipNoMatch.h"
#include "game/records/DataGameUser.h"
#include "sdk/ads/AdSdk.h"

namespace {

using e2e::NormalModeE2E;

class VideoRewardsE2E : public NormalModeE2E {
protected:
    // The network answers from its own thread in real time: each frame leaves it a moment.
    bool Await(const std::function<bool()>& pred, double seconds) {
        return host_->StepUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::microseconds(300));
                return pred();
            },
            seconds);
    }
    void StartAtHome() {
        StartGame();
        ASSERT_TRUE(CollectDailyReward());
        ads_ = Lumo::AdSdk::Instance();
        ASSERT_TRUE(
            Await([&] { return ads_->IsVideoReady() && ads_->VisibleBannerHeight() > 0; }, 30));
    }
    int Coins() const { return DataGameUser::Instance()->GetUserCoins(); }
    // Waits for the video, then closes it at once or after its end.
    void PlayVideo(bool watch) {
        ASSERT_TRUE(Await([&] { return Open("MediationNetwork/Rewarded"); }, 3));
        if (watch)
            host_->StepSeconds(15.2);
        else
            host_->StepSeconds(2);
        ASSERT_TRUE(host_->Tap("MediationNetwork/Rewarded/Close"));
        ASSERT_TRUE(Await([&] { return !Open("MediationNetwork/Rewarded"); }, 1));
        Await([] { return false; }, 0.5);
    }

    Lumo::AdSdk* ads_ = nullptr;
};

TEST_F(VideoRewardsE2E, HomeCoinVideoPaysTenWhenWatchedAndNothingWhenClosed) {
    StartAtHome();
    const int before = Coins();
    // Home keeps its buttons clear of the banner strip.
    EXPECT_EQ(host_->Find("Canvas")->rect().sizeDelta.y, -ads_->VisibleBannerHeight());
    ASSERT_TRUE(host_->Tap("Canvas/UIHome/Bottom/Video/Button"));
    PlayVideo(false);
    EXPECT_EQ(Coins(), before);
    EXPECT_FALSE(Open("Canvas/UITipVideoOpen")) << "a video closed early ends the notice too";
    host_->StepSeconds(1);

    ASSERT_TRUE(Await([&] { return ads_->IsVideoReady(); }, 5));
    ASSERT_TRUE(host_->Tap("Canvas/UIHome/Bottom/Video/Button"));
    PlayVideo(true);
    EXPECT_EQ(Coins(), before + 10);
    EXPECT_TRUE(Open("Canvas/UITipGetGift"));
    EXPECT_FALSE(Open("Canvas/UITipVideoOpen"));
}

// Home jumped by the banner's height when the banner arrived after home was shown (a tap aimed
// at one button hit another): the strip is kept free from the start, so nothing moves.
TEST_F(VideoRewardsE2E, HomeDoesNotMoveWhenTheBannerArrives) {
    // A slow network: the banner comes seconds after home shows. It still fills every request
    // (the shipped file fails one in ten, and a failed banner waits for its refresh).
    std::ofstream(folder_.dir / "mediation_network.json")
        << R"({"loadDelayMin": 6, "loadDelayMax": 6, "fillRate": 1, "networkErrorRate": 0,
               "seed": 1})";
    StartGame();
    ads_ = Lumo::AdSdk::Instance();
    engine::GameObject* play = host_->Find("Canvas/UIHome/Menu/Play");
    ASSERT_NE(play, nullptr);
    const engine::Vec2 before = play->WorldPosition();
    const float canvasBefore = host_->Find("Canvas")->rect().sizeDelta.y;
    // The shipped banner strip is 112 units high: it is free from home's first frame, whether
    // the banner has come yet or not (on a loaded machine it may already have).
    EXPECT_EQ(canvasBefore, -112) << "the strip is free before the banner comes";
    ASSERT_TRUE(CollectDailyReward());
    ASSERT_TRUE(Await([&] { return ads_->VisibleBannerHeight() > 0; }, 90));
    host_->Step(2);
    EXPECT_EQ(host_->Find("Canvas")->rect().sizeDelta.y, canvasBefore);
    EXPECT_EQ(play->WorldPosition().x, before.x);
    EXPECT_EQ(play->WorldPosition().y, before.y);
}

// "Your video is starting..." was left open for ever by a video closed early; every other way a
// video ends closes it as well: a failed show, and a video asked for while none is ready.
TEST_F(VideoRewardsE2E, VideoNoticeClosesWhenTheVideoFailsOrIsNotReady) {
    StartAtHome();
    int paid = 0;
    control_->ShowVideoToPay([&] { ++paid; });
    ASSERT_TRUE(Open("Canvas/UITipVideoOpen"));
    ads_->FireEvent(ads_->GetAdItem("maxm"), Lumo::AdBase::AdEvent::rewardvideo_show_failed);
    host_->Step(2);
    EXPECT_FALSE(Open("Canvas/UITipVideoOpen")) << "a failed video";
    PlayVideo(false);
    EXPECT_EQ(paid, 0);

    // Straight after a video the next one is still loading.
    ASSERT_FALSE(ads_->IsVideoReady());
    control_->ShowVideoToPay([&] { ++paid; });
    host_->Step(2);
    EXPECT_FALSE(Open("Canvas/UITipVideoOpen")) << "no video ready";
    EXPECT_TRUE(Open("Canvas/UITipVideoUnavailable"));
    EXPECT_EQ(paid, 0);
}

TEST_F(VideoRewardsE2E, NoMatchReDealsOnlyAfterAWatchedVideoAndTheBoardHasNoBanner) {
    StartAtHome();
    ASSERT_TRUE(host_->Tap("Canvas/UIHome/Menu/Play"));
    ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UILevel"); }, 2));
    host_->StepSeconds(0.5);
    TapLevelCell(0);
    ASSERT_TRUE(host_->StepUntil([&] { return Board() && Board()->bottomToggleOn(); }, 5));
    host_->Step(2);
    EXPECT_EQ(ads_->VisibleBannerHeight(), 0) << "no banner over the board";
    EXPECT_EQ(host_->Find("Canvas")->rect().sizeDelta.y, 0);

    control_->ShowNoMatch();
    host_->StepSeconds(1);
    const std::string cont = "Canvas/UITipNoMatch/Panel/Continue";
    ASSERT_TRUE(host_->Tap(cont));
    PlayVideo(false);
    EXPECT_TRUE(Open("Canvas/UITipNoMatch")) << "a closed video leads to nothing";
    EXPECT_FALSE(Open("Canvas/UITipVideoOpen"));
    host_->StepSeconds(1);

    ASSERT_TRUE(Await([&] { return ads_->IsVideoReady(); }, 5));
    ASSERT_TRUE(host_->Tap(cont));
    PlayVideo(true);
    host_->StepSeconds(1.5);
    EXPECT_FALSE(Open("Canvas/UITipNoMatch"));
    EXPECT_EQ(Board()->mGame.Shuffles(), 0) << "the re-deal is not a shuffle";
}

}  // namespace
