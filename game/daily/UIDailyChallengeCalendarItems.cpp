// The calendar grid: week labels, day cells, selection and the play buttons.
#include "game/daily/UIDailyChallengeCalendarItems.h"

#include "engine/Log.h"
#include "engine/Prefab.h"
#include "game/daily/DailyItemParts.h"
#include "game/records/DataCalendar.h"
#include "game/records/GameSaveData.h"
#include "sdk/analytics/AnalyticsManager.h"

namespace {

using daily::parts::CreateItem;
using daily::parts::Show;

// Builds the month grid once and refills the same cells for each month shown. UpdateData places
// the days by weekday and gives each cell its state; a tap, or today's cell by itself, runs
// Select, which reports to UpdateSelectedPlay in the month item. That keeps at most one chosen
// cell in mSelectedPlayDate, tells the screen which reward to mark and picks the button to show.
// Play then sends the chosen day to the screen. The select and reward callbacks must be set before
// the first UpdateData, because both are called without a test.
long TodayNumber() {
    const LocalDate today = Today();
    return daily::DaysFromEpoch(today.year, today.month, today.day);
}

// Month and day are not padded, so 5 March 2024 gives "2024-3-5". The analytics event carries this
// text, so changing the format changes the reported values too.
std::string DateText(int year, int month, int day) {
    return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
}

}  // namespace

// --- Week label ---

UIDailyChallengeCalendarWeekItem* UIDailyChallengeCalendarWeekItem::Create(
    engine::GameObject* parent) {
    return CreateItem<UIDailyChallengeCalendarWeekItem>(parent, "UIDailyChallengeCalendarWeekItem");
}

void UIDailyChallengeCalendarWeekItem::SetWeekText(const std::string& week) {
    if (mText != nullptr) mText->text = week;
}

void UIDailyChallengeCalendarWeekItem::BindFields(engine::FieldBinder& binder) {
    binder.Bind("mText", mText);
}

// --- Day cell ---

UIDailyChallengeCalendarDateItem* UIDailyChallengeCalendarDateItem::Create(
    engine::GameObject* parent) {
    return CreateItem<UIDailyChallengeCalendarDateItem>(parent, "UIDailyChallengeCalendarDateItem");
}

void UIDailyChallengeCalendarDateItem::Awake() {
    if (mButton == nullptr) return;
    engine::Handle<UIDailyChallengeCalendarDateItem> self(this);
    mButton->onClick.AddListener([self] {
        if (UIDailyChallengeCalendarDateItem* cell = self.Get()) cell->Select();
    });
}

void UIDailyChallengeCalendarDateItem::UpdateState(int calendarPageIndex, int year, int month,
                                                   int date, bool finish) {
    mCalendarPageIndex = calendarPageIndex;
    mYear = year;
    mMonth = month;
    mDate = date;
    mFinish = finish;
    // Cells are reused between months, and Select at the end flips mSelect. Starting from false
    // makes that flip turn today's cell on, whatever the cell showed before.
    CloseSelect();
    for (engine::ui::Text* text : mText)
        if (text != nullptr) text->text = std::to_string(date);
    const long today = TodayNumber();
    // Kept apart from mState because a day won today has the state completed, yet must still be
    // selected below and recognised as today.
    isToday = daily::DaysFromEpoch(year, month, date) == today;
    // The order of tests inside matters: a date to come is future even on the 31st, and an arrived
    // 31st is noChallenge even if marked finished.
    mState = daily::DayStateOf(year, month, date, finish, today);
    using daily::DayState;
    Show(mArrived, mState != DayState::future);
    Show(mNotArrived, mState == DayState::future);
    switch (mState) {
        case DayState::future:
            break;
        case DayState::noChallenge:
            Show(mPlayableDay, false);
            Show(mUnplayableDay, true);
            break;
        case DayState::completed:
            Show(mPlayableDay, true);
            Show(mUnplayableDay, false);
            Show(mFinishDay, true);
            Show(mUnfinishDay, false);
            break;
        case DayState::past:
        case DayState::today:
            Show(mPlayableDay, true);
            Show(mUnplayableDay, false);
            Show(mFinishDay, false);
            Show(mUnfinishDay, true);
            Show(mPastDay, mState == DayState::past);
            Show(mToday, mState == DayState::today);
            break;
    }
    // Comes last because Select calls back into the month item, which reads this cell's page, date
    // and finish state. A 31st is left unselected, as it has nothing to play.
    if (isToday && mState != DayState::noChallenge) Select();
}

// Works as a switch: a second tap on the chosen cell turns it off. The callback gets the new
// state, so the month item can tell choosing from dropping.
void UIDailyChallengeCalendarDateItem::Select() {
    mSelect = !mSelect;
    Show(mSelected, mSelect);
    mSelectCallback(mSelect, this);
}

