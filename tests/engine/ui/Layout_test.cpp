// Layout groups: rows, columns and grids place their active children by spacing, padding and
// alignment.
#include <functional>

#include <gtest/gtest.h>

#include "engine/ui/Layout.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using uitest::MakeRect;

namespace {

// A child's box in its group: x right and y down from the group's top-left corner.
Rect BoxInGroup(GameObject* child) {
    // The child must have a parent, and neither scale nor rotation is taken into account.
    GameObject* group = child->parent();
    Rect gr = group->LocalRect();
    Vec2 p = child->LocalPosition();
    Rect cr = child->LocalRect();
    // Local rects are y up and relative to their own pivot, so the child's top edge is p.y + cr.y
    // + cr.height, and the distance down is the group's top minus that. With a group rect of
    // (-150, -50, 300, 100), a child rect of (0, -32, 50, 40) and a position of (-150, 42), x is
    // -150 + 0 + 150 = 0 and y is 50 - 50 = 0.
    return {p.x + cr.x - gr.x, (gr.y + gr.height) - (p.y + cr.y + cr.height), cr.width, cr.height};
}

// Builds groups and children for the tests. Some tests call Apply() for an immediate result,
// others step the host to see the group placed by the frame.
class LayoutTest : public uitest::UiFixture {
protected:
    GameObject* Group(Vec2 size) { return MakeRect("Group", canvas, {0, 0}, size); }
    std::vector<GameObject*> Kids(GameObject* group, int n, Vec2 size) {
        std::vector<GameObject*> kids;
        for (int i = 0; i < n; ++i) {
            // The starting position is far from the expected slots, so a child that the group
            // fails to place shows up in the checks. The pivot's x runs through 0, 0.25 and 0.5 as
            // i grows.
            auto* k = MakeRect(("K" + std::to_string(i)).c_str(), group, {123, 456}, size);
            // Odd pivots must not move the boxes.
            k->rect().pivot = {0.25f * float(i % 3), 0.8f};
            kids.push_back(k);
        }
        return kids;
    }
};

// One alignment and the place it gives the first child; the others follow from the fixed step
// between children.
struct RowCase {
    TextAnchor alignment;
    float firstX, y;  // of the first child in a 300 x 100 group, padding 20/0/5/0, spacing 10
};
// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one the fixture already has.
class RowAlignTest : public LayoutTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowAlignTest, RowOfThree) {
    GameObject* g = Group({300, 100});
    auto* row = g->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 10;
    // The order is left, right, top, bottom: the 20 shifts x and the 5 shifts y in the expected
    // values.
    row->padding = {20, 0, 5, 0};
    row->childAlignment = GetParam().alignment;
    auto kids = Kids(g, 3, {50, 40});
    row->Apply();
    for (int i = 0; i < 3; ++i) {
        Rect b = BoxInGroup(kids[i]);
        // The step is 50 of width plus 10 of spacing. Centred, x is 20 + 110 / 2 = 75 and y is 5 +
        // 55 / 2 = 32.5; at the lower right, x is 20 + 110 = 130, and the third child ends at 130
        // + 120 + 50 = 300, the group's right edge.
        EXPECT_FLOAT_EQ(b.x, GetParam().firstX + 60.0f * float(i)) << i;
        EXPECT_FLOAT_EQ(b.y, GetParam().y) << i;
        EXPECT_FLOAT_EQ(b.width, 50);
        EXPECT_FLOAT_EQ(b.height, 40);
    }
}

// Inner width 280 holds 170 of children: 110 to spare. Inner height 95 holds 40: 55 to spare.
INSTANTIATE_TEST_SUITE_P(Alignments, RowAlignTest,
                         ::testing::Values(RowCase{TextAnchor::UpperLeft, 20, 5},
                                           RowCase{TextAnchor::MiddleCenter, 75, 32.5f},
                                           RowCase{TextAnchor::LowerRight, 130, 60}));

