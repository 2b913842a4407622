// The level-win dialog: times, banner and bonus, the star sequence and its chimes, and the
// three ways out.
#include "game/screens/UILevelWin.h"

#include <gtest/gtest.h>

#include "game/records/DataGameProgress.h"
#include "game/records/DataGameUser.h"
#include "game/screens/UILevel.h"
#include "sdk/ads/AdSdk.h"
#include "tests/game/ScreenFixture.h"

namespace {

// Opens the win dialog over a fake board and a level select, then checks what the player sees,
// hears and owns. Each dialog case calls Win, runs simulated time with Step or Settle, and reads
// labels, star scales, the effect log or the wallet. The ways out are judged by the fake board's
// records and by which screen is left showing. The base set-up has to run first, because it
// supplies the host and control used here.
class UILevelWinTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        board_ = MakeBoard();
        level_ = MakeScreen<UILevel>("UILevel");
        control_->uiLevel = level_;
        // The ad policy is ready at once (no remote address), so a win may bring an
        // interstitial over the dialog; these cases are about the dialog alone.
        Lumo::AdSdk::Instance()->isRemoveAdCallback = [] { return true; };
        board_->Show(false);
        host_.Step(2);
    }
    UILevelWin* Win(int stars, int current, int lastBest) {
        control_->ShowLevelWin(stars, current, lastBest);
        return control_->uiLevelWinDialog();
    }
    int Coins() const { return DataGameUser::Instance()->GetUserCoins(); }
    // Judged by scale, not by the active flag: above half size counts as shown, and a missing
    // banner counts as not shown.
    bool BannerShown() const {
        engine::GameObject* banner = Find("Canvas/UILevelWin/Panel/NewRecord");
        return banner && banner->rect().localScale.x > 0.5f;
    }

    FakeBoard* board_ = nullptr;
    UILevel* level_ = nullptr;
};

TEST_F(UILevelWinTest, TimesBannerAndBonusFollowTheStoredBest) {
    struct Case {
        // Times are in seconds, and a lastBest of 0 means the level was never won, so that any
        // time is a record.
        int stars, current, lastBest;
        const char* time;
        const char* best;
        bool banner;
        int bonus;
    };
    // The bonus needs a record and three stars together: 95 against 120 earns it, 130 with three
    // stars is too slow, and 80 on a first win has only two stars. The best shown is the lower
    // time, so 130 against 120 reads 02:00.
    const Case cases[] = {
        {3, 95, 120, "01:35", "01:35", true, 5},    // faster with three stars
        {3, 130, 120, "02:10", "02:00", false, 0},  // slower: nothing
        {2, 80, 0, "01:20", "01:20", true, 0},      // a first win with two stars
        {3, 61, 0, "01:01", "01:01", true, 5},      // a first win with three stars
        {1, 3725, 4000, "59:05", "59:05", true, 0},
        {3, 120, 120, "02:00", "02:00", false, 0},  // equal is not a record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " vs " + std::to_string(c.lastBest));
        const int before = Coins();
        UILevelWin* win = Win(c.stars, c.current, c.lastBest);
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(TextAt("Canvas/UILevelWin/Panel/Time/Value"), c.time);
        EXPECT_EQ(TextAt("Canvas/UILevelWin/Panel/Best/Value"), c.best);
        // Read before the sequence has run: the flag is already set when the dialog opens.
        EXPECT_EQ(win->bonusPaid(), c.bonus > 0) << "the bonus shown is the one the win earned";
        Settle(4);
        EXPECT_EQ(BannerShown(), c.banner);
        // The bonus was stored with the win (gamewin::StoreLevelWin): the dialog pays nothing.
        EXPECT_EQ(Coins() - before, 0);
        win->CloseForBtn();
        Settle(1);
        // The next case looks the dialog up by the same path, so the old one has to be gone first.
        ASSERT_EQ(control_->uiLevelWinDialog(), nullptr);
        EXPECT_EQ(Coins() - before, 0) << "closing pays nothing either";
    }
}

TEST_F(UILevelWinTest, StarsChimeInTurnThenTheRecordSoundsAndTheBonusArrives) {
    Win(3, 95, 120);
    host_.Step();
    for (int i = 1; i <= 3; ++i)
        EXPECT_FLOAT_EQ(Find("Canvas/UILevelWin/Panel/Stars/Slot" + std::to_string(i) + "/Star")
                            ->rect()
                            .localScale.x,
                        0.0f)
            << "hidden until played";
    host_.Step();
    Settle(4);
    // The whole list is compared, so an extra, missing or reordered sound fails. This win is a
    // record and earns the bonus, and newrecord.mp3 plays twice.
    EXPECT_EQ(audio_.audio().Effects(),
              (std::vector<std::string>{"congratulation.mp3", "getstar.mp3", "getstar.mp3",
                                        "getstar.mp3", "newrecord.mp3", "newrecord.mp3"}));
    for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR(Find("Canvas/UILevelWin/Panel/Stars/Slot" + std::to_string(i) + "/Star")
                        ->rect()
                        .localScale.x,
                    1.0f, 0.01f);
    EXPECT_EQ(Coins(), 0) << "the dialog only shows the bonus stored with the win";
}

