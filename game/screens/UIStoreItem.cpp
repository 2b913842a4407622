// A hint pack of the store.
#include "game/screens/UIStoreItem.h"

#include <string>

#include "engine/Prefab.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/views/LumoView.h"

// Shows one hint pack in a store slot and sells it. SetData stores the hints and price that
// BuyHints later reads when the button is clicked; the purchase itself runs in the confirmation's
// callback, through the host's wallet.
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
    // An empty icon leaves the image's present sprite in place.
    if (mIconImage != nullptr && mIcon) mIconImage->sprite = std::move(mIcon);
}

void UIStoreItem::BuyHints() {
    IScreenHost* host = ScreenHost();
    if (host == nullptr) return;
    // Copies taken now make the callback charge and grant what the confirmation displayed, even if
    // SetData refills this slot meanwhile. The callback does not touch the item at all.
    const int good = mGood;
    const int price = mPrice;
    host->ShowPayConfirm("+" + std::to_string(good) + " Hints!", price, [host, good, price] {
        // The coins and the hints reach the store file together, or neither moves.
        switch (host->Wallet().Buy(economy::Cause::HintPack, price, {good})) {
            case economy::BuyResult::Bought:
                break;
            case economy::BuyResult::TooFewCoins:
                host->ShowNoStars(price);
                return;
            // Other results end the purchase without a message; only a completed one reaches the
            // reward popup, the coin refresh and the analytics event.
            default:
                return;
        }
        host->ShowGetHint(good);
        host->UpdateCoinsCount();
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
