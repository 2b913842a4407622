// The offer behind the coin buttons: watch a rewarded video for coins.
#pragma once

#include "game/dialogs/UIFloatDialog.h"

class UITipVideoAddHints : public UIFloatDialog {
public:
    engine::Handle<UIButton> mWatchBtn;

    void Awake() override;
    // Closes; once closed, starts the video for coins, or the video-unavailable notice when no
    // video is ready.
    void WatchAds();

    const char* TypeName() const override { return "UITipVideoAddHints"; }
    void BindFields(engine::FieldBinder& binder) override;
};
