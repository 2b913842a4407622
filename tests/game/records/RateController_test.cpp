// The rating controller: its record, the prompt decision and the store link.
#include "game/records/RateController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Platform.h"
#include "engine/TestHost.h"
#include "game/records/GameSettings.h"
#include "tests/game/records/RecordFixture.h"

namespace {

// Runs each case on the fresh singletons, in-memory store and log capture of the base fixture, and
// adds default game settings plus a URL opener that records links instead of opening them. Cases
// drive the one controller through Instance(), then compare its answers with the stored JSON text,
// the log and the captured links.
class RateControllerTest : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        GameSettings::ResetForTest();
        // The opener captures this fixture, so TearDown has to unset it before the fixture is
        // destroyed.
        engine::Platform::SetUrlOpener([this](const std::string& url) {
            urls_.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        engine::Platform::SetUrlOpener(nullptr);
        // The source is static and would otherwise carry one case's policy into the next.
        RateController::ratePopSource = nullptr;
        RecordTest::TearDown();
    }
    // Asking is not read-only: until the player has rated, each call raises askedRateTime and the
    // new count is stored.
    static std::vector<bool> Ask(int times) {
        std::vector<bool> answers;
        for (int i = 0; i < times; ++i) answers.push_back(RateController::Instance()->IsShowRate());
        return answers;
    }

    engine::TestHost host_;
    std::vector<std::string> urls_;
};

TEST_F(RateControllerTest, WithoutAPolicyEveryRequestCountsButNoneSaysYes) {
    EXPECT_EQ(Ask(4), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(Stored("RateCtrlSaveDate"), R"({"askedRateTime":4,"isRated":false})");
}

// With a policy of 3, requests 3 and 6 say yes. Once rated, further requests are refused before
// they are counted, so the stored count stays at 6 after ten calls.
TEST_F(RateControllerTest, RatePopThreeAsksEveryThirdTimeUntilAnswered) {
    RateController::ratePopSource = [] { return 3; };
    EXPECT_EQ(Ask(6), (std::vector<bool>{false, false, true, false, false, true}));
    // Zero stars still counts as an answer and sets isRated.
    RateController::Instance()->Rate(0, "");
    EXPECT_EQ(Ask(4), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(Logged("RateController not allow to rate or already rated!"));
    EXPECT_EQ(Stored("RateCtrlSaveDate"), R"({"askedRateTime":6,"isRated":true})");
}

TEST_F(RateControllerTest, OnlyMoreThanFourStarsOpenTheStorePage) {
    struct Case {
        int star;
        bool opens;
    };
    for (const Case c : {Case{0, false}, Case{3, false}, Case{4, false}, Case{5, true}}) {
        SCOPED_TRACE(c.star);
        urls_.clear();
        // A rating is final, so each star value needs an empty store and a new controller;
        // otherwise the second round would start out rated.
        engine::PlayerPrefs::OpenInMemory();
        Lumo::ResetSingletonsForTest();
        engine::TestHost host;
        RateController* rate = RateController::Instance();
        ASSERT_FALSE(rate->rated());
        rate->Rate(c.star, "");
        EXPECT_TRUE(rate->rated());
        // Rating does not count as a request, hence the 0.
        EXPECT_EQ(Stored("RateCtrlSaveDate"), R"({"askedRateTime":0,"isRated":true})");
        EXPECT_EQ(urls_,
                  c.opens ? std::vector<std::string>{"market://details?id=games.jadeloom.mahjong"}
                          : std::vector<std::string>{});
        // The log is not cleared between rounds; the star number in the text ties the line to this
        // round.
        EXPECT_TRUE(Logged("RateController Rate star = " + std::to_string(c.star) + " , appId : "));
    }
}

TEST_F(RateControllerTest, StoredRecordIsReadBackAndADamagedOneStartsAfresh) {
    // The text must be in the store before the first Instance() call, which reads the record.
    Store("RateCtrlSaveDate", R"({"askedRateTime":7,"isRated":true})");
    EXPECT_TRUE(RateController::Instance()->rated());
    EXPECT_EQ(RateController::Instance()->record().askedRateTime, 7);

    Lumo::ResetSingletonsForTest();
    engine::TestHost other;
    // Valid JSON with a wrongly typed field also counts as damage: the record falls back to its
    // defaults and the original text is kept under another key.
    Store("RateCtrlSaveDate", R"({"askedRateTime":"seven"})");
    RateController* rate = RateController::Instance();
    EXPECT_FALSE(rate->rated());
    EXPECT_EQ(rate->record().askedRateTime, 0);
    EXPECT_EQ(Stored("RateCtrlSaveDate_damaged"), R"({"askedRateTime":"seven"})");

    // The next damage keeps its own copy beside the first.
    Lumo::ResetSingletonsForTest();
    engine::TestHost third;
    Store("RateCtrlSaveDate", R"({"isRated":"no"})");
    EXPECT_FALSE(RateController::Instance()->rated());
    EXPECT_EQ(Stored("RateCtrlSaveDate_damaged"), R"({"askedRateTime":"seven"})");
    EXPECT_EQ(Stored("RateCtrlSaveDate_damaged2"), R"({"isRated":"no"})");
}

TEST_F(RateControllerTest, RequestCounterSaturatesAtThe32BitLimit) {
    // One below the limit: the first request reaches 2147483647 and the next two leave it there
    // instead of wrapping to a negative count.
    Store("RateCtrlSaveDate", R"({"askedRateTime":2147483646,"isRated":false})");
    Ask(3);
    EXPECT_EQ(RateController::Instance()->record().askedRateTime, 2147483647);
    EXPECT_EQ(Stored("RateCtrlSaveDate"), R"({"askedRateTime":2147483647,"isRated":false})");
}

TEST_F(RateControllerTest, StorePageNeedsAWellFormedIdentifier) {
    EXPECT_EQ(RateController::StorePageUrl("games.jadeloom.mahjong"),
              "market://details?id=games.jadeloom.mahjong");
    EXPECT_EQ(RateController::StorePageUrl(""), "");
    // Unescaped, the & would end the id value and begin a second query parameter, so the result is
    // an empty string.
    EXPECT_EQ(RateController::StorePageUrl("a&b=c"), "");
}

}  // namespace
