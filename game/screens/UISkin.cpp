// The skin screen.
#include "game/screens/UISkin.h"

#include <string>

#include "engine/Prefab.h"
#include "game/records/DataGameUser.h"
#include "game/records/DataTheme.h"
#include "game/rules/GameFlowRules.h"
#include "game/screens/UISkinItem.h"
#include "sdk/ads/AdSdk.h"

// Keeps the skin screen in step with the stored skin states and the coins. InitWidgets builds the
// items once, and BeforeShow then copies the stored states into them on each showing. When an item
// becomes the one in use it calls back into UpdateSelectedItem, which turns the previous one back
// to owned. A skin's id, its place in mSkinItemList and its place in the stored states are the
// same number, and the code relies on that.
void UISkin::Awake() {
    UIFloatDialog::Awake();
    if (mScrollController != nullptr) mScrollController->SetMaxPageNum(1);
    engine::Handle<UISkin> self(this);
    SetBtnOnClick(mAddCoinsBtn.Get(), [self] {
        if (self) self->AddDiamonds();
    });
}

void UISkin::InitWidgets() {
    gameObject()->SetActive(true);
    engine::GameObject* page = nullptr;
    if (mScrollController != nullptr && !mScrollController->GetPages().empty())
        page = mScrollController->GetPages().front();
    // Items are built only while the list is empty, so a second call adds no duplicates.
    if (page != nullptr && mSkinItemList.empty()) {
        DataTheme* theme = DataTheme::Instance();
        const size_t count = theme != nullptr ? theme->GetDataThemes().size() : 0;
        for (size_t id = 0; id < count; ++id) {
            auto* item = engine::Prefab::Instantiate<UISkinItem>("Prefabs/UISkinItem", page);
            // Stops rather than skips: a gap would shift later items away from their skin ids.
            if (item == nullptr) break;
            item->gameObject()->SetName("Skin" + std::to_string(id));
            engine::Handle<UISkin> self(this);
            item->onSelected = [self](UISkinItem* selected) {
                if (UISkin* skin = self.Get()) skin->UpdateSelectedItem(selected);
            };
            // SetData reads the price table that the item's Awake fills, so Awake must have run by
            // now; with an empty table skin 0 would be titled "Skin 1" at price 0.
            item->SetData(static_cast<int>(id));
            mSkinItemList.emplace_back(item);
        }
    }
    gameObject()->SetActive(false);
}

void UISkin::BeforeShow() {
    if (IScreenHost* host = ScreenHost()) host->LoadAllSkinIcons();
    UpdateCoinsNum();
    if (DataTheme* theme = DataTheme::Instance()) mAllThemes = theme->GetDataThemes();
    // Cleared first, so that no selection from an earlier showing survives if no state is 2.
    mSelectedItem = nullptr;
    mCurrentThemeIndex = 0;
    for (size_t i = 0; i < mSkinItemList.size(); ++i) {
        UISkinItem* item = mSkinItemList[i].Get();
        if (item == nullptr) continue;
        // An item beyond the stored states counts as locked.
        item->mState = i < mAllThemes.size() ? mAllThemes[i] : 0;
        // Lets the item's next UpdateState(true) redraw its look; without it the new state would
        // not show.
        item->mCanUpdate = true;
        if (item->mState == 2) {
            mSelectedItem = item;
            mCurrentThemeIndex = static_cast<int>(i);
        }
    }
    if (mScrollController != nullptr) {
        mScrollController->SetPageNum(1);
        // Integer division gives the row counted from 0: skin 4 is in row 4 / 3 = 1. It needs the
        // index found by the loop above.
        mScrollController->LocateTargetVerticalItem(mCurrentThemeIndex / kItemsPerRow, 2, false,
                                                    false);
    }
}

void UISkin::UpdateCoinsNum() {
    const DataGameUser* user = DataGameUser::Instance();
    if (mCoinsText != nullptr && user != nullptr) {
        mCoinsText->text = rules::CountText(user->GetUserCoins());
    }
}

void UISkin::UpdateSelectedItem(UISkinItem* item) {
    UISkinItem* previous = mSelectedItem.Get();
    // Selecting the item already in use must not unselect it, hence the second test.
    if (previous != nullptr && previous != item) previous->Unselect();
    mSelectedItem = item;
    if (item != nullptr) mCurrentThemeIndex = item->mId;
}

void UISkin::AddDiamonds() {
    IScreenHost* host = ScreenHost();
    if (host == nullptr) return;
    host->ShowVideoOpenIfReady();
}

void UISkin::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("mCoinsText", mCoinsText);
    binder.Bind("mScrollController", mScrollController);
    binder.Bind("mAddCoinsBtn", mAddCoinsBtn);
}
