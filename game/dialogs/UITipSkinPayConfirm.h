// The confirmation of a skin unlock: the skin's icon and title, and a buy button with its price in
// coins or, for a skin without a price, a watch-video button.
#pragma once

#include <string>
#include <utility>

#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/dialogs/UIButton.h"
#include "game/dialogs/UIFloatDialog.h"
#include "game/dialogs/UITipPayConfirm.h"
#include "sdk/core/Callback.h"

class UITipSkinPayConfirm : public UIPriceConfirmDialog {
public:
    engine::ui::Image* mMahjongImage = nullptr;
    // The skin's title in upper case; TitleShadow, when the layout has one, repeats it.
    engine::ui::Text* Title = nullptr;
    engine::ui::Text* TitleShadow = nullptr;
    // What the player is asked (buy with coins, or watch a video).
    engine::ui::Text* mDescText = nullptr;
    engine::Handle<UIButton> mBuyBtn;
    engine::Handle<UIButton> mWatchVideoBtn;
    engine::ui::Text* mPriceText = nullptr;

    void Awake() override;
    // namePrice: the skin's title and its price in coins (0: unlocked by a video).
    void SetData(int id, const std::pair<std::string, int>& namePrice, Callback<> confirmCallback);

    const char* TypeName() const override { return "UITipSkinPayConfirm"; }
    void BindFields(engine::FieldBinder& binder) override;
};
