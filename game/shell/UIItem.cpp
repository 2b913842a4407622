// List items.
#include "game/shell/UIItem.h"

#include "engine/Prefab.h"

// Binds the content object that derived items switch on and off.
void UIItem::BindFields(engine::FieldBinder& binder) {
    binder.Bind("mContent", mContent);
}