// Does not call mSelectCallback. The month item calls this while closing a selection, and a report
// from here would lead straight back into it.
void UIDailyChallengeCalendarDateItem::CloseSelect() {
    mSelect = false;
    Show(mSelected, false);
}

// Hides only the content and leaves the cell's own object as it is; UpdateData uses this for
// positions outside the month.
void UIDailyChallengeCalendarDateItem::SetActive(bool active) {
    Show(mContent, active);
}

// A null part is tolerated throughout: Show tests its object, UpdateState tests each text and
// Awake tests the button.
void UIDailyChallengeCalendarDateItem::BindFields(engine::FieldBinder& binder) {
    binder.Bind("mContent", mContent);
    binder.Bind("mArrived", mArrived);
    binder.Bind("mNotArrived", mNotArrived);
    binder.Bind("mPlayableDay", mPlayableDay);
    binder.Bind("mUnplayableDay", mUnplayableDay);
    binder.Bind("mFinishDay", mFinishDay);
    binder.Bind("mUnfinishDay", mUnfinishDay);
    binder.Bind("mPastDay", mPastDay);
    binder.Bind("mToday", mToday);
    binder.Bind("mSelected", mSelected);
    binder.Bind("mText", mText);
    binder.Bind("mButton", mButton);
}

// --- The month's calendar ---

UIDailyChallengeCalendarMonthItem* UIDailyChallengeCalendarMonthItem::Create(
    engine::GameObject* parent) {
    return CreateItem<UIDailyChallengeCalendarMonthItem>(parent,
                                                         "UIDailyChallengeCalendarMonthItem");
}

void UIDailyChallengeCalendarMonthItem::Awake() {
    engine::Handle<UIDailyChallengeCalendarMonthItem> self(this);
    // The three buttons share one action; which of them the player sees is decided in
    // UpdateSelectedPlay and CloseSelectedPlay.
    for (UIButton* button : {mPlayButton, mVideoPlayButton, mReplayButton}) {
        if (button == nullptr) continue;
        button->onClick.AddListener([self] {
            if (UIDailyChallengeCalendarMonthItem* item = self.Get()) item->Play();
        });
    }
}

void UIDailyChallengeCalendarMonthItem::CreateCalendarDateItems() {
    // The grid is made once. Week names go under the parent first and the day cells after them, so
    // the names stand ahead of the days among its children.
    if (mDateItemParent == nullptr || !mDateOfMonthItems.empty()) return;
    for (const char* week : kWeekNames) {
        UIDailyChallengeCalendarWeekItem* item =
            UIDailyChallengeCalendarWeekItem::Create(mDateItemParent);
        if (item == nullptr) break;
        item->gameObject()->SetName(week);
        item->SetWeekText(week);
        mDateOfWeekItems.push_back(item);
    }
    engine::Handle<UIDailyChallengeCalendarMonthItem> self(this);
    for (int i = 0; i < kCells; ++i) {
        UIDailyChallengeCalendarDateItem* cell =
            UIDailyChallengeCalendarDateItem::Create(mDateItemParent);
        // Stops at the first failure so that a cell's index stays its grid position, from which
        // UpdateData works out the day. UpdateData loops over the cells that exist, so a short
        // list is no problem there.
        if (cell == nullptr) break;
        cell->gameObject()->SetName("Cell " + std::to_string(i));
        cell->SetSelectCallback([self](bool select, UIDailyChallengeCalendarDateItem* date) {
            if (UIDailyChallengeCalendarMonthItem* item = self.Get())
                item->UpdateSelectedPlay(select, date);
        });
        mDateOfMonthItems.push_back(cell);
    }
}

void UIDailyChallengeCalendarMonthItem::UpdateData(int calendarPageIndex, int year, int month) {
    engine::Log(std::to_string(year) + "-" + std::to_string(month));
    // Must run before the cells are refilled: the chosen cell still holds the old page and date
    // here, and those are needed to unmark the right reward picture.
    CloseSelectedPlay();
    const int first = daily::WeekdayOf(year, month, 1);
    const int days = DataCalendar::GetDaysOfMonth(year, month);
    DataCalendarChallenge* calendar = DataCalendarChallenge::Instance();
    const std::vector<int32_t> dates =
        calendar != nullptr ? calendar->GetDates(calendarPageIndex) : std::vector<int32_t>{};
    const int cells = static_cast<int>(mDateOfMonthItems.size());
    for (int i = 0; i < cells; ++i) {
        UIDailyChallengeCalendarDateItem* cell = mDateOfMonthItems[static_cast<size_t>(i)];
        // In May 2024 the 1st is a Wednesday, so first is 3: cells 0 to 2 give -2 to 0 and are
        // blanked, cell 3 is day 1 and cell 33 is day 31.
        const int day = i - first + 1;
        if (day < 1 || day > days) {
            cell->SetActive(false);
            continue;
        }
        cell->SetActive(true);
        // The size test comes first, so a day beyond the stored list, or any day when there is no
        // calendar record, counts as not finished instead of being read out of range.
        const bool finished = day <= static_cast<int>(dates.size()) && dates[day - 1] == 1;
        cell->UpdateState(calendarPageIndex, year, month, day, finished);
    }
}

