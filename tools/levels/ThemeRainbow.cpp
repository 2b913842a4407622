// Rainbows: arcs and bands, each band raised to its own height.
#include <algorithm>
#include <cmath>

#include "tools/levels/ThemeBuilders.h"

namespace levels::themes {

namespace {

// Builds figures out of three or four repeated bands, with heights set by one shared rule.
// BuildRainbow draws the common measures first; the chosen variant then hands addBands a function
// that yields the shape of band i. addBands calls it for each index, rasters the result and pairs
// it with BandHeight. Extras such as clouds or a sun are added afterwards, and kit::BuildParts
// turns the whole list into the Figure.
constexpr double TW = 80.0;
constexpr double TH = 114.0;

using kit::Part;

// The upper half of an elliptic ring: outer radii (rx, ry), radial thickness t tiles.
Shape Arc(double cx, double cy, double rx, double ry, double t, double below = 0.0) {
    // Taking t * TW from one radius and t * TH from the other makes the ring t tiles thick both
    // sideways and upwards. The box removes what lies lower than cy + below, so a positive value
    // lengthens the feet past the half ring.
    return (Ellipse(cx, cy, rx, ry) - Ellipse(cx, cy, rx - t * TW, ry - t * TH)) &
           Box(-1e4, -1e4, 1e4, cy + below);
}

// Heights of n bands: rising inwards, outwards, or alternating.
int BandHeight(int kind, int i, int n, int layers) {
    // i is the caller's band index, not a position: arcs count from the outside, but the target
    // counts from the disc outwards, which turns the two labels round. With n = 4 and layers = 5
    // the heights are 2, 3, 4, 5, then 5, 4, 3, 2, then 5, 4, 5, 4. The lower limit of 1 keeps
    // each band on the board when layers is small.
    switch (kind) {
        case 0:
            return std::max(1, layers - (n - 1 - i));  // inner bands tallest
        case 1:
            return std::max(1, layers - i);  // outer bands tallest
        default:
            return i % 2 == 0 ? layers : std::max(1, layers - 1);
    }
}

}  // namespace

Figure BuildRainbow(int variant, double scale, Rng& rng, const Style& style) {
    const int layers = kit::PickLayers(style, rng);
    const int bands = rng.Range(3, 4);
    const double t = rng.Real(1.25, 1.7);   // band thickness in tiles
    const double gap = rng.Real(0.3, 0.7);  // gap between bands in tiles
    const double a = rng.Real(0.9, 1.1);
    const int kind = rng.Range(0, 2);
    const double wave = rng.Real(0.6, 1.2);
    auto M = [&](const Shape& shape) { return kit::Raster(shape, scale); };
    std::vector<Part> parts;
    // band(i) is rastered at once, before addBands returns, so the callers' lambdas may capture
    // locals of their case by reference.
    auto addBands = [&](const std::function<Shape(int)>& band) {
        for (int i = 0; i < bands; ++i) {
            parts.push_back({M(band(i)), BandHeight(kind, i, bands, layers), 0, 0});
        }
    };
    switch (variant % 8) {
        case 0: {  // rainbow: concentric arcs
            const double rx = 8.2 * TW * a, ry = 6.6 * TH;
            addBands([&](int i) {
                // Successive arcs move in by thickness plus gap. With t = 1.5, gap = 0.5 and a =
                // 1, the first arc ends at 656 - 120 = 536 units and the second begins at 496,
                // half a tile further in.
                const double d = i * (t + gap);
                return Arc(0, 3.3 * TH, rx - d * TW, ry - d * TH, t, 0.4 * TH);
            });
            break;
        }
        case 1: {  // twin rainbows
            const double rx = 4.2 * TW * a, ry = 5.0 * TH;
            addBands([&](int i) {
                const double d = i * (t * 0.9 + gap * 0.7);
                // The centre is 4.4a tiles out and the largest radius 4.2a, so the two rainbows
                // keep 0.4a tile between them.
                return Symmetric(
                    Arc(4.4 * TW * a, 2.6 * TH, rx - d * TW, ry - d * TH, t * 0.9, 0.4 * TH));
            });
            break;
        }
        case 2: {  // rainbow between two clouds
            const double rx = 6.6 * TW * a, ry = 5.6 * TH;
            addBands([&](int i) {
                const double d = i * (t + gap);
                return Arc(0, 2.4 * TH, rx - d * TW, ry - d * TH, t);
            });
            // The arcs have no lengthened feet here and stop flat at 2.4 * TH, where the clouds
            // cover the outer ends.
            const Shape cloud = Circle(6.0 * TW * a, 2.5 * TH, 1.5 * TW) |
                                Circle(4.4 * TW * a, 2.9 * TH, 1.2 * TW) |
                                Circle(7.4 * TW * a, 3.0 * TH, 1.1 * TW);
            parts.push_back({M(Symmetric(cloud)), std::max(2, layers - 1), 2, 1});
            break;
        }
        case 3: {  // target: full rings round a disc
            addBands([&](int i) {
                const double r = (1.6 + i * (t + gap)) * TW;
                // The disc needs its own case: subtracting r - t from it would punch a small hole,
                // 0.1 tile in radius at t = 1.5. For later rings the inner radius lies exactly gap
                // beyond the previous outer one.
                if (i == 0) return Circle(0, 0, r);
                return Circle(0, 0, r) - Circle(0, 0, r - t * TW);
            });
            break;
        }
        case 4: {  // flag: straight bands cut to a lens
            const Shape lens = Ellipse(0, 0, 8.0 * TW * a, 4.6 * TH);
            addBands([&](int i) {
                const double pitch = (t + gap) * TH;
                // Dividing by 2.0 rather than 2 keeps the half: four bands sit at -1.5, -0.5, 0.5
                // and 1.5 pitches, evenly about the centre.
                const double y0 = (i - (bands - 1) / 2.0) * pitch;
                return lens & Box(-1e4, y0 - t * TH / 2, 1e4, y0 + t * TH / 2);
            });
            break;
        }
        case 5: {  // waves: bands that swing up and down
            addBands([&](int i) {
                const double pitch = (t + gap) * TH;
                const double y0 = (i - (bands - 1) / 2.0) * pitch;
                const double half = t * TH / 2;
                const double w = 7.6 * TW * a;
                // Copying by value is required, because y0, half and w are gone once this function
                // returns, before Raster samples the shape.
                return Shape([=](double x, double y) {
                    if (x < -w || x > w) return false;
                    const double u = x / w;  // -1 .. 1
                    // The centre line is wave tiles above y0 at x = 0 and the same amount below it
                    // at both ends. All bands share this curve, so the vertical gap stays
                    // constant.
                    const double centre = y0 - wave * TH * (1.0 - 2.0 * u * u);
                    return y >= centre - half && y <= centre + half;
                });
            });
            break;
        }
        case 6: {  // chevrons: bands bent into a V
            addBands([&](int i) {
                const double pitch = (t + gap) * TH;
                // This starts half a pitch higher than the flag does, as the arms only bend
                // downwards from y0: 0.24 * wave tile for each tile away from the middle.
                const double y0 = (i - bands / 2.0) * pitch;
                const double half = t * TH / 2;
                const double w = 7.2 * TW * a;
                return Shape([=](double x, double y) {
                    if (x < -w || x > w) return false;
                    const double centre = y0 + wave * 0.6 * std::abs(x) / TW * TH * 0.4;
                    return y >= centre - half && y <= centre + half;
                });
            });
            break;
        }
        default: {  // sunrise: arcs over a raised sun
            const double rx = 8.0 * TW * a, ry = 6.4 * TH;
            addBands([&](int i) {
                const double d = i * (t + gap);
                return Arc(0, 3.6 * TH, rx - d * TW, ry - d * TH, t, 0.4 * TH);
            });
            // The sun is cut at 4.0 * TH, level with the feet of the arcs (3.6 + 0.4), and stands
            // one layer above the tallest band.
            parts.push_back({M(Circle(0, 3.6 * TH, 2.4 * TW) & Box(-1e4, -1e4, 1e4, 4.0 * TH)),
                             layers + 1, 2, 1});
            break;
        }
    }
    Figure f(true);
    kit::BuildParts(f, parts, style, rng);
    return f;
}

}  // namespace levels::themes