TEST_F(LayoutTest, InactiveAndIgnoredChildrenTakeNoSlot) {
    GameObject* g = Group({300, 100});
    auto* row = g->AddComponent<HorizontalLayoutGroup>();
    auto kids = Kids(g, 4, {50, 40});
    kids[1]->SetActive(false);
    kids[2]->AddComponent<LayoutElement>()->ignoreLayout = true;
    // Read before Apply(), so the last check can tell whether the group moved a child it should
    // leave alone.
    Vec2 ignoredPos = kids[2]->rect().anchoredPosition;
    row->Apply();
    EXPECT_FLOAT_EQ(BoxInGroup(kids[0]).x, 0);
    // The fourth child directly follows the first. A slot kept for either skipped child would push
    // it to 100.
    EXPECT_FLOAT_EQ(BoxInGroup(kids[3]).x, 50);
    EXPECT_EQ(kids[2]->rect().anchoredPosition, ignoredPos);
}

TEST_F(LayoutTest, ControlledSizesExpandToFill) {
    GameObject* g = Group({300, 100});
    auto* row = g->AddComponent<HorizontalLayoutGroup>();
    // With control on, a child's size comes from what it asks for and not from its own rect, so
    // the 50 x 40 given to Kids does not count here.
    row->childControlWidth = row->childControlHeight = true;
    row->childForceExpandWidth = row->childForceExpandHeight = true;
    row->spacing = 10;
    auto kids = Kids(g, 2, {50, 40});
    kids[0]->AddComponent<LayoutElement>()->preferredWidth = 100;
    row->Apply();
    // A child that states no size asks for none: 300 - 10 - 100 leaves 190, shared evenly.
    EXPECT_FLOAT_EQ(BoxInGroup(kids[0]).width, 195);
    // This child asks for 0 and gets half of the 190 left over; the first gets 100 + 95 = 195.
    EXPECT_FLOAT_EQ(BoxInGroup(kids[1]).width, 95);
    // The first child's 195 plus the spacing of 10.
    EXPECT_FLOAT_EQ(BoxInGroup(kids[1]).x, 205);
    EXPECT_FLOAT_EQ(BoxInGroup(kids[1]).height, 100);
    // What the row asks for is 100 + 10 + 0, from the children's wishes and not from the widths
    // they were expanded to.
    EXPECT_FLOAT_EQ(row->PreferredSize(0), 110);
    // Placing again does not feed the expanded sizes back in.
    g->rect().sizeDelta = {200, 100};
    row->Apply();
    // 200 - 10 - 100 leaves 90, so 45 each. Had the earlier widths been taken as wishes, 195 + 95
    // + 10 would already exceed the group.
    EXPECT_FLOAT_EQ(BoxInGroup(kids[1]).width, 45);
}

TEST_F(LayoutTest, ColumnStacksDownwardsAndReverses) {
    GameObject* g = Group({100, 300});
    auto* col = g->AddComponent<VerticalLayoutGroup>();
    col->spacing = 5;
    col->padding = {0, 0, 10, 0};
    col->childAlignment = TextAnchor::UpperCenter;
    auto kids = Kids(g, 3, {40, 30});
    col->Apply();
    // The top padding of 10 plus two steps of 30 + 5.
    EXPECT_FLOAT_EQ(BoxInGroup(kids[2]).y, 80);
    // Centred across the column: (100 - 40) / 2.
    EXPECT_FLOAT_EQ(BoxInGroup(kids[2]).x, 30);
    col->reverseArrangement = true;
    // Changing the setting moves nothing by itself; the children move when the group is applied.
    col->Apply();
    // Only the order is reversed. The stack still starts at the top padding, now with the last
    // child, and the first one ends up at 80.
    EXPECT_FLOAT_EQ(BoxInGroup(kids[2]).y, 10);
    EXPECT_FLOAT_EQ(BoxInGroup(kids[0]).y, 80);
}

