// The coin gift.
#include "game/dialogs/UITipGetGift.h"

#include <string>

#include "engine/Prefab.h"

// Wires the OK press to OKBtn and writes the gift's texts, "+50" for 50. No coins are added here:
// the press only has the host refresh the coin count, then closes the dialog.
void UITipGetGift::Awake() {
    UIFloatDialog::Awake();
    engine::Handle<UITipGetGift> self(this);
    SetBtnOnClick(mOkBtn.Get(), [self] {
        if (self) self->OKBtn();
    });
}

void UITipGetGift::SetGiftText(int giftnum) {
    tipsNum = giftnum;
    if (mTipsNum != nullptr) mTipsNum->text = "+" + std::to_string(giftnum);
    if (mTipsDesc != nullptr) mTipsDesc->text = "Congratulations!\nGet Gift!";
}

void UITipGetGift::OKBtn() {
    if (IScreenHost* host = ScreenHost()) host->UpdateCoinsCount();
    Close(true);
}

void UITipGetGift::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("mTipsNum", mTipsNum);
    binder.Bind("mTipsDesc", mTipsDesc);
    binder.Bind("mOkBtn", mOkBtn);
}
