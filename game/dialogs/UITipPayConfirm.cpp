// The purchase confirmation.
#include "game/dialogs/UITipPayConfirm.h"

#include "engine/Prefab.h"

// Carries a price confirmation from press to action. SetData stores the price and the action, and
// each wired button leads to PayConfirm. PayConfirm takes no coins itself: it checks the balance,
// hands the action to afterCloseCallback and closes, so SetData has to come before the press.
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
    IScreenHost* host = ScreenHost();
    if (host == nullptr) return;
    // Only a hint for the player: the wallet checks the balance again when it takes the price.
    if (!host->Wallet().CanAfford(mPrice)) {
        // mConfirmed is still false here, so the player can press again after getting more coins.
        host->ShowNoStars(mPrice);
        return;
    }
    // Set before Close, so a second press during closing cannot start the purchase again.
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
