// List items.
#include "game/shell/UIItem.h"

#include "engine/Prefab.h"
#include "game/shell/UIDialog.h"

// Finds an item's screen host through its game object and binds its content field.
IScreenHost* UIItem::ScreenHost() const {
    return ScreenHostOf(gameObject());
}

void UIItem::BindFields(engine::FieldBinder& binder) {
    binder.Bind("mContent", mContent);
}
