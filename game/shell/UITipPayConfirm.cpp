// The purchase confirmation.
#include "game/shell/UITipPayConfirm.h"

#include "engine/Prefab.h"
#include "game/shell/DataGameUser.h"
#include "game/shell/UIControl.h"

void UITipPayConfirm::Awake() {
    UIFloatDialog::Awake();
    engine::Handle<UITipPayConfirm> self(this);
    SetBtnOnClick(mBuyBtn.Get(), [self] {
        if (self) self->PayConfirm();
    });
}

void UITipPayConfirm::SetData(const std::string& desc, int price, Callback<> confirmCallback) {
    if (mGoodsDesc != nullptr) mGoodsDesc->text = desc;
    if (mPriceText != nullptr) mPriceText->text = std::to_string(price);
    mPrice = price;
    mConfirmCallback = std::move(confirmCallback);
}

void UITipPayConfirm::PayConfirm() {
    if (mConfirmed) return;
    const DataGameUser* user = DataGameUser::Instance();
    const int coins = user != nullptr ? user->GetUserCoins() : 0;
    if (coins < mPrice) {
        if (UIControl* control = UIControl::gUIControl) control->ShowNoStars();
        return;
    }
    mConfirmed = true;
    afterCloseCallback = mConfirmCallback;
    Close(true);
}

void UITipPayConfirm::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("mGoodsDesc", mGoodsDesc);
    binder.Bind("mPriceText", mPriceText);
    binder.Bind("mBuyBtn", mBuyBtn);
}
