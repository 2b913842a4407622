// Pointer events: ray casts pick the top-most target; clicks, drags and the test tap driver.
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using uitest::MakeImage;
using uitest::MakeRect;

namespace {

class EventTest : public uitest::UiFixture {
protected:
    EventSystem& Events() { return *EventSystem::Get(host.scene()); }
    void Send(PointerAction a, Vec2 p, int id = 0) { Events().Process({a, id, p, {}}); }
    GameObject* Hit(Vec2 p) { return Raycast(host.scene(), p); }
    Button* MakeButton(const char* name, GameObject* parent, Vec2 pos, Vec2 size, int* clicks) {
        auto* img = MakeImage(name, parent, pos, size);
        auto* b = img->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(EventTest, RaycastFindsTheTopMostTarget) {
    auto* a = MakeImage("A", canvas, {0, 0}, {100, 100});
    auto* c = MakeImage("C", a->gameObject(), {0, 0}, {20, 20});
    auto* b = MakeImage("B", canvas, {30, 0}, {100, 100});
    EXPECT_EQ(Hit({40, 0}), b->gameObject());   // later sibling on top
    EXPECT_EQ(Hit({-40, 0}), a->gameObject());  // only A there
    EXPECT_EQ(Hit({0, 0}), b->gameObject());    // B covers A's child too
    EXPECT_EQ(Hit({500, 500}), nullptr);
    b->raycastTarget = false;
    EXPECT_EQ(Hit({0, 0}), c->gameObject());  // a child is over its parent
    b->raycastTarget = true;
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Hit({40, 0}), a->gameObject());
    b->gameObject()->SetActive(true);
    b->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(Hit({40, 0}), a->gameObject());
    c->gameObject()->rect().localScale = {0, 0};  // shrunk away: not under any point
    EXPECT_EQ(Hit({0, 0}), a->gameObject());
    // Labels do not catch the pointer unless asked to.
    MakeRect("Label", canvas, {0, 0}, {300, 300})->AddComponent<Text>()->text = "x";
    EXPECT_EQ(Hit({0, 0}), a->gameObject());
}

// A free tile whose centre lies under a higher tile's corner: a tap at the centre reaches the
// other tile, the automatic player's tap finds a point of the tile that is on top.
TEST_F(EventTest, TapShownPartTapsWhereTheTargetIsOnTop) {
    int lowClicks = 0;
    int highClicks = 0;
    Button* low = MakeButton("Low", canvas, {0, 0}, {90, 120}, &lowClicks);
    MakeButton("High", canvas, {40, 30}, {90, 120}, &highClicks);  // covers Low's centre
    EXPECT_TRUE(TapObject(low->gameObject()) == false);
    EXPECT_TRUE(TapShownPart(low->gameObject()));
    EXPECT_EQ(lowClicks, 1);
    EXPECT_EQ(highClicks, 0);
    // Wholly covered: no point to tap.
    Button* hidden = MakeButton("Hidden", canvas, {300, 300}, {40, 40}, &lowClicks);
    MakeButton("Cover", canvas, {300, 300}, {60, 60}, &highClicks);
    EXPECT_FALSE(TapShownPart(hidden->gameObject()));
    EXPECT_EQ(lowClicks, 1);
}

TEST_F(EventTest, RaycastIgnoresWhatAMaskHides) {
    auto* view = MakeImage("View", canvas, {0, 0}, {100, 100});
    view->gameObject()->AddComponent<RectMask>();
    auto* item = MakeImage("Item", view->gameObject(), {60, 0}, {60, 60});
    auto* below = MakeImage("Below", canvas, {0, 0}, {400, 400});
    below->gameObject()->SetAsFirstSibling();
    EXPECT_EQ(Hit({40, 0}), item->gameObject());
    // The part of Item outside the view is not there for the pointer: what lies beneath is hit.
    EXPECT_EQ(Hit({80, 0}), below->gameObject());
}

TEST_F(EventTest, ClickNeedsUpOverThePressedObject) {
    int clicks = 0, other = 0;
    auto* b = MakeButton("B", canvas, {0, 0}, {100, 100}, &clicks);
    MakeButton("Other", canvas, {300, 0}, {100, 100}, &other);
    auto* img = b->gameObject()->GetComponent<Image>();
    Send(PointerAction::Down, {0, 0});
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(img->tint, b->pressedColor);
    Send(PointerAction::Up, {5, 5});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(img->tint, b->normalColor);
    // Down on one button, up on another: neither clicks.
    Send(PointerAction::Down, {0, 0});
    Send(PointerAction::Up, {300, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(other, 0);
    EXPECT_FALSE(b->IsPressed());
}

TEST_F(EventTest, ListenersRunInOrderAndNotWhenNotInteractable) {
    std::vector<int> order;
    auto* b = MakeImage("B", canvas, {0, 0}, {100, 100})->gameObject()->AddComponent<Button>();
    b->onClick.AddListener([&] { order.push_back(1); });
    b->onClick.AddListener([&] { order.push_back(2); });
    Send(PointerAction::Down, {0, 0});
    Send(PointerAction::Up, {0, 0});
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    b->interactable = false;
    Send(PointerAction::Down, {0, 0});
    Send(PointerAction::Up, {0, 0});
    EXPECT_EQ(order.size(), 2u);
    host.Step();
    EXPECT_EQ(b->gameObject()->GetComponent<Image>()->tint, b->disabledColor);
}

// Records the drag events it gets and where.
class DragProbe : public Behaviour,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler,
                  public IPointerClickHandler {
public:
    std::vector<std::string> events;
    void OnBeginDrag(PointerEventData& e) override { events.push_back("begin@" + Str(e.position)); }
    void OnDrag(PointerEventData& e) override { events.push_back("drag@" + Str(e.position)); }
    void OnEndDrag(PointerEventData& e) override { events.push_back("end@" + Str(e.position)); }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
    static std::string Str(Vec2 p) {
        return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    }
};

TEST_F(EventTest, DragsGoToTheNearestDragHandlerAfterTheThreshold) {
    auto* area = MakeRect("Area", canvas, {0, 0}, {400, 400});
    auto* probe = area->AddComponent<DragProbe>();
    int clicks = 0;
    MakeButton("Btn", area, {0, 0}, {100, 100}, &clicks);
    Send(PointerAction::Down, {0, 0});
    Send(PointerAction::Move, {0, 6});  // under the threshold: nothing yet
    EXPECT_TRUE(probe->events.empty());
    Send(PointerAction::Move, {0, 12});
    Send(PointerAction::Move, {0, 30});
    Send(PointerAction::Up, {0, 30});
    EXPECT_EQ(probe->events,
              (std::vector<std::string>{"begin@0,12", "drag@0,12", "drag@0,30", "end@0,30"}));
    EXPECT_EQ(clicks, 0);  // the drag took the pointer from the button
    // A wobble under the threshold is still a click.
    probe->events.clear();
    Send(PointerAction::Down, {0, 0});
    Send(PointerAction::Move, {4, 4});
    Send(PointerAction::Up, {4, 4});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(probe->events.empty());
}

TEST_F(EventTest, ClicksBubbleToAnAncestorHandler) {
    auto* tile = MakeRect("Tile", canvas, {0, 0}, {80, 114});
    auto* probe = tile->AddComponent<DragProbe>();
    MakeImage("Face", tile, {0, 0}, {80, 114});
    EXPECT_TRUE(host.Tap("Canvas/Tile/Face"));
    EXPECT_EQ(probe->events, (std::vector<std::string>{"click"}));
}

TEST_F(EventTest, TapDriverRefusesCoveredDisabledAndMissingTargets) {
    int clicks = 0;
    auto* b = MakeButton("Play", canvas, {0, 0}, {100, 100}, &clicks);
    MakeRect("Group", canvas, {0, 0}, {10, 10});
    EXPECT_TRUE(host.Tap("Canvas/Play"));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(host.Tap("Canvas/Nothing"));
    EXPECT_FALSE(host.Tap("Canvas/Group"));  // nothing there takes a tap
    b->interactable = false;
    EXPECT_FALSE(host.Tap("Canvas/Play"));
    b->interactable = true;
    canvas->AddComponent<CanvasGroup>()->SetInteractable(false);
    EXPECT_FALSE(host.Tap("Canvas/Play"));
    canvas->GetComponent<CanvasGroup>()->SetInteractable(true);
    auto* cover = MakeImage("Cover", canvas, {0, 0}, {720, 1280});
    EXPECT_FALSE(host.Tap("Canvas/Play"));
    cover->raycastTarget = false;
    EXPECT_TRUE(host.Tap("Canvas/Play"));
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventTest, QueuedEventsAreHandledInTheNextFramesInputPhase) {
    int clicks = 0;
    MakeButton("B", canvas, {0, 0}, {100, 100}, &clicks);
    PushPointerEvent({PointerAction::Down, 3, {0, 0}, {}});
    PushPointerEvent({PointerAction::Up, 3, {0, 0}, {}});
    EXPECT_EQ(clicks, 0);
    host.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventTest, TwoPointersAreTrackedApart) {
    int a = 0, b = 0;
    MakeButton("A", canvas, {-200, 0}, {100, 100}, &a);
    MakeButton("B", canvas, {200, 0}, {100, 100}, &b);
    Send(PointerAction::Down, {-200, 0}, 1);
    Send(PointerAction::Down, {200, 0}, 2);
    Send(PointerAction::Up, {200, 0}, 2);
    EXPECT_TRUE(Events().IsPointerDown(1));
    Send(PointerAction::Up, {-200, 0}, 1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

}  // namespace
