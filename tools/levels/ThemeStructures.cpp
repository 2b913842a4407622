// Buildings: towers, bridges, frames and castles.
#include <algorithm>
#include <cmath>

#include "tools/levels/ThemeBuilders.h"

namespace levels::themes {

namespace {

// Four builders compose buildings from boxes, ellipses and polygons, seen from the front or from
// above. Each draws its layer count and measures, lets the variant choose which Parts to list, and
// leaves the final Figure to kit::BuildParts. Many pieces are described on the right side only and
// doubled by Symmetric, and all four builders create their Figure as symmetric, so pieces placed
// without it must mirror about x = 0 themselves. Heights are taken relative to layers, with lower
// limits where a subtraction could go too low.
constexpr double TW = 80.0;
constexpr double TH = 114.0;

using kit::Part;

// A tower's footprint: w tiles wide and h tiles high, centred at (cx, cy).
Shape TowerAt(double cx, double cy, double w, double h) {
    // The centre is in board units but the size is in tiles: w = 2, h = 3 at the origin covers -80
    // to 80 by -171 to 171.
    return Box(cx - w * TW / 2, cy - h * TH / 2, cx + w * TW / 2, cy + h * TH / 2);
}

// Teeth along the top of a wall: n merlons of one tile, one tile apart, symmetric about x = 0.
Shape Crenels(double y, double halfWidth) {
    std::vector<Shape> teeth;
    // The first tooth straddles x = 0 and the rest follow at two-tile steps. A half width of 192
    // gives teeth at -160, 0 and 160; since the limit applies to the centre, the last may stick
    // out by up to half a tile.
    for (double x = 0.0; x <= halfWidth; x += 2 * TW) {
        // y is the top of the wall. Each tooth reaches one unit below it so that teeth and wall
        // overlap and form one shape.
        teeth.push_back(Box(x - 0.5 * TW, y - 1.0 * TH, x + 0.5 * TW, y + 1));
    }
    return Symmetric(Union(teeth));
}

}  // namespace

Figure BuildTower(int variant, double scale, Rng& rng, const Style& style) {
    const int layers = kit::PickLayers(style, rng);
    const double a = rng.Real(0.9, 1.1);
    const int n = rng.Range(2, 3);
    const bool walls = rng.Chance(0.75);
    // rise is 0 or 1 and acts as a switch in the row of towers, but as a number of layers to take
    // off the central tower in the next variant.
    const int rise = rng.Range(0, 1);
    auto M = [&](const Shape& shape) { return kit::Raster(shape, scale); };
    std::vector<Part> parts;
    switch (variant % 6) {
        case 0: {  // a row of towers, the middle ones tallest, joined by walls
            for (int i = 0; i < n; ++i) {
                const double x = (1.5 + 3.5 * i) * TW * a;
                // For n = 3 and layers = 5, rise = 0 gives 5, 4, 3 from the middle outwards and
                // rise = 1 gives 3, 4, 5.
                const int h = std::max(2, layers - (rise ? n - 1 - i : i));
                parts.push_back({M(Symmetric(TowerAt(x, 0, 2, 3))), h});
            }
            if (walls)
                parts.push_back({M(Box(-(1.5 + 3.5 * (n - 1)) * TW * a, -0.5 * TH,
                                       (1.5 + 3.5 * (n - 1)) * TW * a, 0.5 * TH)),
                                 1});
            // At a = 1 the innermost pair leaves exactly one tile free in the middle, and this
            // slim tower fills it.
            parts.push_back({M(TowerAt(0, 0, 1, 5)), std::max(1, layers - 2)});
            break;
        }
        case 1: {  // four corner towers round a central one
            const double x = 4.5 * TW * a, y = 2.2 * TH;
            const Shape corners = Symmetric(TowerAt(x, -y, 2, 2) | TowerAt(x, y, 2, 2));
            parts.push_back({M(corners), layers});
            parts.push_back({M(TowerAt(0, 0, 3, 3)), std::max(2, layers - rise)});
            if (walls) {
                // The walls run along the lines between tower centres, so their ends lie inside
                // the towers.
                parts.push_back({M(Symmetric(Box(x - 0.5 * TW, -y, x + 0.5 * TW, y)) |
                                   Box(-x, -y - 0.5 * TH, x, -y + 0.5 * TH) |
                                   Box(-x, y - 0.5 * TH, x, y + 0.5 * TH)),
                                 2});
            }
            break;
        }
        case 2: {  // skyline: blocks of different heights on a street
            std::vector<double> heights;
            // These four draws happen in this variant only, so BuildParts continues from a later
            // point in the sequence than it does for the others.
            for (int i = 0; i < 4; ++i) heights.push_back(rng.Real(2.0, 6.0));
            for (int i = 0; i < 4; ++i) {
                const double x = (1.0 + 2.2 * i) * TW * a;
                const double h = heights[i];
                parts.push_back(
                    {M(Symmetric(Box(x - 1.0 * TW, 3.5 * TH - h * TH, x + 1.0 * TW, 3.5 * TH))),
                     std::max(1, static_cast<int>(std::lround(h * layers / 6.0)))});
            }
            parts.push_back({M(Box(-9.0 * TW * a, 3.5 * TH, 9.0 * TW * a, 4.3 * TH)), 1});
            break;
        }
        case 3: {  // twin towers with a sky bridge
            const double x = 3.0 * TW * a;
            // n serves as a width here: 2 gives towers two tiles wide, 3 gives three.
            parts.push_back({M(Symmetric(TowerAt(x, 0, 2 + n % 2, 7))), layers});
            parts.push_back({M(Box(-x, -1.5 * TH, x, -0.5 * TH)), std::max(1, layers - 1)});
            parts.push_back({M(Box(-x - 2.5 * TW, 2.8 * TH, x + 2.5 * TW, 3.6 * TH)), 1});
            break;
        }
        case 4: {  // a tall tower in a ring of low ones
            parts.push_back({M(TowerAt(0, 0, 2, 2)), layers + 1});
            std::vector<Shape> ring;
            for (int k = 0; k < 8; ++k) {
                // The offset of 22.5 degrees keeps the ring off both axes, so its eight towers
                // form mirrored pairs and none stands directly above or below the centre.
                const auto [dx, dy] = Direction(k * 45.0 + 22.5);
                ring.push_back(TowerAt(dx * 4.6 * TW * a, dy * 2.8 * TH, 2, 1.6));
            }
            parts.push_back({M(Union(ring)), std::max(2, layers - 2)});
            if (walls)
                parts.push_back({M(Ellipse(0, 0, 4.2 * TW * a, 2.4 * TH) -
                                   Ellipse(0, 0, 3.1 * TW * a, 1.5 * TH)),
                                 1});
            break;
        }
        default: {  // stair of towers rising to the middle
            for (int i = 0; i < 4; ++i) {
                const double x = (1.0 + 2.2 * i) * TW * a;
                // Both height and position change with i: the innermost tower is 4 tiles tall and
                // the outermost 2.5, and layers = 5 gives 5, 4, 3, 2 from the middle outwards.
                parts.push_back({M(Symmetric(TowerAt(x, 0.8 * TH - 0.3 * i * TH, 2, 4 - 0.5 * i))),
                                 std::max(1, layers - i)});
            }
            break;
        }
    }
    Figure f(true);
    kit::BuildParts(f, parts, style, rng);
    return f;
}

Figure BuildBridge(int variant, double scale, Rng& rng, const Style& style) {
    const int layers = kit::PickLayers(style, rng);
    const double a = rng.Real(0.9, 1.1);
    const double deck = rng.Real(1.3, 1.6);  // deck thickness in tiles
    const int spans = rng.Range(2, 3);
    auto M = [&](const Shape& shape) { return kit::Raster(shape, scale); };
    std::vector<Part> parts;
    const double w = 8.0 * TW * a;
    const double deckTop = -0.6 * TH;
    // Only the stone arch and the viaduct use this deck. The suspension bridge and the footbridge
    // take just its thickness, and the drawbridge neither.
    const Shape deckShape = Box(-w, deckTop, w, deckTop + deck * TH);
    switch (variant % 5) {
        case 0: {  // stone arch: the deck on one great arch, abutments at both ends
            parts.push_back({M(deckShape), std::max(2, layers - 1)});
            // The crown of the arch is at -0.4 * TH, within the deck. Its opening starts at 1.0 *
            // TH, which is also the lowest the deck can reach (-0.6 + 1.6), so the deck does not
            // close it.
            parts.push_back({M((Ellipse(0, 3.8 * TH, 6.2 * TW * a, 4.2 * TH) -
                                Ellipse(0, 3.8 * TH, 4.4 * TW * a, 2.8 * TH)) &
                               Box(-1e4, deckTop, 1e4, 3.8 * TH)),
                             2});
            parts.push_back({M(Symmetric(Box(w - 2.0 * TW, deckTop, w, 3.8 * TH))), layers});
            break;
        }
        case 1: {  // suspension bridge: two tall towers and the cables between
            const double tx = 4.2 * TW * a;
            parts.push_back({M(Box(-w, 0.6 * TH, w, (0.6 + deck) * TH)), 2});
            parts.push_back(
                {M(Symmetric(Box(tx - 0.9 * TW, -3.6 * TH, tx + 0.9 * TW, 3.6 * TH))), layers + 1});
            // One cable runs from the tower top to the deck's end, the other down to x = 0, where
            // it meets its mirror image.
            parts.push_back({M(Symmetric(Capsule(tx, -3.0 * TH, w, 0.6 * TH, 0.7 * TW) |
                                         Capsule(tx, -3.0 * TH, 0.0, 0.4 * TH, 0.7 * TW))),
                             1});
            break;
        }
        case 2: {  // viaduct: piers and arches under a long deck
            parts.push_back({M(deckShape), std::max(2, layers - 2)});
            const double pitch = 2.0 * w / spans;
            std::vector<Shape> piers;
            std::vector<Shape> arches;
            // The loop includes i = spans because there is one more pier than arches: two spans
            // need piers at -w, 0 and w.
            for (int i = 0; i <= spans; ++i) {
                const double x = -w + i * pitch;
                piers.push_back(Box(x - 0.9 * TW, deckTop, x + 0.9 * TW, 4.0 * TH));
                if (i < spans) {
                    const double cx = x + pitch / 2;
                    // The outer ellipse reaches the centres of both piers. The tightest case,
                    // spans = 3 with a = 0.9, has a half pitch of 192 units, so 64 remain for the
                    // opening after the 128 taken off.
                    arches.push_back((Ellipse(cx, 2.2 * TH, pitch / 2, 2.6 * TH) -
                                      Ellipse(cx, 2.2 * TH, pitch / 2 - 1.6 * TW, 1.4 * TH)) &
                                     Box(-1e4, -1e4, 1e4, 2.2 * TH));
                }
            }
            parts.push_back({M(Union(piers)), layers});
            parts.push_back({M(Union(arches)), 1});
            break;
        }
        case 3: {  // humpback footbridge with stairs at both ends
            // Cutting at 3.0 * TH, above the ellipse's centre, leaves feet that end inside the
            // stair blocks, which span 2.2 to 3.8 tiles.
            const Shape hump =
                (Ellipse(0, 3.4 * TH, 6.6 * TW * a, 5.2 * TH) -
                 Ellipse(0, 3.4 * TH, 6.6 * TW * a - deck * 1.6 * TW, 5.2 * TH - deck * 1.4 * TH)) &
                Box(-1e4, -1e4, 1e4, 3.0 * TH);
            parts.push_back({M(hump), std::max(2, layers - 1)});
            parts.push_back(
                {M(Symmetric(Box(6.0 * TW * a, 2.2 * TH, 8.2 * TW * a, 3.8 * TH))), layers});
            parts.push_back({M(Box(-8.2 * TW * a, 3.8 * TH, 8.2 * TW * a, 4.3 * TH)), 1});
            break;
        }
        default: {  // drawbridge: two raised leaves between gate towers
            const double tx = 6.4 * TW * a;
            parts.push_back(
                {M(Symmetric(Box(tx - 1.2 * TW, -3.2 * TH, tx + 1.2 * TW, 3.2 * TH))), layers + 1});
            // Each leaf starts at the inner face of its tower, tx - 1.2 * TW, and stops 0.4 tile
            // short of the middle, which leaves 0.8 tile open between them.
            parts.push_back({M(Symmetric(Polygon({{0.4 * TW, -3.0 * TH},
                                                  {tx - 1.2 * TW, 0.2 * TH},
                                                  {tx - 1.2 * TW, 2.0 * TH},
                                                  {0.4 * TW, -0.6 * TH}}))),
                             std::max(2, layers - 1)});
            parts.push_back({M(Box(-tx - 2.2 * TW, 2.0 * TH, tx + 2.2 * TW, 3.0 * TH)), 1});
            break;
        }
    }
    Figure f(true);
    kit::BuildParts(f, parts, style, rng);
    return f;
}

Figure BuildFrame(int variant, double scale, Rng& rng, const Style& style) {
    const int layers = kit::PickLayers(style, rng);
    const double a = rng.Real(0.85, 1.1);
    const double b = rng.Real(0.85, 1.1);
    const double t = rng.Real(1.0, 1.6);  // frame thickness in tiles
    const bool corners = rng.Chance(0.7);
    auto M = [&](const Shape& shape) { return kit::Raster(shape, scale); };
    auto frame = [&](double w, double h, double th) {
        // th is taken off every side in tiles, so the upright and level bars have the same
        // thickness by tile count, not in board units.
        return Box(-w, -h, w, h) - Box(-w + th * TW, -h + th * TH, w - th * TW, h - th * TH);
    };
    std::vector<Part> parts;
    const double w = 7.6 * TW * a, h = 3.9 * TH * b;
    // Built for all variants but used by two, and there only if corners came up true. The blocks
    // lie flush with the outer edge because they share w and h with the frame.
    const Shape cornerBlocks =
        Symmetric(Box(w - 2.0 * TW, -h, w, -h + 1.8 * TH) | Box(w - 2.0 * TW, h - 1.8 * TH, w, h));
    switch (variant % 7) {
        case 0:  // picture frame with raised corners
            parts.push_back({M(frame(w, h, t)), std::max(2, layers - 1), 1, 0});
            if (corners) parts.push_back({M(cornerBlocks), layers + 1});
            break;
        case 1:  // two frames, one inside the other
            parts.push_back({M(frame(w, h, t * 0.9)), std::max(1, layers - 2)});
            // The inset exceeds the outer thickness of 0.9 * t by 0.1 * t plus 1.2 or 0.9. At t =
            // 1.5 that leaves 1.35 tiles at the sides and 1.05 above and below.
            parts.push_back({M(frame(w - (t + 1.2) * TW, h - (t + 0.9) * TH, t * 0.9)), layers});
            break;
        case 2: {  // oval frame with a crest above and below
            parts.push_back(
                {M(Ellipse(0, 0, w, h) - Ellipse(0, 0, w - t * 1.2 * TW, h - t * 1.1 * TH)),
                 std::max(2, layers - 1)});
            parts.push_back(
                {M(Ellipse(0, -h, 1.6 * TW, 0.9 * TH) | Ellipse(0, h, 1.6 * TW, 0.9 * TH)),
                 layers + 1, 2, 0});
            break;
        }
        case 3:  // window: frame and cross bars
            parts.push_back({M(frame(w, h, t)), layers});
            parts.push_back({M(Box(-0.8 * TW, -h, 0.8 * TW, h) | Box(-w, -0.5 * TH, w, 0.5 * TH)),
                             std::max(1, layers - 1)});
            break;
        case 4: {  // diamond frame
            const double dw = 8.0 * TW * a, dh = 4.2 * TH * b;
            const Shape outer = Polygon({{0, -dh}, {dw, 0}, {0, dh}, {-dw, 0}});
            // The insets at the corners are larger than t because a slanted border is thinner than
            // its inset. At t = 1.6 and a = b = 0.85 the opening still has half axes of 2.64 by
            // 1.01 tiles.
            const Shape inner = Polygon({{0, -dh + t * 1.6 * TH},
                                         {dw - t * 2.6 * TW, 0},
                                         {0, dh - t * 1.6 * TH},
                                         {-dw + t * 2.6 * TW, 0}});
            parts.push_back({M(outer - inner), layers, 1, 0});
            break;
        }
        case 5:  // frame round a small pyramid
            parts.push_back({M(frame(w, h, t * 0.9)), std::max(2, layers - 2)});
            // The pyramid has a fixed size. Even the smallest frame leaves 5.02 by 1.87 tiles of
            // half space inside, more than the 2.8 by 1.4 it needs.
            parts.push_back({M(Box(-2.8 * TW, -1.4 * TH, 2.8 * TW, 1.4 * TH)), layers, 2, 1});
            if (corners) parts.push_back({M(cornerBlocks), layers});
            break;
        default: {  // six panes
            parts.push_back({M(frame(w, h, t * 0.9)), layers});
            // Bars at a third of the half width on either side make three equal columns, and the
            // level bar splits them into six panes.
            const double x = w / 3.0;
            parts.push_back({M(Symmetric(Box(x - 0.5 * TW, -h, x + 0.5 * TW, h)) |
                               Box(-w, -0.5 * TH, w, 0.5 * TH)),
                             std::max(1, layers - 2)});
            break;
        }
    }
    Figure f(true);
    kit::BuildParts(f, parts, style, rng);
    return f;
}

Figure BuildCastle(int variant, double scale, Rng& rng, const Style& style) {
    const int layers = kit::PickLayers(style, rng);
    const double a = rng.Real(0.9, 1.1);
    const double b = rng.Real(0.9, 1.1);
    const bool gate = rng.Chance(0.7);
    auto M = [&](const Shape& shape) { return kit::Raster(shape, scale); };
    std::vector<Part> parts;
    switch (variant % 5) {
        case 0: {  // curtain wall: battlements, corner towers, a gate and the keep behind
            const double w = 5.6 * TW * a;
            Shape wall = Box(-w, -0.4 * TH, w, 3.6 * TH * b) | Crenels(-0.4 * TH, w);
            if (gate)
                wall = wall - (Ellipse(0, 2.4 * TH * b, 1.1 * TW, 1.0 * TH) |
                               Box(-1.1 * TW, 2.4 * TH * b, 1.1 * TW, 4.0 * TH));
            parts.push_back({M(wall), std::max(2, layers - 2)});
            // Both narrow boxes stand on the tower top at -2.4 * TH, 0.6 tile apart, and serve as
            // its merlons. Crenels cannot make them because its teeth are centred on x = 0.
            parts.push_back({M(Symmetric(Box(w, -2.4 * TH, w + 2.2 * TW, 3.6 * TH * b) |
                                         Box(w, -3.4 * TH, w + 0.8 * TW, -2.4 * TH) |
                                         Box(w + 1.4 * TW, -3.4 * TH, w + 2.2 * TW, -2.4 * TH))),
                             layers});
            parts.push_back({M(Box(-2.0 * TW, -3.6 * TH, 2.0 * TW, -0.4 * TH)), layers + 1});
            break;
        }
        case 1: {  // fortress from above: walls, round corner towers and a keep
            const double w = 6.0 * TW * a, h = 3.2 * TH * b;
            parts.push_back({M(Box(-w, -h, w, h) -
                               Box(-w + 1.2 * TW, -h + 1.0 * TH, w - 1.2 * TW, h - 1.0 * TH)),
                             std::max(2, layers - 2)});
            parts.push_back(
                {M(Symmetric(Circle(w, -h, 1.6 * TW) | Circle(w, h, 1.6 * TW))), layers});
            parts.push_back({M(Box(-1.6 * TW, -1.0 * TH, 1.6 * TW, 1.0 * TH)), layers + 1});
            break;
        }
        case 2: {  // palace: a domed hall between wings and towers
            parts.push_back(
                {M(Box(-7.6 * TW * a, 0.8 * TH, 7.6 * TW * a, 3.8 * TH)), std::max(2, layers - 2)});
            parts.push_back(
                {M(Ellipse(0, 0.8 * TH, 3.2 * TW, 3.2 * TH) & Box(-1e4, -1e4, 1e4, 0.8 * TH)),
                 layers, 2, 1});
            parts.push_back(
                {M(Symmetric(Box(5.2 * TW * a, -2.8 * TH, 6.8 * TW * a, 0.8 * TH))), layers + 1});
            // gate has another role in this variant: it decides whether the one-layer mast at the
            // top is added.
            if (gate) parts.push_back({M(Box(-0.6 * TW, -4.0 * TH, 0.6 * TW, -2.6 * TH)), 1});
            break;
        }
        case 3: {  // keep: one tall tower with battlements over low walls
            parts.push_back(
                {M(Box(-2.4 * TW, -3.0 * TH, 2.4 * TW, 3.8 * TH) | Crenels(-3.0 * TH, 2.4 * TW)),
                 layers + 1});
            // The wall passes its own top and half width to Crenels; if these differ, the
            // battlements float or miss the ends.
            parts.push_back({M(Box(-7.4 * TW * a, 1.4 * TH, 7.4 * TW * a, 3.8 * TH) |
                               Crenels(1.4 * TH, 7.4 * TW * a)),
                             std::max(1, layers - 2)});
            break;
        }
        default: {  // star fort: a four-pointed bastion round a court
            const Shape outer = Star(0, 0, 4, 7.6 * TW * a, 3.8 * TW * a);
            const Shape star = Scaled(outer, 1.0, 0.58 * TH / TW * b);
            // The court is cut after the star has been scaled, so it remains a true circle. Its
            // radius of 144 units leaves room for the central block, whose corners lie about 105
            // units out.
            parts.push_back({M(star - Circle(0, 0, 1.8 * TW)), std::max(2, layers - 1), 1, 1});
            parts.push_back({M(Box(-1.0 * TW, -0.6 * TH, 1.0 * TW, 0.6 * TH)), layers + 1});
            break;
        }
    }
    Figure f(true);
    kit::BuildParts(f, parts, style, rng);
    return f;
}

}  // namespace levels::themes
