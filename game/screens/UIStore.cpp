// The store.
#include "game/screens/UIStore.h"

#include <string>

#include "engine/Prefab.h"
#include "game/records/DataGameUser.h"
#include "game/rules/GameFlowRules.h"
#include "game/screens/UIStoreItem.h"
#include "sdk/ads/AdSdk.h"

// Fills the store's item slots with hint packs, each a pair of hints and price in coins, and
// grants one hint for a watched video. The pack table passes through BuildItems, which keeps the
// offered packs in mGoodPrices and hands each one to a slot; paying for a pack is left to the slot
// item. The coin and hint counters are refreshed before the dialog shows, not when the items are
// built.
std::vector<std::pair<int, int>> UIStore::AllPacks() {
    return {{1, 5}, {10, 50}, {50, 200}, {100, 400}, {200, 800}, {500, 2000}};
}

void UIStore::Awake() {
    UIFloatDialog::Awake();
    if (mScrollController != nullptr) mScrollController->SetMaxPageNum(1);
    engine::Handle<UIStore> self(this);
    SetBtnOnClick(mVideoBtn.Get(), [self] {
        if (self) self->AddDiamonds();
    });
    // Made when opened: the packs are built for this opening.
    BuildItems();
}

void UIStore::InitWidgets() {
    gameObject()->SetActive(true);
    BuildItems();
    gameObject()->SetActive(false);
}

void UIStore::BuildItems() {
    const std::vector<std::pair<int, int>> all = AllPacks();
    const DataGameUser* user = DataGameUser::Instance();
    // A new player is not offered the single hint.
    const size_t first = user != nullptr && user->IsNewUser() ? 1 : 0;
    // For a new user the list starts at the second pack, so slot 0 offers 10 hints for 50 coins
    // instead of 5 coins for 1.
    mGoodPrices.assign(all.begin() + static_cast<long>(first), all.end());
    for (size_t i = 0; i < mStoreItemList.size(); ++i) {
        UIStoreItem* item = mStoreItemList[i];
        if (item == nullptr) continue;
        if (i < mGoodPrices.size()) {
            // Icons are indexed by the whole table and prices by the offered list. With first at
            // 1, slot 0 takes mGoodPrices[0] but icon 1; using i for both would shift each icon by
            // one pack.
            const size_t pack = first + i;
            const engine::Sprite icon =
                pack < mStoreItemIcon.size() ? mStoreItemIcon[pack] : engine::Sprite{};
            item->SetData(static_cast<int>(i), mGoodPrices[i].first, mGoodPrices[i].second, icon);
            item->gameObject()->SetActive(true);
        } else {
            item->gameObject()->SetActive(false);
        }
    }
}

void UIStore::BeforeShow() {
    UpdateCoinsNum();
    UpdateHintsNum();
    if (mScrollController != nullptr) {
        mScrollController->SetPageNum(1);
        mScrollController->LocateTargetVerticalItem(0, 2, false, false);
    }
}

void UIStore::AddDiamonds() {
    IScreenHost* host = ScreenHost();
    if (host == nullptr) return;
    Lumo::AdSdk* ads = Lumo::AdSdk::Instance();
    if (ads == nullptr || !ads->IsVideoReady()) {
        host->ShowVideoUnavailable();
        return;
    }
    economy::Wallet& wallet = host->Wallet();
    // The hint is promised before the video starts, and the ticket is then settled by one of the
    // two callbacks: redeemed in the first, forgotten in the second.
    const economy::Wallet::Ticket ticket = wallet.Promise({economy::Cause::VideoHint, 0, 1});
    engine::Handle<UIStore> self(this);
    host->PlayRewardedVideo(
        false, nullptr,
        [self, host, ticket] {
            // A ticket that cannot be redeemed shows no reward and leaves the store open.
            if (!host->Wallet().Redeem(ticket)) return;
            host->ShowGetHint(1);
            // The reward does not depend on the store still existing; only closing it needs the
            // handle.
            if (UIStore* store = self.Get()) store->Close(true);
        },
        [host, ticket] { host->Wallet().Forget(ticket); });
}

void UIStore::UpdateCoinsNum() {
    const DataGameUser* user = DataGameUser::Instance();
    if (mCoinsText != nullptr && user != nullptr) {
        mCoinsText->text = rules::CountText(user->GetUserCoins());
    }
}

void UIStore::UpdateHintsNum() {
    const DataGameUser* user = DataGameUser::Instance();
    if (mHintsText != nullptr && user != nullptr) {
        mHintsText->text = rules::CountText(user->GetUserHints());
    }
}

void UIStore::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("mCoinsText", mCoinsText);
    binder.Bind("mHintsText", mHintsText);
    binder.Bind("mScrollController", mScrollController);
    binder.Bind("mStoreItemList", mStoreItemList);
    binder.Bind("mStoreItemIcon", mStoreItemIcon);
    binder.Bind("mVideoBtn", mVideoBtn);
}
