// Pointer input: ray casts, press / click / drag tracking and handler dispatch; the test tap
// driver.
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TestHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Frame.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Kinds.h"

namespace engine::ui {
namespace {

// Turns raw pointer input into handler calls on scene objects. Input normally waits in a queue
// until the scene's Input phase, where ProcessQueue passes each event to Process; the tap helpers
// call Process directly. Process ray-casts the position, walks up from the hit to find a receiver
// and runs its handlers, keeping one PointerState per pointer id between events. A Down sets up
// that state, Move and Up do nothing without it, and Up or Cancel clears it. Handlers can destroy
// objects, so the raw pointers in the event data are refreshed from handles between dispatches.
constexpr int kTapPointerId = -1000;

// A component that is not a Behaviour has no enabled flag to read, so it counts as live.
bool Live(const Component* c) {
    auto* b = dynamic_cast<const Behaviour*>(c);
    return !b || b->enabled();
}

// The nearest object from go up (go included) with an enabled component implementing I.
template <class I>
GameObject* FindHandler(GameObject* go) {
    // An inactive object is passed over rather than ending the walk, since an ancestor above it
    // may still be active.
    for (GameObject* p = go; p; p = p->parent()) {
        if (!p->activeInHierarchy()) continue;
        for (auto& c : p->Components())
            if (dynamic_cast<I*>(c.get()) && Live(c.get())) return p;
    }
    return nullptr;
}

// Calls fn on every enabled component of go implementing I; false when there was none.
template <class I, class Fn>
bool Execute(GameObject* go, PointerEventData& data, Fn fn) {
    if (!go || !go->activeInHierarchy()) return false;
    bool any = false;
    // Handlers may add components; walk by index over the list as it is.
    for (size_t i = 0; i < go->Components().size(); ++i) {
        Component* c = go->Components()[i].get();
        if (auto* h = dynamic_cast<I*>(c); h && Live(c)) {
            any = true;
            data.currentHandler = c;
            fn(*h);
            data.currentHandler = nullptr;
        }
    }
    return any;
}

// Depth-first search of one subtree, front to back. Each call builds its own frame from the
// parent's, so the point p stays in root units throughout and is converted to local units only for
// the tests.
GameObject* RaycastNode(GameObject& go, const Frame& parent, Vec2 p) {
    if (!go.activeSelf() || go.IsDestroying()) return nullptr;
    Frame f = ChildFrame(parent, go);
    Graphic* graphic = nullptr;
    for (auto& c : go.Components()) {
        Component* comp = c.get();
        switch (KindOf(comp)) {
            case UiKind::Graphic:
                // The first enabled graphic in component order stands for the object; later ones
                // are not hit-tested.
                if (auto* g = static_cast<Graphic*>(comp); !graphic && g->enabled()) graphic = g;
                break;
            case UiKind::Group:
                // Returning here, before the children are visited, is what removes the whole
                // subtree from the search and not just this object.
                if (auto* group = static_cast<CanvasGroup*>(comp);
                    group->enabled() && !group->blocksRaycasts)
                    return nullptr;
                break;
            case UiKind::Mask:
                // A mask cuts off its children as well as its own graphic: a point outside its
                // rectangle, or one that cannot be mapped to local units, ends the search of this
                // branch.
                if (static_cast<RectMask*>(comp)->enabled()) {
                    Vec2 local;
                    if (!ToLocal(f.world, p, local) || !f.LocalRect().Contains(local))
                        return nullptr;
                }
                break;
            case UiKind::Other:
                break;
        }
    }
    // Children draw over their parent and later siblings over earlier ones, so the last child is
    // asked first and the object's own graphic only after all of them. The index is unsigned,
    // hence the decrement inside the condition.
    for (size_t i = go.ChildCount(); i-- > 0;)
        if (GameObject* hit = RaycastNode(*go.Child(i), f, p)) return hit;
    if (graphic && graphic->raycastTarget) {
        Vec2 local;
        if (ToLocal(f.world, p, local) && f.LocalRect().Contains(local) && graphic->HitTest(local))
            return &go;
    }
    return nullptr;
}

}  // namespace

GameObject* Raycast(Scene& scene, Vec2 position) {
    Frame screen = ScreenFrame(scene.screenSize);
    const auto& roots = scene.Roots();
    for (size_t i = roots.size(); i-- > 0;)
        if (GameObject* hit = RaycastNode(*roots[i], screen, position)) return hit;
    return nullptr;
}

void PushPointerEvent(const PointerInput& input) {
    Scene* scene = Scene::Current();
    if (!scene) return;
    if (EventSystem* es = EventSystem::Get(*scene)) es->Push(input);
}

// Only root objects are searched, and one being destroyed is passed over, so a replacement can be
// made while the old one goes away.
EventSystem* EventSystem::Get(Scene& scene) {
    for (auto& root : scene.Roots())
        if (!root->IsDestroying())
            if (auto* es = root->GetComponent<EventSystem>()) return es;
    // GameObject::Create takes no scene argument, so a missing system is made only when the
    // requested scene is the current one.
    if (Scene::Current() != &scene) {
        LogError("EventSystem::Get: the scene is not the current one");
        return nullptr;
    }
    GameObject* go = GameObject::Create("EventSystem");
    return go ? go->AddComponent<EventSystem>() : nullptr;
}

void EventSystem::OnEnable() {
    systemId_ = gameObject()->scene()->AddSystem(SystemPhase::Input, [this] { ProcessQueue(); });
}

// The registered callback captures this, so it must be removed before the component goes. Queued
// events and held presses are dropped without an up or cancel reaching their receivers.
void EventSystem::OnDisable() {
    if (systemId_) gameObject()->scene()->RemoveSystem(systemId_);
    systemId_ = 0;
    queue_.clear();
    pointers_.clear();
}

void EventSystem::ProcessQueue() {
    // Handlers may queue more events; those wait for the next frame.
    auto batch = std::move(queue_);
    // A moved-from vector is valid but its contents are unspecified; clearing it guarantees that
    // handlers push into an empty queue.
    queue_.clear();
    for (auto& e : batch) Process(e);
}

bool EventSystem::IsPointerDown(int pointerId) const {
    for (auto& p : pointers_)
        if (p.id == pointerId) return p.down;
    return false;
}

// Finds the pointer's entry or appends one. Entries outlive the release and are reused by the next
// press with the same id. Appending to a deque keeps references to its elements valid, so a
// handler may bring in a new pointer while Process holds a state.
EventSystem::PointerState& EventSystem::StateFor(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return p;
    PointerState& st = pointers_.emplace_back();
    st.id = id;
    st.data.pointerId = id;
    return st;
}

// Points the event data's object fields at the live objects of the state.
void EventSystem::Refresh(PointerEventData& data, PointerState& st) {
    data.pointerPress = st.press.Get();
    data.pointerPressRaycast = st.pressRaycast.Get();
    data.pointerDrag = st.drag.Get();
}

void EventSystem::Process(const PointerInput& input) {
    Scene* scene = gameObject()->scene();
    ++eventsProcessed;
    // A pointer at work: the keyboard's focus ring steps aside until the next focus key.
    if (input.action == PointerAction::Down)
        if (FocusNavigator* nav = FocusNavigator::Find(*scene)) nav->NotePointerDown();
    PointerState& st = StateFor(input.pointerId);
    PointerEventData& d = st.data;
    switch (input.action) {
        case PointerAction::Down: {
            // A second Down without an Up first cancels the old press, so its receiver still gets
            // OnPointerUp, and OnEndDrag if it was dragging, but no click. The nested call also
            // adds to eventsProcessed.
            if (st.down) {
                PointerInput up = input;
                up.action = PointerAction::Cancel;
                Process(up);
            }
            PointerState& s = StateFor(input.pointerId);  // the cancel may not move it, but be sure
            PointerEventData& e = s.data;
            e = PointerEventData{};
            e.pointerId = input.pointerId;
            e.position = e.pressPosition = input.position;
            e.eligibleForClick = true;
            e.clickTime = scene->time();
            GameObject* hit = Raycast(*scene, input.position);
            e.pointerCurrentRaycast = hit;
            s.pressRaycast = hit;
            // Set before any handler runs, so IsPointerDown already answers true inside
            // OnPointerDown.
            s.down = true;
            GameObject* press = FindHandler<IPointerDownHandler>(hit);
            // An object with only a click handler is still recorded as the press, because the Up
            // compares the click receiver with it. The down dispatch below then finds nothing to
            // call.
            if (!press) press = FindHandler<IPointerClickHandler>(hit);
            s.press = press;
            // Searched separately from the press: for a button inside a scroll view, press is the
            // button and drag is the scroll view.
            s.drag = FindHandler<IDragHandler>(hit);
            Refresh(e, s);
            Execute<IPointerDownHandler>(press, e, [&](auto& h) { h.OnPointerDown(e); });
            Refresh(e, s);
            Execute<IInitializePotentialDragHandler>(
                e.pointerDrag, e, [&](auto& h) { h.OnInitializePotentialDrag(e); });
            break;
        }
        case PointerAction::Move: {
            if (!st.down) return;
            d.delta = input.position - d.position;
            d.position = input.position;
            d.pointerCurrentRaycast = Raycast(*scene, input.position);
            Refresh(d, st);
            // Measured from the press position, not the last move, so slow movement adds up. With
            // a threshold of 10, a press at (0, 0) begins a drag on reaching (6, 8), whose
            // distance is exactly 10.
            if (d.pointerDrag && !d.dragging &&
                (input.position - d.pressPosition).Length() >= dragThreshold) {
                d.dragging = true;
                d.eligibleForClick = false;
                Execute<IBeginDragHandler>(d.pointerDrag, d, [&](auto& h) { h.OnBeginDrag(d); });
                Refresh(d, st);
                // A press handler that is not the drag receiver lets go: the drag took the pointer.
                if (d.pointerPress && d.pointerPress != d.pointerDrag) {
                    Execute<IPointerUpHandler>(d.pointerPress, d,
                                               [&](auto& h) { h.OnPointerUp(d); });
                    // Clearing the handle keeps the final Up from sending this object a second
                    // OnPointerUp.
                    st.press = nullptr;
                    Refresh(d, st);
                }
            }
            // Not an else: the move that begins a drag also delivers the first OnDrag.
            if (d.dragging && d.pointerDrag)
                Execute<IDragHandler>(d.pointerDrag, d, [&](auto& h) { h.OnDrag(d); });
            break;
        }
        case PointerAction::Up:
        case PointerAction::Cancel: {
            if (!st.down) return;
            d.delta = input.position - d.position;
            d.position = input.position;
            GameObject* hit = Raycast(*scene, input.position);
            d.pointerCurrentRaycast = hit;
            Refresh(d, st);
            GameObject* press = d.pointerPress;
            Execute<IPointerUpHandler>(press, d, [&](auto& h) { h.OnPointerUp(d); });
            // A click needs a real Up, no drag since the press, and a release whose nearest click
            // handler is the pressed object. Releasing over a button's child label still resolves
            // to the button. The hit was taken before OnPointerUp ran, so changes made there do
            // not alter it.
            if (input.action == PointerAction::Up && d.eligibleForClick && press &&
                FindHandler<IPointerClickHandler>(hit) == press)
                Execute<IPointerClickHandler>(press, d, [&](auto& h) { h.OnPointerClick(d); });
            Refresh(d, st);
            if (d.dragging && d.pointerDrag)
                Execute<IEndDragHandler>(d.pointerDrag, d, [&](auto& h) { h.OnEndDrag(d); });
            // Cleared only after the up, click and end-drag handlers, which therefore still see
            // the pointer as down.
            st.down = false;
            st.press = nullptr;
            st.pressRaycast = nullptr;
            st.drag = nullptr;
            d.dragging = false;
            d.eligibleForClick = false;
            Refresh(d, st);
            break;
        }
        // Scrolling uses a fresh event, so it works without a press and leaves a drag in progress
        // by the same pointer untouched.
        case PointerAction::Scroll: {
            PointerEventData e;
            e.pointerId = input.pointerId;
            e.position = input.position;
            e.scrollDelta = input.scrollDelta;
            e.pointerCurrentRaycast = Raycast(*scene, input.position);
            Execute<IScrollHandler>(FindHandler<IScrollHandler>(e.pointerCurrentRaycast), e,
                                    [&](auto& h) { h.OnScroll(e); });
            break;
        }
    }
}

namespace {

// True means down and up were delivered, not that a click handler ran. A click receiver whose
// enabled Selectable is not interactable refuses the tap before anything is sent.
bool TapAt(GameObject* target, Vec2 centre) {
    Scene* scene = target->scene();
    EventSystem* es = EventSystem::Get(*scene);
    if (!es) return false;
    GameObject* hit = Raycast(*scene, centre);
    if (!hit || !(hit->IsChildOf(target) || target->IsChildOf(hit))) return false;
    GameObject* click = FindHandler<IPointerClickHandler>(hit);
    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    if (!click && !down) return false;
    if (click) {
        auto* sel = click->GetComponent<Selectable>();
        if (sel && sel->enabled() && !sel->IsInteractable()) return false;
    }
    // Process skips the queue, so the tap's effects are in place on return. With no Move between
    // the two, no drag can begin and cancel the click.
    es->Process({PointerAction::Down, kTapPointerId, centre, {}});
    es->Process({PointerAction::Up, kTapPointerId, centre, {}});
    return true;
}

bool HitsTarget(GameObject* target, Vec2 point) {
    GameObject* hit = Raycast(*target->scene(), point);
    return hit && (hit->IsChildOf(target) || target->IsChildOf(hit));
}

}  // namespace

bool TapObject(GameObject* target) {
    if (!target || !target->activeInHierarchy()) return false;
    Frame f = FrameOf(*target);
    return TapAt(target, f.world.Apply(f.LocalRect().Center()));
}

bool TapShownPart(GameObject* target) {
    if (!target || !target->activeInHierarchy()) return false;
    Frame f = FrameOf(*target);
    const auto rect = f.LocalRect();
    const Vec2 centre = f.world.Apply(rect.Center());
    if (HitsTarget(target, centre)) return TapAt(target, centre);
    // Tries the 6 by 6 interior points at sevenths of each side, never the edges: a width of 70
    // gives offsets 10 to 60. The first point on the target settles the result, even if TapAt then
    // refuses it.
    constexpr int kSteps = 7;
    for (int y = 1; y < kSteps; ++y) {
        for (int x = 1; x < kSteps; ++x) {
            const Vec2 local{rect.x + rect.width * static_cast<float>(x) / kSteps,
                             rect.y + rect.height * static_cast<float>(y) / kSteps};
            const Vec2 point = f.world.Apply(local);
            if (HitsTarget(target, point)) return TapAt(target, point);
        }
    }
    return false;
}

void InstallTestDriver(TestHost& host) {
    host.tapDriver = [](GameObject* go) { return TapObject(go); };
}

bool TestDrag(TestHost& host, Vec2 from, Vec2 to, double seconds, int pointerId) {
    EventSystem* es = EventSystem::Get(host.scene());
    if (!es) return false;
    bool hit = Raycast(host.scene(), from) != nullptr;
    // At least one move is sent, even for zero seconds. With 4 frames t runs 0.25, 0.5, 0.75, 1,
    // so the last move reaches the end point before the Up. The host steps frames + 2 times in
    // all.
    int frames = std::max(1, static_cast<int>(std::lround(seconds / TestHost::kFrame)));
    es->Push({PointerAction::Down, pointerId, from, {}});
    host.Step();
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        es->Push({PointerAction::Move, pointerId, from + (to - from) * t, {}});
        host.Step();
    }
    es->Push({PointerAction::Up, pointerId, to, {}});
    host.Step();
    return hit;
}

bool TestDrag(TestHost& host, std::string_view path, Vec2 delta, double seconds) {
    GameObject* go = host.Find(path);
    if (!go) return false;
    Frame f = FrameOf(*go);
    Vec2 centre = f.world.Apply(f.LocalRect().Center());
    return TestDrag(host, centre, centre + delta, seconds);
}

}  // namespace engine::ui
