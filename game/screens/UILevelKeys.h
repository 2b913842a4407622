// Level select from the keyboard: Page Up and Page Down move the list a screen, Home and End to its
// ends, and the focus goes with them to the cell in the same place.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Scene.h"
#include "engine/ui/Focus.h"

class UILevel;

class UILevelKeys : public engine::Behaviour, public engine::ui::IKeyHandler {
public:
    void Awake() override;
    void LateUpdate() override;
    bool OnKey(const engine::KeyPress& key) override;
    // The level index the list shows first after key (the top row's first cell), from the one it
    // shows first now: rows of `columns`, `rowsInView` rows to a screen, `count` levels.
    static int PagedIndex(engine::Key key, int firstShown, int columns, int rowsInView, int count);

    const char* TypeName() const override { return "UILevelKeys"; }

private:
    // The level index of the first cell the list shows now (its top row's first).
    int FirstShownIndex() const;
    UILevel* mLevel = nullptr;
    int mFocusIndex = -1;  // the cell to focus once the list has moved
    long long mFocusFrame = 0;
};
