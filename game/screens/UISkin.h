// The skin screen, a float dialog that lives in the scene for the whole run (closing it only
// deactivates it): the coins, and one item per tile skin with its state.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "game/dialogs/UIButton.h"
#include "game/dialogs/UIFloatDialog.h"
#include "game/dialogs/UIScrollRectController.h"

class UISkinItem;

class UISkin : public UIFloatDialog {
public:
    engine::ui::Text* mCoinsText = nullptr;
    // One vertical page of items, three to a row.
    UIScrollRectController* mScrollController = nullptr;
    engine::Handle<UIButton> mAddCoinsBtn;
    // The items, in skin-id order.
    std::vector<engine::Handle<UISkinItem>> mSkinItemList;
    // The stored skin states as they were when the screen last showed.
    std::vector<int32_t> mAllThemes;
    int mCurrentThemeIndex = 0;
    engine::Handle<UISkinItem> mSelectedItem;

    static constexpr int kItemsPerRow = 3;

    void Awake() override;
    // Builds one item per stored skin state and leaves the screen inactive.
    void InitWidgets() override;
    // The coins as a plain number.
    void UpdateCoinsNum();
    // item is now the one in use; the one shown in use before becomes owned.
    void UpdateSelectedItem(UISkinItem* item);
    // The coin button: a video for 10 coins, or the notice that none is available.
    void AddDiamonds();

    const char* TypeName() const override { return "UISkin"; }
    void BindFields(engine::FieldBinder& binder) override;

protected:
    void BeforeShow() override;
    void ReleaseAfterClose() override { gameObject()->SetActive(false); }
};
