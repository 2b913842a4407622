// The daily login reward dialog: the seven days of the cycle, today's coins paid as it is made.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"
#include "game/daily/UILoginDayItem.h"
#include "game/shell/ScreenContracts.h"
#include "game/shell/UIButton.h"
#include "game/shell/UIFloatDialog.h"

class UITipDailyLogin : public UIFloatDialog, public IDailyLoginDialog {
public:
    // Coins by login day, day 1 first; the cycle pays 600 in all.
    static constexpr std::array<int32_t, 7> kRewardTable{25, 50, 50, 75, 100, 100, 200};

    // "+" and today's coins.
    engine::ui::Text* mRewardCounttext = nullptr;
    // Shown when the player collects.
    engine::GameObject* mReward = nullptr;
    // The seven days, day 1 first.
    std::vector<UILoginDayItem*> mLoginDays;
    std::vector<int32_t> mRewardCount{kRewardTable.begin(), kRewardTable.end()};
    UIButton* mCollectButton = nullptr;
    UIButton* mShareButton = nullptr;

    void Awake() override;

    // Day i + 1 gets states[i] and its reward; today's reward goes into mRewardCounttext and is
    // paid.
    void SetStates(const std::array<int, 7>& states) override;
    // Plays the chime, shows the reward and closes 2 seconds later.
    void GetReward();
    void FbShare() {}

    // The reward of login day `day` (1 to 7), 0 outside the table.
    int RewardOfDay(int day) const;
    // Coins paid by this dialog so far (0 or today's reward).
    int paidCoins() const { return mPaid; }

    const char* TypeName() const override { return "UITipDailyLogin"; }
    void BindFields(engine::FieldBinder& binder) override;

protected:
    // Refreshes the coin labels when the dialog closes.
    void AfterClose() override;

private:
    // Pays the first day in state 1, once; false when this call paid nothing.
    bool Pay();
    engine::Routine DoCloseLater();
    int mPaid = 0;
    bool mPayDone = false;
    bool mCollecting = false;
};

// Registers "UITipDailyLogin" and "UILoginDayItem" for prefabs. Idempotent.
void RegisterDailyLoginComponents();
