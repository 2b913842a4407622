// The recycling grid: which rows are in range, and the pools that cells go back to.
#include "engine/ui/LoopGridView.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Prefab.h"

namespace engine::ui {

// Keeps a scrolling grid filled with only the cells whose rows are near the viewport. The item and
// column counts give the content's height, its anchored y gives the range of rows, and
// UpdateShownItems compares that range with shown_, recycling cells that left it and asking
// source_ for indices that entered. Recycled cells wait in pools_ under their template name until
// NewListViewItem hands them out again. Content height, cell placement and range share one row
// pitch, cellSize.y + spacing.y, so they must change together.
ScrollRect* LoopGridView::Scroll() const {
    if (ScrollRect* s = scrollRect.Get()) return s;
    return gameObject() ? gameObject()->GetComponent<ScrollRect>() : nullptr;
}

void LoopGridView::Awake() {
    // A bound handle wins; only an empty one is filled. Scroll() repeats the lookup for calls that
    // come before Awake.
    if (!scrollRect) scrollRect = gameObject()->GetComponent<ScrollRect>();
}

float LoopGridView::ContentHeight() const {
    int cols = std::max(1, columnCount);
    // Rounds up so that a partly filled row counts: 10 items in 3 columns give (10 + 2) / 3 = 4
    // rows.
    int rows = (itemCount_ + cols - 1) / cols;
    float h = float(padding.top + padding.bottom) + rows * cellSize.y;
    // Spacing lies between rows only: 4 rows of 180 with spacing 20 are 720 + 60 = 780 high, plus
    // padding.
    if (rows > 1) h += (rows - 1) * spacing.y;
    return h;
}

void LoopGridView::LayoutContent() {
    ScrollRect* s = Scroll();
    GameObject* content = s ? s->content.Get() : nullptr;
    if (!content) return;
    RectTransform& r = content->rect();
    r.anchorMin = {0, 1};
    r.anchorMax = {1, 1};
    r.pivot = {0.5f, 1};
    r.sizeDelta = {0, ContentHeight()};
    // y is left alone because it is the scroll offset and has to survive a change of item count.
    r.anchoredPosition.x = 0;
}

void LoopGridView::InitGridView(int itemCount, ItemSource source) {
    source_ = std::move(source);
    // A new source fills every cell afresh.
    for (auto& [i, cell] : shown_)
        if (GameObject* c = cell.Get()) Recycle(c);
    // Must be empty before the count is set: UpdateShownItems skips indices still listed here, so
    // they would never reach the new source.
    shown_.clear();
    SetListItemCount(itemCount, true);
}

void LoopGridView::SetListItemCount(int itemCount, bool resetPosition) {
    itemCount_ = std::max(0, itemCount);
    LayoutContent();
    ScrollRect* s = Scroll();
    if (resetPosition && s && s->content) {
        s->content->rect().anchoredPosition.y = 0;
        s->StopMovement();
    }
    // Cells below the new count stay as they are and the source is not asked about them again;
    // changed data behind them needs RefreshAllShownItems.
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (it->first >= itemCount_ || !it->second) {
            if (GameObject* cell = it->second.Get()) Recycle(cell);
            it = shown_.erase(it);
        } else {
            ++it;
        }
    }
    UpdateShownItems();
}

void LoopGridView::AddTemplate(std::string templateName,
                               std::function<GameObject*(GameObject* parent)> factory) {
    factories_[std::move(templateName)] = std::move(factory);
}

GameObject* LoopGridView::NewListViewItem(std::string_view templateName) {
    auto& pool = pools_[std::string(templateName)];
    // Entries whose object is gone or being destroyed are dropped as they are met. A reused cell
    // comes back inactive, with its old contents, and is activated once it has been placed.
    while (!pool.empty()) {
        GameObject* cell = pool.back().Get();
        pool.pop_back();
        if (cell && !cell->IsDestroying()) return cell;
    }
    ScrollRect* s = Scroll();
    GameObject* content = s ? s->content.Get() : nullptr;
    if (!content) {
        LogError("LoopGridView on " + gameObject()->Path() + ": no scroll view content for cells");
        return nullptr;
    }
    GameObject* cell = nullptr;
    if (auto f = factories_.find(templateName); f != factories_.end())
        cell = f->second(content);
    else
        cell = Prefab::Instantiate("Prefabs/" + std::string(templateName), content);
    if (!cell) return nullptr;
    auto* item = cell->GetComponent<LoopGridViewItem>();
    // Recycle finds the pool through this component's templateName, so a cell without the
    // component could not be reused.
    if (!item) item = cell->AddComponent<LoopGridViewItem>();
    item->templateName = std::string(templateName);
    item->parentGridView = this;
    return cell;
}

// Leaves shown_ untouched: callers must drop the cell's entry themselves, or the cell would be
// listed as shown while also waiting in a pool.
void LoopGridView::Recycle(GameObject* cell) {
    cell->SetActive(false);
    auto* item = cell->GetComponent<LoopGridViewItem>();
    if (!item) return;  // not one of ours: left inactive
    item->itemIndex = -1;
    pools_[item->templateName].emplace_back(cell);
}

