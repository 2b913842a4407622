// The privacy question on a first start, answered by --autoplay like a player: nothing is started
// before the answer, the answer is stored in its record, a refusal keeps every report on the
// machine, a second start does not ask again, and Options' privacy entry asks again.
#include <gtest/gtest.h>

#include "app/AutoPlay.h"
#include "game/NormalModeFixture.h"
#include "game/controller/UIControl.h"
#include "sdk/ads/AdConfig.h"
#include "sdk/ads/AdLogicManager.h"
#include "sdk/ads/DataGDPRConfirm.h"
#include "sdk/analytics/AnalyticsConsent.h"
#include "sdk/analytics/AnalyticsManager.h"

namespace {

using e2e::NormalModeE2E;

class ConsentE2E : public NormalModeE2E {
protected:
    void SetUp() override {
        NormalModeE2E::SetUp();
        Lumo::AdLogicManager::askConsentAtFirstStart = true;
    }
    void TearDown() override {
        Lumo::AdLogicManager::askConsentAtFirstStart = false;
        NormalModeE2E::TearDown();
    }
};

TEST_F(ConsentE2E, TheFirstStartAsksBeforeAnythingStartsAndTheAnswerIsKept) {
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "agree" : "refuse");
        // A first start: no answer stored yet.
        StopGame();
        ASSERT_TRUE(engine::PlayerPrefs::OpenDefault());
        engine::PlayerPrefs::DeleteKey("GDPRConfirm");
        engine::PlayerPrefs::Save();
        StartGame();
        host_->StepSeconds(2);
        ASSERT_TRUE(Open("CanvasAd/UIGDPRConfirmDialog"));
        // Nothing has been started behind the question.
        EXPECT_FALSE(Lumo::AdConfig::Instance()->isInit());
        EXPECT_FALSE(Lumo::AnalyticsManager::Instance()->isReady());
        EXPECT_FALSE(Lumo::AnalyticsConsent::Given());
        EXPECT_EQ(Stored("GDPRConfirm"), R"({"firstShow":true,"agree":true})");

        int exitCode = -1;
        AutoPlay* player = AutoPlay::Attach(
            1, 3, [](const std::string&) {}, [&](int code) { exitCode = code; });
        player->agreeToConsent = agree;
        ASSERT_TRUE(host_->StepUntil([&] { return exitCode >= 0; }, 900));
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(Stored("GDPRConfirm"),
                  std::string(R"({"firstShow":false,"agree":)") + (agree ? "true" : "false") + "}");
        EXPECT_TRUE(Lumo::AdConfig::Instance()->isInit());
        EXPECT_TRUE(Lumo::AnalyticsManager::Instance()->isReady());
        EXPECT_EQ(Lumo::AnalyticsConsent::Given(), agree);
        EXPECT_EQ(Lumo::DataGDPRConfirm::PersonalisedAdsAllowed(), agree);

        // The next start goes straight on; the privacy entry of Options asks again.
        StopGame();
        StartGame();
        host_->StepSeconds(2);
        EXPECT_FALSE(Open("CanvasAd/UIGDPRConfirmDialog"));
        EXPECT_TRUE(Lumo::AdConfig::Instance()->isInit());
        control_->ShowGDPRDialog();
        host_->Step(5);
        EXPECT_TRUE(Open("Canvas/UIGDPRConfirmDialog"));
    }
}

// The day's login reward opened behind the privacy question of a first start (its close button
// peeked out past the question's edge): it now waits for the answer.
TEST_F(ConsentE2E, TheLoginRewardWaitsForThePrivacyAnswer) {
    StartGame();
    host_->StepSeconds(3);
    ASSERT_TRUE(Open("CanvasAd/UIGDPRConfirmDialog"));
    EXPECT_FALSE(Open("Canvas/UITipDailyLogin"));
    ASSERT_TRUE(host_->Tap("CanvasAd/UIGDPRConfirmDialog/Panel/Buttons/Agree"));
    ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UITipDailyLogin"); }, 3));
    EXPECT_FALSE(Open("CanvasAd/UIGDPRConfirmDialog"));
}

}  // namespace
