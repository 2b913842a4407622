// The skin screen, a float dialog that lives in the scene for the whole run: closing it only
// deactivates it. (First form: the coin label; the skin items build on it.)
#pragma once

#include "engine/ui/Text.h"
#include "game/shell/UIFloatDialog.h"

class UISkin : public UIFloatDialog {
public:
    engine::ui::Text* mCoinsText = nullptr;

    // The coins as a plain number.
    void UpdateCoinsNum();

    const char* TypeName() const override { return "UISkin"; }
    void BindFields(engine::FieldBinder& binder) override;

protected:
    void BeforeShow() override;
    void ReleaseAfterClose() override { gameObject()->SetActive(false); }
};
