// A month's reward picture on its page: thirty pieces, each covered until its day is won.
#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

// One piece of a reward picture.
class UIDailyChallengeRewardDateItem : public engine::Behaviour {
public:
    engine::ui::Image* mImage = nullptr;         // the piece's picture
    engine::GameObject* mRewardImage = nullptr;  // uncovered look
    engine::GameObject* mLockImage = nullptr;    // covered look
    engine::GameObject* mSelectImage = nullptr;  // highlight of the selected day
    engine::ui::Text* mDayText = nullptr;        // the piece's day on its cover; may be missing

    // Made from "Prefabs/UIDailyChallengeRewardDateItem" under parent; null (logged) without it.
    static UIDailyChallengeRewardDateItem* Create(engine::GameObject* parent);

    void SetImage(engine::Sprite image);
    void SetDay(int day);
    // Hides the highlight; shows the picture when finish, the cover otherwise.
    void UpdateState(bool finish);
    void UpdateSelectState(bool active);

    const char* TypeName() const override { return "UIDailyChallengeRewardDateItem"; }
    void BindFields(engine::FieldBinder& binder) override;
};

// The reward picture of one calendar page.
class UIDailyChallengeRewardMonthItem : public engine::Behaviour {
public:
    static constexpr int kPieces = 30;

    engine::GameObject* mDateItemParent = nullptr;
    // Shows the page's year above the picture; may be missing.
    engine::ui::Text* mYearText = nullptr;
    std::vector<UIDailyChallengeRewardDateItem*> mDateItems;  // index = day - 1
    int mCalendarPageIndex = 0;
    int mYear = 0;
    int mMonth = 0;

    // Made from "Prefabs/UIDailyChallengeRewardMonthItem" under parent; null (logged) without it.
    static UIDailyChallengeRewardMonthItem* Create(engine::GameObject* parent);

    // Stores the page and its month, and creates the pieces.
    void SetData(int calendarPageIndex, int year, int month);
    // Creates the 30 pieces under mDateItemParent, once.
    void CreateRewardDateItems();
    // Each piece's picture from the controller's set for the month, uncovered when its day is
    // completed or the month has no such day.
    void UpdateRewardState();
    // Shows or hides the highlight of piece id (1-based).
    void UpdateRewardItemSelectState(int id, bool active);

    const char* TypeName() const override { return "UIDailyChallengeRewardMonthItem"; }
    void BindFields(engine::FieldBinder& binder) override;
};
