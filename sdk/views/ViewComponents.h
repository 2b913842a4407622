// Registers the SDK's view classes with the prefab component registry.
#pragma once

namespace Lumo {

// "LumoView", "LumoFloatDialog", "LumoCommonMsgDialog", "LumoAdBreak" and "LumoQuitWindow".
// Idempotent; call once at start-up, before the first SDK dialog is created.
void RegisterViewComponents();

}  // namespace Lumo
