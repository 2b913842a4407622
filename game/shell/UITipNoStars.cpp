// The not-enough-coins tip.
#include "game/shell/UITipNoStars.h"

#include "engine/Prefab.h"

// Wires the watch button so that a press closes the tip first and then asks the screen host to
// show the video.
void UITipNoStars::Awake() {
    UIFloatDialog::Awake();
    engine::Handle<UITipNoStars> self(this);
    SetBtnOnClick(mWatchBtn.Get(), [self] {
        if (self) self->WatchVideo();
    });
}

void UITipNoStars::WatchVideo() {
    // Set before Close, and holds the host rather than this dialog, which is closed when it runs.
    afterCloseCallback = [host = ScreenHost()] {
        if (host != nullptr) host->ShowVideoOpenIfReady();
    };
    Close(true);
}

void UITipNoStars::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("mWatchBtn", mWatchBtn);
}
