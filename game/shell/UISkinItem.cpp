// A skin item of the skin screen.
#include "game/shell/UISkinItem.h"

#include <string>

#include "engine/Prefab.h"
#include "game/shell/DataGameUser.h"
#include "game/shell/DataTheme.h"
#include "game/shell/GameSaveData.h"
#include "game/shell/UIControl.h"
#include "game/shell/UISkin.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/core/LumoLog.h"
#include "sdk/views/LumoView.h"

namespace {

// Drives one skin entry through its states: 0 locked, 1 open, 2 selected. UnlockSkin asks for
// confirmation and ConfirmUnlock takes the payment, a video for a price of 0 and coins otherwise;
// both end in Select, which stores the theme and informs the skin screen. State changes set
// mCanUpdate, which lets UpdateState redraw the state parts. Unlocks are reported with ids counted
// from 1.
void SkinUnlocked(int id) {
    if (auto* analytics = Lumo::AnalyticsManager::Instance())
        analytics->OnEvent("MahjongSkinUnlocked", std::to_string(id + 1));
}

}  // namespace

// The position is the skin id, so reordering entries moves names and prices to other skins. For a
// locked skin, 0 means payment by video.
std::vector<std::pair<std::string, int>> UISkinItem::SkinPrices() {
    return {
        {"Classic I", 0}, {"Classic II", 0}, {"Character", 100}, {"Fruit", 300}, {"Nature", 500}};
}

void UISkinItem::Awake() {
    // SetData reads this table, so it must run after Awake; with an empty table every id counts as
    // unknown.
    mPrices = SkinPrices();
    engine::Handle<UISkinItem> self(this);
    Lumo::LumoView::SetBtnOnClick(mSelectBtn.Get(), [self] {
        if (self) self->Select();
    });
    Lumo::LumoView::SetBtnOnClick(mUnlockBtn.Get(), [self] {
        if (self) self->UnlockSkin();
    });
}

// Id 3 gives "Fruit" at 300. An id outside the table, such as 5, becomes "Skin 6" with price 0.
void UISkinItem::SetData(int id) {
    mId = id;
    const bool known = id >= 0 && id < static_cast<int>(mPrices.size());
    const std::string title = known ? mPrices[id].first : "Skin " + std::to_string(id + 1);
    mPrice = known ? mPrices[id].second : 0;
    if (mTitleText != nullptr) mTitleText->text = title;
    if (mPriceText != nullptr) mPriceText->text = std::to_string(mPrice);
}

void UISkinItem::SetSuit() {
    UIControl* control = UIControl::gUIControl;
    if (mIconImage == nullptr || control == nullptr) return;
    // An id with no icon leaves the present sprite in place.
    if (mId >= 0 && mId < static_cast<int>(control->mSkinIcons.size()))
        mIconImage->sprite = control->mSkinIcons[mId];
}

void UISkinItem::UpdateState(bool show) {
    if (mContent != nullptr) mContent->SetActive(show);
    // Hiding returns before mCanUpdate is cleared, so a pending state change is drawn at the next
    // show.
    if (!show) return;
    SetSuit();
    if (!mCanUpdate) return;
    // Picks which offer a locked item shows: price 0 the video mark, price 300 the price tag.
    mVideoUnlock = mState == 0 && mPrice == 0;
    if (mOpen != nullptr) mOpen->SetActive(mState == 1);
    if (mSelected != nullptr) mSelected->SetActive(mState == 2);
    if (mLock != nullptr) mLock->SetActive(mState == 0);
    if (mPriceItem != nullptr) mPriceItem->SetActive(mState == 0 && !mVideoUnlock);
    if (mVideoItem != nullptr) mVideoItem->SetActive(mState == 0 && mVideoUnlock);
    mCanUpdate = false;
}

void UISkinItem::UnlockSkin() {
    UIControl* control = UIControl::gUIControl;
    if (control == nullptr || mState != 0) return;
    const std::string title = mTitleText != nullptr ? mTitleText->text : "";
    engine::Handle<UISkinItem> self(this);
    // Nothing is paid yet; ConfirmUnlock runs from the callback, and only if the item's handle
    // still resolves.
    control->ShowSkinPayConfirm(mId, {title, mPrice}, [self] {
        if (self) self->ConfirmUnlock();
    });
}

void UISkinItem::ConfirmUnlock() {
    UIControl* control = UIControl::gUIControl;
    // The state is checked again because the item may have been unlocked since the confirmation
    // opened.
    if (control == nullptr || mState != 0) return;
    engine::Handle<UISkinItem> self(this);
    if (mPrice == 0) {
        Lumo::AdSdk* ads = Lumo::AdSdk::Instance();
        if (ads == nullptr || !ads->IsVideoReady()) {
            control->ShowVideoUnavailable();
            return;
        }
        // The skin is granted inside the callback. The method returns right after asking for the
        // video, with the item still locked until then.
        control->ShowVideoToPay([self] {
            Lumo::LumoLog::Debug("ShowVideoToPay UnlockSkin!");
            UISkinItem* item = self.Get();
            if (item == nullptr) return;
            item->mVideoUnlock = false;
            item->Select();
            SkinUnlocked(item->mId);
        });
        return;
    }
    DataGameUser* user = DataGameUser::Instance();
    // The confirmation checked the balance; it is checked again so that nothing can go below 0.
    if (user == nullptr || user->GetUserCoins() < mPrice) {
        control->ShowNoStars(mPrice);
        return;
    }
    {
        // The coins and the skin reach the store file together: a kill never takes one alone.
        GameSaveData::OneFlush together;
        // A balance of 350 and a price of 300 leave 50.
        user->ReduceUserCoins(mPrice);
        Select();
    }
    // Placed after the block, so the joint flush has ended before the coin displays are refreshed.
    control->UpdateCoinsCount();
    SkinUnlocked(mId);
}

void UISkinItem::Select() {
    if (DataTheme* theme = DataTheme::Instance()) theme->SetDataTheme(mId, 2);
    mState = 2;
    // Must be set before UpdateState, which otherwise skips the state parts and leaves the old
    // look.
    mCanUpdate = true;
    UpdateState(true);
    UISkin* skin = mSkin.Get();
    // An item whose own screen handle is empty falls back to the control's skin screen.
    if (skin == nullptr && UIControl::gUIControl != nullptr)
        skin = UIControl::gUIControl->uiSkin.Get();
    if (skin != nullptr) skin->UpdateSelectedItem(this);
}

// Sets 1 whatever the state was, so a call on a locked item would show it as open. The stored
// theme is not touched.
void UISkinItem::Unselect() {
    mState = 1;
    mCanUpdate = true;
    UpdateState(true);
}

void UISkinItem::BindFields(engine::FieldBinder& binder) {
    // The base binds mContent, which UpdateState switches on and off.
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
