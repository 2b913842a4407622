// The plain quit window: leave (the application goes to the background) or stay.
#pragma once

#include "engine/ui/Button.h"
#include "sdk/views/LumoFloatDialog.h"

namespace Lumo {

class LumoQuitWindow : public LumoFloatDialog {
public:
    // Set in the layout; either may be missing.
    engine::ui::Button* exitButton = nullptr;
    engine::ui::Button* cancelButton = nullptr;

    void Awake() override;
    // Closes the window and leaves the game (Utils::QuitApplication).
    void Exit();
    void Cancel();

    const char* TypeName() const override { return "LumoQuitWindow"; }
    void BindFields(engine::FieldBinder& binder) override;
};

}  // namespace Lumo
