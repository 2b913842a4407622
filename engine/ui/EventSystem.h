// Pointer input: raw pointer events in, ray casts to the top-most target, and handler dispatch.
//
// Events are queued with PushPointerEvent and handled in the scene's Input phase. A down goes to
// the nearest object (the hit itself or an ancestor) with an IPointerDownHandler; the up goes back
// to that object, and a click follows when the pointer comes up over the pressed object's subtree
// without a drag having begun. Once the pointer moves more than dragThreshold from where it went
// down, begin-drag, drag and end-drag go to the nearest object (hit or ancestor) with an
// IDragHandler, so a button inside a scroll view scrolls the view when dragged and is not clicked.
// An event goes to every enabled handler component of the receiving object, in component order.
#pragma once

#include <deque>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine {
class Scene;
class TestHost;
}  // namespace engine

namespace engine::ui {

enum class PointerAction { Down, Move, Up, Scroll, Cancel };

// A raw pointer event, in scene-root units (ScreenMapping::FromPixels converts window pixels).
struct PointerInput {
    PointerAction action = PointerAction::Down;
    int pointerId = 0;
    Vec2 position;
    Vec2 scrollDelta;  // Scroll only, in units
};

// Queues an event for the current scene's event system (made on first use).
void PushPointerEvent(const PointerInput& input);

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       // now
    Vec2 delta;          // since the last event of this pointer
    Vec2 pressPosition;  // where it went down
    Vec2 scrollDelta;
    GameObject* pointerCurrentRaycast = nullptr;  // hit under the pointer now
    GameObject* pointerPressRaycast = nullptr;    // hit where it went down
    GameObject* pointerPress = nullptr;           // receiver of down/up/click
    GameObject* pointerDrag = nullptr;            // receiver of the drag events
    bool dragging = false;
    bool eligibleForClick = false;
    double clickTime = 0;
    // The component the event system is calling now (a handler that forwards the event to another
    // component leaves it pointing at itself).
    const Component* currentHandler = nullptr;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
// Sent on pointer down to the object that would receive a drag (a scroll view stops coasting).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

// The top-most ray-cast target under a point (scene-root units): graphics in reverse draw order,
// skipping inactive objects, disabled graphics, graphics with raycastTarget off, subtrees under a
// CanvasGroup with blocksRaycasts off and points outside an enclosing RectMask. Null when none.
GameObject* Raycast(Scene& scene, Vec2 position);

// Lives on a root object "EventSystem" that Get makes when the scene has none.
class EventSystem : public Behaviour {
public:
    static EventSystem* Get(Scene& scene);

    // Distance in units the pointer must move from its down position before a drag begins.
    float dragThreshold = 10;

    void Push(const PointerInput& input) { queue_.push_back(input); }
    // Handles every queued event now (the Input phase does this each frame).
    void ProcessQueue();
    // Handles one event now, bypassing the queue.
    void Process(const PointerInput& input);
    bool IsPointerDown(int pointerId) const;
    // Pointer events handled since the start (the keyboard-only automatic player reports it).
    long long eventsProcessed = 0;

    const char* TypeName() const override { return "EventSystem"; }
    void OnEnable() override;
    void OnDisable() override;

private:
    struct PointerState {
        int id = 0;
        bool down = false;
        Handle<GameObject> press, pressRaycast, drag;
        PointerEventData data;
    };
    PointerState& StateFor(int id);
    void Refresh(PointerEventData& data, PointerState& st);
    std::vector<PointerInput> queue_;
    std::deque<PointerState> pointers_;  // stable references while handlers run
    int systemId_ = 0;
};

// Taps `target` for tests: ray-casts at its rectangle's world centre and, when the hit is the
// target, inside it, or one of its ancestors, delivers down and up there at once. Returns false
// when something else is on top, nothing is hit, or no interactable click or down handler takes it.
bool TapObject(GameObject* target);
// The same, but where a player would tap: at the centre when the target is on top there, else at
// the first point of a grid over its rectangle where it is (another object's corner may cover
// the centre). False when no point of it is on top.
bool TapShownPart(GameObject* target);
// Sets host.tapDriver to TapObject.
void InstallTestDriver(TestHost& host);
// Drags a pointer from `from` to `to` (scene-root units) over `seconds` of frames, stepping the
// host: down, one move per frame on a straight line, up at the end. Returns whether the down hit
// anything.
bool TestDrag(TestHost& host, Vec2 from, Vec2 to, double seconds, int pointerId = 0);
// The same, starting at the world centre of the object at path.
bool TestDrag(TestHost& host, std::string_view path, Vec2 delta, double seconds);

}  // namespace engine::ui
