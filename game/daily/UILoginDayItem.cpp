// Daily login day items.
#include "game/daily/UILoginDayItem.h"

#include <string>

#include "engine/Prefab.h"

namespace {

// Switches one login day between its three looks and keeps mState in step with them, since the
// login dialog reads mState to find the day to pay.
void SetActive(engine::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}

}  // namespace

void UILoginDayItem::SetState(int id, int state, int reward) {
    const std::string day = std::to_string(id);
    if (mCommonId != nullptr) mCommonId->text = day;
    if (mGetId != nullptr) mGetId->text = day;
    SetActive(mCommon, state == 0);
    SetActive(mGet, state == 1);
    // Takes in any state besides 0 and 1, so exactly one look is on whatever number comes in.
    SetActive(mGot, state != 0 && state != 1);
    if (mRewardCount != nullptr) mRewardCount->text = "+" + std::to_string(reward);
    mState = state;
}

// Leaves the texts as SetState wrote them.
void UILoginDayItem::ChangeToGot() {
    SetActive(mCommon, false);
    SetActive(mGet, false);
    SetActive(mGot, true);
    mState = 2;
}

void UILoginDayItem::BindFields(engine::FieldBinder& binder) {
    binder.Bind("mCommon", mCommon);
    binder.Bind("mGet", mGet);
    binder.Bind("mGot", mGot);
    binder.Bind("mCommonId", mCommonId);
    binder.Bind("mGetId", mGetId);
    binder.Bind("mRewardCount", mRewardCount);
}
