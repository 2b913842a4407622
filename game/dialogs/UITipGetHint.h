// The hints-received notice: "+" and the number of hints.
#pragma once

#include "engine/ui/Text.h"
#include "game/dialogs/UIFloatDialog.h"

// A notice filled through SetHintNum and closed by its one bound button through OKBtn; it only
// displays the number and grants nothing itself.
class UITipGetHint : public UIFloatDialog {
public:
    engine::ui::Text* mText = nullptr;
    engine::Handle<UIButton> mOkBtn;

    void Awake() override;
    void SetHintNum(int hintNum);
    void OKBtn() { Close(true); }

    const char* TypeName() const override { return "UITipGetHint"; }
    void BindFields(engine::FieldBinder& binder) override;
};
