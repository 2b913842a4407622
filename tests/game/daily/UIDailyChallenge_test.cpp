// The daily challenge screen on its shipped layout: paging by buttons and drags, the calendar
// grid and its day states, selection and the play buttons, playing a day.
#include "game/daily/UIDailyChallenge.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Focus.h"
#include "game/records/DataCalendar.h"
#include "game/records/DataGameUser.h"
#include "tests/game/ScreenFixture.h"

namespace {

using daily::DayState;

// Runs the daily challenge screen on a fixed date and reads the results from its pager, its
// calendar cells and its twelve reward months. A test first calls Build, which pins the date,
// makes the screen and a stand-by board and starts recording page moves, then ShowScreen, which
// opens it and empties that record. Input goes in as taps, drags, keys or direct pager calls, and
// Glide lets the movement end before the checks, because the page index changes at the end of a
// glide. Page indices count from 0 and days from 1. The last tests check the date and time helpers
// without a screen.
class DailyScreenTest : public ScreenTest {
protected:
    // The screen built while the game loads, on a calendar opened on `today`.
    void Build(LocalDate today) {
        PinDate(today);
        screen_ = MakeScreen<UIDailyChallenge>("UIDailyChallenge");
        // A failed ASSERT returns from Build alone, not from the test that called it, so the
        // pointers assigned further down would still be null there.
        ASSERT_NE(screen_, nullptr);
        control_->uiDailyChallenge = screen_;
        board_ = MakeBoard();
        pager_ = screen_->mScrollController;
        ASSERT_NE(pager_, nullptr);
        // The recorder is attached before the screen is shown, so moves made while it opens land
        // in the list too, until ShowScreen clears it.
        pager_->movePageCallback += [this](int page) { moved_.push_back(page); };
    }
    void ShowScreen() {
        screen_->Show(true);
        Settle(1);
        // Cleared after the opening has settled, because the tests compare the list exactly and
        // the opening must not add to it.
        moved_.clear();
    }
    // Lets every glide end.
    void Glide() { Settle(0.5); }

    UIDailyChallengeCalendarMonthItem* Calendar() const { return screen_->mCalendarMonthItem; }
    UIDailyChallengeCalendarDateItem* Cell(int index) const {
        return Calendar()->mDateOfMonthItems[static_cast<size_t>(index)];
    }
    // The cell that shows `day` of the month in view.
    UIDailyChallengeCalendarDateItem* Day(int day) const {
        // A cell belongs to the month in view when its content is active, so that is tested before
        // its number is trusted. A day that no cell shows gives null, and callers that go on to
        // use the result must ask for a day the month has.
        for (auto* cell : Calendar()->mDateOfMonthItems)
            if (cell->mContent->activeSelf() && cell->GetDate() == day) return cell;
        return nullptr;
    }
    // Looks at the whole parent chain, so an object that is itself switched on still counts as
    // hidden when the look around it is off.
    bool Shown(const engine::GameObject* go) const { return go->activeInHierarchy(); }
    // Which of the three play buttons stands, and whether it is masked: "play", "video", "replay",
    // with " masked" when its mask shows.
    std::string Buttons() const {
        const auto* c = Calendar();
        std::string out;
        const auto add = [&](const char* name, UIButton* button, engine::GameObject* mask) {
            if (!button->gameObject()->activeSelf()) return;
            // Two buttons standing at once would give a text such as "play, video", which fails a
            // comparison with a single name, so one check covers the two hidden buttons as well.
            if (!out.empty()) out += ", ";
            out += name;
            if (mask->activeSelf()) out += " masked";
        };
        add("play", c->mPlayButton, c->mPlayButtonMask);
        add("video", c->mVideoPlayButton, c->mVideoPlayButtonMask);
        add("replay", c->mReplayButton, c->mReplayButtonMask);
        return out;
    }
    bool PieceHighlighted(int page, int day) const {
        // The page counts from 0 and the day from 1: page 4 with day 7 reads the fifth month's
        // item at index 6.
        return screen_->mRewardMonthItems[static_cast<size_t>(page)]
            ->mDateItems[static_cast<size_t>(day - 1)]
            ->mSelectImage->activeSelf();
    }
    engine::Vec2 PictureCentre() const { return pager_->gameObject()->WorldPosition(); }
    void Drag(engine::Vec2 delta, double seconds) {
        // The drag starts 200 units below the pager's own origin, converted to world space, while
        // the delta is added in world space.
        const engine::Vec2 from = pager_->gameObject()->LocalToWorld().Apply({0, -200});
        ASSERT_TRUE(engine::ui::TestDrag(host_, from, from + delta, seconds));
    }

