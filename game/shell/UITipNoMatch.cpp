// The no-match offer.
#include "game/shell/UITipNoMatch.h"

#include "engine/Prefab.h"
#include "game/shell/UIControl.h"
#include "game/shell/UILevel.h"
#include "sdk/core/LumoLog.h"

// Offers two ways out of a board without matches. Continue asks the control for a video and, from
// its callback, closes the dialog with the stored continue action queued; GiveUp jumps to another
// screen with the give-up action queued. Both callbacks have to be set before the buttons are
// pressed.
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
    UIControl* control = UIControl::gUIControl;
    if (control == nullptr) return;
    engine::Handle<UITipNoMatch> self(this);
    control->ShowVideoToPay([self] {
        UITipNoMatch* dialog = self.Get();
        if (dialog == nullptr) return;
        Lumo::LumoLog::Debug("UITipNoMatch ShowVideoToPay Continue!");
        // Queued before Close so that the action is in place when closing completes.
        dialog->afterCloseCallback = dialog->mContinueCallback;
        dialog->Close(true);
    });
}

void UITipNoMatch::GiveUp() {
    UIControl* control = UIControl::gUIControl;
    if (control == nullptr) return;
    // An unset callback leaves whatever afterJumpToCallback already holds.
    if (mGiveUpCallback) afterJumpToCallback = mGiveUpCallback;
    Lumo::LumoView* target = control->gameMode == Define::GameMode::daily
                                 ? static_cast<Lumo::LumoView*>(control->uiDailyChallenge.Get())
                                 : static_cast<Lumo::LumoView*>(control->uiLevel.Get());
    JumpTo(target);
}

void UITipNoMatch::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("mContinueBtn", mContinueBtn);
    binder.Bind("mGiveUpBtn", mGiveUpBtn);
}
