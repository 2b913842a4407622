// The video-for-coins offer.
#include "game/dialogs/UITipVideoAddHints.h"

#include "engine/Prefab.h"

// Leads the watch button to a video that starts only after this dialog has closed; the stored
// action captures the host, not the dialog, so it does not depend on the dialog still existing.
void UITipVideoAddHints::Awake() {
    UIFloatDialog::Awake();
    engine::Handle<UITipVideoAddHints> self(this);
    SetBtnOnClick(mWatchBtn.Get(), [self] {
        if (self) self->WatchAds();
    });
}

void UITipVideoAddHints::WatchAds() {
    afterCloseCallback = [host = ScreenHost()] {
        if (host != nullptr) host->ShowVideoOpenIfReady();
    };
    Close(true);
}

void UITipVideoAddHints::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("mWatchBtn", mWatchBtn);
}
