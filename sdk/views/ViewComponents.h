// Registers the SDK's view classes with the prefab component registry.
#pragma once

namespace Lumo {

// "LumoView", "LumoFloatDialog", "LumoCommonMsgDialog" and "LumoAdBreak". Idempotent; call once
// at start-up, before the first SDK dialog is created.
void RegisterViewComponents();

}  // namespace Lumo
