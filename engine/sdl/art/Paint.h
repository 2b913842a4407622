// Anti-aliased vector painting onto an Image: shapes as signed distance functions, paints as
// colour functions of the position.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/sdl/art/Image.h"

namespace engine::art {

constexpr float kPi = 3.14159265358979f;

// Bounds of a shape in picture pixels (y down). Shapes report bounds generously: the fill
// visits every pixel inside, so tight bounds only matter for speed.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Box Grow(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
    static Box Join(Box a, Box b) {
        return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
                std::max(a.y1, b.y1)};
    }
};

// Every shape offers: float operator()(Vec2 p) const, the signed distance (negative inside, in
// pixels), and Box Bounds() const.

struct RoundRect {
    float x, y, w, h, r;  // top-left, size, corner radius
    float operator()(Vec2 p) const {
        float rr = std::min(r, std::min(w, h) / 2);
        float qx = std::fabs(p.x - (x + w / 2)) - (w / 2 - rr);
        float qy = std::fabs(p.y - (y + h / 2)) - (h / 2 - rr);
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - rr;
    }
    Box Bounds() const { return {x, y, x + w, y + h}; }
};

struct Circle {
    float cx, cy, r;
    float operator()(Vec2 p) const { return std::hypot(p.x - cx, p.y - cy) - r; }
    Box Bounds() const { return {cx - r, cy - r, cx + r, cy + r}; }
};

struct Ellipse {
    float cx, cy, rx, ry;
    float operator()(Vec2 p) const {
        // Close to the true distance near the outline, which is all anti-aliasing needs.
        float px = (p.x - cx) / rx, py = (p.y - cy) / ry;
        float k0 = std::sqrt(px * px + py * py);
        float qx = (p.x - cx) / (rx * rx), qy = (p.y - cy) / (ry * ry);
        float k1 = std::sqrt(qx * qx + qy * qy);
        if (k1 < 1e-6f) return -std::min(rx, ry);
        return k0 * (k0 - 1) / k1;
    }
    Box Bounds() const { return {cx - rx, cy - ry, cx + rx, cy + ry}; }
};

// A line segment with round caps, halfWidth either side.
struct Capsule {
    Vec2 a, b;
    float halfWidth;
    float operator()(Vec2 p) const {
        Vec2 pa = p - a, ba = b - a;
        float len2 = ba.x * ba.x + ba.y * ba.y;
        float h = len2 > 0 ? std::clamp((pa.x * ba.x + pa.y * ba.y) / len2, 0.0f, 1.0f) : 0.0f;
        return (pa - ba * h).Length() - halfWidth;
    }
    Box Bounds() const {
        return Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}
            .Grow(halfWidth);
    }
};

// A simple polygon (even-odd fill).
struct Polygon {
    std::vector<Vec2> points;
    float operator()(Vec2 p) const;
    Box Bounds() const;
};

// A polyline with round joins, halfWidth either side.
struct Polyline {
    std::vector<Vec2> points;
    float halfWidth;
    float operator()(Vec2 p) const;
    Box Bounds() const;
};

// An arc of a circle as a stroke: from angle a0 to a1 (radians, y down so positive turns
// clockwise on screen), halfWidth either side of radius r, round caps.
struct Arc {
    float cx, cy, r, a0, a1, halfWidth;
    float operator()(Vec2 p) const;
    Box Bounds() const { return Box{cx - r, cy - r, cx + r, cy + r}.Grow(halfWidth); }
};

// Combinators.
template <class A>
struct Outline {  // a stroke of the given width centred on A's edge
    A shape;
    float width;
    float operator()(Vec2 p) const { return std::fabs(shape(p)) - width / 2; }
    Box Bounds() const { return shape.Bounds().Grow(width); }
};
template <class A>
struct Grown {  // A grown (by > 0) or shrunk (by < 0)
    A shape;
    float by;
    float operator()(Vec2 p) const { return shape(p) - by; }
    Box Bounds() const { return shape.Bounds().Grow(std::max(by, 0.0f)); }
};
template <class A, class B>
struct Union {
    A a;
    B b;
    float operator()(Vec2 p) const { return std::min(a(p), b(p)); }
    Box Bounds() const { return Box::Join(a.Bounds(), b.Bounds()); }
};
template <class A, class B>
struct Subtract {  // a without b
    A a;
    B b;
    float operator()(Vec2 p) const { return std::max(a(p), -b(p)); }
    Box Bounds() const { return a.Bounds(); }
};
template <class A, class B>
struct Intersect {
    A a;
    B b;
    float operator()(Vec2 p) const { return std::max(a(p), b(p)); }
    Box Bounds() const { return a.Bounds(); }
};
template <class A>
struct Translated {
    A shape;
    Vec2 by;
    float operator()(Vec2 p) const { return shape(p - by); }
    Box Bounds() const {
        Box b = shape.Bounds();
        return {b.x0 + by.x, b.y0 + by.y, b.x1 + by.x, b.y1 + by.y};
    }
};

