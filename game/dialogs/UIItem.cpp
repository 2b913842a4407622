// List items.
#include "game/dialogs/UIItem.h"

#include "engine/Prefab.h"
#include "game/dialogs/UIDialog.h"

// Looks the host up through the item's parents on each call, storing nothing.
IScreenHost* UIItem::ScreenHost() const {
    return ScreenHostOf(gameObject());
}

void UIItem::BindFields(engine::FieldBinder& binder) {
    binder.Bind("mContent", mContent);
}
