// A skin item of the skin screen.
#include "game/screens/UISkinItem.h"

#include <string>

#include "engine/Prefab.h"
#include "game/records/DataTheme.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/core/LumoLog.h"
#include "sdk/views/LumoView.h"

namespace {

// Shows one skin and takes it from locked to owned or in use. A confirmed unlock goes one of two
// ways: a price of 0 leads to a video whose reward redeems a wallet ticket, another price to a
// purchase from the wallet. Both ways end in ShowSelected, which redraws the item and tells the
// screen, and then in the analytics event, which counts skins from 1. State changes reach the
// widgets through UpdateState, and only while mCanUpdate is set.
void SkinUnlocked(int id) {
    if (auto* analytics = Lumo::AnalyticsManager::Instance())
        analytics->OnEvent("MahjongSkinUnlocked", std::to_string(id + 1));
}

}  // namespace

// The position is the skin id, so reordering entries would attach titles and prices to other
// skins: id 3 is Fruit at 300.
std::vector<std::pair<std::string, int>> UISkinItem::SkinPrices() {
    return {
        {"Classic I", 0}, {"Classic II", 0}, {"Character", 100}, {"Fruit", 300}, {"Nature", 500}};
}

void UISkinItem::Awake() {
    mPrices = SkinPrices();
    engine::Handle<UISkinItem> self(this);
    Lumo::LumoView::SetBtnOnClick(mSelectBtn.Get(), [self] {
        if (self) self->Select();
    });
    Lumo::LumoView::SetBtnOnClick(mUnlockBtn.Get(), [self] {
        if (self) self->UnlockSkin();
    });
}

void UISkinItem::SetData(int id) {
    mId = id;
    // An id past the table still works: id 5 becomes "Skin 6" at price 0, which UpdateState shows
    // as a video unlock.
    const bool known = id >= 0 && id < static_cast<int>(mPrices.size());
    const std::string title = known ? mPrices[id].first : "Skin " + std::to_string(id + 1);
    mPrice = known ? mPrices[id].second : 0;
    if (mTitleText != nullptr) mTitleText->text = title;
    if (mPriceText != nullptr) mPriceText->text = std::to_string(mPrice);
}

void UISkinItem::SetSuit() {
    IScreenHost* host = ScreenHost();
    if (mIconImage == nullptr || host == nullptr) return;
    // An id without an icon leaves the sprite as it was.
    if (mId >= 0 && mId < static_cast<int>(host->SkinIcons().size()))
        mIconImage->sprite = host->SkinIcons()[mId];
}

void UISkinItem::UpdateState(bool show) {
    if (mContent != nullptr) mContent->SetActive(show);
    // Hiding returns before mCanUpdate is cleared, so a pending change is drawn at the next
    // showing.
    if (!show) return;
    SetSuit();
    if (!mCanUpdate) return;
    // Locked at price 0 shows the video item, locked at 300 the price item; mLock is active for
    // both.
    mVideoUnlock = mState == 0 && mPrice == 0;
    if (mOpen != nullptr) mOpen->SetActive(mState == 1);
    if (mSelected != nullptr) mSelected->SetActive(mState == 2);
    if (mLock != nullptr) mLock->SetActive(mState == 0);
    if (mPriceItem != nullptr) mPriceItem->SetActive(mState == 0 && !mVideoUnlock);
    if (mVideoItem != nullptr) mVideoItem->SetActive(mState == 0 && mVideoUnlock);
    mCanUpdate = false;
}

void UISkinItem::UnlockSkin() {
    IScreenHost* host = ScreenHost();
    // Only a locked skin can be unlocked; ConfirmUnlock tests this again because it runs later,
    // from the confirmation's callback.
    if (host == nullptr || mState != 0) return;
    const std::string title = mTitleText != nullptr ? mTitleText->text : "";
    engine::Handle<UISkinItem> self(this);
    host->ShowSkinPayConfirm(mId, {title, mPrice}, [self] {
        if (self) self->ConfirmUnlock();
    });
}

void UISkinItem::ConfirmUnlock() {
    IScreenHost* host = ScreenHost();
    if (host == nullptr || mState != 0) return;
    engine::Handle<UISkinItem> self(this);
    economy::Wallet& wallet = host->Wallet();
    if (mPrice == 0) {
        Lumo::AdSdk* ads = Lumo::AdSdk::Instance();
        if (ads == nullptr || !ads->IsVideoReady()) {
            host->ShowVideoUnavailable();
            return;
        }
        // Copied so that the callback can report the skin even when the item no longer exists.
        const int id = mId;
        // The ticket is made before the video starts and names the skin, so the reward does not
        // depend on this item.
        const economy::Wallet::Ticket ticket =
            wallet.Promise({economy::Cause::VideoSkin, 0, 0, id});
        host->ShowVideoToPay([self, host, ticket, id] {
            Lumo::LumoLog::Debug("ShowVideoToPay UnlockSkin!");
            // The skin is the player's once the video has rewarded, whether or not the item is
            // still there to show it.
            if (!host->Wallet().Redeem(ticket)) return;
            if (UISkinItem* item = self.Get()) {
                item->mVideoUnlock = false;
                item->ShowSelected();
            }
            SkinUnlocked(id);
        });
        // The outcome arrives in the callback; going on would run the coin purchase as well.
        return;
    }
    // The confirmation checked the balance; the wallet checks it again and takes the coins only
    // with the skin, in one flush: a kill never takes one alone.
    switch (wallet.Buy(economy::Cause::Skin, mPrice, {0, mId})) {
        case economy::BuyResult::Bought:
            break;
        // The item stays locked, and the notice is given the price that could not be paid.
        case economy::BuyResult::TooFewCoins:
            host->ShowNoStars(mPrice);
            return;
        default:
            return;
    }
    ShowSelected();
    host->UpdateCoinsCount();
    SkinUnlocked(mId);
}

void UISkinItem::Select() {
    // The record is written first, because ShowSelected changes only the item and the screen.
    if (DataTheme* theme = DataTheme::Instance()) theme->SetDataTheme(mId, 2);
    ShowSelected();
}

void UISkinItem::ShowSelected() {
    mState = 2;
    // Must be set before UpdateState, which otherwise returns before touching the state widgets.
    mCanUpdate = true;
    UpdateState(true);
    // Comes last, when this item already shows as in use; the screen then unselects the previous
    // one.
    if (onSelected) onSelected(this);
}

// Changes only this item's state and look; nothing is written to the record here.
void UISkinItem::Unselect() {
    mState = 1;
    mCanUpdate = true;
    UpdateState(true);
}

void UISkinItem::BindFields(engine::FieldBinder& binder) {
    UIItem::BindFields(binder);
    binder.Bind("mIconImage", mIconImage);
    binder.Bind("mTitleText", mTitleText);
    binder.Bind("mPriceText", mPriceText);
    binder.Bind("mOpen", mOpen);
    binder.Bind("mSelected", mSelected);
    binder.Bind("mLock", mLock);
    binder.Bind("mPriceItem", mPriceItem);
    binder.Bind("mVideoItem", mVideoItem);
    binder.Bind("mSelectBtn", mSelectBtn);
    binder.Bind("mUnlockBtn", mUnlockBtn);
}
