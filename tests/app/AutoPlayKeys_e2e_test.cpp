// --autoplay-input keys from end to end: on a first start (privacy question, login reward) the
// automatic player wins level 1 and a daily challenge with focus keys alone; not one pointer event
// is made on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoPlay.h"
#include "engine/ui/EventSystem.h"
#include "game/NormalModeFixture.h"
#include "game/records/DataCalendar.h"
#include "game/records/DataGameUser.h"
#include "sdk/ads/AdLogicManager.h"

namespace {

using e2e::NormalModeE2E;

class KeysAutoplayE2E : public NormalModeE2E {
protected:
    void SetUp() override {
        NormalModeE2E::SetUp();
        Lumo::AdLogicManager::askConsentAtFirstStart = true;
    }
    void TearDown() override {
        Lumo::AdLogicManager::askConsentAtFirstStart = false;
        NormalModeE2E::TearDown();
    }
    // Plays `count` with keys only from a first start; the report's lines.
    std::vector<std::string> PlayByKeys(int count, bool daily) {
        StopGame();
        EXPECT_TRUE(engine::PlayerPrefs::OpenDefault());
        engine::PlayerPrefs::DeleteKey("GDPRConfirm");
        engine::PlayerPrefs::Save();
        StartGame();
        std::vector<std::string> lines;
        int exitCode = -1;
        AutoPlay* player = AutoPlay::Attach(
            count, 5, [&](const std::string& line) { lines.push_back(line); },
            [&](int code) { exitCode = code; });
        player->useKeys = true;
        player->dailyMode = daily;
        EXPECT_TRUE(host_->StepUntil(
            [&] {
                sawConsent_ |= Open("CanvasAd/UIGDPRConfirmDialog");
                sawLogin_ |= Open("Canvas/UITipDailyLogin");
                return exitCode >= 0;
            },
            900));
        EXPECT_EQ(exitCode, 0);
        return lines;
    }
    bool sawConsent_ = false, sawLogin_ = false;
};

TEST_F(KeysAutoplayE2E, WinsLevelOneThroughTheFirstStartWithKeysAlone) {
    const std::vector<std::string> lines = PlayByKeys(1, false);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("level 1: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].find("autoplay: "), 0u) << lines[1];
    EXPECT_NE(lines[1].find(" keys pressed, 0 pointer events"), std::string::npos) << lines[1];
    EXPECT_EQ(engine::ui::EventSystem::Get(host_->scene())->eventsProcessed, 0);
    // The privacy question was answered and the day's login reward taken on the way.
    EXPECT_TRUE(sawConsent_);
    EXPECT_TRUE(sawLogin_);
    EXPECT_EQ(DataGameUser::Instance()->GetContinuouseLoginTimes(), 1);
    EXPECT_EQ(Stored("GDPRConfirm"), R"({"firstShow":false,"agree":true})");
    EXPECT_EQ(nlohmann::json::parse(Stored("NormalDataGameLevelSaveName"))[0]["levelState"], 2);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(KeysAutoplayE2E, WinsADailyChallengeWithKeysAlone) {
    const std::vector<std::string> lines = PlayByKeys(1, true);
    ASSERT_EQ(lines.size(), 2u);
    // The fixture's day is 15 May 2024: today's challenge is the one played.
    EXPECT_EQ(lines[0].rfind("day 2024-5-15 (daily level 135): time ", 0), 0u) << lines[0];
    EXPECT_NE(lines[1].find(" keys pressed, 0 pointer events"), std::string::npos) << lines[1];
    EXPECT_EQ(DataCalendarChallenge::Instance()->GetDates(4)[14], 1);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