    UIDailyChallenge* screen_ = nullptr;
    UIScrollRectController* pager_ = nullptr;
    FakeBoard* board_ = nullptr;
    std::vector<int> moved_;
};

TEST_F(DailyScreenTest, TwelvePagesWithTitlesAndMarkersOpenOnTheCurrentMonth) {
    Build({2024, 5, 7});
    ASSERT_EQ(pager_->pages.size(), 12u);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(pager_->pages[i]->rect().anchoredPosition.x, 640.0f * static_cast<float>(i));
    EXPECT_EQ(pager_->titles[0]->text, "January");
    EXPECT_EQ(pager_->titles[11]->text, "December");
    ASSERT_EQ(pager_->toggles.size(), 12u);
    ShowScreen();

    EXPECT_EQ(pager_->currentPageIndex, 4);
    // The strip moves left to bring later pages into view, so May, at index 4, puts it at -2560.
    EXPECT_EQ(pager_->horizontalScrollArea->rect().anchoredPosition.x, -4 * 640.0f);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(pager_->titles[i]->gameObject()->activeSelf(), i == 4) << i;
        EXPECT_EQ(pager_->toggles[i]->Child(0)->activeSelf(), i == 4) << i;
    }
    EXPECT_EQ(TextAt("Canvas/UIDailyChallenge/Top/Coins/Count"), "<color=#38FF7BFF>+</color> 0");
    // The 7th is selected: the play button stands unmasked and May's piece 7 is highlighted.
    ASSERT_NE(Day(7), nullptr);
    EXPECT_TRUE(Day(7)->mSelect);
    EXPECT_EQ(Buttons(), "play");
    EXPECT_TRUE(PieceHighlighted(4, 7));
    // The markers stand centred: equal padding from the 1.5-width rule.
    const int w = 24, row = 640;
    // Twelve markers of 1.5 × 24 take 432 and eleven gaps of 0.2 × 24 take 52.8, which leaves
    // 155.2 of 640. The cast cuts that to 155, and integer halving gives 77 on both sides.
    const int free = static_cast<int>(row - (1.5f * w * 12 + 0.2f * w * 11));
    EXPECT_EQ(pager_->togglesLayout->padding.left, free / 2);
    EXPECT_EQ(pager_->togglesLayout->padding.right, free / 2);
}

