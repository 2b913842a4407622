// The daily login reward dialog: the seven days of the cycle and today's coins (paid by the
// controller's wallet as it opens the dialog).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"
#include "game/daily/UILoginDayItem.h"
#include "game/dialogs/ScreenContracts.h"
#include "game/dialogs/UIButton.h"
#include "game/dialogs/UIFloatDialog.h"
#include "game/rules/GameFlowRules.h"

class UITipDailyLogin : public UIFloatDialog, public IDailyLoginDialog {
public:
    // "+" and today's coins.
    engine::ui::Text* mRewardCounttext = nullptr;
    // Shown when the player collects.
    engine::GameObject* mReward = nullptr;
    // The seven days, day 1 first.
    std::vector<UILoginDayItem*> mLoginDays;
    std::vector<int32_t> mRewardCount{rules::kDailyLoginRewards.begin(),
                                      rules::kDailyLoginRewards.end()};
    UIButton* mCollectButton = nullptr;
    UIButton* mShareButton = nullptr;

    void Awake() override;

    // Day i + 1 gets states[i] and its reward; today's reward goes into mRewardCounttext.
    void SetStates(const std::array<int, 7>& states) override;
    // Plays the chime, shows the reward and closes 2 seconds later.
    void GetReward();
    void FbShare() {}

    // The reward of login day `day` (1 to 7), 0 outside the table.
    int RewardOfDay(int day) const;

    const char* TypeName() const override { return "UITipDailyLogin"; }
    void BindFields(engine::FieldBinder& binder) override;

protected:
    // Refreshes the coin labels when the dialog closes.
    void AfterClose() override;

private:
    engine::Routine DoCloseLater();
    bool mToday = false;  // a day is today's: its coins were paid, the labels follow on close
    bool mCollecting = false;
};

// Registers "UITipDailyLogin" and "UILoginDayItem" for prefabs. Idempotent.
void RegisterDailyLoginComponents();
