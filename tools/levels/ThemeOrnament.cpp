// Ornaments and grand compositions: gems, mosaics, and the great boards of the last pack.
#include <algorithm>
#include <cmath>

#include "tools/levels/ThemeBuilders.h"

namespace levels::themes {

namespace {

// Three builders each turn a variant number into a finished Figure. They draw a layer count and a
// few proportions from rng, then compose shapes in board units around the origin, with y growing
// downwards. M rasters each shape at the requested scale, and the mask joins a list of Parts
// together with its height in layers. After the switch, kit::BuildParts fills the Figure from that
// list with the same rng. All draws share one sequence, so adding, removing or reordering one
// changes what a given generator state produces.
constexpr double TW = 80.0;
constexpr double TH = 114.0;

using kit::Part;

// r is in board units, not tiles. The vertical factor TH / TW * 0.72 is 1.026, so the outline is
// almost regular on the board: r = 160 gives a vertical radius of about 164 units, or 1.44 tile
// heights. Starting at 30 degrees puts the six corners in mirrored pairs about both axes, so a
// hexagon at cx = 0 suits a symmetric figure.
Shape Hexagon(double cx, double cy, double r) {
    std::vector<Point> corners;
    for (int k = 0; k < 6; ++k) {
        const auto [dx, dy] = Direction(60.0 * k + 30);
        corners.push_back({cx + dx * r, cy + dy * r * TH / TW * 0.72});
    }
    return Polygon(corners);
}

// A small motif for the mosaics, centred at (cx, cy), about two tiles across at r = 1.
Shape Motif(int kind, double cx, double cy, double r) {
    // The remainder lets a caller pass a number above 4; a negative one would match no case and
    // end in the plain box.
    switch (kind % 5) {
        case 0:
            return Polygon({{cx, cy - 1.6 * TH * r},
                            {cx + 2.0 * TW * r, cy},
                            {cx, cy + 1.6 * TH * r},
                            {cx - 2.0 * TW * r, cy}});
        case 1:
            // The hole shrinks with r as the outline does, leaving a wall 1.1 * r tiles wide at
            // the sides and 1.0 * r at top and bottom.
            return Ellipse(cx, cy, 2.0 * TW * r, 1.6 * TH * r) -
                   Ellipse(cx, cy, 0.9 * TW * r, 0.6 * TH * r);
        case 2:
            // Only the length of the arms follows r. Their thickness stays one tile, so at r =
            // 1.25 the horizontal arm is 400 units long and still 114 high.
            return Box(cx - 2.0 * TW * r, cy - 0.5 * TH, cx + 2.0 * TW * r, cy + 0.5 * TH) |
                   Box(cx - 0.5 * TW, cy - 1.6 * TH * r, cx + 0.5 * TW, cy + 1.6 * TH * r);
        case 3:
            return Hexagon(cx, cy, 2.0 * TW * r);
        default:
            return Box(cx - 1.5 * TW * r, cy - 1.1 * TH * r, cx + 1.5 * TW * r, cy + 1.1 * TH * r);
    }
}

}  // namespace

// Every random draw made here comes before the switch, even those a variant ignores, so the
// variant does not shift the sequence that BuildParts continues.
Figure BuildGem(int variant, double scale, Rng& rng, const Style& style) {
    const int layers = kit::PickLayers(style, rng);
    const double a = rng.Real(0.9, 1.1);
    const double b = rng.Real(0.9, 1.1);
    const int dy = rng.Chance(0.5) ? 1 : 2;
    auto M = [&](const Shape& shape) { return kit::Raster(shape, scale); };
    std::vector<Part> parts;
    // Variants wrap round: 7 gives the diamond again. The ring takes remainder 6 through default.
    switch (variant % 7) {
        case 0: {  // cut diamond: a table, a crown and a pointed pavilion
            const double w = 7.6 * TW * a, h = 4.0 * TH * b;
            // The widest point lies at 0.45 * h above the centre. With a = b = 1 the half width is
            // 608 units there and 334.4 along the flat top.
            const Shape gem =
                Polygon({{-w * 0.55, -h}, {w * 0.55, -h}, {w, -h * 0.45}, {0, h}, {-w, -h * 0.45}});
            parts.push_back({M(gem), layers, 2, dy});
            break;
        }
        case 1: {  // hexagonal stone in a setting
            // One factor a sizes all three hexagons, so they stay nested: the setting runs from
            // radius 7.0 to 5.8 tiles and the stone ends at 5.0, leaving 0.8 * a tile between
            // them.
            parts.push_back({M(Hexagon(0, 0, 7.0 * TW * a) - Hexagon(0, 0, 5.8 * TW * a)), 2});
            parts.push_back({M(Hexagon(0, 0, 5.0 * TW * a)), layers, 2, dy});
            break;
        }
        case 2: {  // octagon with a raised table
            // The corner cut c ignores a and b. Multiplying it by 1.4 for the vertical side
            // roughly matches TH / TW, so a cut takes about as many tiles down as across. Even at
            // b = 0.9, h is 410.4 against a cut of 291.2, so the upright sides keep some length
            // and the outline does not cross itself.
            const double w = 7.0 * TW * a, h = 4.0 * TH * b, c = 2.6 * TW;
            parts.push_back({M(Polygon({{-w + c, -h},
                                        {w - c, -h},
                                        {w, -h + c * 1.4},
                                        {w, h - c * 1.4},
                                        {w - c, h},
                                        {-w + c, h},
                                        {-w, h - c * 1.4},
                                        {-w, -h + c * 1.4}})),
                             layers, 2, dy});
            break;
        }
        case 3: {  // shield with a boss and a cross band
            const double w = 5.6 * TW * a, h = 4.0 * TH;
            // The box with limits of 1e4 stands for the half plane below y = 0. It keeps the lower
            // half of the ellipse, whose width there equals that of the upper block, so the sides
            // run on without a step.
            const Shape shield = Box(-w, -h, w, 0) | (Ellipse(0, 0, w, h) & Box(-1e4, 0, 1e4, 1e4));
            // The three parts climb towards the boss: layers = 4 gives 3 for the shield, 4 for the
            // bands and 5 for the boss. The floor of 2 keeps the shield from dropping to a single
            // layer.
            parts.push_back({M(shield), std::max(2, layers - 1), 1, 1});
            parts.push_back(
                {M(Box(-0.8 * TW, -h, 0.8 * TW, h) | Box(-w, -1.6 * TH, w, -0.8 * TH)), layers});
            parts.push_back({M(Circle(0, -1.2 * TH, 1.4 * TW)), layers + 1});
            break;
        }
        case 4: {  // crown: a band, five points and their jewels
            const double w = 7.0 * TW * a;
            Shape crown = Box(-w, 0.8 * TH, w, 3.6 * TH * b);
            std::vector<Point> points{{-w, 0.9 * TH}};
            // Each pass adds a tip and the valley to its right. The tips land at -0.8w, -0.4w, 0,
            // 0.4w and 0.8w; those with odd i are 1.2 tiles lower than their neighbours.
            for (int i = 0; i < 5; ++i) {
                const double x = -w + (2 * i + 1) * w / 5.0;
                points.push_back({x, -3.0 * TH + (i % 2) * 1.2 * TH});
                points.push_back({-w + (2 * i + 2) * w / 5.0, 0.2 * TH});
            }
            points.push_back({w, 0.9 * TH});
            // The points reach down to 0.9 * TH while the band begins at 0.8 * TH, and this
            // overlap joins them without a seam.
            crown = crown | Polygon(points);
            parts.push_back({M(crown), std::max(2, layers - 1), 2, 0});
            parts.push_back(
                {M(Box(-w, 2.0 * TH, w, 3.0 * TH) | Circle(0, -2.6 * TH, 1.0 * TW)), layers + 1});
            break;
        }
        case 5: {  // heart-cut stone
            const double r = 3.6 * TW * a;
            // The offset product works out to 0.72 * r. Being smaller than r, it makes the two
            // lobes overlap in the middle for any a.
            parts.push_back(
                {M(Circle(-0.45 * 2 * r * 0.5 * 1.6, -1.2 * TH, r) |
                   Circle(0.45 * 2 * r * 0.5 * 1.6, -1.2 * TH, r) |
                   Polygon({{-6.6 * TW * a, -0.6 * TH}, {6.6 * TW * a, -0.6 * TH}, {0, 4.0 * TH}})),
                 layers, 2, dy});
            break;
        }
        default: {  // ring: a band with a great stone on top
            parts.push_back({M(Ellipse(0, 1.2 * TH, 5.4 * TW * a, 3.0 * TH) -
                               Ellipse(0, 1.2 * TH, 3.8 * TW * a, 2.0 * TH)),
                             std::max(1, layers - 2)});
            // The stone is centred 2.4 tiles up and the band's top lies at -1.8 * TH, inside the
            // stone, so the two parts overlap.
            parts.push_back({M(Hexagon(0, -2.4 * TH, 3.0 * TW)), layers + 1, 2, 1});
            break;
        }
    }
    Figure f(true);
    kit::BuildParts(f, parts, style, rng);
    return f;
}

Figure BuildMosaic(int variant, double scale, Rng& rng, const Style& style) {
    const int layers = kit::PickLayers(style, rng);
    // The two motif kinds are drawn independently and may come out equal. kind also sets the petal
    // count of the rosette, while second matters only to the variant with a centre motif.
    const int kind = rng.Range(0, 4);
    const int second = rng.Range(0, 4);
    const double a = rng.Real(0.9, 1.1);
    const bool bands = rng.Chance(0.6);
    auto M = [&](const Shape& shape) { return kit::Raster(shape, scale); };
    std::vector<Part> parts;
    switch (variant % 6) {
        case 0: {  // a grid of six motifs tied by bands
            std::vector<Shape> motifs;
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 2; ++j) {
                    // Centres fall at -5.2a, 0 and 5.2a tiles across and two tiles above and below
                    // the middle. At r = 1.25 a diamond, ring or cross is 2.5 tiles in half width
                    // and 2.0 in half height, so the rows just meet at y = 0. Neighbours in a row
                    // overlap at a = 0.9, where the pitch is 4.68, and stand apart at a = 1.1.
                    motifs.push_back(
                        Motif(kind, (i - 1) * 5.2 * TW * a, (j - 0.5) * 4.0 * TH, 1.25));
                }
            }
            parts.push_back({M(Union(motifs)), layers, 1, 1});
            if (bands) parts.push_back({M(Box(-6 * TW, -0.4 * TH, 6 * TW, 0.4 * TH)), 2});
            break;
        }
        case 1: {  // checkerboard: blocks standing at two heights
            for (int i = -2; i <= 2; ++i) {
                for (int j = -1; j <= 1; ++j) {
                    const double x = i * 3.0 * TW * a, y = j * 2.6 * TH;
                    // Comparing the remainder with 0 also works for negative sums, since -3 % 2 is
                    // -1 and counts as odd. With layers = 4 the blocks stand 4 and 2 high.
                    const int h = (i + j) % 2 == 0 ? layers : std::max(1, layers - 2);
                    // Each block is a Part of its own because neighbours differ in height. Blocks
                    // are two tiles square and the smallest pitch is 2.7 by 2.6 tiles, so they do
                    // not touch each other.
                    parts.push_back(
                        {M(Box(x - 1.0 * TW, y - 1.0 * TH, x + 1.0 * TW, y + 1.0 * TH)), h});
                }
            }
            if (bands)
                parts.push_back({M(Box(-7.0 * TW * a, -0.5 * TH, 7.0 * TW * a, 0.5 * TH)), 1});
            break;
        }
        case 2: {  // chain of rings with a jewel in each
            std::vector<Shape> rings;
            std::vector<Shape> jewels;
            for (int i = -2; i <= 2; ++i) {
                // Even i lifts the ring by one tile and odd i lowers it, with i = -1 counted as
                // odd. The pitch of at most 3.52 tiles is less than the ring's width of 4.8, so
                // adjoining rings overlap at any a and form the chain.
                const double x = i * 3.2 * TW * a, y = (i % 2 == 0 ? -1.0 : 1.0) * TH;
                rings.push_back(Ellipse(x, y, 2.4 * TW, 2.6 * TH) -
                                Ellipse(x, y, 1.2 * TW, 1.2 * TH));
                // The jewel is one tile in size, while the hole round it has a radius of 1.2
                // tiles, so it keeps clear of its own ring.
                jewels.push_back(Box(x - 0.5 * TW, y - 0.5 * TH, x + 0.5 * TW, y + 0.5 * TH));
            }
            parts.push_back({M(Union(rings)), std::max(2, layers - 1), 0, 1});
            parts.push_back({M(Union(jewels)), layers});
            break;
        }
        case 3: {  // kaleidoscope: a rosette inside a ring
            std::vector<Shape> petals;
            // Kinds 1 and 3 give eight petals, the others six. An even count is needed for the
            // rosette to have matching left and right halves at these angles.
            const int n = 6 + 2 * (kind % 2);
            for (int k = 0; k < n; ++k) {
                const auto [dx, dy] = Direction(360.0 * k / n);
                petals.push_back(TurnedEllipse(dx * 2.4 * TW * a, dy * 2.4 * TW * 0.9, 0.9 * TW,
                                               2.4 * TW, 360.0 * k / n));
            }
            // The petals are placed and turned with TW on both axes. The vertical stretch comes
            // after the union so that it acts on the whole rosette and not on each petal's own
            // axes.
            parts.push_back({M(Scaled(Union(petals), 1.0, TH / TW * 0.72)), layers, 0, 1});
            parts.push_back(
                {M(Ellipse(0, 0, 7.2 * TW * a, 4.2 * TH) - Ellipse(0, 0, 6.0 * TW * a, 3.4 * TH)),
                 std::max(1, layers - 2)});
            break;
        }
        case 4: {  // four corners and a centre, each a different motif
            // Only the right-hand pair is given; Symmetric supplies the left one. The centre motif
            // is drawn at x = 0 and needs no mirroring.
            parts.push_back({M(Symmetric(Motif(kind, 5.2 * TW * a, -2.0 * TH, 1.15) |
                                         Motif(kind, 5.2 * TW * a, 2.0 * TH, 1.15))),
                             std::max(2, layers - 1), 2, 1});
            parts.push_back({M(Motif(second, 0, 0, 1.3)), layers, 1, 1});
            if (bands)
                parts.push_back(
                    {M(Symmetric(Capsule(1.6 * TW, 0, 4.0 * TW * a, -1.6 * TH, 0.5 * TW) |
                                 Capsule(1.6 * TW, 0, 4.0 * TW * a, 1.6 * TH, 0.5 * TW))),
                     1});
            break;
        }
        default: {  // honeycomb: two rows of cells, every other column half a row lower
            std::vector<Shape> cells;
            for (int i = -2; i <= 2; ++i) {
                for (int j = 0; j < 2; ++j) {
                    const double x = i * 3.0 * TW * a;
                    // The extra -0.25 centres the staggered rows as a whole. Even columns get y of
                    // -1.95 and 0.65 tiles, odd ones -0.65 and 1.95. Testing for != 0 matters
                    // because i = -1 leaves the remainder -1, not 1.
                    const double y = (j - 0.5 + ((i % 2) != 0 ? 0.5 : 0.0) - 0.25) * 2.6 * TH;
                    cells.push_back(Hexagon(x, y, 1.9 * TW));
                }
            }
            parts.push_back({M(Union(cells)), layers, 1, 1});
            break;
        }
    }
    Figure f(true);
    kit::BuildParts(f, parts, style, rng);
    return f;
}

