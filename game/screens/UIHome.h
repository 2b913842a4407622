// The home screen: play, the daily challenge with its badge, skins, options, coin videos, quit.
#pragma once

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "game/dialogs/UIButton.h"
#include "game/dialogs/UIDialog.h"

class UIHome : public UIDialog {
public:
    engine::ui::Text* mCoinsText = nullptr;
    // The daily challenge button and the badge on it that marks today's challenge as open.
    engine::GameObject* mDailyButton = nullptr;
    engine::GameObject* mDailySymbol = nullptr;
    // Buttons wired to the operations below when the screen is created; any may be missing
    // (mDailyButton's own button is wired to DailyChallenge).
    UIButton* mPlayButton = nullptr;
    UIButton* mSkinButton = nullptr;
    UIButton* mOptionButton = nullptr;
    UIButton* mVideoButton = nullptr;
    UIButton* mCoinsButton = nullptr;

    void Awake() override;

    // "<color=#38FF7BFF>+</color> " and the coin count.
    void UpdateCoinsNum();
    void Play();
    void DailyChallenge();
    void MahjongSkin();
    void Option();
    // The video for 10 coins when one is ready, else the notice that none is.
    void WatchAds();
    void AddDiamonds();
    // Asks the SDK for its quit dialog when no pop-up is open over home.
    void BackKey() override;

    const char* TypeName() const override { return "UIHome"; }
    void BindFields(engine::FieldBinder& binder) override;

protected:
    void BeforeShow() override;
};
