// The confirmation of a skin unlock. (First form: keeps the price and the action.)
#pragma once

#include <string>
#include <utility>

#include "game/shell/UIFloatDialog.h"
#include "sdk/core/Callback.h"

class UITipSkinPayConfirm : public UIFloatDialog {
public:
    int mPrice = 0;
    Callback<> mConfirmCallback;

    // namePrice: the skin's title and its price in coins (0: unlocked by a video).
    void SetData(int id, const std::pair<std::string, int>& namePrice, Callback<> confirmCallback) {
        (void)id;
        mPrice = namePrice.second;
        mConfirmCallback = std::move(confirmCallback);
    }

    const char* TypeName() const override { return "UITipSkinPayConfirm"; }
};
