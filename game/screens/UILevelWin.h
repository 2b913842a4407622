// The level-win dialog: times, the star sequence with its chimes, the new-record banner and the
// three-star bonus, then retry, next level or back to level select.
#pragma once

#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/TweenComponent.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Particles.h"
#include "engine/ui/Text.h"
#include "game/dialogs/UIButton.h"
#include "game/dialogs/UIFloatDialog.h"
#include "game/records/GameWinRecord.h"

class UILevelWin : public UIFloatDialog {
public:
    static constexpr int kStunningBonus = gamewin::kStunningBonus;

    engine::ui::ParticleEmitter* mFireParticle = nullptr;
    // One player per star, star 1 first; each has one default clip.
    std::vector<engine::ui::AnimationPlayer*> mStarsAnimation;
    engine::ui::Text* mTime = nullptr;
    engine::ui::Text* mBestRecord = nullptr;
    engine::TweenComponent* mNewRecordAnimation = nullptr;
    engine::TweenComponent* mRewardAnimation = nullptr;
    UIButton* mRetryButton = nullptr;
    UIButton* mNextButton = nullptr;
    UIButton* mHomeButton = nullptr;

    int mStarCount = 0;
    int mCurrentTime = 0;
    int mBestTime = 0;
    bool mNewRecord = false;
    bool mStunningSuccess = false;

    void Awake() override;

    // The board's stars, this win's time and the best time stored before it (0: none): what
    // the dialog shows. The win and its bonus were stored when the last pair went.
    void SetTimeData(int stars, int current, int lastBest);
    void ClickToRetry();
    void ClickToNextLevel();
    void BackHome();
    // The back key leaves the way the Levels button does.
    void BackKey() override { BackHome(); }

    // "mm:ss"; minutes stop at 59 from 3600 seconds on.
    static std::string FormatTime(int seconds);
    // This win paid the bonus (stored with the win).
    bool bonusPaid() const { return mBonusPaid; }

    const char* TypeName() const override { return "UILevelWin"; }
    void BindFields(engine::FieldBinder& binder) override;

protected:
    // Stars hidden until played.
    void BeforeShow() override;
    void AfterShow() override;
    void AfterClose() override;

private:
    engine::Routine DoStarSequence();
    engine::Routine DoPlayStar(engine::ui::AnimationPlayer* player, float speed, float length,
                               bool last);
    engine::Routine DoChime(float delay);
    engine::Routine DoCompletion();
    void ShowBonusArrived();
    // The first of retry, next and back wins; a second tap while closing does nothing.
    bool Leave();

    bool mBonusPaid = false;   // in the coins: stored with the win
    bool mBonusShown = false;  // the coin labels updated: when the reward animation plays
    bool mLeaving = false;
};