void LoopGridView::PlaceCell(GameObject* cell, int index) {
    // A unique name per shown cell keeps paths to cells unambiguous ("UILevelItem_7").
    if (auto* item = cell->GetComponent<LoopGridViewItem>())
        cell->SetName(item->templateName + "_" + std::to_string(index));
    int cols = std::max(1, columnCount);
    // With 3 columns, index 7 is row 2, column 1. For cells of 180, spacing 20 and no padding,
    // that is left 200 and top 400; a centred pivot then puts the anchored position at (290,
    // -490), y being negative below the content's top.
    int row = index / cols, col = index % cols;
    float left = float(padding.left) + col * (cellSize.x + spacing.x);
    float top = float(padding.top) + row * (cellSize.y + spacing.y);
    RectTransform& r = cell->rect();
    r.anchorMin = r.anchorMax = {0, 1};
    r.sizeDelta = cellSize;
    r.anchoredPosition = {left + r.pivot.x * cellSize.x, -top - (1 - r.pivot.y) * cellSize.y};
}

// A linear search, since shown_ is in order of arrival, not of index. Null also means a valid
// index that is out of range at the moment.
GameObject* LoopGridView::GetShownItemByItemIndex(int index) const {
    for (auto& [i, cell] : shown_)
        if (i == index) return cell.Get();
    return nullptr;
}

void LoopGridView::UpdateShownItems() {
    ScrollRect* s = Scroll();
    GameObject* content = s ? s->content.Get() : nullptr;
    if (!source_ || !content || !content->parent()) return;
    const int cols = std::max(1, columnCount);
    const int rows = (itemCount_ + cols - 1) / cols;
    const float pitch = cellSize.y + spacing.y;
    const float offset = content->rect().anchoredPosition.y;
    const float viewHeight = content->parent()->Size().y;
    // This empty range stays when there are no rows or the pitch is not positive; endIndex is then
    // 0 and every shown cell is recycled.
    int first = 0, last = -1;
    if (rows > 0 && pitch > 0) {
        // With pitch 200, offset 450, view height 600, no padding and one extra row, first is
        // floor(2.25) - 1 = 1 and last is ceil(5.25) - 1 + 1 = 6.
        first = int(std::floor((offset - float(padding.top)) / pitch)) - extraRows;
        // A row starting exactly at the bottom edge is not in view.
        double bottom = (double(offset) + viewHeight - padding.top) / pitch;
        last = int(std::ceil(bottom - 1e-6)) - 1 + extraRows;
        // Content pulled past either end still shows the nearest end row, because both limits are
        // held inside the existing rows.
        first = std::clamp(first, 0, rows - 1);
        last = std::clamp(last, 0, rows - 1);
    }
    const int firstIndex = first * cols;
    const int endIndex = std::min(itemCount_, (last + 1) * cols);
    // Recycling runs before the creation loop so that the source can reuse the cells that have
    // just left the range.
    for (auto it = shown_.begin(); it != shown_.end();) {
        GameObject* cell = it->second.Get();
        if (!cell || it->first < firstIndex || it->first >= endIndex) {
            if (cell) Recycle(cell);
            it = shown_.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = firstIndex; i < endIndex; ++i) {
        if (GetShownItemByItemIndex(i)) continue;
        GameObject* cell = source_(*this, i);
        // A null cell leaves the index out of shown_, so the source is asked for it again on the
        // next update.
        if (!cell) continue;
        if (auto* item = cell->GetComponent<LoopGridViewItem>()) item->itemIndex = i;
        PlaceCell(cell, i);
        cell->SetActive(true);
        shown_.emplace_back(i, cell);
    }
}

// All shown cells go back to the pools before the source is asked again, so an index may receive a
// different object than it had.
void LoopGridView::RefreshAllShownItems() {
    std::vector<int> indices;
    for (auto& [i, cell] : shown_) {
        indices.push_back(i);
        if (GameObject* c = cell.Get()) Recycle(c);
    }
    shown_.clear();
    if (!source_) return;
    for (int i : indices) {
        GameObject* cell = source_(*this, i);
        if (!cell) continue;
        if (auto* item = cell->GetComponent<LoopGridViewItem>()) item->itemIndex = i;
        PlaceCell(cell, i);
        cell->SetActive(true);
        shown_.emplace_back(i, cell);
    }
    // Fills indices that came into range since the last update or for which the source gave no
    // cell.
    UpdateShownItems();
}

void LoopGridView::MovePanelToItemIndex(int index, float offset) {
    ScrollRect* s = Scroll();
    GameObject* content = s ? s->content.Get() : nullptr;
    if (!content || !content->parent()) return;
    int cols = std::max(1, columnCount);
    int row = std::max(0, index) / cols;
    float y = float(padding.top) + row * (cellSize.y + spacing.y) - offset;
    // Stops at the last full view: 4 rows totalling 780 in a view of 600 allow at most 180, so a
    // row starting at 600 ends up lower in the view than asked.
    float maxY = std::max(0.0f, ContentHeight() - content->parent()->Size().y);
    content->rect().anchoredPosition.y = std::clamp(y, 0.0f, maxY);
    s->StopMovement();
    UpdateShownItems();
}

void LoopGridView::BindFields(FieldBinder& binder) {
    binder.Bind("columnCount", columnCount);
    binder.Bind("cellSize", cellSize);
    binder.Bind("spacing", spacing);
    binder.Bind("extraRows", extraRows);
    binder.Bind("scrollRect", scrollRect);
    binder.BindWith("padding", [&](const nlohmann::json& v, const std::string& where) {
        std::vector<int> p;
        // Anything but an array of exactly four integers reports an error and leaves padding as it
        // was.
        if (v.is_array() && v.size() == 4 && binder.Read(v, where, p) && p.size() == 4)
            padding = {p[0], p[1], p[2], p[3]};
        else
            binder.Error(where, "expected [left, right, top, bottom]");
    });
}

}  // namespace engine::ui
