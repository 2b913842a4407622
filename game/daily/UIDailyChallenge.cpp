// The daily challenge screen.
#include "game/daily/UIDailyChallenge.h"

#include <algorithm>
#include <array>

#include "engine/Prefab.h"
#include "game/daily/UIDailyChallengeWin.h"
#include "game/records/DataCalendar.h"
#include "game/records/DataGameProgress.h"
#include "game/records/DataGameUser.h"
#include "game/records/DataStatistics.h"
#include "game/records/GameSaveData.h"
#include "game/rules/GameFlowRules.h"
#include "game/screens/UIHome.h"
#include "sdk/ads/AdSdk.h"

// Runs the daily screen as a link between the page scroller, the reward pictures, the month
// calendar and the screen host. Awake copies the calendar's years and months, which
// CreateRewardMonthItems and UpdateCalendar later index by page, so it has to run before them.
// BeforeShow refreshes the coins and pictures and scrolls to the current month; page moves
// reported by the scroller fill the calendar through UpdateCalendar. Choosing a day marks its
// picture, and playing it passes the day to the host and closes the screen. Callbacks hold a
// Handle instead of a bare pointer, so a late call finds nothing once the screen is gone.
void UIDailyChallenge::Awake() {
    engine::Handle<UIDailyChallenge> self(this);
    // The inner lambda copies both the handle and the member pointer, since a click comes long
    // after Awake has returned; only wire itself borrows self by reference.
    const auto wire = [&self](UIButton* button, void (UIDailyChallenge::*action)()) {
        SetBtnOnClick(button, [self, action] {
            if (UIDailyChallenge* screen = self.Get()) (screen->*action)();
        });
    };
    wire(mBackButton, &UIDailyChallenge::BackKey);
    wire(mHelpButton, &UIDailyChallenge::ShowHelp);
    wire(mCoinsButton, &UIDailyChallenge::AddDiamonds);
    wire(mLastPageButton, &UIDailyChallenge::LastPage);
    wire(mNextPageButton, &UIDailyChallenge::NextPage);

    // Without a calendar record both lists stay empty: no reward items are made and UpdateCalendar
    // stops after setting the page buttons.
    if (DataCalendarChallenge* calendar = DataCalendarChallenge::Instance()) {
        mCalendarYears.assign(calendar->GetYears().begin(), calendar->GetYears().end());
        mCalendarMonths.assign(calendar->GetMonths().begin(), calendar->GetMonths().end());
    }
    if (mScrollController != nullptr) {
        mScrollController->SetMaxPageNum(kPages, GetMonthName(mCalendarMonths));
        mScrollController->movePageCallback = [self](int index) {
            if (UIDailyChallenge* screen = self.Get()) screen->UpdateCalendar(index);
        };
    }
}

void UIDailyChallenge::InitWidgets() {
    gameObject()->SetActive(true);
    CreateRewardMonthItems();
    gameObject()->SetActive(false);
}

void UIDailyChallenge::CreateRewardMonthItems() {
    // A filled list marks the build as done, so a second call does not add another set of pictures
    // to the pages.
    if (mScrollController == nullptr || !mRewardMonthItems.empty()) return;
    std::vector<engine::GameObject*>& pages = mScrollController->GetPages();
    // The smallest of the three sizes keeps i valid in each list: 12 pages with only 10 months
    // would give 10 items.
    const size_t count = std::min({pages.size(), mCalendarYears.size(), mCalendarMonths.size()});
    for (size_t i = 0; i < count; ++i) {
        UIDailyChallengeRewardMonthItem* item = UIDailyChallengeRewardMonthItem::Create(pages[i]);
        // Stops instead of skipping, because the position in mRewardMonthItems is the page number
        // and a gap would shift each later month by one.
        if (item == nullptr) break;
        item->SetData(static_cast<int>(i), mCalendarYears[i], mCalendarMonths[i]);
        mRewardMonthItems.push_back(item);
    }
    if (mCalendarParent == nullptr) return;
    mCalendarMonthItem = UIDailyChallengeCalendarMonthItem::Create(mCalendarParent);
    if (mCalendarMonthItem == nullptr) return;
    mCalendarMonthItem->SetData();
    engine::Handle<UIDailyChallenge> self(this);
    // Has to be set before the first UpdateData, which may select today's cell and so call this at
    // once.
    mCalendarMonthItem->SetSelectedPlayRewardCallback([self](int page, int date, bool active) {
        if (UIDailyChallenge* screen = self.Get())
            screen->UpdateRewardItemSelectCallback(page, date, active);
    });
    mCalendarMonthItem->SetClickPlayCallback([self](int page, int month, int date, int id) {
        if (UIDailyChallenge* screen = self.Get())
            screen->PlayDailyChallenge(page, month, date, id);
    });
}

void UIDailyChallenge::BeforeShow() {
    if (IScreenHost* host = ScreenHost()) host->LoadAllDailyRewards();
    UpdateCoinsNum();
    UpdateReward();
    if (mScrollController == nullptr) return;
    mScrollController->SetPageNum(kPages);
    const int month = Today().month;
    const auto it = std::find(mCalendarMonths.begin(), mCalendarMonths.end(), month);
    // The page is the position of the current month in the list: with months 5, 6, 7 in June it is
    // 1. A month not found opens page 0.
    const int index =
        it == mCalendarMonths.end() ? 0 : static_cast<int>(it - mCalendarMonths.begin());
    mScrollController->LocateTargetHorizontalItem(index, 0, false, false);
}

