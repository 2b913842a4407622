// One day of the daily login list: to come, today's or collected, with its number and reward.
#pragma once

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

class UILoginDayItem : public engine::Behaviour {
public:
    // The three looks; exactly one is shown.
    engine::GameObject* mCommon = nullptr;  // to come
    engine::GameObject* mGet = nullptr;     // today's
    engine::GameObject* mGot = nullptr;     // collected
    // Both show the day number 1 to 7.
    engine::ui::Text* mCommonId = nullptr;
    engine::ui::Text* mGetId = nullptr;
    engine::ui::Text* mRewardCount = nullptr;
    // 0 to come, 1 today's, 2 collected.
    int mState = 0;

    void SetState(int id, int state, int reward);
    void ChangeToGot();

    const char* TypeName() const override { return "UILoginDayItem"; }
    void BindFields(engine::FieldBinder& binder) override;
};