void UIDailyChallengeCalendarMonthItem::ShowButton(UIButton* button, engine::GameObject* mask,
                                                   bool shown, bool masked) {
    if (button != nullptr) button->gameObject()->SetActive(shown);
    Show(mask, masked);
}

void UIDailyChallengeCalendarMonthItem::UpdateSelectedPlay(bool select,
                                                           UIDailyChallengeCalendarDateItem* date) {
    // Closes the earlier choice before the new one is stored, so two cells are not marked
    // together. When the tap dropped the choice, this is all that happens and the button left
    // showing is masked.
    CloseSelectedPlay();
    if (!select || date == nullptr) return;
    mSelectedPlayDate = date;
    mSelectedPlayRewardCallback(date->GetCalendarPageIndex(), date->GetDate(), true);
    const bool completed = date->GetFinishState();
    ShowButton(mReplayButton, mReplayButtonMask, completed, false);
    ShowButton(mPlayButton, mPlayButtonMask, !completed, false);
    ShowButton(mVideoPlayButton, mVideoPlayButtonMask, false, false);
}

// Unmarks the chosen cell and its reward, then leaves one button visible under its mask. It does
// nothing when no cell is chosen or the cell no longer exists.
void UIDailyChallengeCalendarMonthItem::CloseSelectedPlay() {
    UIDailyChallengeCalendarDateItem* date = mSelectedPlayDate.Get();
    if (date == nullptr) return;
    date->CloseSelect();
    mSelectedPlayRewardCallback(date->GetCalendarPageIndex(), date->GetDate(), false);
    // Tested before isToday, so a day already won today leaves the replay button, not the play
    // button.
    if (date->GetFinishState()) {
        ShowButton(mPlayButton, mPlayButtonMask, false, false);
        ShowButton(mVideoPlayButton, mVideoPlayButtonMask, false, false);
        ShowButton(mReplayButton, mReplayButtonMask, true, true);
    } else if (date->isToday) {
        ShowButton(mPlayButton, mPlayButtonMask, true, true);
        ShowButton(mVideoPlayButton, mVideoPlayButtonMask, false, false);
        ShowButton(mReplayButton, mReplayButtonMask, false, false);
    } else {
        ShowButton(mPlayButton, mPlayButtonMask, false, false);
        ShowButton(mVideoPlayButton, mVideoPlayButtonMask, true, true);
        ShowButton(mReplayButton, mReplayButtonMask, false, false);
    }
    // Cleared last, once the cell's date and finish state have been used; a second call then
    // returns at the top.
    mSelectedPlayDate.Reset();
}

void UIDailyChallengeCalendarMonthItem::Play() {
    UIDailyChallengeCalendarDateItem* date = mSelectedPlayDate.Get();
    if (date == nullptr) return;
    // Copied out before the callback, which closes the screen, so the analytics event afterwards
    // does not need the cell.
    const int year = date->GetYear();
    const int month = date->GetMonth();
    const int day = date->GetDate();
    const int levelId = DataCalendar::GetChallengeLevelId(month, day).value_or(0);
    engine::Log("mSelectedPlayDate = " + DateText(year, month, day));
    engine::Log("LevelId = " + std::to_string(levelId));
    if (levelId == 0) return;  // the 31st has no challenge
    // The interstitial of a daily start is asked for once, paced, by the screen's
    // PlayDailyChallenge: an unpaced request here would show one at every start of a day.
    if (mClickPlayCallback) mClickPlayCallback(date->GetCalendarPageIndex(), month, day, levelId);
    if (auto* analytics = Lumo::AnalyticsManager::Instance())
        analytics->OnEvent("PlayDailyChallenge", DateText(year, month, day));
}

// Null is allowed for each of these: Awake skips a missing button, ShowButton tests both button
// and mask, and without mDateItemParent no grid is built.
void UIDailyChallengeCalendarMonthItem::BindFields(engine::FieldBinder& binder) {
    binder.Bind("mDateItemParent", mDateItemParent);
    binder.Bind("mPlayButton", mPlayButton);
    binder.Bind("mVideoPlayButton", mVideoPlayButton);
    binder.Bind("mReplayButton", mReplayButton);
    binder.Bind("mPlayButtonMask", mPlayButtonMask);
    binder.Bind("mVideoPlayButtonMask", mVideoPlayButtonMask);
    binder.Bind("mReplayButtonMask", mReplayButtonMask);
}
