// Daily mode from end to end, headless, on a fresh data folder: home's daily button, today's
// challenge played on its daily layout and won, the challenge win, back to the calendar with the
// day completed and its piece uncovered, the ways back from pause and the no-match offer, and a
// second start that finds the stored calendar in its exact JSON form.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/ui/EventSystem.h"
#include "game/NormalModeFixture.h"
#include "game/board/UIGame.h"
#include "game/controller/UIControl.h"
#include "game/daily/UIDailyChallenge.h"
#include "game/daily/UIDailyChallengeWin.h"
#include "game/records/DataLevelCsv.h"
#include "game/screens/UIHome.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/views/CurrentTopDialog.h"
#include "sdk/views/LumoCommonMsgDialog.h"

namespace {

constexpr const char* kDaily = "Canvas/UIDailyChallenge";
constexpr const char* kPlay =
    "Canvas/UIDailyChallenge/Calendar/UIDailyChallengeCalendarMonthItem/Play";

class DailyModeE2E : public e2e::NormalModeE2E {
protected:
    UIDailyChallenge* Daily() const {
        return dynamic_cast<UIDailyChallenge*>(control_->uiDailyChallenge.Get());
    }
    bool DailyOnTop() const {
        return Lumo::CurrentTopDialog::Get() == static_cast<Lumo::LumoView*>(Daily()) &&
               Open(kDaily);
    }
    UIDailyChallengeCalendarDateItem* Day(int day) const {
        for (auto* cell : Daily()->mCalendarMonthItem->mDateOfMonthItems)
            if (cell->mContent->activeSelf() && cell->GetDate() == day) return cell;
        return nullptr;
    }
    bool PieceCovered(int page, int day) const {
        return Daily()
            ->mRewardMonthItems[static_cast<size_t>(page)]
            ->mDateItems[static_cast<size_t>(day - 1)]
            ->mLockImage->activeSelf();
    }
    void CollectLogin() {
        ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UITipDailyLogin"); }, 2));
        host_->StepSeconds(0.5);
        ASSERT_TRUE(host_->Tap("Canvas/UITipDailyLogin/Panel/Collect"));
        host_->StepSeconds(2.5);
    }
    void OpenDaily() {
        ASSERT_TRUE(host_->Tap("Canvas/UIHome/Menu/Daily"));
        ASSERT_TRUE(host_->StepUntil([&] { return DailyOnTop(); }, 3));
        host_->StepSeconds(0.5);
    }
    void PlaySelectedDay() {
        ASSERT_TRUE(host_->Tap(kPlay));
        ASSERT_TRUE(host_->StepUntil(
            [&] { return Board() && Board()->IsShow() && Board()->bottomToggleOn(); }, 5));
        CloseInterstitial();
    }
    // Playing a day asks for an interstitial (after the ad-break overlay's second); a player
    // closes it once it can be closed.
    void CloseInterstitial() {
        host_->StepSeconds(1.5);
        // The self-promotion interstitial (the "own" item may win the draw) closes at once.
        if (Open("CanvasAd/LumoAdsWindow")) {
            ASSERT_TRUE(host_->Tap("CanvasAd/LumoAdsWindow/Box/Frame/Close"));
            host_->Step(3);
            return;
        }
        if (!Open("MediationNetwork/Interstitial")) return;
        ASSERT_TRUE(
            host_->StepUntil([&] { return Open("MediationNetwork/Interstitial/Close"); }, 6));
        ASSERT_TRUE(host_->Tap("MediationNetwork/Interstitial/Close"));
        host_->Step(3);
    }
    static std::string Days(int n, int doneDay = 0) {
        std::string s = "[";
        for (int i = 1; i <= n; ++i)
            s += std::string(i > 1 ? "," : "") + (i == doneDay ? "1" : "0");
        return s + "]";
    }
    // The record of a 2024 calendar with 15 May completed.
    static std::string CalendarWithMay15() {
        const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        std::string s = R"({"years":[2024,2024,2024,2024,2024,2024,2024,2024,2024,2024,2024,)"
                        R"(2024],"months":[1,2,3,4,5,6,7,8,9,10,11,12],"dateReward":[)";
        for (int m = 0; m < 12; ++m) s += (m ? "," : "") + Days(days[m], m == 4 ? 15 : 0);
        return s + "]}";
    }
};

TEST_F(DailyModeE2E, TodaysChallengeIsWonAndItsPieceStaysUncovered) {
    StartGame();
    CollectLogin();
    OpenDaily();
    EXPECT_EQ(control_->gameMode, Define::GameMode::daily);
    UIScrollRectController* pager = Daily()->mScrollController;
    EXPECT_EQ(pager->currentPageIndex, 4);
    ASSERT_NE(Day(15), nullptr);
    EXPECT_TRUE(Day(15)->mSelect);
    EXPECT_TRUE(PieceCovered(4, 15));
    EXPECT_EQ(TextAt("Canvas/UIDailyChallenge/Top/Coins/Count"), "<color=#38FF7BFF>+</color> 25");

    // --- 15 May plays daily level 135 on its own layout.
    PlaySelectedDay();
    EXPECT_EQ(control_->mDailyChallengeId, 135);
    EXPECT_EQ(control_->mDailyChallengeCalendarPageIndex, 4);
    const auto layout = DataLevelCsv::Instance()->GetLevelData("daily", 1, 135);
    ASSERT_FALSE(layout.empty());
    EXPECT_EQ(Board()->mjList, layout);
    ClearBoard();

    // --- The challenge win: piece 15 of May's picture and the time.
    ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UIDailyChallengeWin"); }, 3));
    auto* win = host_->Find("Canvas/UIDailyChallengeWin")->GetComponent<UIDailyChallengeWin>();
    ASSERT_NE(win, nullptr);
    const int seconds = Board()->mGame.Time();
    ASSERT_GE(seconds, 1);
    ASSERT_LT(seconds, 60);
    // The time text: two-digit minutes and seconds joined by ":".
    EXPECT_EQ(TextAt("Canvas/UIDailyChallengeWin/Panel/Time/Value"),
              (seconds < 10 ? "00:0" : "00:") + std::to_string(seconds));
    ASSERT_EQ(control_->mDailyRewards.size(), 12u);
    if (control_->mDailyRewards[4].size() >= 15) {  // builds without the generated art have none
        EXPECT_EQ(win->mReward->sprite, control_->mDailyRewards[4][14]);
    }
    EXPECT_EQ(Stored("DataCalendar"), CalendarWithMay15());
    // A won daily game counts among the games won.
    EXPECT_EQ(nlohmann::json::parse(Stored("DataStatistics"))["wintimes"], 1);
    host_->StepSeconds(1);
    ASSERT_TRUE(host_->Tap("Canvas/UIDailyChallengeWin/Panel/Back"));
    ASSERT_TRUE(host_->StepUntil([&] { return DailyOnTop(); }, 3));
    host_->StepSeconds(0.5);
    EXPECT_FALSE(Board()->IsShow());
    EXPECT_FALSE(Open("Canvas/UIDailyChallengeWin"));

    // --- Back on the calendar: the 15th is completed and its piece uncovered.
    EXPECT_EQ(Day(15)->State(), daily::DayState::completed);
    EXPECT_FALSE(PieceCovered(4, 15));
    EXPECT_TRUE(PieceCovered(4, 14));

    // --- The 14th: pause's quit leads back here.
    ASSERT_TRUE(engine::ui::TapObject(Day(14)->mButton->gameObject()));
    PlaySelectedDay();
    EXPECT_EQ(control_->mDailyChallengeId, 134);
    ASSERT_TRUE(host_->Tap("Canvas/UIGame/Top/Pause"));
    ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UIPause"); }, 2));
    host_->StepSeconds(0.5);
    ASSERT_TRUE(host_->Tap("Canvas/UIPause/Panel/Quit"));
    ASSERT_TRUE(host_->StepUntil([&] { return DailyOnTop(); }, 3));
    EXPECT_FALSE(Board()->IsShow());

    // --- And so does the no-match offer's give-up.
    host_->StepSeconds(0.5);
    ASSERT_TRUE(engine::ui::TapObject(Day(14)->mButton->gameObject()));
    PlaySelectedDay();
    control_->ShowNoMatch();
    ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UITipNoMatch"); }, 2));
    host_->StepSeconds(0.5);
    ASSERT_TRUE(host_->Tap("Canvas/UITipNoMatch/Panel/GiveUp"));
    ASSERT_TRUE(host_->StepUntil([&] { return DailyOnTop(); }, 3));
    EXPECT_FALSE(Board()->IsShow());
    EXPECT_EQ(Stored("DataCalendar"), CalendarWithMay15());

    // --- The screen's back button leads home, where today's badge has gone.
    host_->StepSeconds(0.5);
    ASSERT_TRUE(host_->Tap("Canvas/UIDailyChallenge/Top/Back"));
    ASSERT_TRUE(host_->StepUntil([&] { return HomeShown(); }, 3));
    host_->StepSeconds(0.5);
    EXPECT_FALSE(Open("Canvas/UIHome/Menu/Daily/Badge"));

    // --- A second start keeps the day.
    StopGame();
    StartGame();
    EXPECT_EQ(Stored("DataCalendar"), CalendarWithMay15());
    host_->StepSeconds(1);
    OpenDaily();
    EXPECT_EQ(Day(15)->State(), daily::DayState::completed);
    EXPECT_FALSE(PieceCovered(4, 15));
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// Regression: every start of a day asked for an interstitial without the pacing rule, so a new
// player who went straight to the daily challenge met one before finishing any level.
TEST_F(DailyModeE2E, NoInterstitialBeforeTheFirstFinishedLevelAndOneAfterIt) {
    StartGame();
    CollectLogin();
    // A player the engagement hold no longer holds back (it has a case of its own below).
    Lumo::AdSdk::Instance()->engagementCallback = [] { return Lumo::AdEngagement{99, 99}; };
    // Time for the ad network to fill its interstitial.
    ASSERT_TRUE(host_->StepUntil(
        [] {
            auto* ads = Lumo::AdSdk::Instance();
            return ads != nullptr && ads->IsInterstitialReady();
        },
        15));
    OpenDaily();
    ASSERT_TRUE(host_->Tap(kPlay));
    ASSERT_TRUE(host_->StepUntil(
        [&] { return Board() && Board()->IsShow() && Board()->bottomToggleOn(); }, 5));
    host_->StepSeconds(4);
    EXPECT_FALSE(Open("MediationNetwork/Interstitial"));
    ClearBoard();
    ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UIDailyChallengeWin"); }, 3));
    host_->StepSeconds(1);
    ASSERT_TRUE(host_->Tap("Canvas/UIDailyChallengeWin/Panel/Back"));
    ASSERT_TRUE(host_->StepUntil([&] { return DailyOnTop(); }, 3));
    host_->StepSeconds(0.5);

    // With a level finished, the next day's start is between levels: one interstitial, once.
    ASSERT_TRUE(engine::ui::TapObject(Day(14)->mButton->gameObject()));
    ASSERT_TRUE(host_->Tap(kPlay));
    EXPECT_TRUE(host_->StepUntil([&] { return Open("MediationNetwork/Interstitial"); }, 6));
    CloseInterstitial();
    host_->StepSeconds(2);
    EXPECT_FALSE(Open("MediationNetwork/Interstitial"));
}

// A fresh install's first daily board and the one after its first completed day come without an
// interstitial, loaded as one is: the hold waits for three finished levels and five minutes.
TEST_F(DailyModeE2E, FreshInstallMeetsNoInterstitialOverItsFirstDailyBoards) {
    StartGame();
    CollectLogin();
    ASSERT_TRUE(host_->StepUntil(
        [] {
            auto* ads = Lumo::AdSdk::Instance();
            return ads != nullptr && ads->IsInterstitialReady();
        },
        15));
    OpenDaily();
    ASSERT_TRUE(host_->Tap(kPlay));
    ASSERT_TRUE(host_->StepUntil(
        [&] { return Board() && Board()->IsShow() && Board()->bottomToggleOn(); }, 5));
    ClearBoard();
    ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UIDailyChallengeWin"); }, 3));
    host_->StepSeconds(1);
    ASSERT_TRUE(host_->Tap("Canvas/UIDailyChallengeWin/Panel/Back"));
    ASSERT_TRUE(host_->StepUntil([&] { return DailyOnTop(); }, 3));
    host_->StepSeconds(0.5);
    ASSERT_TRUE(engine::ui::TapObject(Day(14)->mButton->gameObject()));
    ASSERT_TRUE(host_->Tap(kPlay));
    host_->StepSeconds(6);
    EXPECT_FALSE(Open("MediationNetwork/Interstitial"));
    EXPECT_TRUE(Lumo::AdSdk::Instance()->IsInterstitialReady());
    EXPECT_EQ(UIControl::Engagement().levelsFinished, 1);
}

// A daily challenge left by quitting is offered at the next start and, won, marks its own day.
TEST_F(DailyModeE2E, AChallengeLeftByQuittingIsResumedAndWonOnItsDay) {
    StartGame();
    CollectLogin();
    OpenDaily();
    PlaySelectedDay();
    UIGame* board = Board();
    const auto plan = board->mGame.Board().PlanClear();
    ASSERT_FALSE(plan.empty());
    ASSERT_TRUE(engine::ui::TapObject(board->TileView(plan[0][0])->mImage));
    host_->Step(3);
    ASSERT_TRUE(engine::ui::TapObject(board->TileView(plan[0][1])->mImage));
    host_->StepSeconds(2);
    const board::Board before = board->mGame.Board();
    StopGame();

    StartGame();
    Lumo::LumoCommonMsgDialog* offer = nullptr;
    ASSERT_TRUE(host_->StepUntil(
        [&] {
            for (auto* d : host_->scene().FindObjectsOfType<Lumo::LumoCommonMsgDialog>())
                if (d->IsShow()) offer = d;
            return offer != nullptr;
        },
        3));
    host_->StepSeconds(0.5);
    ASSERT_EQ(offer->buttons.size(), 2u);
    ASSERT_TRUE(engine::ui::TapObject(offer->buttons[1]->gameObject()));
    ASSERT_TRUE(host_->StepUntil([&] { return Board() && Board()->bottomToggleOn(); }, 5));
    EXPECT_EQ(control_->gameMode, Define::GameMode::daily);
    EXPECT_EQ(control_->mDailyChallengeId, 135);
    EXPECT_EQ(Board()->mGame.Board(), before);
    ClearBoard();
    ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UIDailyChallengeWin"); }, 3));
    EXPECT_EQ(Stored("DataCalendar"), CalendarWithMay15());
}

// Regression: a daily board showed 00:08 after the eight seconds of the advert played before
// it: the clock stands still under the ad break and the interstitial (or the self-promotion
// window, when it wins the draw), and counts once they are gone.
TEST_F(DailyModeE2E, TheBoardsClockStandsStillUnderTheAdvertBeforeADay) {
    StartGame();
    CollectLogin();
    ASSERT_TRUE(host_->StepUntil(
        [] {
            auto* ads = Lumo::AdSdk::Instance();
            return ads != nullptr && ads->IsInterstitialReady();
        },
        15));
    // An engaged player: the hold of a new player's adverts is not what is tested here.
    Lumo::AdSdk::Instance()->engagementCallback = [] { return Lumo::AdEngagement{100, 100.0}; };
    OpenDaily();
    PlaySelectedDay();
    ClearBoard();
    ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UIDailyChallengeWin"); }, 3));
    host_->StepSeconds(1);
    ASSERT_TRUE(host_->Tap("Canvas/UIDailyChallengeWin/Panel/Back"));
    ASSERT_TRUE(host_->StepUntil([&] { return DailyOnTop(); }, 3));
    host_->StepSeconds(0.5);

    // The next day's start is between levels: the advert comes with the board.
    ASSERT_TRUE(engine::ui::TapObject(Day(14)->mButton->gameObject()));
    ASSERT_TRUE(host_->Tap(kPlay));
    ASSERT_TRUE(host_->StepUntil([] { return Lumo::AdSdk::IsFullScreenAdShowing(); }, 6));
    host_->StepSeconds(8);
    ASSERT_TRUE(Lumo::AdSdk::IsFullScreenAdShowing()) << "an interstitial waits to be closed";
    ASSERT_TRUE(Board() != nullptr && Board()->IsShow());
    EXPECT_EQ(Board()->mGame.Time(), 0);
    EXPECT_EQ(TextAt("Canvas/UIGame/Top/Time"), "00 : 00");
    CloseInterstitial();
    ASSERT_FALSE(Lumo::AdSdk::IsFullScreenAdShowing());
    EXPECT_EQ(Board()->mGame.Time(), 0);
    host_->StepSeconds(3.05);
    EXPECT_EQ(Board()->mGame.Time(), 3) << "counting starts when the advert has gone";
}

// A daily game left on 30 December 2024 and continued on 2 January 2025, after the calendar
// rolled a page, marked 30 January 2025 done (the record kept the page index, now January's),
// and its win showed an empty frame: the reward pictures loaded only with the daily screen.
TEST_F(DailyModeE2E, AChallengeContinuedAfterTheCalendarRolledMarksItsOwnDayAndShowsItsPiece) {
    SetDateSource([] { return LocalDate{2024, 12, 30}; });
    StartGame();
    CollectLogin();
    OpenDaily();
    PlaySelectedDay();
    EXPECT_EQ(control_->mDailyChallengeId, 11 * 30 + 30);
    EXPECT_EQ(control_->mDailyChallengeCalendarPageIndex, 11);
    UIGame* board = Board();
    const auto plan = board->mGame.Board().PlanClear();
    ASSERT_FALSE(plan.empty());
    ASSERT_TRUE(engine::ui::TapObject(board->TileView(plan[0][0])->mImage));
    host_->Step(3);
    ASSERT_TRUE(engine::ui::TapObject(board->TileView(plan[0][1])->mImage));
    host_->StepSeconds(2);
    StopGame();

    SetDateSource([] { return LocalDate{2025, 1, 2}; });
    StartGame();
    Lumo::LumoCommonMsgDialog* offer = nullptr;
    ASSERT_TRUE(host_->StepUntil(
        [&] {
            for (auto* d : host_->scene().FindObjectsOfType<Lumo::LumoCommonMsgDialog>())
                if (d->IsShow()) offer = d;
            return offer != nullptr;
        },
        3));
    host_->StepSeconds(0.5);
    ASSERT_TRUE(engine::ui::TapObject(offer->buttons[1]->gameObject()));
    ASSERT_TRUE(host_->StepUntil([&] { return Board() && Board()->bottomToggleOn(); }, 5));
    EXPECT_EQ(control_->mDailyChallengeCalendarPageIndex, 10) << "December is page 10 now";
    ClearBoard();
    ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UIDailyChallengeWin"); }, 3));
    const auto calendar = nlohmann::json::parse(Stored("DataCalendar"));
    ASSERT_EQ(calendar["years"][10], 2024);
    ASSERT_EQ(calendar["months"][10], 12);
    EXPECT_EQ(calendar["dateReward"][10][29], 1) << "30 December 2024 is done";
    ASSERT_EQ(calendar["months"][11], 1);
    EXPECT_EQ(calendar["dateReward"][11][29], 0) << "30 January 2025 has not come";
    auto* win = host_->Find("Canvas/UIDailyChallengeWin")->GetComponent<UIDailyChallengeWin>();
    ASSERT_NE(win, nullptr);
    ASSERT_EQ(control_->mDailyRewards.size(), 12u) << "the reward pictures are loaded";
    if (control_->mDailyRewards[11].size() >= 30) {  // builds without the generated art have none
        EXPECT_EQ(win->mReward->sprite, control_->mDailyRewards[11][29]);
    }
    SetDateSource([] { return LocalDate{2024, 5, 15}; });
}

// After a challenge win, Retry deals the same day's board again, whole, and the day stays won;
// the win's back key leads to the calendar as its Back button does.
TEST_F(DailyModeE2E, AfterAChallengeWinRetryDealsTheDayAgainAndTheBackKeyLeadsToTheCalendar) {
    StartGame();
    CollectLogin();
    OpenDaily();
    PlaySelectedDay();
    const auto layout = DataLevelCsv::Instance()->GetLevelData("daily", 1, 135);
    ASSERT_FALSE(layout.empty());
    ClearBoard();
    ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UIDailyChallengeWin"); }, 3));
    host_->StepSeconds(1);

    ASSERT_TRUE(host_->Tap("Canvas/UIDailyChallengeWin/Panel/Retry"));
    ASSERT_TRUE(host_->StepUntil(
        [&] {
            return !Open("Canvas/UIDailyChallengeWin") && Board()->IsShow() &&
                   Board()->bottomToggleOn();
        },
        5));
    CloseInterstitial();
    EXPECT_EQ(control_->gameMode, Define::GameMode::daily);
    EXPECT_EQ(control_->mDailyChallengeId, 135);
    EXPECT_EQ(Board()->mjList, layout);
    EXPECT_TRUE(Board()->mGame.Board().Removed().empty()) << "the board is dealt whole";
    EXPECT_EQ(Stored("DataCalendar"), CalendarWithMay15());

    ClearBoard();
    ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UIDailyChallengeWin"); }, 3));
    host_->StepSeconds(1);
    host_->PressBack();
    ASSERT_TRUE(host_->StepUntil([&] { return DailyOnTop(); }, 3));
    host_->StepSeconds(0.5);
    EXPECT_FALSE(Board()->IsShow());
    EXPECT_FALSE(Open("Canvas/UIDailyChallengeWin"));
    EXPECT_EQ(Day(15)->State(), daily::DayState::completed);
    EXPECT_EQ(Stored("DataCalendar"), CalendarWithMay15());
}

}  // namespace
