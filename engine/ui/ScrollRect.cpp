// The scroll view: drag, rubber-banding, inertia, elastic return and the value-changed event.
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/ui/Frame.h"

namespace engine::ui {
namespace {

// Moves a content rectangle inside a viewport in answer to drags, the wheel and remaining
// velocity. The handlers write the content's anchored position; LateUpdate then applies spring or
// inertia, measures the drag's velocity and raises onValueChanged if the position differs. Compute
// supplies the geometry in the viewport's space, and corrections are converted to the content
// parent's space before they are applied. OnDrag does nothing until OnBeginDrag has recorded the
// starting points.
float Axis(Vec2 v, int a) {
    return a == 0 ? v.x : v.y;
}
void SetAxis(Vec2& v, int a, float x) {
    (a == 0 ? v.x : v.y) = x;
}

// A critically damped spring towards target (the usual game-engine smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // A polynomial approximation of exp(-x) that stays between 0 and 1 for any positive step, so
    // long frames do not make the spring blow up.
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step reached or crossed the target from either side; snapping there prevents
    // oscillation.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

// How far an overstretched drag shows: approaches viewSize as the overstretch grows.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // In a view of 400, an overstretch of 400 shows as (1 - 1 / 1.55) * 400, about 142.
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize *
           (over < 0 ? -1.0f : 1.0f);
}

struct Geo {
    Rect view;
    Rect content;       // in the viewport's space, grown to the view where it is smaller
    Affine vpToParent;  // viewport space to the content's parent space
    Affine parentToVp;
    Affine rootToParent;  // scene-root space to the content's parent space
};

bool Compute(const GameObject* viewport, const GameObject* content, Geo& g) {
    if (!viewport || !content || !content->parent()) return false;
    Frame vp = FrameOf(*viewport);
    Frame ct = FrameOf(*content);
    Frame parent = FrameOf(*content->parent());
    Affine vpInv = vp.world.Inverse();
    g.view = vp.LocalRect();
    g.content = TransformedBounds(vpInv * ct.world, ct.LocalRect());
    g.rootToParent = parent.world.Inverse();
    g.vpToParent = g.rootToParent * vp.world;
    g.parentToVp = vpInv * parent.world;
    // Content smaller than the view sits where its pivot puts it.
    Vec2 pivot = content->rect().pivot;
    for (int a = 0; a < 2; ++a) {
        float viewSize = a == 0 ? g.view.width : g.view.height;
        float size = a == 0 ? g.content.width : g.content.height;
        // Growing the box by the pivot's share fixes where small content rests. Content 100 high
        // in a view of 400 has an excess of 300: pivot y 1 extends it wholly downwards, so the top
        // edges must meet, while 0.5 extends it by 150 each way and centres it.
        float excess = viewSize - size;
        if (excess > 0) {
            float& pos = a == 0 ? g.content.x : g.content.y;
            float p = a == 0 ? pivot.x : pivot.y;
            pos -= excess * p;
            (a == 0 ? g.content.width : g.content.height) = viewSize;
        }
    }
    return true;
}

}  // namespace

GameObject* ScrollRect::ViewportObject() const {
    GameObject* v = viewport.Get();
    return v ? v : gameObject();
}

