// The daily login reward: the day looks for a login count, today's coins paid as the dialog is
// made, collecting and closing.
#include "game/daily/UITipDailyLogin.h"

#include <gtest/gtest.h>

#include "game/records/DataGameUser.h"
#include "game/rules/GameFlowRules.h"
#include "game/screens/UIHome.h"
#include "tests/game/ScreenFixture.h"

namespace {

// Opens the daily login dialog over a home screen for a chosen login count and compares the looks
// of its seven days, the coins in the wallet and the label on the home screen. The coins are paid
// when the dialog is made, so collecting and closing must leave the total alone. SetUp shows the
// home screen first and registers it with the control, whose label is refreshed as the dialog
// closes.
class DailyLoginTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        home_ = MakeScreen<UIHome>("UIHome");
        control_->uiHome = home_;
        home_->Show(false);
        host_.Step(2);
    }
    UITipDailyLogin* Dialog() const { return Open<UITipDailyLogin>(); }
    // Gives one digit per day in order: 0 for a common day, 1 for the one to get, 2 for one
    // already got. A count of 4 reads "2221000". The dialog must be open.
    std::string Looks() const {
        std::string looks;
        for (UILoginDayItem* day : Dialog()->mLoginDays) looks += std::to_string(day->mState);
        return looks;
    }
    int Coins() const { return DataGameUser::Instance()->GetUserCoins(); }

    UIHome* home_ = nullptr;
};

TEST_F(DailyLoginTest, LoginCountPicksTodaysDayAndItsCoins) {
    struct Case {
        int count;
        const char* looks;
        const char* reward;
        int coins;
    };
    for (const Case c : {Case{1, "1000000", "+25", 25}, Case{4, "2221000", "+75", 75},
                         Case{7, "2222221", "+200", 200}}) {
        SCOPED_TRACE(c.count);
        // The wallet carries over between the cases, reaching 25, 100 and 300, so the gain is
        // measured from the total before each one.
        const int before = Coins();
        control_->ShowDailyLogin(rules::DailyLoginStates(c.count));
        ASSERT_NE(Dialog(), nullptr);
        EXPECT_EQ(Looks(), c.looks);
        EXPECT_EQ(TextAt("Canvas/UITipDailyLogin/Panel/Today/Count"), c.reward);
        for (int day = 1; day <= 7; ++day) {
            const std::string path = "Canvas/UITipDailyLogin/Panel/Days/Day" + std::to_string(day);
            const char state = c.looks[day - 1];
            EXPECT_EQ(Active(path + "/Common"), state == '0') << day;
            EXPECT_EQ(Active(path + "/Get"), state == '1') << day;
            EXPECT_EQ(Active(path + "/Got"), state == '2') << day;
            static constexpr int kCoins[7] = {25, 50, 50, 75, 100, 100, 200};
            EXPECT_EQ(TextAt(path + "/Reward"), "+" + std::to_string(kCoins[day - 1]));
            EXPECT_EQ(TextAt(path + "/Common/Id"), std::to_string(day));
        }
        EXPECT_EQ(Coins(), before + c.coins) << "paid as the dialog is made";
        Settle(1);
        EXPECT_EQ(Coins(), before + c.coins);
        Dialog()->CloseForBtn();
        Settle(1);
        // The dialog must be gone before the next case, since a request made while one is open is
        // ignored.
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(Coins(), before + c.coins);
    }
}

TEST_F(DailyLoginTest, ClosingWithoutCollectingKeepsTheCoinsAndRefreshesTheLabels) {
    control_->ShowDailyLogin(rules::DailyLoginStates(2));
    Settle(1);
    // The 50 coins are already in the wallet, but the home label keeps its old text until the
    // dialog closes.
    EXPECT_EQ(TextAt("Canvas/UIHome/Top/Coins/Count"), "<color=#38FF7BFF>+</color> 0");
    ASSERT_TRUE(Tap("Canvas/UITipDailyLogin/Panel/CloseBtn"));
    Settle(1);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(TextAt("Canvas/UIHome/Top/Coins/Count"), "<color=#38FF7BFF>+</color> 50");
}

TEST_F(DailyLoginTest, ClosingBeforeItHasOpenedStillPaysTheDay) {
    control_->ShowDailyLogin(rules::DailyLoginStates(3));
    home_->Show(false);  // something takes the screen at once
    // No frame runs between the request and this close, so the payment cannot depend on the dialog
    // having opened.
    Dialog()->Close(false);
    Settle(1);
    EXPECT_EQ(Coins(), 50);
}

TEST_F(DailyLoginTest, CollectShowsTheRewardAndClosesTwoSecondsLater) {
    control_->ShowDailyLogin(rules::DailyLoginStates(5));
    Settle(1);
    EXPECT_FALSE(Active("Canvas/UITipDailyLogin/Panel/Collected"));
    ASSERT_TRUE(Tap("Canvas/UITipDailyLogin/Panel/Collect"));
    host_.Step();
    EXPECT_TRUE(Active("Canvas/UITipDailyLogin/Panel/Collected"));
    Settle(1.5);
    EXPECT_NE(Dialog(), nullptr);
    // At about 1.5 seconds after the tap the dialog still stands, and at about 3 it is gone, which
    // brackets the two-second delay.
    Settle(1.5);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Coins(), 100);
    const auto effects = audio_.audio().Effects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "congratulation.mp3"), 2);
}

TEST_F(DailyLoginTest, ASecondRequestWhileOpenIsIgnored) {
    control_->ShowDailyLogin(rules::DailyLoginStates(1));
    control_->ShowDailyLogin(rules::DailyLoginStates(1));
    Settle(1);
    std::vector<UITipDailyLogin*> open;
    canvas_->GetComponentsInChildren<UITipDailyLogin>(open);
    EXPECT_EQ(open.size(), 1u);
    // 25 and not 50: the ignored request pays nothing either.
    EXPECT_EQ(Coins(), 25);
}

}  // namespace
