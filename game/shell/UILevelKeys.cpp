// Level select's paging keys.
#include "game/shell/UILevelKeys.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/LoopGridView.h"
#include "engine/ui/ScrollRect.h"
#include "game/shell/UILevel.h"
#include "game/shell/UILevelItem.h"

// Lets Page Up, Page Down, Home and End scroll the level grid and carry the focus along. OnKey
// computes the target row, scrolls to it and leaves the wanted item in mFocusIndex. LateUpdate
// picks that index up after the scroll and focuses the button of the cell the grid now shows for
// it. A value of -1 means no focus move is waiting.
void UILevelKeys::Awake() {
    mLevel = gameObject()->GetComponent<UILevel>();
}

// The result is the first index of a row. With 4 columns, 5 rows in view and 30 items, a page is
// 20: Page Down from 8 gives 28, Page Up from 8 gives -12, clamped to 0, and End gives 29, brought
// back to 28.
int UILevelKeys::PagedIndex(engine::Key key, int firstShown, int columns, int rowsInView,
                            int count) {
    // With no items the clamp below would have its bounds reversed, which is undefined.
    if (count <= 0) return 0;
    columns = std::max(1, columns);
    const int page = columns * std::max(1, rowsInView);
    int index = firstShown;
    switch (key) {
        case engine::Key::PageDown: index = firstShown + page; break;
        case engine::Key::PageUp: index = firstShown - page; break;
        case engine::Key::Home: index = 0; break;
        case engine::Key::End: index = count - 1; break;
        default: break;
    }
    index = std::clamp(index, 0, count - 1);
    return index - index % columns;
}

// Turns the scroll offset into a row, rounded to the nearest, then into an index. With rows of
// 120, top padding 10 and 4 columns, an offset of 370 gives row 3 and index 12.
int UILevelKeys::FirstShownIndex() const {
    engine::ui::LoopGridView* grid = mLevel != nullptr ? mLevel->mScrollController : nullptr;
    engine::ui::ScrollRect* scroll = grid != nullptr ? grid->Scroll() : nullptr;
    engine::GameObject* content = scroll != nullptr ? scroll->content.Get() : nullptr;
    if (content == nullptr) return 0;
    const float row = grid->cellSize.y + grid->spacing.y;
    const float y = content->rect().anchoredPosition.y - static_cast<float>(grid->padding.top);
    return std::max(0, static_cast<int>(std::lround(y / row))) * std::max(1, grid->columnCount);
}

bool UILevelKeys::OnKey(const engine::KeyPress& key) {
    using engine::Key;
    if (key.key != Key::PageUp && key.key != Key::PageDown && key.key != Key::Home &&
        key.key != Key::End)
        return false;
    engine::ui::LoopGridView* grid = mLevel != nullptr ? mLevel->mScrollController : nullptr;
    engine::ui::ScrollRect* scroll = grid != nullptr ? grid->Scroll() : nullptr;
    engine::GameObject* content = scroll != nullptr ? scroll->content.Get() : nullptr;
    if (content == nullptr || content->parent() == nullptr) return false;
    const float row = grid->cellSize.y + grid->spacing.y;
    // The content's parent is the visible window. The cast drops a partly visible row: a height of
    // 650 over rows of 120 counts as 5.
    const int rowsInView =
        std::max(1, static_cast<int>(content->parent()->Size().y / std::max(1.0f, row)));
    const int count = grid->ItemCount();
    const int first = FirstShownIndex();
    const int target = PagedIndex(key.key, first, grid->columnCount, rowsInView, count);
    // The focused cell's place in its row and screen is kept: the same column, as many rows
    // down from the top (End: the last level).
    int focusIndex = target;
    if (engine::ui::FocusNavigator* nav = engine::ui::FocusNavigator::Find(*gameObject()->scene()))
        if (engine::GameObject* focused = nav->Focused())
            for (engine::GameObject* p = focused; p; p = p->parent())
                if (auto* item = p->GetComponent<UILevelItem>()) {
                    // Ids start at 1, hence the -1. With first 8 and target 28, a focused id of 14
                    // is index 13, 5 places on, so the focus goes to 33 and is clamped below to
                    // the last item.
                    focusIndex = target + (item->mId - 1 - first);
                    break;
                }
    // Home and End override the kept place.
    if (key.key == Key::End) focusIndex = count - 1;
    if (key.key == Key::Home) focusIndex = 0;
    // The inner max keeps the bounds in order when the list is empty.
    mFocusIndex = std::clamp(focusIndex, 0, std::max(0, count - 1));
    grid->MovePanelToItemIndex(target);  // the end of the list stops at its last screen
    return true;
}

void UILevelKeys::LateUpdate() {
    if (mFocusIndex < 0 || mLevel == nullptr || mLevel->mScrollController == nullptr) return;
    const int index = mFocusIndex;
    // Cleared before the lookup, so the request is tried once; if the cell is not shown, the focus
    // stays where it is.
    mFocusIndex = -1;
    engine::GameObject* cell = mLevel->mScrollController->GetShownItemByItemIndex(index);
    auto* item = cell != nullptr ? cell->GetComponent<UILevelItem>() : nullptr;
    engine::ui::FocusNavigator* nav = engine::ui::FocusNavigator::Find(*gameObject()->scene());
    if (item != nullptr && item->mButton != nullptr && nav != nullptr)
        nav->SetFocus(item->mButton->gameObject());
}
