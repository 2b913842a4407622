// Layout groups: place the active children of an object in a row, a column or a grid.
//
// A group places its children when it is enabled, whenever Apply() is called, and in LateUpdate
// when something it places from has changed since it last placed them: a child added, removed,
// shown or hidden, a child's rectangle moved or resized, the group's own size or settings, a
// layout element or behaviour enabled or disabled, or (where the group sets child sizes) a size a
// child asks for. SetDirty() asks for a placement at the next LateUpdate in any case. It sets each
// placed child's anchors to the group's top-left corner (0, 1) and its anchored position so that
// the child's rectangle lands in its slot; the child's pivot is kept. Children that are inactive or
// carry a LayoutElement with ignoreLayout are left alone.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// Insets in whole units, as the marker row of a paged view sets them.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// Sizes a child asks for when a group controls child sizes (-1: not set, use its current size).
class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;

    const char* TypeName() const override { return "LayoutElement"; }
    void BindFields(FieldBinder& binder) override;
};

// The size a child would like along axis 0 (width) or 1 (height): a LayoutElement's preferred size,
// else a layout group's or a text's preferred size, else its current size.
float PreferredSize(GameObject* go, int axis);

class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children now.
    virtual void Apply() = 0;
    // The size this group needs for its children along axis 0 or 1, padding included.
    virtual float PreferredSize(int axis) = 0;

    // Places the children at the next LateUpdate even when nothing it watches has changed.
    void SetDirty() { dirty_ = true; }
    // How many times the group has placed its children.
    uint64_t ApplyCount() const { return applyCount_; }

    void LateUpdate() override;
    void OnEnable() override { Apply(); }
    void BindFields(FieldBinder& binder) override;

protected:
    // Called by Apply in each group: notes what the placement used, so that LateUpdate can tell
    // whether anything changed since.
    void Applied();
    // The group's settings as numbers, appended to `out`, for the change check.
    virtual void AppendSettings(std::vector<float>& out) const;
    // Whether the group sets child sizes from what the children ask for.
    virtual bool ControlsChildSizes() const { return false; }
    // The children the group places, in sibling order.
    void CollectChildren(std::vector<GameObject*>& out) const;
    // Puts child's rectangle (given size) with its top-left corner at `topLeft`, measured from the
    // group's top-left corner (x right, y down).
    static void Place(GameObject* child, Vec2 topLeft, Vec2 size);
    // The fraction 0, 0.5 or 1 of the alignment along an axis (0: left / top).
    float AlignFraction(int axis) const;

private:
    // What the last placement used: the group's size and settings, and for each child its
    // rectangle and activity (and asked-for sizes where the group sets sizes).
    void Snapshot(std::vector<float>& out, std::vector<const GameObject*>& kids);
    bool dirty_ = true;
    uint64_t applyCount_ = 0;
    uint64_t structure_ = 0;
    std::vector<float> state_, scratch_;
    std::vector<const GameObject*> stateKids_, scratchKids_;
    // The children's layout elements, looked up again when the hierarchy's structure moves.
    std::vector<const LayoutElement*> elements_;
};

// A row (axis 0) or column (axis 1) of children `spacing` apart.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // When set, the group sets the children's size along that axis to their preferred size.
    bool childControlWidth = false;
    bool childControlHeight = false;
    // When set (with control), children share any spare room along that axis.
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    void Apply() override;
    float PreferredSize(int axis) override;
    void BindFields(FieldBinder& binder) override;

protected:
    void AppendSettings(std::vector<float>& out) const override;
    bool ControlsChildSizes() const override { return childControlWidth || childControlHeight; }
    explicit HorizontalOrVerticalLayoutGroup(int axis) : axis_(axis) {}

private:
    int axis_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
    const char* TypeName() const override { return "HorizontalLayoutGroup"; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
    const char* TypeName() const override { return "VerticalLayoutGroup"; }
};

// Cells of cellSize, `spacing` apart, filled row by row (startAxis Horizontal) or column by column
// from startCorner. With FixedColumnCount / FixedRowCount the count is constraintCount; Flexible
// fits as many as the rectangle holds. The block of cells is aligned by childAlignment.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // Columns and rows used for n children.
    void GridSize(int n, int& columns, int& rows) const;

    void Apply() override;
    float PreferredSize(int axis) override;
    const char* TypeName() const override { return "GridLayoutGroup"; }
    void BindFields(FieldBinder& binder) override;

protected:
    void AppendSettings(std::vector<float>& out) const override;
};

// Sets the object's size along an axis to its preferred size (PreferredSize above), each LateUpdate
// after the layout groups beneath it.
class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Apply();
    void LateUpdate() override { Apply(); }
    const char* TypeName() const override { return "ContentSizeFitter"; }
    void BindFields(FieldBinder& binder) override;
};

}  // namespace engine::ui
