// The confirmation of a purchase with coins: what is bought and its price.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "game/dialogs/UIButton.h"
#include "game/dialogs/UIFloatDialog.h"
#include "sdk/core/Callback.h"

// What every confirmation of a price does on its confirming press.
class UIPriceConfirmDialog : public UIFloatDialog {
public:
    int mPrice = 0;
    Callback<> mConfirmCallback;

    // Too few coins: the not-enough-coins tip opens and this dialog stays. Otherwise it closes
    // and then runs the stored action.
    void PayConfirm();

protected:
    // The buttons that confirm: each press calls PayConfirm.
    void WireConfirm(std::initializer_list<UIButton*> buttons);

private:
    bool mConfirmed = false;  // a second press while closing does nothing
};

class UITipPayConfirm : public UIPriceConfirmDialog {
public:
    engine::ui::Text* mGoodsDesc = nullptr;
    engine::ui::Text* mPriceText = nullptr;
    engine::Handle<UIButton> mBuyBtn;

    void Awake() override;
    void SetData(const std::string& desc, int price, Callback<> confirmCallback);

    const char* TypeName() const override { return "UITipPayConfirm"; }
    void BindFields(engine::FieldBinder& binder) override;
};
