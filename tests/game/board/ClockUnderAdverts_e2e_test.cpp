// The board's clock in a normal game stands still under an interstitial and the ad break
// before it, or the self-promotion window, played through the whole game, and counts again once
// they are gone.
#include <gtest/gtest.h>

#include "game/NormalModeFixture.h"
#include "game/board/UIGame.h"
#include "sdk/ads/AdSdk.h"

namespace {

class ClockUnderAdvertsE2E : public e2e::NormalModeE2E {};

TEST_F(ClockUnderAdvertsE2E, ANormalBoardsClockStandsStillUnderAnAdvert) {
    StartAtBoard(0);
    ASSERT_TRUE(host_->StepUntil(
        [] {
            auto* ads = Lumo::AdSdk::Instance();
            return ads != nullptr && ads->IsInterstitialReady();
        },
        15));
    // An engaged player: the hold of a new player's adverts is not what is tested here.
    Lumo::AdSdk::Instance()->engagementCallback = [] { return Lumo::AdEngagement{100, 100.0}; };
    const int before = Board()->mGame.Time();
    // The network's interstitial (announced by the ad break) or the self-promotion window,
    // whichever the draw gives.
    ASSERT_TRUE(Lumo::AdSdk::Instance()->ShowInterstitial({}, nullptr));
    ASSERT_TRUE(Lumo::AdSdk::IsFullScreenAdShowing());
    host_->StepSeconds(8);
    ASSERT_TRUE(Lumo::AdSdk::IsFullScreenAdShowing()) << "either waits to be closed";
    EXPECT_EQ(Board()->mGame.Time(), before);
    if (Open("CanvasAd/LumoAdsWindow")) {
        ASSERT_TRUE(host_->Tap("CanvasAd/LumoAdsWindow/Box/Frame/Close"));
    } else {
        ASSERT_TRUE(Open("MediationNetwork/Interstitial"));
        ASSERT_TRUE(
            host_->StepUntil([&] { return Open("MediationNetwork/Interstitial/Close"); }, 6));
        ASSERT_TRUE(host_->Tap("MediationNetwork/Interstitial/Close"));
    }
    host_->Step(3);
    ASSERT_FALSE(Lumo::AdSdk::IsFullScreenAdShowing());
    EXPECT_EQ(Board()->mGame.Time(), before);
    host_->StepSeconds(2.05);
    EXPECT_EQ(Board()->mGame.Time(), before + 2);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
