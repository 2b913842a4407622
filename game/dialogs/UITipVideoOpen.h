// The notice that a rewarded video is starting; close buttons only.
#pragma once

#include "game/dialogs/UIFloatDialog.h"

class UITipVideoOpen : public UIFloatDialog {
public:
    const char* TypeName() const override { return "UITipVideoOpen"; }
};
