// Classic boards (turtles, fortresses, spiders, clouds...) and pyramids.
#include <algorithm>

#include "tools/levels/ThemeBuilders.h"

namespace levels::themes {

namespace {

// Draws two families of boards from plain geometry, measured in tile sizes and centred on x = 0
// with y growing downward. Both builders draw their random proportions first; a switch on the
// variant then collects Parts, each a rastered shape with a layer count, and kit::BuildParts turns
// the list into a mirrored Figure. Since the draws come before the switch, every variant takes the
// same ones in the same order. Adding or moving a draw changes the boards a given seed produces.
constexpr double TW = 80.0;   // a tile's width in board units
constexpr double TH = 114.0;  // a tile's height

using kit::Part;

}  // namespace

Figure BuildClassic(int variant, double scale, Rng& rng, const Style& style) {
    const int layers = kit::PickLayers(style, rng);
    const double a = rng.Real(0.85, 1.15);
    const double b = rng.Real(0.85, 1.15);
    const int dy = rng.Chance(0.5) ? 1 : 2;
    const int extra = rng.Range(0, 2);
    // Rasters every shape at the same scale, so parts designed to touch still line up.
    auto M = [&](const Shape& shape) { return kit::Raster(shape, scale); };
    std::vector<Part> parts;
    // Variant 8 is the turtle again. Remainder 7 has no case of its own and reaches the default.
    switch (variant % 8) {
        case 0: {  // turtle: body, head, tail, wings and legs
            // Half sizes: at a = b = 1 the body is 11 tiles wide and 5.2 high.
            const double bw = 5.5 * TW * a, bh = 2.6 * TH * b;
            // Cuts a one-tile triangle off the two upper corners; the lower ones stay square. The
            // cut reaches one unit past the body, so no sliver is left along the edge.
            parts.push_back(
                {M(Box(-bw, -bh, bw, bh) -
                   Symmetric(Polygon({{bw - TW, -bh - 1}, {bw + 1, -bh - 1}, {bw + 1, -bh + TH}}))),
                 layers, 2, dy});
            // One box through the whole body gives both head and tail, each sticking out by one
            // tile.
            parts.push_back({M(Box(-0.5 * TW, -bh - 1.0 * TH, 0.5 * TW, bh + 1.0 * TH)), 1});
            // The wings start at the body's edge and are 1 tile long for extra = 0, 1.5 for extra
            // = 1.
            parts.push_back(
                {M(Symmetric(Box(bw, -0.5 * TH, bw + (1.0 + extra * 0.5) * TW, 0.5 * TH))), 1});
            parts.push_back({M(Symmetric(Box(bw - 2.0 * TW, bh, bw - 0.6 * TW, bh + 1.0 * TH)) |
                               Symmetric(Box(bw - 2.0 * TW, -bh - 1.0 * TH, bw - 0.6 * TW, -bh))),
                             1});
            break;
        }
        case 1: {  // fortress: a keep with four corner towers
            const double w = 4.6 * TW * a, h = 2.6 * TH * b;
            // The keep stays below the towers: layers = 4 gives 3 against 5. The floor of 1 keeps
            // a one-layer pick from losing the keep.
            parts.push_back({M(Box(-w, -h, w, h)), std::max(1, layers - 1), 2, dy});
            const Shape corner = Box(w - 0.2 * TW, -h - 0.8 * TH, w + 1.8 * TW, -h + 1.2 * TH);
            // Scaling y by -1 flips the upper corner box to the bottom, and Symmetric mirrors
            // both, so one box makes four towers.
            parts.push_back({M(Symmetric(corner) | Symmetric(Scaled(corner, 1, -1))), layers + 1});
            break;
        }
        case 2: {  // spider: a raised body and eight legs
            const double rx = 2.4 * TW * a, ry = 1.8 * TH * b;
            parts.push_back({M(Ellipse(0, -0.3 * TH, rx, ry) | Circle(0, -ry - 0.2 * TH, 0.9 * TW)),
                             layers, 2, dy});
            std::vector<Shape> legs;
            // Each leg is two capsules that share the knee point, so they join. Hips sit at -1.2,
            // -0.4, 0.4 and 1.2 tiles, while feet spread wider, from -3.2 to 3.1 times b.
            for (int i = 0; i < 4; ++i) {
                const double y0 = (-1.2 + 0.8 * i) * TH;
                const double y1 = (-3.2 + 2.1 * i) * TH * b;
                legs.push_back(Capsule(rx * 0.6, y0, rx + 2.2 * TW, y0 - 0.6 * TH, 0.55 * TW));
                legs.push_back(Capsule(rx + 2.2 * TW, y0 - 0.6 * TH, rx + (3.4 + extra * 0.4) * TW,
                                       y1, 0.55 * TW));
            }
            parts.push_back({M(Symmetric(Union(legs))), 1});
            break;
        }
        case 3: {  // cloud: overlapping puffs
            std::vector<Shape> puffs{Ellipse(0, 0, 5.5 * TW * a, 1.6 * TH)};
            puffs.push_back(Symmetric(Circle(2.6 * TW * a, -0.7 * TH, 2.2 * TW * b)));
            puffs.push_back(Circle(0, -1.3 * TH * b, 2.5 * TW));
            puffs.push_back(Symmetric(Circle(5.2 * TW * a, 0.2 * TH, (1.3 + 0.2 * extra) * TW)));
            parts.push_back({M(Union(puffs)), layers, 2, dy});
            break;
        }
        case 4: {  // cross: broad arms, the centre raised highest
            const double w = 6.5 * TW * a, h = 3.6 * TH * b, t = (1.5 + 0.3 * extra) * TW;
            parts.push_back({M(Box(-w, -t * 0.8, w, t * 0.8) | Box(-t, -h, t, h)), 2, 0, 0});
            parts.push_back({M(Box(-2.5 * TW, -1.6 * TH, 2.5 * TW, 1.6 * TH)), layers + 1, 2, dy});
            break;
        }
        case 5: {  // arena: an oval wall round a raised floor
            const double rx = 6.0 * TW * a, ry = 3.6 * TH * b;
            // The wall is what remains after taking 1.9 tiles off both radii. Even at a = b = 0.85
            // the hole stays open, with radii of 3.2 tile widths and 1.16 tile heights.
            parts.push_back(
                {M(Ellipse(0, 0, rx, ry) - Ellipse(0, 0, rx - 1.9 * TW, ry - 1.9 * TH)), 2});
            parts.push_back(
                {M(Box(-2.6 * TW * a, -1.0 * TH * b, 2.6 * TW * a, 1.0 * TH * b)), layers, 2, dy});
            break;
        }
        case 6: {  // stadium: a long block in steps
            const double w = 6.5 * TW * a, h = 3.0 * TH * b;
            // Circles centred on the four corners scoop them out, so the block narrows towards its
            // ends.
            parts.push_back({M(Box(-w, -h, w, h) - Symmetric(Circle(w, -h, 1.2 * TW)) -
                               Symmetric(Circle(w, h, 1.2 * TW))),
                             layers, 2, 1});
            break;
        }
        default: {  // dragonfly: long body, four wings
            const double h = 3.8 * TH * b;
            parts.push_back(
                {M(Capsule(0, -h * 0.6, 0, h, 1.05 * TW) | Circle(0, -h * 0.75, 1.4 * TW)), layers,
                 0, 2});
            // The wings get 3 layers when extra is 1 and 2 layers when it is 0 or 2, whatever the
            // body's height.
            parts.push_back(
                {M(Symmetric(Ellipse(3.4 * TW * a, -1.4 * TH, 2.9 * TW * a, 0.95 * TH)) |
                   Symmetric(Ellipse(3.0 * TW * a, 0.6 * TH, 2.5 * TW * a, 0.9 * TH))),
                 2 + extra % 2, 2, 0});
            break;
        }
    }
    // Mirroring is right here because every shape above is centred on x = 0 or passed through
    // Symmetric.
    Figure f(true);
    kit::BuildParts(f, parts, style, rng);
    return f;
}

Figure BuildPyramid(int variant, double scale, Rng& rng, const Style& style) {
    const int layers = kit::PickLayers(style, rng);
    const double a = rng.Real(0.85, 1.15);
    const double b = rng.Real(0.85, 1.15);
    const int dy = rng.Chance(0.5) ? 1 : 2;
    const int ramp = rng.Range(0, 2);
    auto M = [&](const Shape& shape) { return kit::Raster(shape, scale); };
    std::vector<Part> parts;
    switch (variant % 8) {
        case 0: {  // square pyramid
            const double w = 5.0 * TW * a, h = 3.0 * TH * b;
            parts.push_back({M(Box(-w, -h, w, h)), layers, 2, dy});
            break;
        }
        case 1: {  // ziggurat: broad steps with a stair up the front
            const double w = 6.0 * TW * a, h = 3.0 * TH * b;
            parts.push_back({M(Box(-w, -h, w, h)), layers, 2, 1});
            // The stair starts 0.1 units inside the base, so rounding to cells cannot open a gap
            // between them.
            parts.push_back({M(Box(-0.9 * TW, h - 0.1, 0.9 * TW, h + (1.0 + ramp * 0.5) * TH)), 1});
            break;
        }
        case 2: {  // twin pyramids
            const double w = 3.0 * TW * a, h = 3.0 * TH * b;
            // Here w is half of one pyramid's width, hence 2 * w. The pair stands 1.6 tiles apart.
            parts.push_back({M(Symmetric(Box(0.8 * TW, -h, 0.8 * TW + 2 * w, h))), layers, 2, dy});
            // Spans the 1.6-tile gap and overlaps each pyramid by 0.2 tiles, joining the two.
            parts.push_back({M(Box(-1.0 * TW, -0.6 * TH, 1.0 * TW, 0.6 * TH)), 1});
            break;
        }
        case 3: {  // triangle: the pyramid seen from the side
            const double w = 6.8 * TW * a, h = 3.6 * TH * b;
            parts.push_back({M(Polygon({{0, -h}, {w, h}, {-w, h}})), layers, 2, 1});
            break;
        }
        case 4: {  // diamond pyramid
            const double w = 6.0 * TW * a, h = 3.8 * TH * b;
            parts.push_back({M(Polygon({{0, -h}, {w, 0}, {0, h}, {-w, 0}})), layers, 2, 1});
            break;
        }
        case 5: {  // five pyramids: four round a taller one
            const double w = 1.9 * TW * a, h = 1.2 * TH * b;
            // The inner edge moves with a but the middle pyramid's does not. At a = 0.85 it lies
            // at 2.72 tiles, still outside the middle one's 2.6.
            const Shape small =
                Box(3.2 * TW * a, -3.2 * TH * b, 3.2 * TW * a + 2 * w, -3.2 * TH * b + 2 * h);
            parts.push_back({M(Symmetric(small) | Symmetric(Scaled(small, 1, -1))),
                             std::max(2, layers - 1), 2, dy});
            parts.push_back({M(Box(-2.6 * TW, -1.7 * TH, 2.6 * TW, 1.7 * TH)), layers + 1, 2, dy});
            break;
        }
        case 6: {  // long barrow: wide and low with a ridge
            const double w = 7.0 * TW * a, h = 2.2 * TH * b;
            parts.push_back({M(Box(-w, -h, w, h)), layers, 4, 1});
            break;
        }
        default: {  // pyramid with ramps on four sides
            const double w = 3.8 * TW * a, h = 2.4 * TH * b;
            parts.push_back({M(Box(-w, -h, w, h)), layers, 2, dy});
            // Only the side ramps vary, reaching 1.6 tiles for ramp = 0 and 2.0 for ramp = 1; the
            // upper and lower ones stay at 1.6.
            const double r = (1.6 + 0.4 * ramp) * TW;
            parts.push_back({M(Box(-0.9 * TW, -h - 1.6 * TH, 0.9 * TW, h + 1.6 * TH) |
                               Box(-w - r, -0.5 * TH, w + r, 0.5 * TH)),
                             2});
            break;
        }
    }
    Figure f(true);
    kit::BuildParts(f, parts, style, rng);
    return f;
}

}  // namespace levels::themes
