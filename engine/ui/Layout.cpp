// Layout groups, layout elements and the content size fitter.
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Prefab.h"

namespace engine::ui {
namespace {
// Axis numbering used throughout: 0 is x, width and horizontal; 1 is y, height and vertical.
float Get(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

void LayoutElement::BindFields(FieldBinder& binder) {
    binder.Bind("ignoreLayout", ignoreLayout);
    binder.Bind("preferredWidth", preferredWidth);
    binder.Bind("preferredHeight", preferredHeight);
    binder.Bind("flexibleWidth", flexibleWidth);
    binder.Bind("flexibleHeight", flexibleHeight);
}

namespace {
// The size a child states for itself: a layout element, a group or a text; none for a plain
// rectangle.
std::optional<float> StatedPreferred(GameObject* go, int axis) {
    // The first source with an answer wins. A negative preferred size on the layout element counts
    // as not stated and falls through to the group or text below, while 0 is a real answer.
    // Disabled components are passed over.
    if (auto* e = go->GetComponent<LayoutElement>(); e && e->enabled()) {
        float p = axis == 0 ? e->preferredWidth : e->preferredHeight;
        if (p >= 0) return p;
    }
    // A group works out its size from its own children, so with controlled sizes this call
    // recurses down through nested groups.
    if (auto* g = go->GetComponent<LayoutGroup>(); g && g->enabled()) return g->PreferredSize(axis);
    if (auto* t = go->GetComponent<Text>(); t && t->enabled())
        return axis == 0 ? t->PreferredWidth() : t->PreferredHeight();
    return std::nullopt;
}

// What a child asks for when the group sets its size: only what it states; a plain rectangle
// asks for nothing, so expanded sizes do not feed back.
float ControlledPreferred(GameObject* go, int axis) {
    return StatedPreferred(go, axis).value_or(0);
}
}  // namespace

// Differs from ControlledPreferred in its fallback: a plain rectangle reports its current size
// here, not 0.
float PreferredSize(GameObject* go, int axis) {
    return StatedPreferred(go, axis).value_or(Get(go->Size(), axis));
}

// --- LayoutGroup ---

void LayoutGroup::BindFields(FieldBinder& binder) {
    binder.BindWith("padding", [&](const nlohmann::json& v, const std::string& where) {
        // [left, right, top, bottom] or one number for all four.
        std::vector<int> p;
        int all = 0;
        // The padding is assigned only after the whole value has been read, so bad input reports
        // an error and leaves the old padding in place. The element order matches the member order
        // of RectOffset, which the braces below rely on.
        if (v.is_array() && v.size() == 4 && binder.Read(v, where, p) && p.size() == 4) {
            padding = {p[0], p[1], p[2], p[3]};
        } else if (v.is_number() && binder.Read(v, where, all)) {
            padding = {all, all, all, all};
        } else {
            binder.Error(where, "expected [left, right, top, bottom] or one number");
        }
    });
    BindTextAnchor(binder, "childAlignment", childAlignment);
}

void LayoutGroup::CollectChildren(std::vector<GameObject*>& out) const {
    out.clear();
    GameObject* go = gameObject();
    for (size_t i = 0; i < go->ChildCount(); ++i) {
        GameObject* c = go->Child(i);
        // An object being destroyed can still be in the child list; skipping it keeps it from
        // holding a slot in the placement.
        if (!c->activeSelf() || c->IsDestroying()) continue;
        // ignoreLayout counts only while its element is enabled; disabling the element brings the
        // child back into the layout.
        if (auto* e = c->GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout)
            continue;
        out.push_back(c);
    }
}

// Anchoring both corners to the parent's top-left makes sizeDelta the actual size. The position is
// that of the pivot with y pointing up, hence the negated y. For example, topLeft (10, 20), size
// (100, 40) and pivot (0.5, 0.5) give x = 10 + 50 = 60 and y = -20 - 20 = -40.
void LayoutGroup::Place(GameObject* child, Vec2 topLeft, Vec2 size) {
    RectTransform& r = child->rect();
    r.anchorMin = r.anchorMax = {0, 1};
    r.sizeDelta = size;
    r.anchoredPosition = {topLeft.x + r.pivot.x * size.x, -topLeft.y - (1 - r.pivot.y) * size.y};
}

// Each setting that Apply reads must be in this list or in an override's, or changing it at run
// time will not trigger a new placement. Enums and flags become floats so that one vector
// comparison covers everything.
void LayoutGroup::AppendSettings(std::vector<float>& out) const {
    out.insert(out.end(), {float(padding.left), float(padding.right), float(padding.top),
                           float(padding.bottom), float(static_cast<int>(childAlignment))});
}

void LayoutGroup::Snapshot(std::vector<float>& out, std::vector<const GameObject*>& kids) {
    out.clear();
    kids.clear();
    GameObject* go = gameObject();
    const Vec2 size = go->Size();
    out.insert(out.end(), {size.x, size.y});
    AppendSettings(out);
    // Takes all children, not just those CollectChildren would return, so that a hidden or ignored
    // child coming back shows up as a change.
    for (size_t i = 0; i < go->ChildCount(); ++i) kids.push_back(go->Child(i));
    // Layout elements are looked up again when any structure moved (components added or removed,
    // an object destroyed) or the children are others; otherwise the pointers are still good.
    if (structure_ != GameObject::StructureRevision() || kids != stateKids_ ||
        elements_.size() != kids.size()) {
        structure_ = GameObject::StructureRevision();
        elements_.clear();
        for (const GameObject* c : kids) elements_.push_back(c->GetComponent<LayoutElement>());
    }
    const bool sizes = ControlsChildSizes();
    for (size_t i = 0; i < kids.size(); ++i) {
        // Fetched again from the parent because kids holds const pointers and ControlledPreferred
        // needs a mutable object.
        GameObject* c = go->Child(i);
        const RectTransform& r = c->rect();
        out.insert(out.end(),
                   {c->activeSelf() ? 1.f : 0.f, c->IsDestroying() ? 1.f : 0.f, r.anchorMin.x,
                    r.anchorMin.y, r.anchorMax.x, r.anchorMax.y, r.pivot.x, r.pivot.y,
                    r.anchoredPosition.x, r.anchoredPosition.y, r.sizeDelta.x, r.sizeDelta.y});
        if (const LayoutElement* e = elements_[i]) {
            out.insert(out.end(),
                       {e->enabled() ? 1.f : 0.f, e->ignoreLayout ? 1.f : 0.f, e->preferredWidth,
                        e->preferredHeight, e->flexibleWidth, e->flexibleHeight});
        }
        // What a child asks for (its text, a group inside it) only counts where sizes are set.
        if (sizes && c->activeSelf())
            out.insert(out.end(), {ControlledPreferred(c, 0), ControlledPreferred(c, 1)});
    }
}

// Must come last in Apply, after the final Place: the snapshot has to hold the rectangles as
// placed, or the next LateUpdate would take the group's own writes for a change and place again.
// Groups without children call it too, which clears the dirty flag.
void LayoutGroup::Applied() {
    ++applyCount_;
    dirty_ = false;
    Snapshot(state_, stateKids_);
}

void LayoutGroup::LateUpdate() {
    if (!dirty_) {
        // Built in scratch buffers that are kept between frames, so an unchanged group normally
        // allocates nothing here. The comparison is exact, and since the children's rectangles are
        // part of it, a child moved by other code is put back in its slot.
        Snapshot(scratch_, scratchKids_);
        if (scratch_ == state_ && scratchKids_ == stateKids_) return;
    }
    Apply();
}

// Relies on TextAnchor being numbered row by row, three to a row, from the top left. Value 5, for
// instance, gives 5 % 3 = 2, so 1 (right), and 5 / 3 = 1, so 0.5 (middle).
float LayoutGroup::AlignFraction(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// --- Horizontal / vertical ---

void HorizontalOrVerticalLayoutGroup::BindFields(FieldBinder& binder) {
    LayoutGroup::BindFields(binder);
    binder.Bind("spacing", spacing);
    binder.Bind("childControlWidth", childControlWidth);
    binder.Bind("childControlHeight", childControlHeight);
    binder.Bind("childForceExpandWidth", childForceExpandWidth);
    binder.Bind("childForceExpandHeight", childForceExpandHeight);
    binder.Bind("reverseArrangement", reverseArrangement);
}

// Sums the children along the group's own axis and takes the largest across it. A row with widths
// 50 and 70, spacing 10 and side padding 5 + 5 needs 10 + 120 + 10 = 140 in width; its height is
// the tallest child plus padding.
float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) {
    std::vector<GameObject*> kids;
    CollectChildren(kids);
    float pad =
        axis == 0 ? float(padding.left + padding.right) : float(padding.top + padding.bottom);
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    float total = 0;
    for (auto* c : kids) {
        float s = control ? ControlledPreferred(c, axis) : Get(c->Size(), axis);
        total = axis == axis_ ? total + s : std::max(total, s);
    }
    // The size is unsigned, so the check also keeps size() - 1 from wrapping around when there are
    // no children.
    if (axis == axis_ && kids.size() > 1) total += spacing * float(kids.size() - 1);
    return pad + total;
}

void HorizontalOrVerticalLayoutGroup::AppendSettings(std::vector<float>& out) const {
    LayoutGroup::AppendSettings(out);
    // axis_ is left out because it is fixed at construction.
    out.insert(out.end(), {spacing, childControlWidth ? 1.f : 0.f, childControlHeight ? 1.f : 0.f,
                           childForceExpandWidth ? 1.f : 0.f, childForceExpandHeight ? 1.f : 0.f,
                           reverseArrangement ? 1.f : 0.f});
}

void HorizontalOrVerticalLayoutGroup::Apply() {
    // The fitter runs first because it may resize this object, and the size read below must be the
    // fitted one. It calls only PreferredSize on the group, not Apply, so the two do not recurse.
    if (auto* f = gameObject()->GetComponent<ContentSizeFitter>(); f && f->enabled()) f->Apply();
    std::vector<GameObject*> kids;
    CollectChildren(kids);
    if (kids.empty()) return Applied();
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    // These index the two-element arrays below, which hold the horizontal value first, so a single
    // code path serves rows and columns.
    const int main = axis_, cross = 1 - axis_;
    const Vec2 size = gameObject()->Size();
    const float padStart[2] = {float(padding.left), float(padding.top)};
    const float inner[2] = {size.x - padding.left - padding.right,
                            size.y - padding.top - padding.bottom};
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};

    std::vector<Vec2> sizes(kids.size());
    float total = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        Vec2 cur = kids[i]->Size();
        float m = control[main] ? ControlledPreferred(kids[i], main) : Get(cur, main);
        float c = Get(cur, cross);
        // Across the axis, expanding means filling the whole inner size. A controlled child that
        // does not expand gets what it states, which is 0 for a plain rectangle; an uncontrolled
        // one keeps its current size.
        if (control[cross]) c = expand[cross] ? inner[cross] : ControlledPreferred(kids[i], cross);
        sizes[i] = main == 0 ? Vec2{m, c} : Vec2{c, m};
        total += m;
    }
    // The list is not empty here, so size() - 1 cannot wrap.
    total += spacing * float(kids.size() - 1);
    float spare = inner[main] - total;
    float extra = 0;
    // Spare room is split equally, whatever the children's sizes. With an inner width of 300, two
    // children asking for 100 each and spacing 10, spare is 90 and each grows by 45 to 145, since
    // 145 + 10 + 145 = 300. Setting spare to 0 then leaves nothing for the alignment to shift.
    if (control[main] && expand[main] && spare > 0) {
        extra = spare / float(kids.size());
        spare = 0;
    }
    // When the children are too long, spare is negative and the overflow follows the alignment: at
    // -20, centred children start 10 units before the padding edge and run 10 past the far one.
    float pos = padStart[main] + spare * AlignFraction(main);
    for (size_t i = 0; i < kids.size(); ++i) {
        Vec2 s = sizes[i];
        if (main == 0)
            s.x += extra;
        else
            s.y += extra;
        // Each child is aligned by itself across the axis, so children of different sizes can
        // start at different offsets.
        float crossPos = padStart[cross] + (inner[cross] - Get(s, cross)) * AlignFraction(cross);
        Vec2 topLeft = main == 0 ? Vec2{pos, crossPos} : Vec2{crossPos, pos};
        Place(kids[i], topLeft, s);
        pos += Get(s, main) + spacing;
    }
    Applied();
}

// --- Grid ---

void GridLayoutGroup::BindFields(FieldBinder& binder) {
    LayoutGroup::BindFields(binder);
    binder.Bind("cellSize", cellSize);
    binder.Bind("spacing", spacing);
    binder.BindEnum("startCorner", startCorner,
                    {{"UpperLeft", Corner::UpperLeft},
                     {"UpperRight", Corner::UpperRight},
                     {"LowerLeft", Corner::LowerLeft},
                     {"LowerRight", Corner::LowerRight}});
    binder.BindEnum("startAxis", startAxis,
                    {{"Horizontal", Axis::Horizontal}, {"Vertical", Axis::Vertical}});
    binder.BindEnum("constraint", constraint,
                    {{"Flexible", Constraint::Flexible},
                     {"FixedColumnCount", Constraint::FixedColumnCount},
                     {"FixedRowCount", Constraint::FixedRowCount}});
    binder.Bind("constraintCount", constraintCount);
}

// Both results are at least 1, even for n = 0, so callers can divide by them. A constraintCount
// below 1 is treated as 1. Lines are rounded up: 7 cells in 3 columns need (7 + 2) / 3 = 3 rows.
void GridLayoutGroup::GridSize(int n, int& columns, int& rows) const {
    int count = std::max(1, constraintCount);
    auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
        rows = std::max(1, ceilDiv(n, columns));
        return;
    }
    if (constraint == Constraint::FixedRowCount) {
        rows = count;
        columns = std::max(1, ceilDiv(n, rows));
        return;
    }
    Vec2 size = gameObject() ? gameObject()->Size() : Vec2{};
    if (startAxis == Axis::Horizontal) {
        // N columns have only N - 1 gaps, so one more spacing is added to make the width a
        // multiple of cell plus spacing. The small extra absorbs float rounding. Width 320 with
        // cells of 100 and spacing 10 gives 330.001 / 110, so 3 columns.
        float w = size.x - float(padding.left + padding.right) + spacing.x + 0.001f;
        columns = std::max(1, int(std::floor(w / (cellSize.x + spacing.x))));
        rows = std::max(1, ceilDiv(n, columns));
    } else {
        float h = size.y - float(padding.top + padding.bottom) + spacing.y + 0.001f;
        rows = std::max(1, int(std::floor(h / (cellSize.y + spacing.y))));
        columns = std::max(1, ceilDiv(n, rows));
    }
}

