// The desktop's program-wide keys: Ctrl+Q asks to quit (the quit dialog), F1 opens the help. Both
// only over a full screen, not while a dialog is open.
#pragma once

#include "engine/Behaviour.h"

class DesktopKeys : public engine::Behaviour {
public:
    // A root object carrying the keys.
    static DesktopKeys* Attach();
    void Update() override;
    const char* TypeName() const override { return "DesktopKeys"; }
};