// Paints: Color operator()(Vec2 p) const.
struct Solid {
    Color c;
    Color operator()(Vec2) const { return c; }
};

struct Stop {
    float t;
    Color c;
};
// Colour at t along stops sorted by t (clamped at both ends).
Color Sample(const std::vector<Stop>& stops, float t);

struct Linear {
    Vec2 p0, p1;
    std::vector<Stop> stops;
    Linear(Vec2 a, Vec2 b, Color c0, Color c1) : p0(a), p1(b), stops{{0, c0}, {1, c1}} {}
    Linear(Vec2 a, Vec2 b, std::vector<Stop> s) : p0(a), p1(b), stops(std::move(s)) {}
    Color operator()(Vec2 p) const {
        Vec2 d = p1 - p0;
        float len2 = d.x * d.x + d.y * d.y;
        float t = len2 > 0 ? ((p.x - p0.x) * d.x + (p.y - p0.y) * d.y) / len2 : 0.0f;
        return Sample(stops, t);
    }
};

struct Radial {
    Vec2 c;
    float r;
    std::vector<Stop> stops;
    Radial(Vec2 center, float radius, Color c0, Color c1)
        : c(center), r(radius), stops{{0, c0}, {1, c1}} {}
    Radial(Vec2 center, float radius, std::vector<Stop> s)
        : c(center), r(radius), stops(std::move(s)) {}
    Color operator()(Vec2 p) const { return Sample(stops, (p - c).Length() / r); }
};

// Fills shape with paint; coverage is 1 inside and ramps over one pixel across the edge. opacity
// scales the whole fill.
template <class Shape, class PaintT>
void Fill(Image& img, const Shape& shape, const PaintT& paint, float opacity = 1.0f) {
    Box b = shape.Bounds().Grow(1.5f);
    int x0 = std::max(0, static_cast<int>(std::floor(b.x0)));
    int y0 = std::max(0, static_cast<int>(std::floor(b.y0)));
    int x1 = std::min(img.Width(), static_cast<int>(std::ceil(b.x1)));
    int y1 = std::min(img.Height(), static_cast<int>(std::ceil(b.y1)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Vec2 p{x + 0.5f, y + 0.5f};
            float cov = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
            if (cov <= 0) continue;
            img.Blend(x, y, paint(p), cov * opacity);
        }
    }
}

template <class Shape>
void Fill(Image& img, const Shape& shape, Color c, float opacity = 1.0f) {
    Fill(img, shape, Solid{c}, opacity);
}

// Point lists for common figures.
std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points, float rotation = 0);
std::vector<Vec2> RegularPolygonPoints(Vec2 c, float r, int sides, float rotation = 0);
// A quadratic or cubic Bezier curve sampled into points (including both ends).
std::vector<Vec2> QuadPoints(Vec2 a, Vec2 control, Vec2 b, int segments = 16);
std::vector<Vec2> CubicPoints(Vec2 a, Vec2 c1, Vec2 c2, Vec2 b, int segments = 20);
// A petal or leaf from base to tip, widest (width) at the given fraction of its length.
std::vector<Vec2> PetalPoints(Vec2 base, Vec2 tip, float width, float widest = 0.5f,
                              int segments = 12);

// Small deterministic noise for textures: value noise in [0, 1] and its fractal sum (inline: the
// backgrounds call it for every pixel).
inline float Hash01(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}
inline float ValueNoise(float x, float y, int seed) {
    float fx0 = std::floor(x), fy0 = std::floor(y);
    int ix = static_cast<int>(fx0), iy = static_cast<int>(fy0);
    float fx = x - fx0, fy = y - fy0;
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
    float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    float top = a + (b - a) * sx, bottom = c + (d - c) * sx;
    return top + (bottom - top) * sy;
}
float FractalNoise(float x, float y, int octaves, int seed);

}  // namespace engine::art