Figure BuildGrand(int variant, double scale, Rng& rng, const Style& style) {
    const int layers = kit::PickLayers(style, rng);
    const double a = rng.Real(0.92, 1.08);
    const double b = rng.Real(0.92, 1.08);
    const int dy = rng.Chance(0.5) ? 1 : 2;
    auto M = [&](const Shape& shape) { return kit::Raster(shape, scale); };
    std::vector<Part> parts;
    // Figure takes this flag in its constructor, so f is created only after the switch, when the
    // dragon has had its chance to clear it.
    bool symmetric = true;
    switch (variant % 6) {
        case 0: {  // the great turtle: a tall stepped shell, wings, head and tail
            const double w = 6.0 * TW * a, h = 3.4 * TH * b;
            parts.push_back({M(Box(-w, -h, w, h)), layers, 2, dy});
            // The head and tail are one strip running the whole height behind the shell and
            // showing one tile at each end. The flippers start exactly at the shell's edge w, so
            // both must use the same w.
            parts.push_back({M(Box(-0.5 * TW, -h - 1.0 * TH, 0.5 * TW, h + 1.0 * TH) |
                               Symmetric(Box(w, -0.5 * TH, w + 2.0 * TW, 0.5 * TH))),
                             1});
            break;
        }
        case 1: {  // temple: a high stepped pyramid with a stair and side halls
            const double w = 5.0 * TW * a, h = 3.4 * TH * b;
            parts.push_back({M(Box(-w, -h, w, h)), layers + 1, 1, 1});
            // The halls begin 0.2 tile outside the pyramid. With layers = 5 the pyramid is 6 high
            // and the halls are 2, which is also their minimum.
            parts.push_back({M(Symmetric(Box(w + 0.2 * TW, -1.6 * TH, w + 2.8 * TW, 1.6 * TH))),
                             std::max(2, layers - 3), 0, 1});
            parts.push_back({M(Box(-1.0 * TW, h, 1.0 * TW, h + 1.0 * TH)), 1});
            break;
        }
        case 2: {  // pagoda: roofs stacked one above another
            std::vector<Shape> roofs;
            for (int i = 0; i < 4; ++i) {
                // The storey pitch of 2.0 tiles equals the roof's 1.1 plus the wall's 0.9. The
                // wall of storey 1 ends at 1.2 + 0.9 = 2.1, just where the roof below starts (3.2
                // - 1.1). Change one of the three and gaps or overlaps appear.
                const double y = (3.2 - 2.0 * i) * TH;
                const double w = (7.6 - 1.4 * i) * TW * a;
                roofs.push_back(Polygon({{-w, y},
                                         {w, y},
                                         {w - 1.4 * TW, y - 1.1 * TH},
                                         {-w + 1.4 * TW, y - 1.1 * TH}}));
                roofs.push_back(Box(-w + 2.0 * TW, y, w - 2.0 * TW, y + 0.9 * TH));
            }
            parts.push_back({M(Union(roofs)), layers, 2, 0});
            parts.push_back({M(Box(-1.0 * TW, -4.2 * TH, 1.0 * TW, 3.6 * TH)), layers + 2});
            break;
        }
        case 3: {  // dragon: a winding body from head to tail
            symmetric = false;
            std::vector<Shape> body;
            Point prev{-6.8 * TW, 1.2 * TH};
            for (int i = 1; i <= 6; ++i) {
                const double x = -6.8 * TW + i * 2.3 * TW;
                const double y = (i % 2 == 0 ? 1.4 : -1.4) * TH * b;
                // Every capsule starts where the last one ended, which keeps the body in one piece
                // as y swings between -1.4b and 1.4b tiles.
                body.push_back(Capsule(prev.first, prev.second, x, y, 1.3 * TW));
                prev = {x, y};
            }
            parts.push_back({M(Union(body)), layers, 0, 1});
            parts.push_back(
                {M(Ellipse(-7.0 * TW, 0.8 * TH, 2.0 * TW, 1.6 * TH) |
                   Polygon(
                       {{-7.4 * TW, -0.4 * TH}, {-5.4 * TW, -3.6 * TH}, {-5.0 * TW, -0.6 * TH}})),
                 layers + 1, 2, 1});
            // After the loop prev holds the body's far end, x = 7.0 tiles and y = 1.4b, so the
            // tail must be added after the loop to attach there.
            parts.push_back({M(Polygon({{prev.first, prev.second},
                                        {prev.first + 2.6 * TW, prev.second - 2.6 * TH},
                                        {prev.first + 1.0 * TW, prev.second + 1.4 * TH}})),
                             2});
            break;
        }
        case 4: {  // cathedral: a central spire over the nave, towers at the front
            parts.push_back({M(Box(-4.8 * TW * a, -1.8 * TH, 4.8 * TW * a, 3.8 * TH)),
                             std::max(2, layers - 3), 2, 1});
            parts.push_back({M(Box(-1.0 * TW, -4.2 * TH, 1.0 * TW, 3.8 * TH)), layers + 2});
            parts.push_back(
                {M(Symmetric(Box(5.0 * TW * a, -3.4 * TH, 7.4 * TW * a, 3.8 * TH))), layers});
            break;
        }
        default: {  // phoenix: spread wings and a long fanned tail
            // The inner corners of each wing lie inside the body's ellipse, so wings and body
            // overlap instead of meeting at an edge.
            parts.push_back({M(Symmetric(Polygon({{0.8 * TW, -1.2 * TH},
                                                  {8.0 * TW * a, -4.0 * TH},
                                                  {7.0 * TW * a, -0.4 * TH},
                                                  {1.2 * TW, 1.4 * TH}}))),
                             std::max(2, layers - 2), 2, 0});
            parts.push_back(
                {M(Ellipse(0, -0.4 * TH, 2.0 * TW, 2.8 * TH) | Circle(0, -3.0 * TH, 1.3 * TW)),
                 layers + 1, 0, 1});
            // The notches reach down to 4.3 tiles, past the tail's edge at 4.2, so they cut right
            // through it and split the end into three feathers.
            parts.push_back(
                {M(Polygon({{0, 1.4 * TH}, {4.0 * TW, 4.2 * TH}, {-4.0 * TW, 4.2 * TH}}) -
                   Symmetric(Polygon(
                       {{0.8 * TW, 4.3 * TH}, {1.6 * TW, 2.8 * TH}, {2.4 * TW, 4.3 * TH}}))),
                 std::max(2, layers - 2), 0, 1});
            break;
        }
    }
    Figure f(symmetric);
    kit::BuildParts(f, parts, style, rng);
    return f;
}

}  // namespace levels::themes
