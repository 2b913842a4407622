// The hints-received notice.
#include "game/dialogs/UITipGetHint.h"

#include <string>

#include "engine/Prefab.h"

// Shows the number of hints, "+3" for 3, and closes on the OK press; no balance changes here. The
// press handler checks its handle first, so it does nothing once the dialog is gone.
void UITipGetHint::Awake() {
    UIFloatDialog::Awake();
    engine::Handle<UITipGetHint> self(this);
    SetBtnOnClick(mOkBtn.Get(), [self] {
        if (self) self->OKBtn();
    });
}

void UITipGetHint::SetHintNum(int hintNum) {
    if (mText != nullptr) mText->text = "+" + std::to_string(hintNum);
}

void UITipGetHint::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("mText", mText);
    binder.Bind("mOkBtn", mOkBtn);
}
