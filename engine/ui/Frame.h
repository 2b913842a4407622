// Internal: the per-object transform frame the draw-list and ray-cast walks carry down the tree.
#pragma once

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"

namespace engine::ui {

// An object's place as the walk sees it: object space to scene-root space, and its rectangle.
struct Frame {
    Affine world;
    Vec2 size;
    Vec2 pivot{0.5f, 0.5f};
    Rect LocalRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
};

// The frame the roots sit in: the screen, centred on the origin.
inline Frame ScreenFrame(Vec2 screenSize) {
    return {Affine{}, screenSize, {0.5f, 0.5f}};
}

// Same arithmetic as GameObject::LocalPosition / Size, from the parent's frame instead of a walk
// up.
inline Frame ChildFrame(const Frame& parent, const GameObject& go) {
    const RectTransform& r = go.rect();
    Vec2 pmin{-parent.pivot.x * parent.size.x, -parent.pivot.y * parent.size.y};
    Vec2 refMin = pmin + r.anchorMin.Scale(parent.size);
    Vec2 refMax = pmin + r.anchorMax.Scale(parent.size);
    Vec2 pos = refMin + (refMax - refMin).Scale(r.pivot) + r.anchoredPosition;
    Frame f;
    f.size = (r.anchorMax - r.anchorMin).Scale(parent.size) + r.sizeDelta;
    f.pivot = r.pivot;
    if (r.localRotation == 0) {
        Affine local{r.localScale.x, 0, 0, r.localScale.y, pos.x, pos.y};
        f.world = parent.world * local;
    } else {
        f.world = parent.world * Affine::Trs(pos, r.localRotation, r.localScale);
    }
    return f;
}

// The frame of any object, walking up from the screen.
inline Frame FrameOf(const GameObject& go) {
    if (!go.parent()) return ChildFrame(ScreenFrame(go.scene()->screenSize), go);
    return ChildFrame(FrameOf(*go.parent()), go);
}

// Scene-root point to object space; false when the transform is degenerate (scale 0).
inline bool ToLocal(const Affine& m, Vec2 p, Vec2& out) {
    float det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-12f) return false;
    out = m.Inverse().Apply(p);
    return true;
}

// Axis-aligned bounds of a rectangle under a transform.
inline Rect TransformedBounds(const Affine& m, const Rect& r) {
    Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}),
                 m.Apply({r.x + r.width, r.y + r.height}), m.Apply({r.x, r.y + r.height})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::fmin(x0, p.x);
        x1 = std::fmax(x1, p.x);
        y0 = std::fmin(y0, p.y);
        y1 = std::fmax(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

inline Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::fmax(a.x, b.x), y0 = std::fmax(a.y, b.y);
    float x1 = std::fmin(a.x + a.width, b.x + b.width),
          y1 = std::fmin(a.y + a.height, b.y + b.height);
    return {x0, y0, std::fmax(0.0f, x1 - x0), std::fmax(0.0f, y1 - y0)};
}

}  // namespace engine::ui
