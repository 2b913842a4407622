// One hint pack of the store: its icon, "+" and the hints, and the price in coins.
#pragma once

#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/dialogs/UIButton.h"
#include "game/dialogs/UIItem.h"

class UIStoreItem : public UIItem {
public:
    engine::ui::Image* mIconImage = nullptr;
    engine::ui::Text* mTitleText = nullptr;
    engine::ui::Text* mPriceText = nullptr;
    engine::Handle<UIButton> mBuyBtn;
    int mId = 0;
    int mGood = 0;  // hints
    int mPrice = 0;

    void Awake() override;
    void SetData(int id, int good, int price, engine::Sprite mIcon);
    // The pay confirmation; once confirmed the price is paid and the hints given.
    void BuyHints();
    void UpdateState(bool show) override;

    const char* TypeName() const override { return "UIStoreItem"; }
    void BindFields(engine::FieldBinder& binder) override;
};
