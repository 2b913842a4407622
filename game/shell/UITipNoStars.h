// The not-enough-coins tip. (First form: close buttons only.)
#pragma once

#include "game/shell/UIFloatDialog.h"

class UITipNoStars : public UIFloatDialog {
public:
    const char* TypeName() const override { return "UITipNoStars"; }
};