float GridLayoutGroup::PreferredSize(int axis) {
    std::vector<GameObject*> kids;
    CollectChildren(kids);
    int columns = 1, rows = 1;
    GridSize(int(kids.size()), columns, rows);
    // GridSize reports at least one line, so without this an empty grid would ask for room for a
    // cell. Zeroing the count on the requested axis leaves just the padding.
    if (kids.empty()) (axis == 0 ? columns : rows) = 0;
    if (axis == 0)
        return float(padding.left + padding.right) + columns * cellSize.x +
               std::max(0, columns - 1) * spacing.x;
    return float(padding.top + padding.bottom) + rows * cellSize.y +
           std::max(0, rows - 1) * spacing.y;
}

void GridLayoutGroup::AppendSettings(std::vector<float>& out) const {
    LayoutGroup::AppendSettings(out);
    out.insert(out.end(), {cellSize.x, cellSize.y, spacing.x, spacing.y,
                           float(static_cast<int>(startCorner)), float(static_cast<int>(startAxis)),
                           float(static_cast<int>(constraint)), float(constraintCount)});
}

void GridLayoutGroup::Apply() {
    if (auto* f = gameObject()->GetComponent<ContentSizeFitter>(); f && f->enabled()) f->Apply();
    std::vector<GameObject*> kids;
    CollectChildren(kids);
    if (kids.empty()) return Applied();
    const int n = int(kids.size());
    int columns = 1, rows = 1;
    GridSize(n, columns, rows);
    // Along the start axis a row (column) holds this many cells; the block has this many lines.
    const int usedColumns = startAxis == Axis::Horizontal ? std::min(columns, n) : columns;
    // Clamped along the start axis so that a partly filled single line is aligned by the cells it
    // has: 2 children in a grid 4 columns wide form a block 2 wide, and centring centres those
    // two.
    const int usedRows = startAxis == Axis::Horizontal ? rows : std::min(rows, n);
    const Vec2 size = gameObject()->Size();
    const Vec2 required{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                        usedRows * cellSize.y + (usedRows - 1) * spacing.y};
    const float innerW = size.x - float(padding.left + padding.right);
    const float innerH = size.y - float(padding.top + padding.bottom);
    const float startX = float(padding.left) + (innerW - required.x) * AlignFraction(0);
    const float startY = float(padding.top) + (innerH - required.y) * AlignFraction(1);
    const bool right = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool lower = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis == Axis::Horizontal) {
            x = i % columns;
            y = i / columns;
        } else {
            x = i / rows;
            y = i % rows;
        }
        // Mirrors within the used block, so the start corner changes the filling order but not
        // where the block stands. With 3 used columns, index 3 falls at x = 0 and moves to x = 2.
        if (right) x = usedColumns - 1 - x;
        if (lower) y = usedRows - 1 - y;
        // Children always take cellSize; their own and preferred sizes play no part in a grid.
        Place(kids[i],
              {startX + x * (cellSize.x + spacing.x), startY + y * (cellSize.y + spacing.y)},
              cellSize);
    }
    Applied();
}

