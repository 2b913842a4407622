// The not-enough-coins tip.
#include "game/shell/UITipNoStars.h"

#include "engine/Prefab.h"
#include "game/shell/UIControl.h"

// Turns the watch press into a close followed by a video request. WatchVideo stores the request in
// afterCloseCallback before calling Close, and the stored action looks up the control afresh
// because it runs later.
void UITipNoStars::Awake() {
    UIFloatDialog::Awake();
    engine::Handle<UITipNoStars> self(this);
    SetBtnOnClick(mWatchBtn.Get(), [self] {
        if (self) self->WatchVideo();
    });
}

void UITipNoStars::WatchVideo() {
    afterCloseCallback = [] {
        UIControl* control = UIControl::gUIControl;
        if (control == nullptr) return;
        control->ShowVideoOpenIfReady();
    };
    Close(true);
}

void UITipNoStars::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("mWatchBtn", mWatchBtn);
}