TEST_F(UILevelWinTest, TwoStarsPlayTwoChimesAndLeaveTheThirdHidden) {
    // 100 is slower than the best of 90, so no record sound follows the two chimes.
    Win(2, 100, 90);
    Settle(4);
    EXPECT_EQ(audio_.audio().Effects(),
              (std::vector<std::string>{"congratulation.mp3", "getstar.mp3", "getstar.mp3"}));
    EXPECT_FLOAT_EQ(Find("Canvas/UILevelWin/Panel/Stars/Slot3/Star")->rect().localScale.x, 0.0f);
}

TEST_F(UILevelWinTest, LeavingBeforeTheSequenceEndsPaysNoBonusOfItsOwn) {
    control_->mPresentLevelId = 4;
    Win(3, 50, 0);
    // Three frames leave the star sequence unfinished when Next is tapped. The later wait of 5
    // outlasts the whole sequence, so a payment made late by it would show in the wallet.
    host_.Step(3);
    ASSERT_TRUE(Tap("Canvas/UILevelWin/Panel/Buttons/Next"));
    Settle(5);
    EXPECT_EQ(Coins(), 0);
}

TEST_F(UILevelWinTest, NextLevelStartsTheFollowingIdOnTheBoardOnceForADoubleTap) {
    control_->mPresentLevelId = 59;
    Win(2, 100, 0);
    Settle(1);
    ASSERT_TRUE(Tap("Canvas/UILevelWin/Panel/Buttons/Next"));
    // The result of the second tap is left open, since the dialog may already be leaving; what
    // counts is that the board gets 60 once.
    Tap("Canvas/UILevelWin/Panel/Buttons/Next");
    Settle(1);
    EXPECT_EQ(control_->uiLevelWinDialog(), nullptr);
    EXPECT_EQ(board_->nextGameLevels, (std::vector<int>{60}));
    EXPECT_EQ(control_->mPresentLevelId, 60);
    EXPECT_TRUE(board_->IsShow());
    EXPECT_FALSE(level_->IsShow());
}

TEST_F(UILevelWinTest, RetryRestartsTheSameLevel) {
    control_->mPresentLevelId = 7;
    Win(1, 300, 200);
    Settle(1);
    ASSERT_TRUE(Tap("Canvas/UILevelWin/Panel/Buttons/Retry"));
    Settle(1);
    EXPECT_EQ(board_->restarts, 1);
    EXPECT_EQ(board_->nextGames, 0);
    EXPECT_EQ(control_->mPresentLevelId, 7);
}

TEST_F(UILevelWinTest, BackAndNextAfterTheLastLevelBothLeaveForLevelSelect) {
    for (const char* button : {"Levels", "Next"}) {
        SCOPED_TRACE(button);
        // Ids start at 0, so 1199 is the last of 1200 levels and Next has nowhere further to go.
        control_->mPresentLevelId = 1199;
        board_->Show(false);
        host_.Step(2);
        // The fake board lives through both passes, so its count is compared with the value before
        // this one.
        const int giveUps = board_->giveUps;
        Win(3, 100, 0);
        Settle(1);
        ASSERT_TRUE(Tap(std::string("Canvas/UILevelWin/Panel/Buttons/") + button));
        Settle(1);
        EXPECT_EQ(control_->uiLevelWinDialog(), nullptr);
        EXPECT_EQ(board_->giveUps, giveUps + 1);
        EXPECT_EQ(board_->nextGames, 0);
        EXPECT_FALSE(board_->IsShow());
        EXPECT_TRUE(level_->IsShow());
        // Hidden by hand so that the second button starts without level select on screen.
        level_->gameObject()->SetActive(false);
    }
}

// Only the minutes are capped, and the seconds keep their remainder: 3725 is 62 minutes 5 seconds
// and reads 59:05, while 3600 reads 59:00.
TEST(LevelWinTimeTest, MinutesStopAtFiftyNine) {
    EXPECT_EQ(UILevelWin::FormatTime(0), "00:00");
    EXPECT_EQ(UILevelWin::FormatTime(75), "01:15");
    EXPECT_EQ(UILevelWin::FormatTime(3599), "59:59");
    EXPECT_EQ(UILevelWin::FormatTime(3600), "59:00");
    EXPECT_EQ(UILevelWin::FormatTime(3725), "59:05");
}

}  // namespace