// --- ContentSizeFitter ---

void ContentSizeFitter::Apply() {
    GameObject* go = gameObject();
    RectTransform& r = go->rect();
    Vec2 parent = go->ParentSize();
    // Width is settled before height because the height can depend on it: a Flexible grid filled
    // by rows derives its column count, and so its rows, from the current width.
    for (int axis = 0; axis < 2; ++axis) {
        FitMode mode = axis == 0 ? horizontalFit : verticalFit;
        if (mode != FitMode::PreferredSize) continue;
        float want = 0;
        // An enabled group takes precedence over a text on the same object. With neither, the
        // rectangle is left as it is.
        if (auto* g = go->GetComponent<LayoutGroup>(); g && g->enabled())
            want = g->PreferredSize(axis);
        else if (auto* t = go->GetComponent<Text>(); t && t->enabled())
            want = axis == 0 ? t->PreferredWidth() : t->PreferredHeight();
        else
            continue;
        // An object's size is its anchor span times the parent's size plus sizeDelta, so the span
        // is subtracted to reach the wanted size. For 300 in a parent 400 wide, anchors 0 to 1
        // give 300 - 400 = -100, while anchors at a single point give 300.
        if (axis == 0)
            r.sizeDelta.x = want - (r.anchorMax.x - r.anchorMin.x) * parent.x;
        else
            r.sizeDelta.y = want - (r.anchorMax.y - r.anchorMin.y) * parent.y;
    }
}

void ContentSizeFitter::BindFields(FieldBinder& binder) {
    binder.BindEnum(
        "horizontalFit", horizontalFit,
        {{"Unconstrained", FitMode::Unconstrained}, {"PreferredSize", FitMode::PreferredSize}});
    binder.BindEnum(
        "verticalFit", verticalFit,
        {{"Unconstrained", FitMode::Unconstrained}, {"PreferredSize", FitMode::PreferredSize}});
}

}  // namespace engine::ui
