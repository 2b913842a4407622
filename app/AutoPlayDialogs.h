// What the automatic player looks up on the screen: the open dialog of a kind.
#pragma once

#include "engine/GameObject.h"
#include "game/controller/UIControl.h"

namespace autoplay {

// The open dialog of type T among the children of canvas, if any.
template <class T>
T* OpenUnder(engine::GameObject* canvas) {
    if (canvas == nullptr) return nullptr;
    for (const auto& child : canvas->Children()) {
        if (!child->activeInHierarchy() || child->IsDestroying()) continue;
        if (T* dialog = child->GetComponent<T>()) return dialog;
    }
    return nullptr;
}

// The open float dialog of type T under the main canvas, if any.
template <class T>
T* OpenDialog() {
    UIControl* control = UIControl::gUIControl;
    return control != nullptr ? OpenUnder<T>(control->canvas) : nullptr;
}

// The open SDK dialog of type T under the ad canvas, if any.
template <class T>
T* OpenSdkDialog() {
    UIControl* control = UIControl::gUIControl;
    return control != nullptr ? OpenUnder<T>(control->canvasAd) : nullptr;
}

}  // namespace autoplay
