// The not-enough-coins tip: closes, or offers a video for 10 coins.
#pragma once

#include <string>

#include "engine/Object.h"
#include "game/dialogs/UIButton.h"
#include "game/dialogs/UIFloatDialog.h"

class UITipNoStars : public UIFloatDialog {
public:
    engine::Handle<UIButton> mWatchBtn;

    void Awake() override;
    // Closes; once closed, starts the video for coins, or the video-unavailable notice when no
    // video is ready.
    void WatchVideo();
    // Says how many coins are missing ("You need 75 more coins."); 0 or less keeps the
    // general text.
    void SetMissing(int coins);
    static std::string MissingText(int coins);

    const char* TypeName() const override { return "UITipNoStars"; }
    void BindFields(engine::FieldBinder& binder) override;
};
