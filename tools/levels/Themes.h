// The figure families the packs are made of, each a builder from (variant, scale, random).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/levels/Random.h"
#include "tools/levels/Shapes.h"

namespace levels {

// What a pack asks of its figures.
struct Style {
    int minLayers = 1;
    int maxLayers = 2;
    double offsetShare = 0.0;  // chance that an upper layer sits half a tile off the one below
};

// Builds one figure. scale 1 is about the size that fills the board; the builder consumes rng
// the same way for every scale, so (seed, variant) fixes the design and scale only its size.
using BuildFn = Figure (*)(int variant, double scale, Rng& rng, const Style& style);

struct Theme {
    std::string name;
    int variants;
    BuildFn build;
};

const std::vector<Theme>& Themes();
const Theme* FindTheme(std::string_view name);

// Helpers shared by the builders.
namespace kit {

// Lays a layer over mask with the tiling that places the most tiles among the four grid
// parities and the two greedy fills (greedy only when allowGreedy). Returns tiles placed.
int AddBest(Figure& f, int layer, const Mask& mask, bool allowGreedy);

// Lays one layer straight on the one below (same grid) or half a tile off it.
enum class Lay { Straight, OffsetColumns, OffsetRows, OffsetBoth };
int AddLay(Figure& f, int layer, const Mask& mask, Lay lay);

// Raises layers fromLayer .. toLayer - 1, each over the cover of the layer below eroded by
// (dx, dy) cells and limited to limit; each layer straight or, with the style's offset share,
// half a tile off. Stops at the first layer that receives no tile. Returns the layers made.
int Stack(Figure& f, int fromLayer, int toLayer, int dx, int dy, const Mask& limit,
          const Style& style, Rng& rng);

// A part of a figure that rises to height layers, each layer eroded by (dx, dy) more cells.
struct Part {
    Mask mask;
    int height = 1;
    int dx = 0;
    int dy = 0;
};
// Builds the layers of all parts together: layer L covers the parts taller than L. Layer 0 takes
// the best tiling; every upper layer lies straight or (by the style's offset share) half a tile
// off the one below.
void BuildParts(Figure& f, const std::vector<Part>& parts, const Style& style, Rng& rng,
                bool greedyBase = true);

// A random layer count for the style.
int PickLayers(const Style& style, Rng& rng);

Mask Full();

// The cells of shape grown by scale. A shape that reaches past the board is cut off; such cuts
// are counted per thread so the generator can refuse figures that do not fit the board.
Mask Raster(const Shape& shape, double scale);
// Flaws of the figures built on this thread since the last reset: shapes cut off by the board
// edge, and bottom layers whose tiles cover less than 62% of their mask (strokes too thin or
// badly aligned for the grid, which leaves a figure in pieces).
void ResetFlaws();
int Flaws();

}  // namespace kit

}  // namespace levels
