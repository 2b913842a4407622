// The keyboard focus: the reading order and the arrows' nearest rule on rectangles; Tab, the
// arrows, Enter and Space on a screen with a dialog over it; groups as one Tab stop; the ring.
#include "engine/ui/Focus.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using uitest::MakeImage;

namespace {

// Rectangles by centre and size (y up).
Rect At(float cx, float cy, float w = 100, float h = 60) {
    return {cx - w / 2, cy - h / 2, w, h};
}

TEST(FocusRules, ReadingOrderIsRowsFromTheTopLeftToRight) {
    const struct {
        const char* name;
        std::vector<Rect> rects;
        std::vector<size_t> order;
    } cases[] = {
        {"one row given right to left", {At(200, 0), At(0, 0), At(-200, 0)}, {2, 1, 0}},
        {"two rows", {At(0, -100), At(-200, 100), At(200, 100)}, {1, 2, 0}},
        // 20 units lower than its neighbour (less than half of 60): the same row.
        {"a row a little uneven", {At(100, -20), At(-100, 0), At(0, -300)}, {1, 0, 2}},
        // 40 units lower (more than half of 60): the next row, though further left.
        {"a lower row", {At(100, 0), At(-100, -40)}, {0, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadingOrder(c.rects), c.order) << c.name;
}

TEST(FocusRules, TheArrowGoesToTheNearestAheadWeighingDistanceAsideTwice) {
    // A 3 x 2 grid of cells 100 apart, and a far button under it.
    const std::vector<Rect> grid = {At(-100, 50), At(0, 50),    At(100, 50),  At(-100, -50),
                                    At(0, -50),   At(100, -50), At(150, -400)};
    const struct {
        const char* name;
        int from;
        Vec2 dir;
        int expected;
    } cases[] = {
        {"right along the row", 0, {1, 0}, 1},
        {"left along the row", 2, {-1, 0}, 1},
        {"down the column", 1, {0, -1}, 4},
        {"up from the bottom row", 5, {0, 1}, 2},
        {"nothing left of the first", 0, {-1, 0}, -1},
        {"nothing above the top row", 1, {0, 1}, -1},
        {"down from the bottom row to the far button", 5, {0, -1}, 6},
        // Right of the last cell of the top row: the bottom row's cells lie 100 down and only
        // those ahead count (the far button lies 50 ahead but 450 aside).
        {"right off the row's end", 2, {1, 0}, 6},
    };
    for (const auto& c : cases) {
        std::vector<bool> skip(grid.size(), false);
        skip[static_cast<size_t>(c.from)] = true;
        EXPECT_EQ(NearestInDirection(grid, grid[static_cast<size_t>(c.from)], c.dir, skip),
                  c.expected)
            << c.name;
    }
    // A neighbour a little higher but further ahead loses to one straight ahead.
    EXPECT_EQ(NearestInDirection({At(100, 40), At(160, 0)}, At(0, 0), {1, 0}), 1);
}

class FocusTest : public uitest::UiFixture {
protected:
    FocusNavigator& Nav() { return *FocusNavigator::Get(host.scene()); }
    Button* MakeButton(const char* name, GameObject* parent, Vec2 pos, int* clicks) {
        auto* img = MakeImage(name, parent, pos, {160, 80});
        auto* b = img->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    void Press(Key key, bool shift = false) {
        host.scene().PressKey(key, shift);
        host.Step();
    }
    GameObject* Focused() { return Nav().Focused(); }
};

TEST_F(FocusTest, TabAndArrowsMoveByPlaceEnterAndSpacePressAndADialogOwnsTheKeys) {
    int clicks[4] = {};
    // A screen: two buttons side by side, a third under them (made in another order).
    Button* low = MakeButton("Low", canvas, {0, -200}, &clicks[2]);
    Button* right = MakeButton("Right", canvas, {150, 100}, &clicks[1]);
    Button* left = MakeButton("Left", canvas, {-150, 100}, &clicks[0]);
    right->defaultFocus = true;
    // The first key shows the ring where the focus starts: the screen's default.
    Press(Key::Tab);
    EXPECT_EQ(Focused(), right->gameObject());
    EXPECT_TRUE(Nav().ringShown());
    Press(Key::Tab);
    EXPECT_EQ(Focused(), low->gameObject());
    Press(Key::Tab);
    EXPECT_EQ(Focused(), left->gameObject()) << "Tab wraps round to the first";
    Press(Key::Tab, true);
    EXPECT_EQ(Focused(), low->gameObject()) << "Shift+Tab goes back";
    Press(Key::Up);
    EXPECT_TRUE(Focused() == left->gameObject() || Focused() == right->gameObject());
    Press(Key::Right);
    EXPECT_EQ(Focused(), right->gameObject());
    Press(Key::Right);
    EXPECT_EQ(Focused(), right->gameObject()) << "nothing further right: the focus stays";
    Press(Key::Enter);
    Press(Key::Space);
    EXPECT_EQ(clicks[1], 2);
    EXPECT_EQ(clicks[0] + clicks[2], 0);

    // A dialog with a blocker over the whole screen: only its button takes the focus and the keys.
    GameObject* dialog = MakeImage("Dialog", canvas, {0, 0}, {720, 1280})->gameObject();
    Button* ok = MakeButton("Ok", dialog, {0, 0}, &clicks[3]);
    host.Step();
    EXPECT_EQ(Focused(), ok->gameObject()) << "the focus moves into the dialog that opened";
    Press(Key::Tab);
    Press(Key::Left);
    EXPECT_EQ(Focused(), ok->gameObject());
    Press(Key::Enter);
    EXPECT_EQ(clicks[3], 1);
    EXPECT_EQ(clicks[1], 2);
    // The dialog goes: the focus comes back where it was.
    GameObject::Destroy(dialog);
    host.Step(2);
    EXPECT_EQ(Focused(), right->gameObject());
    // A disabled button is passed over.
    low->interactable = false;
    Press(Key::Down);
    EXPECT_EQ(Focused(), right->gameObject());
    Press(Key::Tab);
    EXPECT_EQ(Focused(), left->gameObject());
}

TEST_F(FocusTest, AGroupIsOneTabStopAndTheArrowsLeaveItOnlyWhereNoMemberLies) {
    int clicks = 0;
    Button* top = MakeButton("Top", canvas, {0, 400}, &clicks);
    GameObject* grid = uitest::MakeRect("Grid", canvas, {0, 0}, {600, 400});
    grid->AddComponent<FocusGroup>();
    std::vector<Button*> cells;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            cells.push_back(
                MakeButton("Cell", grid, {-200.0f + 200 * col, 100.0f - 200 * row}, &clicks));
    Button* bottom = MakeButton("Bottom", canvas, {0, -400}, &clicks);
    Press(Key::Tab);  // shows the ring: nothing is default, so the first in order
    EXPECT_EQ(Focused(), top->gameObject());
    Press(Key::Tab);
    EXPECT_EQ(Focused(), cells[0]->gameObject());
    Press(Key::Tab);
    EXPECT_EQ(Focused(), bottom->gameObject()) << "the group's other cells are no Tab stops";
    Press(Key::Tab, true);
    EXPECT_EQ(Focused(), cells[0]->gameObject());
    Press(Key::Right);
    Press(Key::Down);
    EXPECT_EQ(Focused(), cells[4]->gameObject());
    Press(Key::Down);
    EXPECT_EQ(Focused(), bottom->gameObject()) << "no cell below: the arrow leaves the group";
    Press(Key::Tab, true);
    EXPECT_EQ(Focused(), cells[4]->gameObject()) << "the group is entered where it was left";
}

TEST_F(FocusTest, TheRingFollowsTheFocusAndAPointerPutsItAway) {
    int clicks = 0;
    Button* a = MakeButton("A", canvas, {-150, 0}, &clicks);
    Button* b = MakeButton("B", canvas, {150, 0}, &clicks);
    a->defaultFocus = true;
    host.Step();
    GameObject* ring = host.Find("FocusRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->activeSelf()) << "no ring before a key";
    Press(Key::Right);
    EXPECT_EQ(Focused(), a->gameObject()) << "the first arrow only shows where the focus is";
    EXPECT_TRUE(ring->activeSelf());
    Press(Key::Right);
    EXPECT_EQ(Focused(), b->gameObject());
    host.Step();
    // Around the button, standing off it, and over everything.
    const Rect r = ring->LocalRect();
    EXPECT_NEAR(ring->WorldPosition().x, 150, 0.01);
    EXPECT_NEAR(r.width, 160 + 2 * FocusNavigator::kRingMargin, 0.01);
    EXPECT_NEAR(r.height, 80 + 2 * FocusNavigator::kRingMargin, 0.01);
    EXPECT_EQ(host.scene().Roots().back().get(), ring);
    EXPECT_EQ(Raycast(host.scene(), {150, 0}), b->gameObject()) << "the ring takes no taps";
    EXPECT_TRUE(host.Tap("Canvas/A"));
    host.Step();
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_EQ(clicks, 1);
}

// A control whose centre lies under another's corner still takes the focus where it shows; one
// wholly under another, or off the screen, or masked away by a scroll view, does not.
// Regression: with the focus once on a banner that stays over everything, a dialog opened from
// another button, or the next screen, left the ring on the banner.
TEST_F(FocusTest, ADialogOpenedFromAButtonTakesTheFocusThoughAnEarlierOneIsStillUncovered) {
    int clicks = 0;
    Button* open = MakeButton("Open", canvas, {0, 200}, &clicks);
    Button* banner = MakeButton("Banner", canvas, {0, -560}, &clicks);
    Press(Key::Tab);
    Nav().SetFocus(banner->gameObject());
    Nav().SetFocus(open->gameObject());
    // The dialog covers Open but leaves the banner (drawn after it, over it) reachable.
    GameObject* dialog = MakeImage("Dialog", canvas, {0, 100}, {720, 900})->gameObject();
    Button* close = MakeButton("Close", dialog, {0, 0}, &clicks);
    banner->gameObject()->SetAsLastSibling();
    host.Step(2);
    EXPECT_EQ(Focused(), close->gameObject()) << "the ring is on " << Focused()->name();
    // It goes: the focus comes back to the button that opened it.
    GameObject::Destroy(dialog);
    host.Step(2);
    EXPECT_EQ(Focused(), open->gameObject());

    // A screen that takes the place of another (Open's screen hidden) starts on its default, not
    // on the banner focused before.
    GameObject* next = MakeImage("Next", canvas, {0, 100}, {720, 900})->gameObject();
    Button* first = MakeButton("First", next, {0, 200}, &clicks);
    Button* wanted = MakeButton("Wanted", next, {0, -200}, &clicks);
    wanted->defaultFocus = true;
    (void)first;
    banner->gameObject()->SetAsLastSibling();
    open->gameObject()->SetActive(false);
    host.Step(2);
    EXPECT_EQ(Focused(), wanted->gameObject()) << "the ring is on " << Focused()->name();
}

TEST_F(FocusTest, OnlyWhatAPointerCouldReachTakesTheFocus) {
    int clicks = 0;
    Button* low = MakeButton("Low", canvas, {0, 0}, &clicks);
    MakeButton("Corner", canvas, {40, 20}, &clicks);  // over Low's centre, not all of it
    Button* buried = MakeButton("Buried", canvas, {0, -300}, &clicks);
    MakeImage("Cover", canvas, {0, -300}, {300, 200});  // over all of Buried
    Button* away = MakeButton("Away", canvas, {2000, 0}, &clicks);
    GameObject* view = MakeImage("View", canvas, {0, 400}, {400, 100})->gameObject();
    view->AddComponent<RectMask>();
    Button* clipped = MakeButton("Clipped", view, {0, 200}, &clicks);  // outside the mask
    host.Step();
    std::vector<GameObject*> objects;
    for (const FocusItem& item : Nav().Candidates()) objects.push_back(item.object);
    auto has = [&](Button* b) {
        return std::find(objects.begin(), objects.end(), b->gameObject()) != objects.end();
    };
    EXPECT_TRUE(has(low));
    EXPECT_FALSE(has(buried));
    EXPECT_FALSE(has(away));
    EXPECT_FALSE(has(clipped));
}

TEST_F(FocusTest, KeysTheFocusDoesNotUseAreLeftForTheFrame) {
    int clicks = 0;
    MakeButton("A", canvas, {0, 0}, &clicks)->defaultFocus = true;
    host.scene().PressKey(Key::PageDown);
    host.Step();
    EXPECT_TRUE(host.scene().KeyDown(Key::PageDown));
    host.Step();
    EXPECT_FALSE(host.scene().KeyDown(Key::PageDown));
    host.scene().PressKey(Key::Enter);
    host.Step();
    EXPECT_FALSE(host.scene().KeyDown(Key::Enter)) << "the focus used it";
    EXPECT_EQ(clicks, 1);
}

}  // namespace
