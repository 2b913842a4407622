// The store of hint packs, opened from the board's hint button when no hint is left: the coins
// and hints the player holds, the packs for coins, and a video for one hint.
#pragma once

#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/ui/Text.h"
#include "game/dialogs/UIButton.h"
#include "game/dialogs/UIFloatDialog.h"
#include "game/dialogs/UIScrollRectController.h"

class UIStoreItem;

class UIStore : public UIFloatDialog {
public:
    engine::ui::Text* mCoinsText = nullptr;
    engine::ui::Text* mHintsText = nullptr;
    // One vertical page holding the item slots.
    UIScrollRectController* mScrollController = nullptr;
    // The item slots, and one icon per pack of the whole table (the 1-hint pack's first).
    std::vector<UIStoreItem*> mStoreItemList;
    std::vector<engine::Sprite> mStoreItemIcon;
    engine::Handle<UIButton> mVideoBtn;
    // The packs offered, as (hints, price in coins), in display order.
    std::vector<std::pair<int, int>> mGoodPrices;

    // Every pack; the first is offered only to players whose user record lacks `newUser`.
    static std::vector<std::pair<int, int>> AllPacks();

    void Awake() override;
    // Builds the items of the packs offered and hides the spare slots; leaves the store inactive.
    void InitWidgets() override;
    // The store's video: one hint for a watched video, then the store closes.
    void AddDiamonds();
    // The coins as a plain number.
    void UpdateCoinsNum();
    // The hints held.
    void UpdateHintsNum();

    const char* TypeName() const override { return "UIStore"; }
    void BindFields(engine::FieldBinder& binder) override;

protected:
    void BeforeShow() override;

private:
    void BuildItems();
};