Rect ScrollRect::ViewRect() const {
    Geo g;
    return Compute(ViewportObject(), content.Get(), g) ? g.view : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    Geo g;
    return Compute(ViewportObject(), content.Get(), g) ? g.content : Rect{};
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Geo g;
    if (!Compute(ViewportObject(), content.Get(), g)) return offset;
    // delta arrives in the content parent's space, while the edges are compared in the viewport's.
    Vec2 d = g.parentToVp.ApplyVector(delta);
    Vec2 min = g.content.Min() + d, max = g.content.Max() + d;
    if (horizontal) {
        // A negative value is a gap at the left, a positive maxOffset one at the right. With the
        // view at 0 to 400 and content at 30 to 830, the offset is -30. Compute makes the content
        // at least as large as the view, so both gaps cannot occur together. The tolerance keeps
        // rounding noise from counting as a gap.
        float minOffset = g.view.x - min.x;
        float maxOffset = g.view.x + g.view.width - max.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = g.view.y - min.y;
        float maxOffset = g.view.y + g.view.height - max.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return g.vpToParent.ApplyVector(offset);
}

void ScrollRect::SetContentPosition(Vec2 pos) {
    GameObject* c = content.Get();
    if (!c) return;
    Vec2& cur = c->rect().anchoredPosition;
    // A disabled axis keeps its current value whatever the caller worked out.
    if (!horizontal) pos.x = cur.x;
    if (!vertical) pos.y = cur.y;
    cur = pos;
}

Vec2 ScrollRect::PointerInViewport(Vec2 rootPos) const {
    GameObject* c = content.Get();
    if (!c || !c->parent()) return rootPos;
    // The parent's space stays still while the content is dragged; measuring in the content's own
    // space would feed its movement back into the drag.
    return FrameOf(*c->parent()).world.Inverse().Apply(rootPos);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Coasting ends as soon as a drag may begin, even if none follows.
    velocity = {0, 0};
}

bool ScrollRect::Ignored(const PointerEventData& e) const {
    return forwardedDragsOnly && e.currentHandler == this;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content || Ignored(e)) return;
    dragging_ = true;
    pointerStart_ = PointerInViewport(e.position);
    contentStart_ = content->rect().anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !isActiveAndEnabled() || !content || Ignored(e)) return;
    // Computed from the drag's start rather than added step by step, so rubber-banding already
    // shown does not build up.
    Vec2 pos = contentStart_ + (PointerInViewport(e.position) - pointerStart_);
    Vec2 cur = content->rect().anchoredPosition;
    Vec2 offset = CalculateOffset(pos - cur);
    // First brings the content back to the edge; Elastic then lets part of the overstretch
    // through. An offset of -100 in a view of 400 leaves the content about 48 past the edge.
    pos += offset;
    if (movementType == MovementType::Elastic) {
        Rect view = ViewRect();
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    // velocity is kept, so LateUpdate can let the content coast on from the measured drag speed.
    if (!Ignored(e)) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    Vec2 delta = e.scrollDelta;
    // A wheel over a view that scrolls on one axis only scrolls that axis.
    if (vertical && !horizontal) {
        // The larger component drives the single axis, so a sideways wheel also scrolls a vertical
        // view.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    } else if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    // Wheel away from the user shows what lies above: the content moves down.
    Vec2 pos = content->rect().anchoredPosition + Vec2{delta.x, -delta.y} * scrollSensitivity;
    // Only Clamped is corrected here; Elastic may pass the edge and is sprung back by LateUpdate.
    if (movementType == MovementType::Clamped)
        pos += CalculateOffset(pos - content->rect().anchoredPosition);
    SetContentPosition(pos);
}

void ScrollRect::OnEnable() {
    // Forgets the old baselines, so movement made while disabled yields neither a velocity nor an
    // event.
    havePrev_ = false;
    notifiedOnce_ = false;
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {0, 0};
}

void ScrollRect::LateUpdate() {
    GameObject* c = content.Get();
    if (!c) return;
    const float dt = Time::deltaTime();
    // With no time elapsed, motion and the division by dt are skipped, but a changed position is
    // still reported below.
    if (dt > 0) {
        Vec2 anchored = c->rect().anchoredPosition;
        Vec2 offset = CalculateOffset({0, 0});
        if (!dragging_ && (offset.x != 0 || offset.y != 0 || velocity.x != 0 || velocity.y != 0)) {
            Vec2 pos = anchored;
            for (int a = 0; a < 2; ++a) {
                bool on = a == 0 ? horizontal : vertical;
                if (!on) {
                    SetAxis(velocity, a, 0);
                    continue;
                }
                float v = Axis(velocity, a);
                if (movementType == MovementType::Elastic && Axis(offset, a) != 0) {
                    float p = Axis(pos, a);
                    // The target is the current position plus the correction, which is the edge.
                    // The coasting velocity feeds the spring, so the content runs into it
                    // smoothly.
                    SetAxis(pos, a, SmoothDamp(p, p + Axis(offset, a), v, elasticity, dt));
                    if (std::fabs(v) < 1) v = 0;
                } else if (inertia) {
                    // Raising the rate to dt makes the decay independent of frame rate: at 0.135,
                    // a speed of 1000 is 135 after one second. Speeds below 1 then count as rest.
                    v *= std::pow(std::max(0.0f, decelerationRate), dt);
                    if (std::fabs(v) < 1) v = 0;
                    SetAxis(pos, a, Axis(pos, a) + v * dt);
                } else {
                    v = 0;
                }
                SetAxis(velocity, a, v);
            }
            if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - anchored);
            SetContentPosition(pos);
        }
        // Needs a previous position of the same content; after a swap the difference would be a
        // jump, not a drag speed.
        if (dragging_ && inertia && havePrev_ && prevContent_ == c) {
            Vec2 now = c->rect().anchoredPosition;
            Vec2 measured = (now - prevPosition_) / dt;
            // Smooths uneven pointer input: a frame of 0.016 s moves velocity 16% towards the
            // measured value, and frames of 0.1 s or more take it whole.
            float k = std::min(1.0f, dt * 10);
            velocity = velocity + (measured - velocity) * k;
        }
    }
    prevPosition_ = c->rect().anchoredPosition;
    havePrev_ = true;
    prevContent_ = c;
    NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
    GameObject* c = content.Get();
    if (!c) return;
    Vec2 pos = c->rect().anchoredPosition;
    if (!notifiedOnce_ || notifiedContent_ != c) {
        // A new content (or the first frame) sets the baseline without an event.
        notifiedOnce_ = true;
        notifiedContent_ = c;
        lastNotified_ = pos;
        return;
    }
    if (pos == lastNotified_) return;
    // Stored before the call, so a move made by a listener differs from it and is reported on a
    // later frame.
    lastNotified_ = pos;
    onValueChanged.Invoke(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() const {
    Geo g;
    if (!Compute(ViewportObject(), content.Get(), g)) return {0, 0};
    Vec2 out;
    for (int a = 0; a < 2; ++a) {
        float viewMin = a == 0 ? g.view.x : g.view.y;
        float contentMin = a == 0 ? g.content.x : g.content.y;
        float hidden = (a == 0 ? g.content.width - g.view.width : g.content.height - g.view.height);
        // The share of the hidden length lying before the view: a view at 0 to 400 over content at
        // -200 to 800 gives 200 / 600, about 0.33. With nothing hidden the division is impossible,
        // and the result is just 0 or 1.
        float v = hidden <= 0.001f ? (viewMin > contentMin + 0.001f ? 1.0f : 0.0f)
                                   : (viewMin - contentMin) / hidden;
        SetAxis(out, a, v);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 pos) {
    SetHorizontalNormalizedPosition(pos.x);
    // Works on geometry computed anew after the horizontal move.
    SetVerticalNormalizedPosition(pos.y);
}

namespace {
void SetNormalized(ScrollRect& s, GameObject* viewportObj, int axis, float value) {
    GameObject* c = s.content.Get();
    Geo g;
    if (!Compute(viewportObj, c, g)) return;
    float viewMin = axis == 0 ? g.view.x : g.view.y;
    float contentMin = axis == 0 ? g.content.x : g.content.y;
    float hidden = axis == 0 ? g.content.width - g.view.width : g.content.height - g.view.height;
    // The inverse of normalizedPosition: value 0 aligns the minimum edges, and value 1 with 600
    // hidden puts the content's minimum 600 before the view's. The value is not clamped.
    float wantMin = viewMin - value * hidden;
    Vec2 d;
    SetAxis(d, axis, wantMin - contentMin);
    Vec2 dp = g.vpToParent.ApplyVector(d);
    Vec2& anchored = c->rect().anchoredPosition;
    // Only the requested axis is written, even if the conversion between spaces produced a
    // component on the other.
    SetAxis(anchored, axis, Axis(anchored, axis) + Axis(dp, axis));
}
}  // namespace

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalized(*this, ViewportObject(), 0, x);
}
void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalized(*this, ViewportObject(), 1, y);
}

void ScrollRect::BindFields(FieldBinder& binder) {
    binder.Bind("content", content);
    binder.Bind("viewport", viewport);
    binder.Bind("horizontal", horizontal);
    binder.Bind("vertical", vertical);
    binder.BindEnum("movementType", movementType,
                    {{"Unrestricted", MovementType::Unrestricted},
                     {"Elastic", MovementType::Elastic},
                     {"Clamped", MovementType::Clamped}});
    binder.Bind("elasticity", elasticity);
    binder.Bind("inertia", inertia);
    binder.Bind("decelerationRate", decelerationRate);
    binder.Bind("scrollSensitivity", scrollSensitivity);
    binder.Bind("forwardedDragsOnly", forwardedDragsOnly);
}

}  // namespace engine::ui
