// The no-match offer.
#include "game/dialogs/UITipNoMatch.h"

#include "engine/Prefab.h"
#include "sdk/core/LumoLog.h"

// Wires the two answers to a dead board. Continue acts only when the host calls back about the
// video, while GiveUp jumps to another screen at once; each hands its stored action to the base
// dialog to run afterwards.
void UITipNoMatch::Awake() {
    UIFloatDialog::Awake();
    engine::Handle<UITipNoMatch> self(this);
    SetBtnOnClick(mContinueBtn.Get(), [self] {
        if (self) self->Continue();
    });
    SetBtnOnClick(mGiveUpBtn.Get(), [self] {
        if (self) self->GiveUp();
    });
}

void UITipNoMatch::Continue() {
    IScreenHost* host = ScreenHost();
    if (host == nullptr) return;
    engine::Handle<UITipNoMatch> self(this);
    host->ShowVideoToPay([self] {
        UITipNoMatch* dialog = self.Get();
        // The dialog can be gone by the time the video calls back, so the handle is checked again.
        if (dialog == nullptr) return;
        Lumo::LumoLog::Debug("UITipNoMatch ShowVideoToPay Continue!");
        dialog->afterCloseCallback = dialog->mContinueCallback;
        dialog->Close(true);
    });
}

void UITipNoMatch::GiveUp() {
    IScreenHost* host = ScreenHost();
    if (host == nullptr) return;
    // Set before the jump starts; without a give-up action, whatever was stored there stays.
    if (mGiveUpCallback) afterJumpToCallback = mGiveUpCallback;
    JumpTo(host->ListScreen());
}

void UITipNoMatch::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("mContinueBtn", mContinueBtn);
    binder.Bind("mGiveUpBtn", mGiveUpBtn);
}
