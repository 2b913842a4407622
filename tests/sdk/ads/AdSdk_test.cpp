// AdSdk before its items exist: nothing is ready, every show refuses and calls nothing back.
#include "sdk/ads/AdSdk.h"

#include <gtest/gtest.h>

#include "engine/TestHost.h"

namespace {

using Lumo::AdSdk;

class AdSdkTest : public ::testing::Test {
protected:
    void SetUp() override { Lumo::ResetSingletonsForTest(); }
    engine::TestHost host;
};

TEST_F(AdSdkTest, RefusesEveryShowBeforeAndAfterInitWithoutItems) {
    AdSdk* ads = AdSdk::Instance();
    ASSERT_NE(ads, nullptr);
    int called = 0;
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(ads->IsVideoReady());
        EXPECT_EQ(ads->GetVideoReadyCount(), 0);
        EXPECT_FALSE(ads->ShowSmartInterstitial(3));
        EXPECT_FALSE(ads->ShowInterstitial({}, Callback<>([&] { ++called; })));
        ads->ShowRewardedVideo(Callback<bool>([&](bool) { ++called; }));
        host.Step(3);
        ads->Init(nullptr, nullptr, true);
    }
    EXPECT_TRUE(ads->isInited());
    EXPECT_FALSE(ads->isAdInited());
    EXPECT_EQ(called, 0);
}

TEST_F(AdSdkTest, DelayCallbackWaitsItsSeconds) {
    AdSdk* ads = AdSdk::Instance();
    int called = 0;
    ads->DelayCallback(0.5f, Callback<>([&] { ++called; }));
    host.StepSeconds(0.4);
    EXPECT_EQ(called, 0);
    host.StepSeconds(0.2);
    EXPECT_EQ(called, 1);
}

}  // namespace
