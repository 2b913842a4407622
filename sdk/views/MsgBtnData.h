// One button of the common message dialog.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "sdk/core/Callback.h"

namespace Lumo {

struct MsgBtnData {
    int32_t id = 0;
    std::string text;
    engine::Color textColor = engine::Color::White();
    engine::Color bgColor = engine::Color::Black();
    int32_t textSize = 35;
    Callback<> callback;

    // Runs the callback when there is one.
    void SefeCallback() const {
        if (callback) callback();
    }
};

}  // namespace Lumo
