// The daily challenge screen from the keyboard and the pointer: Left and Right turn the months
// (on a day of the calendar they move between the days; Page Up and Page Down always turn), and
// the calendar grid is dragged like the pictures to turn them.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Focus.h"

class UIDailyChallenge;
class UIScrollRectController;

class UIDailyChallengeKeys : public engine::Behaviour, public engine::ui::IKeyHandler {
public:
    void Awake() override;
    void Update() override;
    bool OnKey(const engine::KeyPress& key) override;
    const char* TypeName() const override { return "UIDailyChallengeKeys"; }

private:
    UIDailyChallenge* mScreen = nullptr;
    bool mSwipeInstalled = false;
};

// On the calendar (its grid of days and its play buttons): its drags go to the month pager, as
// drags on the pictures do.
class UICalendarSwipe : public engine::Behaviour,
                        public engine::ui::IBeginDragHandler,
                        public engine::ui::IDragHandler,
                        public engine::ui::IEndDragHandler {
public:
    UIScrollRectController* pager = nullptr;
    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
    const char* TypeName() const override { return "UICalendarSwipe"; }
};

// Registers the daily screen's keyboard behaviour with the layouts.
void RegisterDailyChallengeKeysComponents();
