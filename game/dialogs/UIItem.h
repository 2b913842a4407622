// Base of list items (level, skin and store items): a hook for coming into and out of view.
#pragma once

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "game/dialogs/ScreenHost.h"

class UIItem : public engine::Behaviour {
public:
    // The item's visible content, which derived items switch on and off.
    engine::GameObject* mContent = nullptr;

    // Called by a list when the item comes into (true) or goes out of (false) view.
    virtual void UpdateState(bool show) { (void)show; }

    // The host of the screen or dialog the item is in (null: none).
    IScreenHost* ScreenHost() const;

    const char* TypeName() const override { return "UIItem"; }
    void BindFields(engine::FieldBinder& binder) override;
};
