// The daily challenge screen: the twelve months of the calendar as pages of reward pictures, the
// calendar of the month in view, and playing a day.
#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "game/daily/UIDailyChallengeCalendarItems.h"
#include "game/daily/UIDailyChallengeRewardItems.h"
#include "game/dialogs/ScreenContracts.h"
#include "game/dialogs/UIButton.h"
#include "game/dialogs/UIDialog.h"
#include "game/dialogs/UIScrollRectController.h"

class UIDailyChallenge : public UIDialog, public ICoinsScreen {
public:
    static constexpr int kPages = 12;

    engine::ui::Text* mCoinsText = nullptr;
    UIScrollRectController* mScrollController = nullptr;
    engine::GameObject* mCalendarParent = nullptr;
    std::vector<UIDailyChallengeRewardMonthItem*> mRewardMonthItems;  // index = page
    UIDailyChallengeCalendarMonthItem* mCalendarMonthItem = nullptr;
    // The calendar's pages as they were when the screen was built.
    std::vector<int> mCalendarYears;
    std::vector<int> mCalendarMonths;
    // Buttons wired when the screen is created; any may be missing.
    UIButton* mBackButton = nullptr;
    UIButton* mHelpButton = nullptr;
    UIButton* mCoinsButton = nullptr;
    UIButton* mLastPageButton = nullptr;
    UIButton* mNextPageButton = nullptr;

    // The creation step: copies the calendar's pages, builds the twelve pages with their titles.
    void Awake() override;
    // Builds the pictures and the calendar while the game loads, then leaves the screen hidden.
    void InitWidgets() override;
    void CreateRewardMonthItems();

    void UpdateCoinsNum() override;
    void UpdateReward();
    void UpdateRewardItemSelectCallback(int pageIndex, int date, bool active);
    // Shows the calendar of page index; the page buttons hide at the first and last page.
    void UpdateCalendar(int index);
    // Plays a day: stores it in the controller and hands over to the board screen.
    void PlayDailyChallenge(int calendarPageIndex, int month, int date, int id);
    static std::vector<std::string> GetMonthName(const std::vector<int>& monthsIndex);

    void LastPage();
    void NextPage();
    void AddDiamonds();
    void ShowHelp();

    const char* TypeName() const override { return "UIDailyChallenge"; }
    void BindFields(engine::FieldBinder& binder) override;

protected:
    // Refreshes coins and pictures and opens the page of the current month.
    void BeforeShow() override;
};

// Registers the daily challenge's prefab classes. Idempotent.
void RegisterDailyChallengeComponents();
