// The daily challenge screen's month keys and calendar swipe.
#include "game/daily/UIDailyChallengeKeys.h"

#include "engine/Prefab.h"
#include "game/daily/UIDailyChallenge.h"
#include "game/daily/UIDailyChallengeCalendarItems.h"
#include "game/dialogs/UIScrollRectController.h"

// Turns month pages from the keyboard and lets drags on the calendar scroll the same pager. Awake
// takes the screen from the object this behaviour shares with it, and OnKey and Update both work
// through that pointer. Update keeps checking until the calendar exists, then attaches the swipe
// and the focus group once. From then on the swipe passes its begin, drag and end events straight
// to the screen's scroll controller.
void UIDailyChallengeKeys::Awake() {
    mScreen = gameObject()->GetComponent<UIDailyChallenge>();
}

void UIDailyChallengeKeys::Update() {
    // The calendar is built while the game loads, after this screen's creation.
    if (mSwipeInstalled || mScreen == nullptr || mScreen->mCalendarMonthItem == nullptr ||
        mScreen->mCalendarMonthItem->mDateItemParent == nullptr)
        return;
    engine::GameObject* grid = mScreen->mCalendarMonthItem->mDateItemParent;
    engine::GameObject* calendar = mScreen->mCalendarMonthItem->gameObject();
    auto* swipe = calendar->GetComponent<UICalendarSwipe>();
    // An existing swipe is reused, so the calendar never forwards one drag twice.
    if (swipe == nullptr) swipe = calendar->AddComponent<UICalendarSwipe>();
    // The pointer is copied this one time, so mScrollController has to be set by now; a swipe with
    // a null pager ignores drags.
    swipe->pager = mScreen->mScrollController;
    // The days are one stop of the Tab order; the arrows move between them.
    if (grid->GetComponent<engine::ui::FocusGroup>() == nullptr)
        grid->AddComponent<engine::ui::FocusGroup>();
    // Set only after everything is attached, so each early return above means another try on the
    // next update.
    mSwipeInstalled = true;
}

// Returns true only when a page was turned. A hidden screen or a dialog open over it declines
// every key.
bool UIDailyChallengeKeys::OnKey(const engine::KeyPress& key) {
    using engine::Key;
    if (mScreen == nullptr || !mScreen->IsShow() || mScreen->HasFloatSonDialog()) return false;
    const bool left = key.key == Key::Left || key.key == Key::PageUp;
    const bool right = key.key == Key::Right || key.key == Key::PageDown;
    if (!left && !right) return false;
    if (key.key == Key::Left || key.key == Key::Right) {
        // On a day of the calendar the arrows move between the days.
        engine::ui::FocusNavigator* nav = engine::ui::FocusNavigator::Find(*gameObject()->scene());
        engine::GameObject* focused = nav != nullptr ? nav->Focused() : nullptr;
        UIDailyChallengeCalendarMonthItem* calendar = mScreen->mCalendarMonthItem;
        // Declining the arrow here leaves it to the focus movement. With no navigator, no focus or
        // focus outside the grid, the arrow falls through and turns the page.
        if (focused != nullptr && calendar != nullptr && calendar->mDateItemParent != nullptr &&
            focused->IsChildOf(calendar->mDateItemParent))
            return false;
    }
    if (left) mScreen->LastPage();
    if (right) mScreen->NextPage();
    return true;
}

void UICalendarSwipe::OnBeginDrag(engine::ui::PointerEventData& e) {
    if (pager != nullptr) pager->OnBeginDrag(e);
}

void UICalendarSwipe::OnDrag(engine::ui::PointerEventData& e) {
    if (pager != nullptr) pager->OnDrag(e);
}

void UICalendarSwipe::OnEndDrag(engine::ui::PointerEventData& e) {
    if (pager != nullptr) pager->OnEndDrag(e);
}

void RegisterDailyChallengeKeysComponents() {
    if (!engine::PrefabRegistry::IsRegistered("UIDailyChallengeKeys"))
        engine::PrefabRegistry::Register<UIDailyChallengeKeys>("UIDailyChallengeKeys");
}
