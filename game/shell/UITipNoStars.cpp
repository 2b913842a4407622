// The not-enough-coins tip.
#include "game/shell/UITipNoStars.h"

#include "engine/Prefab.h"
#include "game/shell/UIControl.h"
#include "sdk/ads/AdSdk.h"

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
        Lumo::AdSdk* ads = Lumo::AdSdk::Instance();
        if (ads != nullptr && ads->IsVideoReady()) {
            control->ShowVideoOpen();
        } else {
            control->ShowVideoUnavailable();
        }
    };
    Close(true);
}

void UITipNoStars::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("mWatchBtn", mWatchBtn);
}
