// A hint pack of the store.
#include "game/shell/UIStoreItem.h"

#include <string>

#include "engine/Prefab.h"
#include "game/shell/DataGameUser.h"
#include "game/shell/GameSaveData.h"
#include "game/shell/UIControl.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/views/LumoView.h"

void UIStoreItem::Awake() {
    engine::Handle<UIStoreItem> self(this);
    Lumo::LumoView::SetBtnOnClick(mBuyBtn.Get(), [self] {
        if (self) self->BuyHints();
    });
}

void UIStoreItem::SetData(int id, int good, int price, engine::Sprite mIcon) {
    mId = id;
    mGood = good;
    mPrice = price;
    if (mTitleText != nullptr) mTitleText->text = "+" + std::to_string(good);
    if (mPriceText != nullptr) mPriceText->text = std::to_string(price);
    if (mIconImage != nullptr && mIcon) mIconImage->sprite = std::move(mIcon);
}

void UIStoreItem::BuyHints() {
    UIControl* control = UIControl::gUIControl;
    if (control == nullptr) return;
    const int good = mGood;
    const int price = mPrice;
    control->ShowPayConfirm("+" + std::to_string(good) + " Hints!", price, [good, price] {
        UIControl* ctl = UIControl::gUIControl;
        DataGameUser* user = DataGameUser::Instance();
        if (ctl == nullptr || user == nullptr) return;
        // Paid only when the hints can be given: the balance still covers the price and no
        // hints notice is open (it would refuse to open, and to add them).
        if (user->GetUserCoins() < price) {
            ctl->ShowNoStars(price);
            return;
        }
        if (ctl->uiGetHintDialog() != nullptr) return;
        {
            // The coins and the hints reach the store file together.
            GameSaveData::OneFlush together;
            user->ReduceUserCoins(price);
            ctl->ShowGetHint(good);
        }
        ctl->UpdateCoinsCount();
        if (auto* analytics = Lumo::AnalyticsManager::Instance())
            analytics->OnEvent("BuyHints", std::to_string(good));
    });
}

void UIStoreItem::UpdateState(bool show) {
    if (mContent != nullptr) mContent->SetActive(show);
}

void UIStoreItem::BindFields(engine::FieldBinder& binder) {
    UIItem::BindFields(binder);
    binder.Bind("mIconImage", mIconImage);
    binder.Bind("mTitleText", mTitleText);
    binder.Bind("mPriceText", mPriceText);
    binder.Bind("mBuyBtn", mBuyBtn);
}
