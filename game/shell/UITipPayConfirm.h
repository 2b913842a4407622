// The confirmation of a purchase with coins. (First form: keeps the price and the action.)
#pragma once

#include <string>

#include "game/shell/UIFloatDialog.h"
#include "sdk/core/Callback.h"

class UITipPayConfirm : public UIFloatDialog {
public:
    int mPrice = 0;
    Callback<> mConfirmCallback;

    void SetData(const std::string& desc, int price, Callback<> confirmCallback) {
        (void)desc;
        mPrice = price;
        mConfirmCallback = std::move(confirmCallback);
    }

    const char* TypeName() const override { return "UITipPayConfirm"; }
};
