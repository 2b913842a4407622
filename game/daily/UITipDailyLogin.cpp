// The daily login reward dialog.
#include "game/daily/UITipDailyLogin.h"

#include <string>

#include "engine/Prefab.h"
#include "game/sound/AudioSourcePool.h"

// Shows the login days and closes itself after the player collects. SetStates fills the day items
// and notes whether one of them is today's, which AfterClose later uses to decide on refreshing
// the coin labels. GetReward only plays the collecting effects and starts the delayed close; it
// adds no coins.
void UITipDailyLogin::Awake() {
    UIFloatDialog::Awake();
    engine::Handle<UITipDailyLogin> self(this);
    SetBtnOnClick(mCollectButton, [self] {
        if (UITipDailyLogin* d = self.Get()) d->GetReward();
    });
    SetBtnOnClick(mShareButton, [self] {
        if (UITipDailyLogin* d = self.Get()) d->FbShare();
    });
}

int UITipDailyLogin::RewardOfDay(int day) const {
    if (day < 1 || day > static_cast<int>(mRewardCount.size())) return 0;
    return mRewardCount[static_cast<size_t>(day - 1)];
}

void UITipDailyLogin::SetStates(const std::array<int, 7>& states) {
    // Stops at the shorter of the two lists. With states {2, 2, 1, 0, 0, 0, 0}, days 1 and 2 show
    // as collected, and day 3 is today's, setting mToday and the "+" label.
    for (size_t i = 0; i < mLoginDays.size() && i < states.size(); ++i) {
        const int day = static_cast<int>(i) + 1;
        if (mLoginDays[i] != nullptr) mLoginDays[i]->SetState(day, states[i], RewardOfDay(day));
        // Tested apart from the item's null check, so today's label and flag are set even when
        // that day's item is missing.
        if (states[i] != 1) continue;
        mToday = true;
        if (mRewardCounttext != nullptr)
            mRewardCounttext->text = "+" + std::to_string(RewardOfDay(day));
    }
}

// The coin labels show the day's coins once the dialog closes, however early that is.
void UITipDailyLogin::AfterClose() {
    if (!mToday) return;
    if (IScreenHost* host = ScreenHost()) host->UpdateCoinsCount();
}

void UITipDailyLogin::GetReward() {
    // Further taps during the two-second wait would otherwise replay the sound and start a second
    // delayed close.
    if (mCollecting) return;
    mCollecting = true;
    if (AudioSourcePool* pool = AudioSourcePool::Instance()) pool->PlaySound("congratulation.mp3");
    if (mReward != nullptr) mReward->SetActive(true);
    StartRoutine(DoCloseLater());
}

// The pause keeps the reward object on view before the dialog goes.
engine::Routine UITipDailyLogin::DoCloseLater() {
    co_await engine::Seconds{2.0f};
    Close(true);
}

void UITipDailyLogin::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("mRewardCounttext", mRewardCounttext);
    binder.Bind("mReward", mReward);
    binder.Bind("mLoginDays", mLoginDays);
    binder.Bind("mRewardCount", mRewardCount);
    binder.Bind("mCollectButton", mCollectButton);
    binder.Bind("mShareButton", mShareButton);
}

void RegisterDailyLoginComponents() {
    engine::PrefabRegistry::Register<UITipDailyLogin>("UITipDailyLogin");
    engine::PrefabRegistry::Register<UILoginDayItem>("UILoginDayItem");
}
