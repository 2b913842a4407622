// The ad-break overlay the bootstrap shows; a floating dialog with no behaviour of its own.
#pragma once

#include "sdk/views/LumoFloatDialog.h"

namespace Lumo {

class LumoAdBreak : public LumoFloatDialog {
public:
    const char* TypeName() const override { return "LumoAdBreak"; }
};

}  // namespace Lumo
