// The purchase confirmation.
#include "game/shell/UITipPayConfirm.h"

#include "engine/Prefab.h"
#include "game/shell/DataGameUser.h"
#include "game/shell/UIControl.h"

// Guards a coin purchase: each wired button leads to PayConfirm, which checks the balance, closes
// the dialog and leaves the stored action to run afterwards. No coins are taken here; that is left
// to the action given to SetData.
void UIPriceConfirmDialog::WireConfirm(std::initializer_list<UIButton*> buttons) {
    engine::Handle<UIPriceConfirmDialog> self(this);
    for (UIButton* button : buttons) {
        SetBtnOnClick(button, [self] {
            if (self) self->PayConfirm();
        });
    }
}

void UIPriceConfirmDialog::PayConfirm() {
    if (mConfirmed) return;
    const DataGameUser* user = DataGameUser::Instance();
    const int coins = user != nullptr ? user->GetUserCoins() : 0;
    // A balance equal to the price is enough: 100 coins buy at 100, 99 open the tip. Without a
    // user the balance counts as 0.
    if (coins < mPrice) {
        if (UIControl* control = UIControl::gUIControl) control->ShowNoStars(mPrice);
        return;
    }
    // Set only after the balance check, so a refused press can be tried again.
    mConfirmed = true;
    afterCloseCallback = mConfirmCallback;
    Close(true);
}

void UITipPayConfirm::Awake() {
    UIFloatDialog::Awake();
    WireConfirm({mBuyBtn.Get()});
}

void UITipPayConfirm::SetData(const std::string& desc, int price, Callback<> confirmCallback) {
    if (mGoodsDesc != nullptr) mGoodsDesc->text = desc;
    if (mPriceText != nullptr) mPriceText->text = std::to_string(price);
    mPrice = price;
    mConfirmCallback = std::move(confirmCallback);
}

void UITipPayConfirm::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("mGoodsDesc", mGoodsDesc);
    binder.Bind("mPriceText", mPriceText);
    binder.Bind("mBuyBtn", mBuyBtn);
}
