// Shape building for layouts: figures in board units, cell masks, and the tiling into layers.
#include "tools/levels/Shapes.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace levels {

Shape Nothing() {
    return [](double, double) { return false; };
}

// Offsets are divided by the radii, which turns the test into one against the unit circle, edge
// included. Both radii must be non-zero.
Shape Ellipse(double cx, double cy, double rx, double ry) {
    return [=](double x, double y) {
        const double u = (x - cx) / rx;
        const double v = (y - cy) / ry;
        return u * u + v * v <= 1.0;
    };
}

Shape Circle(double cx, double cy, double r) {
    return Ellipse(cx, cy, r, r);
}

// The offset is projected on the two turned axes and then tested as in Ellipse. At 0 degrees
// Direction gives (0, -1), so along is dx / rx; at 90 degrees it gives (1, 0), so along becomes dy
// / rx and the rx axis stands upright.
Shape TurnedEllipse(double cx, double cy, double rx, double ry, double degrees) {
    // Direction gives the turned y axis (up); the turned x axis is perpendicular to it.
    const auto [ux, uy] = Direction(degrees);
    return [=](double x, double y) {
        const double dx = x - cx, dy = y - cy;
        const double along = (dx * -uy + dy * ux) / rx;
        const double across = (dx * ux + dy * uy) / ry;
        return along * along + across * across <= 1.0;
    };
}

Shape Box(double x0, double y0, double x1, double y1) {
    const double left = std::min(x0, x1), right = std::max(x0, x1);
    const double top = std::min(y0, y1), bottom = std::max(y0, y1);
    return [=](double x, double y) { return x >= left && x <= right && y >= top && y <= bottom; };
}

// A ray runs from the point to the right and each edge it crosses flips the answer. The corners
// sit behind a shared pointer because copying a std::function copies its captures, and figures are
// copied often while being combined.
Shape Polygon(std::vector<Point> points) {
    auto pts = std::make_shared<const std::vector<Point>>(std::move(points));
    return [pts](double x, double y) {
        bool inside = false;
        const std::vector<Point>& p = *pts;
        // j trails i by one and starts at the last corner, which closes the outline. With no
        // corners p.size() - 1 wraps around, but the loop body does not run and the result is
        // false.
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            const auto [xi, yi] = p[i];
            const auto [xj, yj] = p[j];
            // The first test passes only when the edge's ends lie on different sides of y, so yj -
            // yi cannot be zero in the division.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
                inside = !inside;
            }
        }
        return inside;
    };
}

// Finds the nearest point of the segment and compares its distance with the radius. Clamping t to
// [0, 1] gives the round ends; a segment of length zero keeps t at 0 and becomes a circle.
Shape Capsule(double x0, double y0, double x1, double y1, double radius) {
    return [=](double x, double y) {
        const double dx = x1 - x0, dy = y1 - y0;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
        return ex * ex + ey * ey <= radius * radius;
    };
}

Shape Union(std::vector<Shape> parts) {
    auto all = std::make_shared<const std::vector<Shape>>(std::move(parts));
    return [all](double x, double y) {
        for (const Shape& s : *all) {
            if (s(x, y)) return true;
        }
        return false;
    };
}

Shape operator|(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) || b(x, y); };
}
Shape operator&(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) && b(x, y); };
}
Shape operator-(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) && !b(x, y); };
}

// The query point is moved back instead of the figure, hence the minus signs. Scaled divides for
// the same reason.
Shape Moved(Shape s, double dx, double dy) {
    return [s = std::move(s), dx, dy](double x, double y) { return s(x - dx, y - dy); };
}

// Scales about the origin, so a figure off the centre also moves: with sx = 2, a box from x = 100
// to 150 covers 200 to 300. Neither factor may be zero.
Shape Scaled(Shape s, double sx, double sy) {
    return [s = std::move(s), sx, sy](double x, double y) { return s(x / sx, y / sy); };
}

Shape MirrorX(Shape s) {
    return [s = std::move(s)](double x, double y) { return s(-x, y); };
}

Shape Symmetric(Shape s) {
    return [s = std::move(s)](double x, double y) { return s(x, y) || s(-x, y); };
}

Point Direction(double degrees) {
    const double a = degrees * 3.14159265358979323846 / 180.0;
    return {std::sin(a), -std::cos(a)};
}

// Corners are 180 / points degrees apart, with the outer radius on even i: 5 points give 10
// corners at steps of 36 degrees, the first one outer at angle turn.
Shape Star(double cx, double cy, int points, double outer, double inner, double turn) {
    std::vector<Point> corners;
    for (int i = 0; i < 2 * points; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const auto [dx, dy] = Direction(turn + 180.0 * i / points);
        corners.push_back({cx + r * dx, cy + r * dy});
    }
    return Polygon(std::move(corners));
}

