// The notice that no rewarded video is available; close buttons only.
#pragma once

#include "game/dialogs/UIFloatDialog.h"

class UITipVideoUnavailable : public UIFloatDialog {
public:
    const char* TypeName() const override { return "UITipVideoUnavailable"; }
};
