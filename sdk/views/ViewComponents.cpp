// The SDK views' prefab registrations.
#include "sdk/views/ViewComponents.h"

#include "engine/Prefab.h"
#include "sdk/ads/ConsentViews.h"
#include "sdk/ads/SelfAdViews.h"
#include "sdk/views/LumoAdBreak.h"
#include "sdk/views/LumoCommonMsgDialog.h"
#include "sdk/views/LumoQuitWindow.h"
#include "sdk/views/LumoView.h"

namespace Lumo {

// Ties the name of each view component to its C++ class, so that a prefab naming it gets the right
// class when Create instantiates it; the advert and consent views are added by their own
// functions.
void RegisterViewComponents() {
    using engine::PrefabRegistry;
    PrefabRegistry::Register<LumoView>("LumoView");
    PrefabRegistry::Register<LumoFloatDialog>("LumoFloatDialog");
    PrefabRegistry::Register<LumoCommonMsgDialog>("LumoCommonMsgDialog");
    PrefabRegistry::Register<LumoAdBreak>("LumoAdBreak");
    PrefabRegistry::Register<LumoQuitWindow>("LumoQuitWindow");
    RegisterSelfAdViews();
    RegisterConsentViews();
}

}  // namespace Lumo
