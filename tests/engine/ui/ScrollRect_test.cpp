// The scroll view under the virtual clock: drag, inertia, elastic return, clamping, value events.
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using uitest::MakeImage;
using uitest::MakeRect;

namespace {

// A 400 x 400 view at the screen centre over a 400 x 1200 list whose top starts at the view's top.
class ScrollTest : public uitest::UiFixture {
protected:
    // Builds the view and its list. Y() is 0 with the list at its top and grows as the list moves
    // up, to 1200 - 400 = 800 at its end; the tests count on this range.
    ScrollTest() {
        auto* view = MakeImage("View", canvas, {0, 0}, {400, 400});
        view->gameObject()->AddComponent<RectMask>();
        content = MakeRect("Content", view->gameObject(), {0, 0}, {400, 1200});
        // Anchors and pivot both go to the top centre, so that a position of 0 lines up the two
        // top edges whatever the heights are.
        content->rect().anchorMin = content->rect().anchorMax = {0.5f, 1};
        content->rect().pivot = {0.5f, 1};
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
    }
    // Reads the list made by the constructor, even after a test has given the scroll view other
    // content.
    float Y() const { return content->rect().anchoredPosition.y; }
    GameObject* content;
    ScrollRect* scroll;
};

// The finger makes 15 moves of 20 units, one per step, so that the drag has a speed to hand over
// on release. The first move only starts the drag, which leaves 14 * 20 = 280 for the content.
TEST_F(ScrollTest, FollowsTheFingerThenCoastsToAStop) {
    EventSystem& es = *EventSystem::Get(host.scene());
    es.Push({PointerAction::Down, 0, {0, -100}, {}});
    host.Step();
    for (int i = 1; i <= 15; ++i) {
        es.Push({PointerAction::Move, 0, {0, -100 + 20.0f * i}, {}});
        host.Step();
    }
    // The content moved with the finger from where the drag began (20 units in).
    EXPECT_FLOAT_EQ(Y(), 280);
    EXPECT_GT(scroll->velocity.y, 500);
    // The release is at the point of the last move, -100 + 300 = 200, so whatever the content
    // moves beyond 280 comes from coasting and not from the finger.
    es.Push({PointerAction::Up, 0, {0, 200}, {}});
    host.Step();
    float atRelease = Y();
    EXPECT_GT(atRelease, 280);
    host.StepSeconds(0.2);
    EXPECT_GT(Y(), atRelease + 50);
    host.StepSeconds(5);
    // Exactly zero is asked for, not merely something small: the position must then hold still to
    // the last bit, as the next check needs.
    EXPECT_EQ(scroll->velocity.y, 0);
    float rest = Y();
    host.StepSeconds(0.5);
    EXPECT_EQ(Y(), rest);
    // 800 is the end of the list; the half unit leaves room for an elastic return that stops just
    // short of it.
    EXPECT_LE(rest, 800 + 0.5f);
}

// Runs the same drag twice from the same start and compares where the list is half a second after
// release, while it may still be moving.
TEST_F(ScrollTest, CoastingIsTheSameOnEveryRun) {
    TestDrag(host, Vec2{0, -100}, Vec2{0, 100}, 0.2);
    host.StepSeconds(0.5);
    float first = Y();
    content->rect().anchoredPosition.y = 0;
    // Moving the content back does not clear its speed, so any coasting left from the first run
    // has to be ended as well or it would add to the second.
    scroll->StopMovement();
    host.Step();
    TestDrag(host, Vec2{0, -100}, Vec2{0, 100}, 0.2);
    host.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Y(), first);
}

// The finger goes down from the top of the list, so Y() turns negative and a gap opens above the
// first row.
TEST_F(ScrollTest, PullingPastTheTopRubberBandsAndSpringsBack) {
    EventSystem& es = *EventSystem::Get(host.scene());
    es.Push({PointerAction::Down, 0, {0, 100}, {}});
    host.Step();
    for (int i = 1; i <= 10; ++i) {
        es.Push({PointerAction::Move, 0, {0, 100 - 20.0f * i}, {}});
        host.Step();
    }
    // Pulled 190 past the edge (after the threshold), shown much less.
    EXPECT_LT(Y(), -20);
    // The lower bound is what proves the resistance: content that followed the finger one to one
    // would be beyond -150.
    EXPECT_GT(Y(), -150);
    es.Push({PointerAction::Up, 0, {0, -100}, {}});
    host.StepSeconds(1);
    // Within a second of the release the gap must have closed and the speed be exactly zero.
    EXPECT_NEAR(Y(), 0, 0.5f);
    EXPECT_EQ(scroll->velocity.y, 0);
}

