// The coin gift: "+" and the amount, already added to the wallet when the gift opened.
#pragma once

#include "engine/ui/Text.h"
#include "game/dialogs/UIFloatDialog.h"

class UITipGetGift : public UIFloatDialog {
public:
    engine::ui::Text* mTipsNum = nullptr;
    engine::ui::Text* mTipsDesc = nullptr;
    engine::Handle<UIButton> mOkBtn;
    int tipsNum = 0;

    void Awake() override;
    void SetGiftText(int giftnum);
    // Refreshes every coin label and closes.
    void OKBtn();

    const char* TypeName() const override { return "UITipGetGift"; }
    void BindFields(engine::FieldBinder& binder) override;
};
