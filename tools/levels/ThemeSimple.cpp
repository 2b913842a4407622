// Small plain figures for the first packs: blocks, diamonds, crosses, hearts, rings and the like.
#include "tools/levels/ThemeBuilders.h"

namespace levels::themes {

namespace {

// Builds a figure from a single outline stacked in layers, without a list of parts. BuildSimple
// draws the proportions, gets the outline from SimpleShape at scale 1, and scales it. The rastered
// result becomes layer 0, and kit::Stack continues from layer 1 with steps chosen at random.
constexpr double TW = 80.0;   // a tile's width in board units
constexpr double TH = 114.0;  // a tile's height

// Uses no random numbers, so equal arguments give the same outline. Each case mirrors about x = 0,
// which a new one must do too, because BuildSimple creates its Figure as symmetric.
Shape SimpleShape(int variant, double a, double b, double t) {
    // a, b: width and height factors; t: a stroke factor. Sizes are for scale 1.
    const double w = 6.0 * TW * a;    // half width
    const double h = 3.4 * TH * b;    // half height
    const double s = (1.0 + t) * TW;  // stroke half width
    switch (variant % 16) {
        case 0:  // block
            return Box(-w * 0.8, -h * 0.7, w * 0.8, h * 0.7);
        case 1:  // diamond
            return Polygon({{0, -h}, {w, 0}, {0, h}, {-w, 0}});
        case 2:  // cross
            return Box(-w, -s * 0.75, w, s * 0.75) | Box(-s, -h, s, h);
        case 3:  // heart
            return Circle(-w * 0.42, -h * 0.35, w * 0.48) | Circle(w * 0.42, -h * 0.35, w * 0.48) |
                   Polygon({{-w * 0.88, -h * 0.2}, {w * 0.88, -h * 0.2}, {0, h}});
        case 4:  // ring
            // The hole survives the extremes of BuildSimple's ranges, but barely: a = b = 0.75
            // with t = 0.6 leaves half axes of about 78 by 10 units. A larger t or smaller b would
            // close it.
            return Ellipse(0, 0, w, h) - Ellipse(0, 0, w - 2.2 * s, h - 2.2 * s * TH / TW * 0.7);
        case 5:  // hourglass
            return Polygon({{-w * 0.8, -h},
                            {w * 0.8, -h},
                            {s * 0.6, 0},
                            {w * 0.8, h},
                            {-w * 0.8, h},
                            {-s * 0.6, 0}});
        case 6:  // arrow
            return Polygon({{0, -h}, {w * 0.85, -h * 0.05}, {-w * 0.85, -h * 0.05}}) |
                   Box(-s, -h * 0.1, s, h);
        case 7:  // house
            return Box(-w * 0.62, -h * 0.1, w * 0.62, h) |
                   Polygon({{0, -h}, {w * 0.9, -h * 0.05}, {-w * 0.9, -h * 0.05}});
        case 8:  // two blocks
            // The blocks stay 0.3 * w apart, which is 108 units or 1.35 tiles at the smallest a.
            return Symmetric(Box(w * 0.15, -h * 0.75, w, h * 0.75));
        case 9:  // T
            return Box(-w, -h, w, -h + 2.0 * s * TH / TW * 0.8) | Box(-s, -h, s, h);
        case 10:  // disc
            return Ellipse(0, 0, w * 0.9, h);
        case 11:  // saltire
            return Capsule(-w * 0.8, -h * 0.8, w * 0.8, h * 0.8, s) |
                   Capsule(w * 0.8, -h * 0.8, -w * 0.8, h * 0.8, s);
        case 12:  // H
            return Symmetric(Box(w * 0.4, -h, w, h)) | Box(-w * 0.5, -s * 0.7, w * 0.5, s * 0.7);
        case 13:  // smile
            // The second ellipse ends at 0.45 * h and the first at 0.9 * h, leaving a crescent
            // 0.45 * h thick in the middle.
            return Ellipse(0, -h * 0.2, w, h * 1.1) - Ellipse(0, -h * 0.75, w * 1.05, h * 1.2);
        case 14:  // bow
            return Polygon({{-w, -h},
                            {-s * 0.3, -h * 0.15},
                            {s * 0.3, -h * 0.15},
                            {w, -h},
                            {w, h},
                            {s * 0.3, h * 0.15},
                            {-s * 0.3, h * 0.15},
                            {-w, h}});
        default:  // steps
            // The lowest step crosses x = 0, so the mirrored halves join into one piece that rises
            // towards both sides.
            return Symmetric(Box(-w * 0.2, h * 0.35, w, h) | Box(w * 0.2, -h * 0.25, w, h) |
                             Box(w * 0.6, -h, w, h));
    }
}

}  // namespace

Figure BuildSimple(int variant, double scale, Rng& rng, const Style& style) {
    const double a = rng.Real(0.75, 1.2);
    const double b = rng.Real(0.75, 1.2);
    const double t = rng.Real(0.0, 0.6);
    const int layers = kit::PickLayers(style, rng);
    const int dx = rng.Chance(0.7) ? 2 : 0;
    // At least one step is nonzero: (0, 2) comes up 30% of the time, (2, 2) and (2, 0) 35% each.
    // When dx is 0 the second Chance is skipped, so the two paths leave rng at different points.
    const int dy = dx == 0 || rng.Chance(0.5) ? 2 : 0;
    Figure f(true);
    // Scaling happens here, hence the 1.0 given to Raster; passing scale there as well would apply
    // it twice.
    const Shape shape = Scaled(SimpleShape(variant, a, b, t), scale, scale);
    kit::AddBest(f, 0, kit::Raster(shape, 1.0), true);
    kit::Stack(f, 1, layers, dx, dy, kit::Full(), style, rng);
    return f;
}

}  // namespace levels::themes
