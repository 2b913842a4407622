// The loading screen: a percentage that climbs one step per fixed step, never past the real
// progress, and reports when it reaches 100.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/dialogs/ScreenHost.h"
#include "sdk/core/Callback.h"

class UILoadingScene : public engine::Behaviour {
public:
    // The percentage label ("37%").
    engine::ui::Text* uiLoadingProgress = nullptr;
    // A bar inside its track following the label (stretched to the shown fraction); may be
    // left empty.
    engine::ui::Image* uiLoadingBar = nullptr;
    // Run once, when the label reaches 100; a frame later the screen deactivates.
    Callback<> mLoadingCompleteCallback;

    // Activates the screen and starts the climb towards the host's loading progress.
    void Loading();
    void SetScreenHost(IScreenHost* host) { mHost = host; }
    int progress() const { return mProgress; }

    const char* TypeName() const override { return "UILoadingScene"; }
    void BindFields(engine::FieldBinder& binder) override;

private:
    engine::Routine DoLoading();
    void ShowProgress();

    int mProgress = 0;
    IScreenHost* mHost = nullptr;
};
