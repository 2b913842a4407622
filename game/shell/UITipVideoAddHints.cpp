// The video-for-coins offer.
#include "game/shell/UITipVideoAddHints.h"

#include "engine/Prefab.h"
#include "game/shell/UIControl.h"

// Closes the offer on the watch press and asks the control for a video only afterwards. WatchAds
// sets afterCloseCallback before Close, and the callback captures nothing, so it does not depend
// on this dialog still existing.
void UITipVideoAddHints::Awake() {
    UIFloatDialog::Awake();
    engine::Handle<UITipVideoAddHints> self(this);
    SetBtnOnClick(mWatchBtn.Get(), [self] {
        if (self) self->WatchAds();
    });
}

void UITipVideoAddHints::WatchAds() {
    afterCloseCallback = [] {
        UIControl* control = UIControl::gUIControl;
        if (control == nullptr) return;
        control->ShowVideoOpenIfReady();
    };
    Close(true);
}

void UITipVideoAddHints::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("mWatchBtn", mWatchBtn);
}
