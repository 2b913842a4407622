// The calendar grid under the month pages: week labels, 42 day cells with their states and
// selection, and the play buttons.
#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "game/daily/CalendarGrid.h"
#include "game/dialogs/UIButton.h"
#include "sdk/core/Callback.h"

// A weekday label.
class UIDailyChallengeCalendarWeekItem : public engine::Behaviour {
public:
    engine::ui::Text* mText = nullptr;

    static UIDailyChallengeCalendarWeekItem* Create(engine::GameObject* parent);
    void SetWeekText(const std::string& week);

    const char* TypeName() const override { return "UIDailyChallengeCalendarWeekItem"; }
    void BindFields(engine::FieldBinder& binder) override;
};

// One day cell. The looks nest so that a look left unchanged by a state is hidden by its parent:
// mArrived holds mPlayableDay and mUnplayableDay, mPlayableDay holds mFinishDay and
// mUnfinishDay, and mUnfinishDay holds mPastDay and mToday.
class UIDailyChallengeCalendarDateItem : public engine::Behaviour {
public:
    engine::GameObject* mContent = nullptr;
    engine::GameObject* mArrived = nullptr;
    engine::GameObject* mNotArrived = nullptr;
    engine::GameObject* mPlayableDay = nullptr;
    engine::GameObject* mUnplayableDay = nullptr;
    engine::GameObject* mFinishDay = nullptr;
    engine::GameObject* mUnfinishDay = nullptr;
    engine::GameObject* mPastDay = nullptr;
    engine::GameObject* mToday = nullptr;
    engine::GameObject* mSelected = nullptr;
    std::vector<engine::ui::Text*> mText;  // all show the day number
    // The cell's tap target; it sits in the playable look, so only playable days take taps.
    UIButton* mButton = nullptr;

    int mCalendarPageIndex = 0;
    int mYear = 0;
    int mMonth = 0;
    int mDate = 0;
    bool mFinish = false;
    bool mSelect = false;
    bool isToday = false;
    // Told the new selection state and the cell.
    Callback<bool, UIDailyChallengeCalendarDateItem*> mSelectCallback;

    static UIDailyChallengeCalendarDateItem* Create(engine::GameObject* parent);

    void Awake() override;
    // Shows the cell as the given day; today's cell (not the 31st) selects itself.
    void UpdateState(int calendarPageIndex, int year, int month, int date, bool finish);
    // The tap: flips the selection and reports it.
    void Select();
    void CloseSelect();
    // Shows or hides everything in the cell.
    void SetActive(bool active);
    void SetSelectCallback(Callback<bool, UIDailyChallengeCalendarDateItem*> callback) {
        mSelectCallback = std::move(callback);
    }
    bool GetFinishState() const { return mFinish; }
    int GetCalendarPageIndex() const { return mCalendarPageIndex; }
    int GetYear() const { return mYear; }
    int GetMonth() const { return mMonth; }
    int GetDate() const { return mDate; }
    // The state the cell shows.
    daily::DayState State() const { return mState; }

    const char* TypeName() const override { return "UIDailyChallengeCalendarDateItem"; }
    void BindFields(engine::FieldBinder& binder) override;

private:
    daily::DayState mState = daily::DayState::future;
};

// The calendar of the month in view.
class UIDailyChallengeCalendarMonthItem : public engine::Behaviour {
public:
    static constexpr int kCells = 42;
    static constexpr const char* kWeekNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

    engine::GameObject* mDateItemParent = nullptr;
    UIButton* mPlayButton = nullptr;
    UIButton* mVideoPlayButton = nullptr;
    UIButton* mReplayButton = nullptr;
    engine::GameObject* mPlayButtonMask = nullptr;
    engine::GameObject* mVideoPlayButtonMask = nullptr;
    engine::GameObject* mReplayButtonMask = nullptr;
    std::vector<UIDailyChallengeCalendarWeekItem*> mDateOfWeekItems;
    std::vector<UIDailyChallengeCalendarDateItem*> mDateOfMonthItems;
    engine::Handle<UIDailyChallengeCalendarDateItem> mSelectedPlayDate;
    // (page index, day, on): highlights the day's piece of the page's picture.
    Callback<int, int, bool> mSelectedPlayRewardCallback;
    // (page index, month, day, level id): plays the day.
    Callback<int, int, int, int> mClickPlayCallback;

    static UIDailyChallengeCalendarMonthItem* Create(engine::GameObject* parent);

    // Wires the three play buttons to Play.
    void Awake() override;
    void SetData() { CreateCalendarDateItems(); }
    void SetSelectedPlayRewardCallback(Callback<int, int, bool> callback) {
        mSelectedPlayRewardCallback = std::move(callback);
    }
    void SetClickPlayCallback(Callback<int, int, int, int> callback) {
        mClickPlayCallback = std::move(callback);
    }
    // The 7 week labels, then the 42 day cells, under mDateItemParent; once.
    void CreateCalendarDateItems();
    // Lays out the month of a page: the 1st under its weekday, every day with its state.
    void UpdateData(int calendarPageIndex, int year, int month);
    // The cells' select callback.
    void UpdateSelectedPlay(bool select, UIDailyChallengeCalendarDateItem* date);
    // Ends the selection, leaving the buttons masked; nothing when no day is selected.
    void CloseSelectedPlay();
    // Plays the selected day; nothing when no day is selected.
    void Play();

    const char* TypeName() const override { return "UIDailyChallengeCalendarMonthItem"; }
    void BindFields(engine::FieldBinder& binder) override;

private:
    // Shows (or hides) a button and its mask.
    static void ShowButton(UIButton* button, engine::GameObject* mask, bool shown, bool masked);
};