TEST_F(DailyScreenTest, ButtonsTurnOnePageAndClampAtBothEnds) {
    Build({2024, 5, 7});
    ShowScreen();
    screen_->NextPage();
    screen_->NextPage();  // during the glide: counts from the old page
    Glide();
    EXPECT_EQ(pager_->currentPageIndex, 5);
    // Both presses aimed at page 5, since the index was still 4 when the second came, so the
    // callback ran once.
    EXPECT_EQ(moved_, std::vector<int>{5});
    EXPECT_TRUE(pager_->titles[5]->gameObject()->activeSelf());

    // Six taps are exactly enough to go from page 5 to page 11. A seventh would fail, because the
    // button is hidden on the last page.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(Tap("Canvas/UIDailyChallenge/NextPage"));
        Glide();
    }
    EXPECT_EQ(pager_->currentPageIndex, 11);
    EXPECT_FALSE(Active("Canvas/UIDailyChallenge/NextPage")) << "no page after the last";
    // With the button hidden, the method is called directly to show that the page is held at the
    // end as well, with no further callbacks.
    for (int i = 0; i < 4; ++i) {
        screen_->NextPage();
        Glide();
    }
    EXPECT_EQ(pager_->currentPageIndex, 11);
    EXPECT_EQ(moved_, (std::vector<int>{5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(pager_->horizontalScrollArea->rect().anchoredPosition.x, -11 * 640.0f);

    for (int i = 0; i < 11; ++i) {
        ASSERT_TRUE(Tap("Canvas/UIDailyChallenge/LastPage"));
        Glide();
    }
    EXPECT_FALSE(Active("Canvas/UIDailyChallenge/LastPage"));
    EXPECT_TRUE(Active("Canvas/UIDailyChallenge/NextPage"));
    screen_->LastPage();
    screen_->LastPage();
    Glide();
    EXPECT_EQ(pager_->currentPageIndex, 0);
    // Seven moves took the pager from May to December and eleven more back to January, so the two
    // extra LastPage calls added nothing.
    EXPECT_EQ(moved_.size(), 7u + 11u);  // no call for the presses past the first page
    EXPECT_EQ(moved_.back(), 0);

    // Without animation the callback hears the page even when it is the current one.
    pager_->LocateTargetHorizontalItem(5, 0, false, false);
    pager_->LocateTargetHorizontalItem(5, 0, false, false);
    EXPECT_EQ(moved_.back(), 5);
    EXPECT_EQ(moved_.size(), 7u + 11u + 2u);
    // An index beyond the last page is brought back to 11 rather than refused.
    pager_->LocateTargetHorizontalItem(40, 0, false, false);
    EXPECT_EQ(pager_->currentPageIndex, 11);
}

TEST_F(DailyScreenTest, AGlideTakesSixFramesAndALongOneThirteen) {
    Build({2024, 5, 7});
    ShowScreen();
    pager_->LocateTargetHorizontalItem(5, 0, true, false);
    host_.Step(5);
    // Five frames into the glide the index still names the old page; the sixth frame ends the
    // glide and changes it.
    EXPECT_EQ(pager_->currentPageIndex, 4);
    host_.Step(1);
    EXPECT_EQ(pager_->currentPageIndex, 5);
    // This move also covers one page, so the longer time comes from the last argument and not from
    // the distance.
    pager_->LocateTargetHorizontalItem(6, 0, true, true);
    host_.Step(12);
    EXPECT_EQ(pager_->currentPageIndex, 5);
    host_.Step(1);
    EXPECT_EQ(pager_->currentPageIndex, 6);
    EXPECT_EQ(moved_, (std::vector<int>{5, 6}));
}

TEST_F(DailyScreenTest, EveryHorizontalDragTurnsExactlyOnePage) {
    Build({2024, 5, 7});
    ShowScreen();
    Drag({-16, 0}, 0.2);  // just past the drag threshold
    Glide();
    EXPECT_EQ(pager_->currentPageIndex, 5);
    // 900 units is more than a page width of 640, yet the move is still one page: neither distance
    // nor speed adds a second.
    Drag({-900, 30}, 0.1);  // long and fast
    Glide();
    EXPECT_EQ(pager_->currentPageIndex, 6);
    EXPECT_EQ(pager_->horizontalScrollArea->rect().anchoredPosition.x, -6 * 640.0f);
    Drag({300, -20}, 0.3);
    Glide();
    EXPECT_EQ(pager_->currentPageIndex, 5);
    EXPECT_EQ(moved_, (std::vector<int>{5, 6, 5}));
    // The drag positions and the ready flag must be back at their defaults after the glide, so
    // that the next drag starts from a clean state.
    EXPECT_EQ(pager_->beginDragPosition, engine::Vec2{});
    EXPECT_EQ(pager_->currentDragPosition, engine::Vec2{});
    EXPECT_FALSE(pager_->isReady);
    EXPECT_TRUE(Day(1)->mContent->activeSelf());  // June's calendar
    // 1 June 2024 is a Saturday, the seventh column, so it stands in cell 6. The cell's month
    // counts from 1, unlike the page index 5.
    EXPECT_EQ(Calendar()->mDateOfMonthItems[6]->GetMonth(), 6);
}

TEST_F(DailyScreenTest, TheCalendarGridDragsLikeThePictures) {
    Build({2024, 5, 7});
    ShowScreen();
    // The drag begins on the day grid, where the cells are buttons, so this also shows that a
    // press which turns into a drag does not end as a tap.
    const engine::Vec2 grid = Calendar()->mDateItemParent->WorldPosition();
    ASSERT_TRUE(engine::ui::TestDrag(host_, grid, grid + engine::Vec2{-300, 10}, 0.2));
    Glide();
    EXPECT_EQ(pager_->currentPageIndex, 5);
    ASSERT_TRUE(engine::ui::TestDrag(host_, grid, grid + engine::Vec2{300, 0}, 0.2));
    Glide();
    EXPECT_EQ(pager_->currentPageIndex, 4);
    EXPECT_EQ(moved_, (std::vector<int>{5, 4}));
    EXPECT_TRUE(Day(7)->mSelect) << "a drag selects no day";
}

TEST_F(DailyScreenTest, LeftAndRightTurnTheMonthsAndMoveBetweenDaysOnTheCalendar) {
    Build({2024, 5, 7});
    ShowScreen();
    auto* nav = engine::ui::FocusNavigator::Get(host_.scene());
    // A key is handled during a frame, so one step follows before the focus or the page is looked
    // at.
    auto press = [&](engine::Key key) {
        host_.scene().PressKey(key);
        host_.Step();
    };
    press(engine::Key::Tab);  // the ring shows, on the play button
    ASSERT_EQ(nav->Focused(), Calendar()->mPlayButton->gameObject());
    press(engine::Key::Right);
    Glide();
    EXPECT_EQ(pager_->currentPageIndex, 5);
    press(engine::Key::Left);
    Glide();
    press(engine::Key::Left);
    Glide();
    EXPECT_EQ(pager_->currentPageIndex, 3);
    press(engine::Key::PageDown);
    Glide();
    EXPECT_EQ(pager_->currentPageIndex, 4);
    EXPECT_EQ(moved_, (std::vector<int>{5, 4, 3, 4}));
    // On a day, the arrows move between the days; Page Up still turns the month.
    press(engine::Key::Up);
    // Up moved the focus from the play button into the grid; the cell is kept to prove below that
    // Left leaves it.
    engine::GameObject* day = nav->Focused();
    ASSERT_NE(day, nullptr);
    ASSERT_TRUE(day->IsChildOf(Calendar()->mDateItemParent));
    press(engine::Key::Left);
    Glide();
    // The same key that turned the month from the play button now leaves the page alone, because
    // the focused day uses it.
    EXPECT_EQ(pager_->currentPageIndex, 4);
    EXPECT_NE(nav->Focused(), day);
    EXPECT_TRUE(nav->Focused()->IsChildOf(Calendar()->mDateItemParent));
    press(engine::Key::PageUp);
    Glide();
    EXPECT_EQ(pager_->currentPageIndex, 3);
}

TEST_F(DailyScreenTest, DragsPastEitherEndGlideBackWithoutACallback) {
    Build({2024, 5, 7});
    ShowScreen();
    pager_->LocateTargetHorizontalItem(0, 0, false, false);
    // Jumping without animation also runs the callback, so the list is emptied before the drag
    // whose silence is tested.
    moved_.clear();
    Drag({200, 0}, 0.2);
    Glide();
    EXPECT_EQ(pager_->currentPageIndex, 0);
    EXPECT_NEAR(pager_->horizontalScrollArea->rect().anchoredPosition.x, 0, 0.01);
    pager_->LocateTargetHorizontalItem(11, 0, false, false);
    moved_.clear();
    Drag({-200, 0}, 0.2);
    Glide();
    EXPECT_EQ(pager_->currentPageIndex, 11);
    EXPECT_NEAR(pager_->horizontalScrollArea->rect().anchoredPosition.x, -11 * 640.0f, 0.01);
    EXPECT_TRUE(moved_.empty());
}

TEST_F(DailyScreenTest, AMostlyVerticalDragScrollsThePageAndDoesNotSnap) {
    Build({2024, 5, 7});
    ShowScreen();
    Drag({12, -120}, 0.3);
    // A drag of 12 across and 120 down is taken as vertical: the scroll rect swaps its content
    // from the strip of months to the current page, and so the strip stays where it was.
    EXPECT_TRUE(pager_->mScrollRect->vertical);
    EXPECT_FALSE(pager_->mScrollRect->horizontal);
    EXPECT_EQ(pager_->mScrollRect->content.Get(), pager_->pages[4]);
    Glide();
    EXPECT_EQ(pager_->currentPageIndex, 4);
    EXPECT_TRUE(moved_.empty());
    // The next page move takes the strip back.
    screen_->NextPage();
    Glide();
    EXPECT_TRUE(pager_->mScrollRect->horizontal);
    EXPECT_EQ(pager_->mScrollRect->content.Get(), pager_->horizontalScrollArea);
    EXPECT_EQ(pager_->currentPageIndex, 5);
}

// Week labels first, then 42 cells of six rows; the 1st under its weekday.
TEST_F(DailyScreenTest, GridsOfMayAndSeptember2024) {
    // With today on 10 June, May lies wholly in the past and September wholly in the future, so
    // both kinds of state can be read from one screen.
    Build({2024, 6, 10});
    ShowScreen();
    ASSERT_EQ(Calendar()->mDateOfWeekItems.size(), 7u);
    EXPECT_EQ(Calendar()->mDateOfWeekItems[0]->mText->text, "Sun");
    EXPECT_EQ(Calendar()->mDateOfWeekItems[6]->mText->text, "Sat");
    ASSERT_EQ(Calendar()->mDateOfMonthItems.size(), 42u);
    // The seven week labels are the parent's children 0 to 6, so the first day cell is child 7.
    EXPECT_EQ(Calendar()->mDateItemParent->Child(7), Cell(0)->gameObject());

    pager_->LocateTargetHorizontalItem(4, 0, false, false);  // May 2024 starts on a Wednesday
    for (int i = 0; i < 42; ++i) {
        // Wednesday is column 3, so the 1st sits in cell 3 and the 31st in cell 33; the number in
        // a cell is its index less 2.
        const bool inMonth = i >= 3 && i <= 33;
        EXPECT_EQ(Cell(i)->mContent->activeSelf(), inMonth) << i;
        if (inMonth) {
            EXPECT_EQ(Cell(i)->GetDate(), i - 2) << i;
        }
    }
    EXPECT_EQ(Cell(33)->mText[0]->text, "31");
    // The 31st has passed but carries no challenge, so it shows the arrived look with the
    // unplayable variant instead of the past one.
    EXPECT_EQ(Cell(33)->State(), DayState::noChallenge);
    EXPECT_TRUE(Shown(Cell(33)->mArrived));
    EXPECT_TRUE(Shown(Cell(33)->mUnplayableDay));
    EXPECT_FALSE(Shown(Cell(33)->mPlayableDay));
    EXPECT_EQ(Cell(12)->State(), DayState::past);
    EXPECT_TRUE(Shown(Cell(12)->mPastDay));
    EXPECT_FALSE(Shown(Cell(12)->mToday));

    pager_->LocateTargetHorizontalItem(8, 0, false, false);  // September starts on a Sunday
    EXPECT_TRUE(Cell(0)->mContent->activeSelf());
    EXPECT_EQ(Cell(0)->GetDate(), 1);
    EXPECT_EQ(Cell(29)->GetDate(), 30);
    for (int i = 30; i < 42; ++i) EXPECT_FALSE(Cell(i)->mContent->activeSelf()) << i;
    EXPECT_EQ(Cell(0)->State(), DayState::future);
    EXPECT_TRUE(Shown(Cell(0)->mNotArrived));
    EXPECT_FALSE(Shown(Cell(0)->mArrived));
    // A future day takes no tap: its playable look is hidden.
    EXPECT_FALSE(engine::ui::TapObject(Cell(0)->mButton->gameObject()));
}

TEST_F(DailyScreenTest, DayStatesAndTheButtonsTheyLeave) {
    Build({2024, 5, 7});
    // The month counts from 0 here, so 4 is May. The records are written before the screen is
    // shown, so the opening selection already finds the 7th completed.
    DataCalendarChallenge::Instance()->CompleteDate(4, 2);
    DataCalendarChallenge::Instance()->CompleteDate(4, 7);
    ShowScreen();
    // Today completed: shown done and selected, with the replay button.
    EXPECT_EQ(Day(7)->State(), DayState::completed);
    EXPECT_TRUE(Shown(Day(7)->mFinishDay));
    EXPECT_TRUE(Day(7)->mSelect);
    EXPECT_EQ(Buttons(), "replay");

    // Tapping the selected day again deselects it and masks the buttons.
    ASSERT_TRUE(engine::ui::TapObject(Day(7)->mButton->gameObject()));
    EXPECT_FALSE(Day(7)->mSelect);
    EXPECT_FALSE(PieceHighlighted(4, 7));
    // Deselecting keeps the last button in place and covers it with its mask, rather than taking
    // it away.
    EXPECT_EQ(Buttons(), "replay masked");

    // The 3rd: past and open.
    ASSERT_TRUE(engine::ui::TapObject(Day(3)->mButton->gameObject()));
    EXPECT_TRUE(Day(3)->mSelect);
    EXPECT_TRUE(PieceHighlighted(4, 3));
    EXPECT_EQ(Buttons(), "play");
    // Another day moves the selection.
    ASSERT_TRUE(engine::ui::TapObject(Day(2)->mButton->gameObject()));
    EXPECT_FALSE(Day(3)->mSelect);
    EXPECT_FALSE(PieceHighlighted(4, 3));
    EXPECT_TRUE(PieceHighlighted(4, 2));
    EXPECT_EQ(Buttons(), "replay");
    // The 3rd is selected again so that there is an open selection for the page change to close.
    ASSERT_TRUE(engine::ui::TapObject(Day(3)->mButton->gameObject()));

    // Paging away closes the selection: the 3rd's piece goes and the video button stands masked.
    screen_->LastPage();
    Glide();
    EXPECT_EQ(pager_->currentPageIndex, 3);
    EXPECT_FALSE(PieceHighlighted(4, 3));
    EXPECT_EQ(Buttons(), "video masked");
    EXPECT_EQ(Calendar()->mSelectedPlayDate.Get(), nullptr);
    // With nothing selected the buttons do nothing.
    ASSERT_TRUE(
        Tap("Canvas/UIDailyChallenge/Calendar/UIDailyChallengeCalendarMonthItem/VideoPlay"));
    // A second is given so that a board opened by mistake would have had time to show.
    Settle(1);
    EXPECT_TRUE(screen_->IsShow());
    EXPECT_FALSE(board_->IsShow());
}

TEST_F(DailyScreenTest, RewardPiecesFollowCompletionsAndMissingDays) {
    Build({2024, 5, 7});
    DataCalendarChallenge::Instance()->CompleteDate(4, 7);
    ShowScreen();
    // True while the cover lies on a day's piece. It is false for a completed day and also for a
    // day the month does not have.
    const auto covered = [&](int page, int day) {
        return screen_->mRewardMonthItems[static_cast<size_t>(page)]
            ->mDateItems[static_cast<size_t>(day - 1)]
            ->mLockImage->activeSelf();
    };
    EXPECT_FALSE(covered(4, 7));
    EXPECT_TRUE(covered(4, 6));
    EXPECT_TRUE(covered(1, 29));  // February 2024 has a 29th
    EXPECT_FALSE(covered(1, 30));
    // January has a 30th that was not completed, so its piece is covered; the bare 30 in February
    // therefore comes from the length of the month.
    EXPECT_TRUE(covered(0, 30));
    EXPECT_EQ(screen_->mRewardMonthItems[4]->mYearText->text, "2024");
}

TEST_F(DailyScreenTest, PlayingADayHandsItsLevelToTheBoard) {
    Build({2024, 5, 7});
    ShowScreen();
    pager_->LocateTargetHorizontalItem(1, 0, true, true);
    Glide();
    ASSERT_EQ(pager_->currentPageIndex, 1);
    // Turning the page dropped the selection of today, and the play buttons do nothing without
    // one, so a day is picked before Play is tapped.
    ASSERT_TRUE(engine::ui::TapObject(Day(5)->mButton->gameObject()));
    ASSERT_TRUE(Tap("Canvas/UIDailyChallenge/Calendar/UIDailyChallengeCalendarMonthItem/Play"));
    Settle(1);
    EXPECT_EQ(control_->mDailyChallengeCalendarPageIndex, 1);
    // The stored month counts from 1 while the stored page index counts from 0, so February is 2
    // here and 1 above.
    EXPECT_EQ(control_->mDailyChallengeMonth, 2);
    EXPECT_EQ(control_->mDailyChallengeDate, 5);
    EXPECT_EQ(control_->mDailyChallengeId, 35);
    EXPECT_FALSE(screen_->IsShow());
    EXPECT_TRUE(board_->IsShow());
    EXPECT_EQ(board_->parentDialog.Get(), screen_);
    EXPECT_TRUE(Logged("mSelectedPlayDate = 2024-2-5"));
    EXPECT_TRUE(Logged("LevelId = 35"));
}

TEST_F(DailyScreenTest, CoinLabelFollowsTheWallet) {
    Build({2024, 5, 7});
    ShowScreen();
    DataGameUser::Instance()->AddUserCoins(40);
    // The control passes the new total on to the label, which Build made possible by registering
    // the screen with it.
    control_->UpdateCoinsCount();
    EXPECT_EQ(TextAt("Canvas/UIDailyChallenge/Top/Coins/Count"), "<color=#38FF7BFF>+</color> 40");
}

TEST_F(DailyScreenTest, HelpOpensOnceOverTheScreen) {
    Build({2024, 5, 7});
    ShowScreen();
    ASSERT_TRUE(Tap("Canvas/UIDailyChallenge/MonthBar/Help"));
    Settle(0.5);
    ASSERT_TRUE(Active("Canvas/UIDailyChallengeHelp"));
    screen_->ShowHelp();
    Settle(0.5);
    int open = 0;
    // A closed dialog can remain among the children until it is destroyed, so those on their way
    // out are not counted.
    for (const auto& child : canvas_->Children())
        if (child->name() == "UIDailyChallengeHelp" && !child->IsDestroying()) ++open;
    EXPECT_EQ(open, 1);
    ASSERT_TRUE(Tap("Canvas/UIDailyChallengeHelp/Panel/OK"));
    Settle(0.5);
    EXPECT_FALSE(Active("Canvas/UIDailyChallengeHelp"));
    EXPECT_TRUE(screen_->IsShow());
}

TEST(DailyRules, WeekdaysAndDayNumbers) {
    EXPECT_EQ(daily::DaysFromEpoch(1970, 1, 1), 0);
    // Thirty years of 365 days and 7 leap days make 10957, and the 31 and 29 days of January and
    // February 2000 bring it to 11017, so the leap day of a century year is counted.
    EXPECT_EQ(daily::DaysFromEpoch(2000, 3, 1), 11017);
    EXPECT_EQ(daily::DaysFromEpoch(1969, 12, 31), -1);
    // The last number is the weekday with Sunday as 0: 1 January 1970 was a Thursday, 4.
    const std::vector<std::tuple<int, int, int, int>> cases{
        {1970, 1, 1, 4}, {2024, 5, 1, 3}, {2024, 9, 1, 0}, {2000, 2, 29, 2}, {2026, 12, 25, 5}};
    for (auto [y, m, d, weekday] : cases)
        EXPECT_EQ(daily::WeekdayOf(y, m, d), weekday) << y << "-" << m << "-" << d;
}

TEST(DailyRules, TimeText) {
    // Minutes stop at 59 while the seconds run on: 3725 seconds are 62 minutes and 5 seconds,
    // shown as "59:05".
    const std::vector<std::pair<int, std::string>> cases{
        {0, "00:00"},    {9, "00:09"},    {125, "02:05"}, {309, "05:09"},
        {3599, "59:59"}, {3600, "59:00"}, {3725, "59:05"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(daily::GetTimeFormat(seconds), text);
}

}  // namespace