TEST_F(LayoutTest, GroupsPlaceAgainEachFrame) {
    GameObject* g = Group({300, 100});
    g->AddComponent<HorizontalLayoutGroup>()->spacing = 10;
    auto kids = Kids(g, 2, {50, 40});
    // No Apply() here: the frame itself has to place the group, first at 50 + 10 and then, once
    // the first child is hidden, at 0.
    host.Step();
    EXPECT_FLOAT_EQ(BoxInGroup(kids[1]).x, 60);
    kids[0]->SetActive(false);
    host.Step();
    EXPECT_FLOAT_EQ(BoxInGroup(kids[1]).x, 0);
}

// A still group is not placed again frame after frame; each kind of change in it is placed once,
// at the next frame, and lands where the rule puts it. A grid of 50 x 50 cells, 10 apart, three
// columns (as the daily calendar's), and a row of 50 x 40 children 10 apart.
TEST_F(LayoutTest, StillGroupIsNotPlacedAgainAndAChangedOneIs) {
    using Kids_ = std::vector<GameObject*>;
    // One kind of change: grid selects which group the loop builds, change runs between frames,
    // and check looks at the place that the change should lead to.
    struct Case {
        const char* what;
        bool grid;
        std::function<void(GameObject* g, std::vector<GameObject*>& kids)> change;
        std::function<void(GameObject* g, std::vector<GameObject*>& kids)> check;
    };
    // The components are looked up when a case runs, because the table is built before any group
    // exists.
    auto gridOf = [](GameObject* g) { return g->GetComponent<GridLayoutGroup>(); };
    auto rowOf = [](GameObject* g) { return g->GetComponent<HorizontalLayoutGroup>(); };
    const std::vector<Case> cases = {
        {"a child added", true,
         [](GameObject* g, Kids_&) {
             MakeRect("New", g, {0, 0}, {10, 10});
         },
         [](GameObject* g, Kids_&) {
             // The new child is the fifth, so it lands in column 1 of row 1, at 60, 60. Its own 10
             // x 10 is replaced by the cell size.
             EXPECT_EQ(BoxInGroup(g->Child(4)), (Rect{60, 60, 50, 50}));
         }},
        {"a child destroyed", true, [](GameObject*, Kids_& kids) { GameObject::Destroy(kids[0]); },
         [](GameObject*, Kids_& kids) {
             // The next child moves up into the first cell. The pointer kids[0] must not be used
             // after the destroy.
             EXPECT_EQ(BoxInGroup(kids[1]), (Rect{0, 0, 50, 50}));
         }},
        {"a child hidden", true, [](GameObject*, Kids_& kids) { kids[1]->SetActive(false); },
         [](GameObject*, Kids_& kids) {
             // The third child moves from x = 120 into the hidden one's cell at 60.
             EXPECT_EQ(BoxInGroup(kids[2]), (Rect{60, 0, 50, 50}));
         }},
        {"a hidden child shown", true,
         [](GameObject*, Kids_& kids) {
             // Hidden and shown again between two frames, the child ends as active as it began.
             // The position set afterwards puts it out of its cell, so the check passes only if
             // the group really places it again.
             kids[3]->SetActive(false);
             kids[3]->SetActive(true);
             kids[3]->rect().anchoredPosition = {500, 500};
         },
         [](GameObject*, Kids_& kids) {
             EXPECT_EQ(BoxInGroup(kids[3]), (Rect{0, 60, 50, 50}));
         }},
        {"a child moved", true,
         [](GameObject*, Kids_& kids) {
             kids[2]->rect().anchoredPosition = {-300, 7};
         },
         [](GameObject*, Kids_& kids) {
             // A position set by hand does not last: the third cell starts at 2 * (50 + 10) = 120.
             EXPECT_EQ(BoxInGroup(kids[2]), (Rect{120, 0, 50, 50}));
         }},
        {"a child resized", false,
         [](GameObject*, Kids_& kids) {
             // The row does not control widths, so the child's own 80 counts and the next child
             // starts at 80 + 10.
             kids[0]->rect().sizeDelta = {80, 40};
         },
         [](GameObject*, Kids_& kids) { EXPECT_FLOAT_EQ(BoxInGroup(kids[1]).x, 90); }},
        {"a child ignored", false,
         [](GameObject*, Kids_& kids) {
             kids[0]->AddComponent<LayoutElement>()->ignoreLayout = true;
         },
         [](GameObject*, Kids_& kids) { EXPECT_FLOAT_EQ(BoxInGroup(kids[1]).x, 0); }},
        {"the grid's settings", true,
         [&](GameObject* g, Kids_&) { gridOf(g)->constraintCount = 2; },
         [](GameObject*, Kids_& kids) {
             // With two columns, the third child wraps to the start of the second row.
             EXPECT_EQ(BoxInGroup(kids[2]), (Rect{0, 60, 50, 50}));
         }},
        {"the row's spacing", false, [&](GameObject* g, Kids_&) { rowOf(g)->spacing = 30; },
         [](GameObject*, Kids_& kids) { EXPECT_FLOAT_EQ(BoxInGroup(kids[1]).x, 80); }},
        {"the group resized", false,
         [&](GameObject* g, Kids_&) {
             // Four children take 4 * 50 + 3 * 10 = 230, and aligned right the last one starts at
             // 400 - 50 = 350. With the old width of 300 it would be at 250, so the check needs
             // both changes.
             rowOf(g)->childAlignment = TextAnchor::UpperRight;
             g->rect().sizeDelta = {400, 100};  // the settings change alone is placed too
         },
         [](GameObject*, Kids_& kids) { EXPECT_FLOAT_EQ(BoxInGroup(kids[3]).x, 350); }},
        {"what a controlled child asks for", false,
         [&](GameObject* g, Kids_& kids) {
             // The first child's wish comes from its own inner row, which asks for the 70 of
             // "Inner". The next child then starts at 70 + 10 = 80, so the outer group has to
             // notice a change two levels down.
             rowOf(g)->childControlWidth = true;
             kids[0]->AddComponent<HorizontalLayoutGroup>();
             MakeRect("Inner", kids[0], {0, 0}, {70, 10});
         },
         [](GameObject*, Kids_& kids) { EXPECT_FLOAT_EQ(BoxInGroup(kids[1]).x, 80); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh group, so changes from one case do not carry over to the next.
        GameObject* g = Group({300, 200});
        LayoutGroup* group = nullptr;
        if (c.grid) {
            auto* grid = g->AddComponent<GridLayoutGroup>();
            grid->cellSize = {50, 50};
            grid->spacing = {10, 10};
            grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
            grid->constraintCount = 3;
            group = grid;
        } else {
            auto* row = g->AddComponent<HorizontalLayoutGroup>();
            row->spacing = 10;
            group = row;
        }
        auto kids = Kids(g, 4, {50, 40});
        host.Step();
        // The first frame has placed the new group; this count is the baseline for the still
        // frames and for the change.
        const uint64_t placed = group->ApplyCount();
        for (int i = 0; i < 5; ++i) host.Step();
        EXPECT_EQ(group->ApplyCount(), placed) << "a still group was placed again";
        c.change(g, kids);
        host.Step();
        host.Step();
        // At least one more placing is required, not an exact number, as two frames have passed.
        EXPECT_GT(group->ApplyCount(), placed) << "a change was not placed";
        c.check(g, kids);
        // The group's own moving of the children must not count as a change, or it would place
        // them again every frame.
        const uint64_t after = group->ApplyCount();
        for (int i = 0; i < 5; ++i) host.Step();
        EXPECT_EQ(group->ApplyCount(), after) << "the group kept placing after the change";
        // Destroyed before the next case builds its own group, with a frame in between.
        GameObject::Destroy(g);
        host.Step();
    }
}

// A start corner and axis, and where the child with the given index should land.
struct GridCase {
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    int index;
    float x, y;
};
class GridTest : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

// Seven 180 x 180 cells, three columns (the level select grid), 10 apart, in a 560-wide group.
TEST_P(GridTest, CellsFromTheStartCorner) {
    // Three columns fill the width exactly: 3 * 180 + 2 * 10 = 560. Seven cells make three rows,
    // also 560 high, which leaves 40 of the 600 free.
    GameObject* g = Group({560, 600});
    auto* grid = g->AddComponent<GridLayoutGroup>();
    grid->cellSize = {180, 180};
    grid->spacing = {10, 10};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->startCorner = GetParam().corner;
    grid->startAxis = GetParam().axis;
    // The children's own 20 x 20 must give way to the cell size.
    auto kids = Kids(g, 7, {20, 20});
    grid->Apply();
    Rect b = BoxInGroup(kids[GetParam().index]);
    EXPECT_FLOAT_EQ(b.x, GetParam().x);
    EXPECT_FLOAT_EQ(b.y, GetParam().y);
    EXPECT_FLOAT_EQ(b.width, 180);
    EXPECT_FLOAT_EQ(b.height, 180);
}

using C = GridLayoutGroup::Corner;
using A = GridLayoutGroup::Axis;
// One step is 180 + 10 = 190. Horizontally, index 4 is column 1 of row 1, so 190, 190. A lower
// corner counts from the bottom of the used rows and not of the group: index 0 lies at 2 * 190 =
// 380, not 420. From the lower right, index 6 starts the third row up, so 380, 0.
INSTANTIATE_TEST_SUITE_P(Corners, GridTest,
                         ::testing::Values(GridCase{C::UpperLeft, A::Horizontal, 0, 0, 0},
                                           GridCase{C::UpperLeft, A::Horizontal, 4, 190, 190},
                                           GridCase{C::UpperLeft, A::Horizontal, 6, 0, 380},
                                           GridCase{C::UpperRight, A::Horizontal, 0, 380, 0},
                                           GridCase{C::LowerLeft, A::Horizontal, 0, 0, 380},
                                           GridCase{C::LowerRight, A::Horizontal, 6, 380, 0},
                                           // Column by column: three rows of a column first.
                                           GridCase{C::UpperLeft, A::Vertical, 4, 190, 190},
                                           GridCase{C::UpperLeft, A::Vertical, 6, 380, 0}));

TEST_F(LayoutTest, GridPreferredSizeAndFlexibleColumns) {
    GameObject* g = Group({400, 600});
    auto* grid = g->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {20, 5};
    grid->padding = {10, 10, 0, 0};
    Kids(g, 5, {1, 1});
    int cols = 0, rows = 0;
    // The spacing is added to the inner width because the last column has no gap after it. Five
    // cells in three columns then need two rows.
    grid->GridSize(5, cols, rows);  // (380 + 20) / 120 -> 3 columns
    EXPECT_EQ(cols, 3);
    EXPECT_EQ(rows, 2);
    // The padding of 20, three cells of 100 and two gaps of 20.
    EXPECT_FLOAT_EQ(grid->PreferredSize(0), 20 + 300 + 40);
    // Two rows of 50 and one gap of 5, with no vertical padding.
    EXPECT_FLOAT_EQ(grid->PreferredSize(1), 105);
}

TEST_F(LayoutTest, ContentSizeFitterFollowsTheGroup) {
    GameObject* g = Group({10, 10});
    auto* row = g->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 4;
    row->padding = {3, 3, 0, 0};
    row->childAlignment = TextAnchor::MiddleCenter;
    auto* fit = g->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto kids = Kids(g, 3, {20, 20});
    // One call both resizes the group and places the children; no frame is stepped.
    row->Apply();
    // Padding 3 + 3, three children of 20 and two gaps of 4.
    EXPECT_FLOAT_EQ(g->Size().x, 74);
    // The fitted width leaves nothing to spare, so centring starts right at the left padding. This
    // holds only if the children are placed by the new width and not by the initial 10.
    EXPECT_FLOAT_EQ(BoxInGroup(kids[0]).x, 3);
}

}  // namespace