// The first fling starts at the top and need only stay within the end. The second starts 100 short
// of the end and drags by 380, so it must overshoot and then settle on 800.
TEST_F(ScrollTest, FlingPastTheBottomComesBackToTheEnd) {
    TestDrag(host, Vec2{0, -150}, Vec2{0, 150}, 0.05);
    host.StepSeconds(3);
    EXPECT_LE(Y(), 800.5f);
    content->rect().anchoredPosition.y = 700;
    host.Step();
    TestDrag(host, Vec2{0, -190}, Vec2{0, 190}, 0.05);
    host.StepSeconds(3);
    EXPECT_NEAR(Y(), 800, 0.5f);
}

// At the top a downward pull must leave the position at exactly 0, with no stretch at all.
TEST_F(ScrollTest, ClampedNeverLeavesTheBounds) {
    scroll->movementType = MovementType::Clamped;
    TestDrag(host, Vec2{0, 100}, Vec2{0, -150}, 0.2);
    EXPECT_EQ(Y(), 0);
    content->rect().anchoredPosition.y = 780;
    TestDrag(host, Vec2{0, -150}, Vec2{0, 150}, 0.05);
    // Checked after every step, because an overshoot that came and went within the second would
    // not show in the final position. The list starts 20 short of the end, so the fling is sure to
    // reach it.
    for (int i = 0; i < 60; ++i) {
        host.Step();
        ASSERT_LE(Y(), 800.001f);
    }
    EXPECT_NEAR(Y(), 800, 0.001f);
}

// The position is read straight after the drag and must be the same half a second later: no speed
// may outlive the release.
TEST_F(ScrollTest, ZeroDecelerationStopsOnRelease) {
    scroll->decelerationRate = 0;
    TestDrag(host, Vec2{0, -100}, Vec2{0, 100}, 0.2);
    float atRelease = Y();
    host.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Y(), atRelease);
}

TEST_F(ScrollTest, ReportsNormalizedPositionsAsTheContentMoves) {
    std::vector<Vec2> seen;
    // The listener holds `seen` by reference and is called from the steps below, so both must live
    // in the same scope.
    scroll->onValueChanged.AddListener([&](Vec2 p) { seen.push_back(p); });
    host.Step();
    EXPECT_TRUE(seen.empty());  // nothing moved yet
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1);
    scroll->SetVerticalNormalizedPosition(0.25f);
    // Normalized y runs from 1 at the top to 0 at the end, so 0.25 means 0.75 * 800 = 600. The
    // position changes at once, while the event is only expected after the next step.
    EXPECT_FLOAT_EQ(Y(), 600);
    host.Step();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0].y, 0.25f);
    // Moves made by code (a glide) are reported too.
    content->rect().anchoredPosition.y = 800;
    host.Step();
    // One step reports one value, so a single jump adds a single entry.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[1].y, 0);
}

// Changes the axes and then the content on a live scroll view, which must take up the new settings
// without being made again.
TEST_F(ScrollTest, AxesAndContentCanBeSwitchedWhileRunning) {
    // A vertical drag with vertical scrolling off leaves the list where it is.
    scroll->vertical = false;
    TestDrag(host, Vec2{0, -100}, Vec2{0, 100}, 0.2);
    host.StepSeconds(0.5);
    EXPECT_EQ(Y(), 0);
    // A strip of three pages, scrolled sideways.
    auto* strip = MakeRect("Strip", scroll->gameObject(), {0, 0}, {1200, 400});
    // Anchors and pivot at the left edge make x = 0 the first page; further pages lie at negative
    // x.
    strip->rect().anchorMin = strip->rect().anchorMax = {0, 0.5f};
    strip->rect().pivot = {0, 0.5f};
    scroll->content = strip;
    scroll->horizontal = true;
    scroll->decelerationRate = 0;  // no coasting, as a pager sets it
    TestDrag(host, Vec2{100, 0}, Vec2{-100, 0}, 0.2);
    // Twelve moves of 200 / 12; the drag begins at the first.
    EXPECT_NEAR(strip->rect().anchoredPosition.x, -200 + 200.0f / 12, 0.01f);
    // Y() still reads the first list, which is no longer the content and so must not have moved.
    EXPECT_EQ(Y(), 0);
}

