// The dialogs of the daily challenge: the help and the challenge win with the piece just won.
#pragma once

#include <string>

#include "engine/Sprite.h"
#include "engine/TweenComponent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/dialogs/ScreenContracts.h"
#include "game/dialogs/UIButton.h"
#include "game/dialogs/UIFloatDialog.h"

// How the daily challenge works; its content is all in its layout.
class UIDailyChallengeHelp : public UIFloatDialog {
public:
    const char* TypeName() const override { return "UIDailyChallengeHelp"; }
};

class UIDailyChallengeWin : public UIFloatDialog, public IChallengeWinDialog {
public:
    engine::ui::Image* mReward = nullptr;
    engine::TweenComponent* mRewardAnimation = nullptr;
    engine::ui::Text* mTime = nullptr;
    UIButton* mBackButton = nullptr;
    UIButton* mRetryButton = nullptr;

    void Awake() override;
    void SetData(engine::Sprite image, int time) override;
    // Back to the daily challenge screen; the board's game ends.
    void BackHome();
    // The same day again.
    void ClickToRetry();
    // The back key leads back to the daily challenge screen, like the back button.
    void BackKey() override;

    static std::string GetTimeFormat(int secondTime);

    const char* TypeName() const override { return "UIDailyChallengeWin"; }
    void BindFields(engine::FieldBinder& binder) override;

protected:
    void AfterShow() override;

private:
    // The first of back and retry wins; a second tap while closing does nothing.
    bool Leave();
    bool mLeaving = false;
};