void UIDailyChallenge::UpdateCoinsNum() {
    if (mCoinsText == nullptr) return;
    DataGameUser* user = DataGameUser::Instance();
    mCoinsText->text = rules::CoinsLabel(user ? user->GetUserCoins() : 0);
}

void UIDailyChallenge::UpdateReward() {
    for (UIDailyChallengeRewardMonthItem* item : mRewardMonthItems) item->UpdateRewardState();
}

void UIDailyChallenge::UpdateRewardItemSelectCallback(int pageIndex, int date, bool active) {
    // The page comes from a calendar cell, and there can be fewer reward items than pages, so it
    // is checked before it is used as an index.
    if (pageIndex < 0 || pageIndex >= static_cast<int>(mRewardMonthItems.size())) return;
    mRewardMonthItems[static_cast<size_t>(pageIndex)]->UpdateRewardItemSelectState(date, active);
}

void UIDailyChallenge::UpdateCalendar(int index) {
    // The page buttons stand only where there is a page to go to.
    const int last = mScrollController != nullptr ? mScrollController->pageNum - 1 : 0;
    // Set before the range check below, so the buttons follow the page even when it has no month
    // data. With 12 pages, index 0 hides the first button and index 11 the second.
    if (mLastPageButton != nullptr) mLastPageButton->gameObject()->SetActive(index > 0);
    if (mNextPageButton != nullptr) mNextPageButton->gameObject()->SetActive(index < last);
    if (mCalendarMonthItem == nullptr || index < 0 ||
        index >= static_cast<int>(std::min(mCalendarYears.size(), mCalendarMonths.size())))
        return;
    mCalendarMonthItem->UpdateData(index, mCalendarYears[static_cast<size_t>(index)],
                                   mCalendarMonths[static_cast<size_t>(index)]);
}

void UIDailyChallenge::PlayDailyChallenge(int calendarPageIndex, int month, int date, int id) {
    IScreenHost* host = ScreenHost();
    // With no host there is nobody to store the day, so the screen stays open.
    if (host == nullptr) return;
    host->ShowInterstitialBetweenLevels();
    // The day is stored before the board view is named as the next dialog and this screen closes,
    // so it is already known when the board takes over.
    host->SetDailyChallenge(calendarPageIndex, month, date, id);
    SetSonDialog(host->BoardView());
    Close(true);
}

std::vector<std::string> UIDailyChallenge::GetMonthName(const std::vector<int>& monthsIndex) {
    static constexpr std::array<const char*, 12> kNames = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    std::vector<std::string> names;
    // A month outside 1 to 12 gets an empty name instead of being dropped, which keeps the names
    // in step with the pages. Month 3 reads kNames[2], "March".
    for (int month : monthsIndex)
        names.emplace_back(month >= 1 && month <= 12 ? kNames[static_cast<size_t>(month - 1)] : "");
    return names;
}

// Goes to the page before the current one, from 5 to 4, say. The index is not limited here;
// UpdateCalendar hides the button on page 0.
void UIDailyChallenge::LastPage() {
    if (mScrollController != nullptr)
        mScrollController->LocateTargetHorizontalItem(mScrollController->currentPageIndex - 1, 0,
                                                      true, false);
}

void UIDailyChallenge::NextPage() {
    if (mScrollController != nullptr)
        mScrollController->LocateTargetHorizontalItem(mScrollController->currentPageIndex + 1, 0,
                                                      true, false);
}

void UIDailyChallenge::AddDiamonds() {
    if (IScreenHost* host = ScreenHost()) host->ShowVideoAddDiamonds();
}

void UIDailyChallenge::ShowHelp() {
    if (IScreenHost* host = ScreenHost()) host->ShowChallengeHelp();
}

void UIDailyChallenge::BindFields(engine::FieldBinder& binder) {
    UIDialog::BindFields(binder);
    binder.Bind("mCoinsText", mCoinsText);
    binder.Bind("mScrollController", mScrollController);
    binder.Bind("mCalendarParent", mCalendarParent);
    binder.Bind("mBackButton", mBackButton);
    binder.Bind("mHelpButton", mHelpButton);
    binder.Bind("mCoinsButton", mCoinsButton);
    binder.Bind("mLastPageButton", mLastPageButton);
    binder.Bind("mNextPageButton", mNextPageButton);
}

namespace {

template <class T>
void Register(const char* name) {
    // The test makes repeated calls harmless: a name already registered keeps its first
    // registration.
    if (!engine::PrefabRegistry::IsRegistered(name)) engine::PrefabRegistry::Register<T>(name);
}

}  // namespace

void RegisterDailyChallengeComponents() {
    Register<UIDailyChallenge>("UIDailyChallenge");
    Register<UIDailyChallengeRewardMonthItem>("UIDailyChallengeRewardMonthItem");
    Register<UIDailyChallengeRewardDateItem>("UIDailyChallengeRewardDateItem");
    Register<UIDailyChallengeCalendarMonthItem>("UIDailyChallengeCalendarMonthItem");
    Register<UIDailyChallengeCalendarWeekItem>("UIDailyChallengeCalendarWeekItem");
    Register<UIDailyChallengeCalendarDateItem>("UIDailyChallengeCalendarDateItem");
    Register<UIDailyChallengeHelp>("UIDailyChallengeHelp");
    Register<UIDailyChallengeWin>("UIDailyChallengeWin");
}
