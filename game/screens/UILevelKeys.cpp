// Level select's paging keys.
#include "game/screens/UILevelKeys.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/LoopGridView.h"
#include "engine/ui/ScrollRect.h"
#include "game/screens/UILevel.h"
#include "game/screens/UILevelItem.h"

void UILevelKeys::Awake() {
    mLevel = gameObject()->GetComponent<UILevel>();
    // The grid is one stop of the Tab order; the arrows move between its cells.
    engine::GameObject* grid = mLevel != nullptr && mLevel->mScrollController != nullptr
                                   ? mLevel->mScrollController->gameObject()
                                   : nullptr;
    if (grid != nullptr && grid->GetComponent<engine::ui::FocusGroup>() == nullptr)
        grid->AddComponent<engine::ui::FocusGroup>();
}

int UILevelKeys::PagedIndex(engine::Key key, int firstShown, int columns, int rowsInView,
                            int count) {
    if (count <= 0) return 0;
    columns = std::max(1, columns);
    const int page = columns * std::max(1, rowsInView);
    int index = firstShown;
    switch (key) {
        case engine::Key::PageDown:
            index = firstShown + page;
            break;
        case engine::Key::PageUp:
            index = firstShown - page;
            break;
        case engine::Key::Home:
            index = 0;
            break;
        case engine::Key::End:
            index = count - 1;
            break;
        default:
            break;
    }
    index = std::clamp(index, 0, count - 1);
    return index - index % columns;
}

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
    const bool vertical = key.key == Key::Up || key.key == Key::Down;
    if (key.key != Key::PageUp && key.key != Key::PageDown && key.key != Key::Home &&
        key.key != Key::End && !vertical)
        return false;
    engine::ui::LoopGridView* grid = mLevel != nullptr ? mLevel->mScrollController : nullptr;
    engine::ui::ScrollRect* scroll = grid != nullptr ? grid->Scroll() : nullptr;
    engine::GameObject* content = scroll != nullptr ? scroll->content.Get() : nullptr;
    if (content == nullptr || content->parent() == nullptr) return false;
    const float row = grid->cellSize.y + grid->spacing.y;
    const int rowsInView =
        std::max(1, static_cast<int>(content->parent()->Size().y / std::max(1.0f, row)));
    const int count = grid->ItemCount();
    const int first = FirstShownIndex();
    if (vertical) {
        // Up and Down on a level go to the level above or below, scrolling the list a row when
        // it lies outside; past the list's ends they leave it as the arrows do.
        UILevelItem* item = nullptr;
        if (engine::ui::FocusNavigator* nav =
                engine::ui::FocusNavigator::Find(*gameObject()->scene()))
            for (engine::GameObject* p = nav->Focused(); p && !item; p = p->parent())
                item = p->GetComponent<UILevelItem>();
        if (item == nullptr) return false;
        const int columns = std::max(1, grid->columnCount);
        const int target = item->mId - 1 + (key.key == Key::Down ? columns : -columns);
        if (target < 0 || target >= count) return false;
        if (target < first)
            grid->MovePanelToItemIndex(target);
        else if (target >= first + rowsInView * columns)
            grid->MovePanelToItemIndex(target - (rowsInView - 1) * columns);
        mFocusIndex = target;
        mFocusFrame = gameObject()->scene()->frameCount();
        LateUpdate();
        return true;
    }
    const int target = PagedIndex(key.key, first, grid->columnCount, rowsInView, count);
    // The focused cell's place in its row and screen is kept: the same column, as many rows
    // down from the top (End: the last level).
    int focusIndex = target;
    if (engine::ui::FocusNavigator* nav = engine::ui::FocusNavigator::Find(*gameObject()->scene()))
        if (engine::GameObject* focused = nav->Focused())
            for (engine::GameObject* p = focused; p; p = p->parent())
                if (auto* item = p->GetComponent<UILevelItem>()) {
                    focusIndex = target + (item->mId - 1 - first);
                    break;
                }
    if (key.key == Key::End) focusIndex = count - 1;
    if (key.key == Key::Home) focusIndex = 0;
    mFocusIndex = std::clamp(focusIndex, 0, std::max(0, count - 1));
    mFocusFrame = gameObject()->scene()->frameCount();
    grid->MovePanelToItemIndex(target);  // the end of the list stops at its last screen
    LateUpdate();
    return true;
}

void UILevelKeys::LateUpdate() {
    // The cell to focus, once the list has placed it (at once, or after its next layout).
    if (mFocusIndex < 0 || mLevel == nullptr || mLevel->mScrollController == nullptr) return;
    if (gameObject()->scene()->frameCount() - mFocusFrame > 10) mFocusIndex = -1;  // never came
    if (mFocusIndex < 0) return;
    engine::GameObject* cell = mLevel->mScrollController->GetShownItemByItemIndex(mFocusIndex);
    auto* item = cell != nullptr ? cell->GetComponent<UILevelItem>() : nullptr;
    engine::ui::FocusNavigator* nav = engine::ui::FocusNavigator::Find(*gameObject()->scene());
    if (item == nullptr || item->mButton == nullptr || nav == nullptr) return;
    mFocusIndex = -1;
    nav->SetFocus(item->mButton->gameObject());
}
