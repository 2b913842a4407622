// The rating prompt: a star answer, a dismissal, and a layout without five stars.
#include "game/dialogs/UITipRate.h"

#include <gtest/gtest.h>

#include "game/records/RateController.h"
#include "sdk/core/LumoLog.h"
#include "tests/game/ScreenFixture.h"

namespace {

// Opens the rating prompt over a shown board, answers it by tap or back key, and checks what was
// left behind. An answer closes the prompt and marks the player as rated in RateController; opened
// links are collected in urls_ and log lines in logs_. RateController is a shared instance, so a
// test that answers more than once has to reset it between answers. The last test builds its own
// prompt from text instead of going through control_.
class UITipRateTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        board_ = MakeBoard();
        board_->Show(false);
        host_.Step(2);
    }
    // Looks the prompt up anew on each call and gives null once it has closed, so don't keep the
    // pointer across an answer.
    UITipRate* Prompt() const { return Open<UITipRate>(); }
    void OpenPrompt() {
        control_->ShowTipRate(nullptr);
        Settle(1);
        ASSERT_NE(Prompt(), nullptr);
    }

    FakeBoard* board_ = nullptr;
};

TEST_F(UITipRateTest, EachAnswerIsRecordedOnceAndOnlyFiveStarsOpenTheStore) {
    struct Case {
        const char* tap;
        int star;
        bool store;
    };
    for (const Case c : {Case{"Panel/Stars/Star5", 5, true}, Case{"Panel/Stars/Star3", 3, false},
                         Case{"Panel/Later", 0, false}}) {
        SCOPED_TRACE(c.tap);
        // The shipped SDK settings switch debug lines off; this case reads one.
        Lumo::LumoLog::SetLogType(Lumo::LumoLog::Enable_Debug | Lumo::LumoLog::Enable_Info |
                                  Lumo::LumoLog::Enable_Warning | Lumo::LumoLog::Enable_Error);
        // Undoes the previous case: its answer left rated set, and its link and log lines would
        // otherwise be counted for this one.
        RateController::Instance()->SetRated(false);
        urls_.clear();
        logs_.clear();
        OpenPrompt();
        ASSERT_TRUE(Tap(std::string("Canvas/UITipRate/") + c.tap));
        Settle(1);
        EXPECT_EQ(Prompt(), nullptr);
        EXPECT_TRUE(RateController::Instance()->rated());
        EXPECT_TRUE(Logged("RateController Rate star = " + std::to_string(c.star) + " , appId : "));
        // A dismissal is recorded as star 0 but writes no "Starnum: " line, so for Later this
        // expects false.
        EXPECT_EQ(Logged("Starnum: "), c.star > 0);
        EXPECT_EQ(urls_.size(), c.store ? 1u : 0u);
        EXPECT_FALSE(RateController::Instance()->IsShowRate()) << "not asked again";
    }
}

TEST_F(UITipRateTest, OpeningSwitchesEveryStarOffWithoutRating) {
    OpenPrompt();
    // Opening changes the toggles themselves, and that must not be taken for a player's answer.
    for (auto* star : Prompt()->mStars) EXPECT_FALSE(star->isOn());
    EXPECT_TRUE(Prompt()->inited());
    EXPECT_FALSE(RateController::Instance()->rated());
}

TEST_F(UITipRateTest, BackKeyDismisses) {
    OpenPrompt();
    host_.PressBack();
    Settle(1);
    EXPECT_EQ(Prompt(), nullptr);
    // Leaving by the back key counts as an answer, just as Later does, while the board below stays
    // open.
    EXPECT_TRUE(RateController::Instance()->rated());
    EXPECT_TRUE(board_->IsShow());
}

TEST_F(UITipRateTest, WiringTwiceDoesNotAnswerTwice) {
    OpenPrompt();
    // Opening has already wired the stars, so this is the second wiring. Star5 is tapped because
    // it opens a link: a doubled listener would show as two urls.
    Prompt()->Star();
    ASSERT_TRUE(Tap("Canvas/UITipRate/Panel/Stars/Star5"));
    Settle(1);
    EXPECT_EQ(urls_.size(), 1u);
}

TEST_F(UITipRateTest, FourStarsAreNotWiredAndCanOnlyBeDismissed) {
    auto* go = engine::Prefab::InstantiateFromText(
        R"({"name":"UITipRate","rect":{"stretch":true},
            "components":[{"type":"UITipRate","mStars":["S1","S2","S3","S4"],"mIgnoreButton":"Later"}],
            "children":[
              {"name":"S1","rect":{"pos":[-300,0]},"components":[{"type":"Image"},{"type":"Toggle"}]},
              {"name":"S2","rect":{"pos":[-100,0]},"components":[{"type":"Image"},{"type":"Toggle"}]},
              {"name":"S3","rect":{"pos":[100,0]},"components":[{"type":"Image"},{"type":"Toggle"}]},
              {"name":"S4","rect":{"pos":[300,0]},"components":[{"type":"Image"},{"type":"Toggle"}]},
              {"name":"Later","rect":{"pos":[0,-300]},"components":[{"type":"Image"},{"type":"UIButton"}]}]})",
        "four stars", canvas_);
    ASSERT_NE(go, nullptr);
    auto* prompt = go->GetComponent<UITipRate>();
    prompt->Show(true);
    Settle(1);
    // Four entries in mStars instead of five leave the stars unwired, yet the Later button is
    // still connected.
    EXPECT_FALSE(prompt->inited());
    // The tap does land on the toggle; the point is that no rating follows from it.
    ASSERT_TRUE(Tap("Canvas/UITipRate/S4"));
    Settle(1);
    EXPECT_FALSE(RateController::Instance()->rated());
    ASSERT_TRUE(Tap("Canvas/UITipRate/Later"));
    Settle(1);
    EXPECT_TRUE(RateController::Instance()->rated());
    EXPECT_TRUE(urls_.empty());
}

}  // namespace