// Samples the figure at cell centres. Columns 16 and 17 have theirs at x = -20 and 20, on either
// side of the axis, and the middle row 8 has its centre at y = 0.
Mask Mask::From(const Shape& shape) {
    Mask m;
    for (int r = 0; r < kH; ++r) {
        const double y = (r + 0.5 - kH / 2.0) * kCellH;
        for (int c = 0; c < kW; ++c) {
            const double x = (c + 0.5 - (kAxisColumn + 1)) * kCellW;
            if (shape(x, y)) m.Set(r, c, true);
        }
    }
    return m;
}

int Mask::Count() const {
    return static_cast<int>(std::count(mCells.begin(), mCells.end(), 1));
}

Mask Mask::operator|(const Mask& o) const {
    Mask m;
    for (std::size_t i = 0; i < mCells.size(); ++i) m.mCells[i] = mCells[i] | o.mCells[i];
    return m;
}
Mask Mask::operator&(const Mask& o) const {
    Mask m;
    for (std::size_t i = 0; i < mCells.size(); ++i) m.mCells[i] = mCells[i] & o.mCells[i];
    return m;
}
Mask Mask::operator-(const Mask& o) const {
    Mask m;
    // Cells hold exactly 0 or 1, so 1 - cell is the inverted cell.
    for (std::size_t i = 0; i < mCells.size(); ++i) m.mCells[i] = mCells[i] & (1 - o.mCells[i]);
    return m;
}

// Get answers false outside the grid, so with dx or dy above 0 the cells along the matching border
// are dropped as well.
Mask Mask::Eroded(int dx, int dy) const {
    Mask m;
    for (int r = 0; r < kH; ++r) {
        for (int c = 0; c < kW; ++c) {
            bool keep = Get(r, c);
            for (int i = -dy; keep && i <= dy; ++i) {
                for (int j = -dx; keep && j <= dx; ++j) keep = Get(r + i, c + j);
            }
            m.Set(r, c, keep);
        }
    }
    return m;
}

// Reads the old mask and writes a new one; growing in place would let freshly set cells spread
// further.
Mask Mask::Dilated(int dx, int dy) const {
    Mask m;
    for (int r = 0; r < kH; ++r) {
        for (int c = 0; c < kW; ++c) {
            bool on = false;
            for (int i = -dy; !on && i <= dy; ++i) {
                for (int j = -dx; !on && j <= dx; ++j) on = Get(r + i, c + j);
            }
            m.Set(r, c, on);
        }
    }
    return m;
}

Mask Mask::Mirrored() const {
    Mask m;
    for (int r = 0; r < kH; ++r) {
        // Cells mirror to 33 - c while tiles mirror to 32 - c, as a tile's column is its left
        // cell: a tile at 10 covers cells 10 and 11, which go to 23 and 22, so its mirror starts
        // at 22. Cell column 34 maps to -1, which Set ignores.
        for (int c = 0; c < kW; ++c) m.Set(r, 2 * kAxisColumn + 1 - c, Get(r, c));
    }
    return m;
}

Mask Mask::Rows(int first, int last) const {
    Mask m;
    for (int r = std::max(first, 0); r <= last && r < kH; ++r) {
        for (int c = 0; c < kW; ++c) m.Set(r, c, Get(r, c));
    }
    return m;
}

Mask Mask::Columns(int first, int last) const {
    Mask m;
    for (int r = 0; r < kH; ++r) {
        for (int c = std::max(first, 0); c <= last && c < kW; ++c) m.Set(r, c, Get(r, c));
    }
    return m;
}

// Cells pushed over the border are lost, so shifting back does not restore them.
Mask Mask::Shifted(int drow, int dcol) const {
    Mask m;
    for (int r = 0; r < kH; ++r) {
        for (int c = 0; c < kW; ++c) m.Set(r + drow, c + dcol, Get(r, c));
    }
    return m;
}

bool Figure::FitsOne(const Tile& t) const {
    if (t.layer < 0 || t.layer >= kLayers || t.row < 0 || t.row >= kRows || t.column < 0 ||
        t.column > kMaxColumn) {
        return false;
    }
    // The mirror of column 33 would be -1, off the board.
    if (mSymmetric && t.column > MirrorColumn(0)) return false;
    for (int dr = 0; dr < 2; ++dr) {
        for (int dc = 0; dc < 2; ++dc) {
            // All four cells must be free on this layer and, above layer 0, covered on the layer
            // below, which may be by several tiles.
            if (mCover[t.layer].Get(t.row + dr, t.column + dc)) return false;
            if (t.layer > 0 && !mCover[t.layer - 1].Get(t.row + dr, t.column + dc)) return false;
        }
    }
    return true;
}

// Both halves of a pair are checked before Place adds either one, so a refused tile leaves no
// single half behind.
bool Figure::Fits(const Tile& t) const {
    if (!FitsOne(t)) return false;
    if (!mSymmetric || t.column == kAxisColumn) return true;
    const Tile m{t.layer, t.row, MirrorColumn(t.column)};
    // The two halves of a mirror pair never overlap: their columns differ by an even number.
    return FitsOne(m);
}