// Process handles the event at once, so no step is needed before the check. A wheel delta of -120
// moves the content up by the same 120.
TEST_F(ScrollTest, TheWheelScrollsTheViewUnderThePointer) {
    EventSystem::Get(host.scene())->Process({PointerAction::Scroll, 0, {0, 0}, {0, -120}});
    EXPECT_FLOAT_EQ(Y(), 120);
}

}  // namespace

namespace {

TEST_F(ScrollTest, AButtonInTheListScrollsItWhenDraggedAndClicksWhenTapped) {
    int clicks = 0;
    auto* cell = MakeImage("Cell", content, {0, -100}, {300, 150});
    auto* button = cell->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([&] { ++clicks; });
    // The drag has to be carried out for the rest to mean anything, so a failure here ends the
    // test.
    ASSERT_TRUE(TestDrag(host, Vec2{0, 100}, Vec2{0, 250}, 0.2));
    EXPECT_EQ(clicks, 0);
    // Twelve moves of 12.5, the first of which only starts the drag, carry the content at least
    // 137.5.
    EXPECT_GT(Y(), 100);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(cell->tint, button->normalColor);
    host.StepSeconds(3);
    // The tap names the cell by its path, so it works wherever the list has come to rest.
    EXPECT_TRUE(host.Tap("Canvas/View/Content/Cell"));
    EXPECT_EQ(clicks, 1);
}

// The assertion first makes sure there is coasting to stop. The pointer is never released, so the
// content must stay in place while the press is held.
TEST_F(ScrollTest, APressStopsTheCoasting) {
    TestDrag(host, Vec2{0, -150}, Vec2{0, 150}, 0.1);
    ASSERT_GT(scroll->velocity.y, 0);
    EventSystem::Get(host.scene())->Process({PointerAction::Down, 0, {0, 0}, {}});
    EXPECT_EQ(scroll->velocity.y, 0);
    float y = Y();
    host.StepSeconds(0.3);
    EXPECT_EQ(Y(), y);
}

}  // namespace

namespace {

// A pager-like controller beside the scroll view: it passes drags on only once it has decided.
class Forwarder : public Behaviour,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler {
public:
    // Has to be set before `pass` is turned on, since the handlers use it unchecked.
    ScrollRect* target = nullptr;
    bool pass = false;
    // `pass` is looked at anew in each of the three handlers, so changing it in the middle of a
    // drag would hand the target only part of the sequence.
    void OnBeginDrag(PointerEventData& e) override {
        if (pass) target->OnBeginDrag(e);
    }
    void OnDrag(PointerEventData& e) override {
        if (pass) target->OnDrag(e);
    }
    void OnEndDrag(PointerEventData& e) override {
        if (pass) target->OnEndDrag(e);
    }
};

TEST_F(ScrollTest, AControllerBesideTheViewDecidesWhichDragsItGets) {
    auto* fwd = scroll->gameObject()->AddComponent<Forwarder>();
    fwd->target = scroll;
    scroll->forwardedDragsOnly = true;
    // Without coasting the final position is the dragged distance alone, which makes an exact
    // check possible: 200 less the first of twelve moves, about 183.33.
    scroll->decelerationRate = 0;
    TestDrag(host, Vec2{0, -100}, Vec2{0, 100}, 0.2);
    EXPECT_EQ(Y(), 0);  // the controller held it back
    fwd->pass = true;
    TestDrag(host, Vec2{0, -100}, Vec2{0, 100}, 0.2);
    EXPECT_NEAR(Y(), 200 - 200.0f / 12, 0.01f);
}

}  // namespace
