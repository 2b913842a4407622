// Distance functions of the figures that need more than a line, point lists, gradients, noise.
#include "engine/sdl/art/Paint.h"

#include <cstdint>

namespace engine::art {

namespace {

// Measures signed distances for figures built from segments and arcs, and generates the point
// lists, gradient colours and noise used to paint them. Fill in the header calls a shape's
// distance operator at each pixel centre and turns the result into edge coverage. Polygon and
// Polyline both reduce to a squared point-to-segment distance and take a single root at the end.
// The point generators return plain lists that can serve as the points of either figure. No
// function here keeps state between calls.
float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

Box BoundsOf(const std::vector<Vec2>& pts) {
    if (pts.empty()) return {};
    Box b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (Vec2 p : pts) b = Box::Join(b, {p.x, p.y, p.x, p.y});
    return b;
}

// Clamping h keeps the nearest point on the segment, and a zero-length segment falls back to a.
// For p (3, 4) and a segment from (0, 0) to (10, 0), h is 0.3 and the result is 16.
float SegmentDistance2(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 e = b - a, w = p - a;
    float len2 = Dot(e, e);
    float h = len2 > 0 ? std::clamp(Dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
    Vec2 d = w - e * h;
    return Dot(d, d);
}

}  // namespace

float Polygon::operator()(Vec2 p) const {
    size_t n = points.size();
    // Too few points enclose no area; the huge distance makes Fill's coverage zero.
    if (n < 3) return 1e9f;
    float d = Dot(p - points[0], p - points[0]);
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is included without repeating
    // the first point.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Vec2 vi = points[i], vj = points[j];
        d = std::min(d, SegmentDistance2(p, vi, vj));
        // The one-sided comparison counts a vertex lying exactly at p.y once per crossing and
        // skips horizontal edges, so the division below never sees a zero height.
        if ((vi.y > p.y) != (vj.y > p.y) &&
            p.x < (vj.x - vi.x) * (p.y - vi.y) / (vj.y - vi.y) + vi.x)
            inside = !inside;
    }
    float dist = std::sqrt(d);
    return inside ? -dist : dist;
}

Box Polygon::Bounds() const {
    return BoundsOf(points);
}

float Polyline::operator()(Vec2 p) const {
    if (points.empty()) return 1e9f;
    // Starting from the first point lets a one-point list draw a disc of radius halfWidth.
    float d = Dot(p - points[0], p - points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        d = std::min(d, SegmentDistance2(p, points[i - 1], points[i]));
    return std::sqrt(d) - halfWidth;
}

Box Polyline::Bounds() const {
    return BoundsOf(points).Grow(halfWidth);
}

float Arc::operator()(Vec2 p) const {
    float dx = p.x - cx, dy = p.y - cy;
    float angle = std::atan2(dy, dx);
    float span = a1 - a0;
    // fmod keeps the sign of its dividend, hence the shift into [0, 2 pi) below. With a0 = 3, a1 =
    // 4 and angle = -2.5, rel goes from -5.5 to about 0.78, which is within the span of 1. a1 must
    // not be below a0, or only the end caps match.
    float rel = std::fmod(angle - a0, 2 * kPi);
    if (rel < 0) rel += 2 * kPi;
    if (rel <= span) return std::fabs(std::hypot(dx, dy) - r) - halfWidth;
    Vec2 e0{cx + r * std::cos(a0), cy + r * std::sin(a0)};
    Vec2 e1{cx + r * std::cos(a1), cy + r * std::sin(a1)};
    return std::min((p - e0).Length(), (p - e1).Length()) - halfWidth;
}

Color Sample(const std::vector<Stop>& stops, float t) {
    if (stops.empty()) return Color::Clear();
    if (t <= stops.front().t) return stops.front().c;
    // Two stops at the same t make a hard step: with stops at 0, 0.5, 0.5 and 1, t = 0.5 still
    // gives the second colour, while 0.6 blends from the third.
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].t) {
            float span = stops[i].t - stops[i - 1].t;
            float u = span > 0 ? (t - stops[i - 1].t) / span : 1.0f;
            return Mix(stops[i - 1].c, stops[i].c, u);
        }
    }
    return stops.back().c;
}

std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points, float rotation) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        // With y down, -pi / 2 puts the first vertex straight up. Five points give ten vertices 36
        // degrees apart, outer and inner in turn.
        float a = rotation - kPi / 2 + i * kPi / points;
        float r = (i % 2 == 0) ? outer : inner;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

std::vector<Vec2> RegularPolygonPoints(Vec2 c, float r, int sides, float rotation) {
    std::vector<Vec2> pts;
    for (int i = 0; i < sides; ++i) {
        float a = rotation - kPi / 2 + i * 2 * kPi / sides;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

std::vector<Vec2> QuadPoints(Vec2 a, Vec2 control, Vec2 b, int segments) {
    std::vector<Vec2> pts;
    // Yields segments + 1 points; segments must be at least 1 because t divides by it.
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / segments, u = 1 - t;
        pts.push_back(a * (u * u) + control * (2 * u * t) + b * (t * t));
    }
    return pts;
}

std::vector<Vec2> CubicPoints(Vec2 a, Vec2 c1, Vec2 c2, Vec2 b, int segments) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / segments, u = 1 - t;
        pts.push_back(a * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) +
                      b * (t * t * t));
    }
    return pts;
}

std::vector<Vec2> PetalPoints(Vec2 base, Vec2 tip, float width, float widest, int segments) {
    Vec2 axis = tip - base;
    float len = axis.Length();
    if (len <= 0) return {};
    Vec2 dir = axis / len, normal{-dir.y, dir.x};
    std::vector<Vec2> right, left;
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / segments;
        // A smooth bulge peaking at `widest`, zero at both ends.
        float s = t < widest ? std::sin(t / widest * kPi / 2)
                             : std::cos((t - widest) / (1 - widest) * kPi / 2);
        // The root rounds off the ends: with width 10, widest 0.5 and t = 0.25, s is about 0.71
        // and half about 4.2.
        float half = width / 2 * std::sqrt(std::max(s, 0.0f));
        Vec2 c = base + dir * (t * len);
        right.push_back(c + normal * half);
        left.push_back(c - normal * half);
    }
    std::vector<Vec2> pts(right.begin(), right.end());
    // The left side runs back from tip to base, so the list forms one closed outline.
    pts.insert(pts.end(), left.rbegin(), left.rend());
    return pts;
}

float FractalNoise(float x, float y, int octaves, int seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += ValueNoise(x, y, seed + o * 101) * amp;
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    // Dividing by the summed amplitudes keeps the result in [0, 1]; three octaves sum to 0.875.
    return norm > 0 ? sum / norm : 0;
}

}  // namespace engine::art
