// The single record of which view is on top.
#pragma once

#include "engine/Object.h"
#include "sdk/core/Singleton.h"
#include "sdk/views/LumoView.h"

namespace Lumo {

class CurrentTopDialog : public Singleton<CurrentTopDialog> {
public:
    // The last view shown, or the floating parent of the last floating dialog closed.
    engine::Handle<LumoView> mCurrentTopDialog;

    // The top view, or null (also when the singleton is gone at shutdown).
    static LumoView* Get();
    static void Set(LumoView* view);
};

}  // namespace Lumo
