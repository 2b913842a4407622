// The confirmation of a purchase with coins: what is bought and its price.
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "game/shell/UIButton.h"
#include "game/shell/UIFloatDialog.h"
#include "sdk/core/Callback.h"

class UITipPayConfirm : public UIFloatDialog {
public:
    engine::ui::Text* mGoodsDesc = nullptr;
    engine::ui::Text* mPriceText = nullptr;
    engine::Handle<UIButton> mBuyBtn;
    int mPrice = 0;
    Callback<> mConfirmCallback;

    void Awake() override;
    void SetData(const std::string& desc, int price, Callback<> confirmCallback);
    // Too few coins: the not-enough-coins tip opens and this dialog stays. Otherwise it closes
    // and then runs the stored action.
    void PayConfirm();

    const char* TypeName() const override { return "UITipPayConfirm"; }
    void BindFields(engine::FieldBinder& binder) override;

private:
    bool mConfirmed = false;  // a second press while closing does nothing
};
