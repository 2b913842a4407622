// The store of hint packs, opened from the board's hint button when no hint is left. (First
// form: the coin label and a close button; the packs build on it.)
#pragma once

#include "engine/ui/Text.h"
#include "game/shell/UIFloatDialog.h"

class UIStore : public UIFloatDialog {
public:
    engine::ui::Text* mCoinsText = nullptr;

    // The coins as a plain number.
    void UpdateCoinsNum();

    const char* TypeName() const override { return "UIStore"; }
    void BindFields(engine::FieldBinder& binder) override;

protected:
    void BeforeShow() override { UpdateCoinsNum(); }
};