void Figure::PlaceOne(const Tile& t) {
    mTiles.push_back(t);
    for (int dr = 0; dr < 2; ++dr) {
        for (int dc = 0; dc < 2; ++dc) mCover[t.layer].Set(t.row + dr, t.column + dc, true);
    }
}

bool Figure::Place(const Tile& t) {
    if (!Fits(t)) return false;
    PlaceOne(t);
    if (mSymmetric && t.column != kAxisColumn) PlaceOne({t.layer, t.row, MirrorColumn(t.column)});
    return true;
}

// Takes away this one tile only: its mirror and tiles resting on it stay, so the caller has to
// look after symmetry and support. The four cells can be cleared because tiles of one layer do not
// share cells.
void Figure::Remove(const Tile& t) {
    auto it = std::find(mTiles.begin(), mTiles.end(), t);
    if (it == mTiles.end()) return;
    mTiles.erase(it);
    for (int dr = 0; dr < 2; ++dr) {
        for (int dc = 0; dc < 2; ++dc) mCover[t.layer].Set(t.row + dr, t.column + dc, false);
    }
}

// Offers candidate positions row by row and lets Place refuse those that overlap or lack support,
// so earlier tiles win. A mask row pair over columns 0 to 5 gets tiles at 0, 2 and 4 with Greedy
// in a figure without symmetry.
int Figure::Add(int layer, const Mask& mask, Tiling tiling, int rowParity, int colParity) {
    if (layer < 0 || layer >= kLayers) return 0;
    const int before = Count();
    auto inMask = [&](int r, int c) {
        return mask.Get(r, c) && mask.Get(r, c + 1) && mask.Get(r + 1, c) && mask.Get(r + 1, c + 1);
    };
    auto tryAt = [&](int r, int c) {
        if (!inMask(r, c)) return;
        // Place checks the mirror tile against the figure but not against the mask, so that is
        // done here.
        if (mSymmetric && c != kAxisColumn && !inMask(r, MirrorColumn(c))) return;
        Place({layer, r, c});
    };
    // A symmetric figure is scanned up to the axis only, as Place adds the right half itself.
    const int lastColumn = mSymmetric ? kAxisColumn : kMaxColumn;
    for (int r = 0; r < kRows; ++r) {
        if (tiling == Tiling::Grid) {
            if ((r & 1) != (rowParity & 1)) continue;
            for (int c = colParity & 1; c <= lastColumn; c += 2) tryAt(r, c);
        } else if (tiling == Tiling::Greedy || !mSymmetric) {
            // Without symmetry there is no axis to start from, so GreedyOut is laid from the left
            // edge too.
            for (int c = 0; c <= lastColumn; ++c) tryAt(r, c);
        } else {
            for (int c = lastColumn; c >= 0; --c) tryAt(r, c);
        }
    }
    // Counted from the figure, so mirror tiles are included.
    return Count() - before;
}

int Figure::Layers() const {
    int top = -1;
    for (const Tile& t : mTiles) top = std::max(top, t.layer);
    return top + 1;
}

bool Figure::Covered(const Tile& t) const {
    // The top layer has nothing above it, and its index + 1 would run past mCover.
    if (t.layer + 1 >= kLayers) return false;
    const Mask& above = mCover[t.layer + 1];
    for (int dr = 0; dr < 2; ++dr) {
        for (int dc = 0; dc < 2; ++dc) {
            if (above.Get(t.row + dr, t.column + dc)) return true;
        }
    }
    return false;
}

// Mirror pairs add two tiles each, so an odd symmetric figure has an odd number of tiles on the
// axis, and adding or removing one there is enough.
bool Figure::MakeEven() {
    if (Count() % 2 == 0) return true;
    // Highest layer first: taking a tile off the top changes the figure least.
    std::vector<Tile> order = mTiles;
    std::sort(order.begin(), order.end(), [](const Tile& a, const Tile& b) {
        return a.layer != b.layer ? a.layer > b.layer : a < b;
    });
    for (const Tile& t : order) {
        if (mSymmetric && t.column != kAxisColumn) continue;
        // Taking away a covered tile would leave the one above without full support.
        if (Covered(t)) continue;
        Remove(t);
        return true;
    }
    // An added tile rests on the figure (layer 1 and up), never floats beside it.
    if (!mSymmetric) return false;
    // Never above the current top layer, so the figure keeps its height.
    for (int layer = Layers() - 1; layer >= 1; --layer) {
        // Place refuses rows that are taken or not fully supported, so the first row that fits is
        // used. A figure of one layer does not get this far, since the outer loop stops above
        // layer 0.
        for (int r = 0; r < kRows; ++r) {
            if (Place({layer, r, kAxisColumn})) return true;
        }
    }
    return false;
}

Layout Figure::ToLayout() const {
    Layout layout = mTiles;
    Normalise(layout);
    return layout;
}

}  // namespace levels
