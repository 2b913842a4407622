// The figure families the packs are made of, and the helpers their builders share.
#include "tools/levels/Themes.h"

#include <algorithm>

#include "tools/levels/ThemeBuilders.h"

namespace levels {

// Holds the table that maps theme names to builders, and the steps those builders use to turn
// shapes into layered tiles. Raster turns a shape into a mask, AddBest tiles the bottom layer, and
// AddLay, driven by Stack or BuildParts, sets upper layers on the tiles already in the Figure.
// Raster and AddBest also raise a per-thread flaw count, so ResetFlaws must run before a figure is
// built and Flaws be read after it on the same thread.
const std::vector<Theme>& Themes() {
    using namespace themes;
    static const std::vector<Theme> all{
        {"simple", 16, BuildSimple},  {"classic", 8, BuildClassic},
        {"rainbow", 8, BuildRainbow}, {"pyramid", 8, BuildPyramid},
        {"tower", 6, BuildTower},     {"bridge", 5, BuildBridge},
        {"frame", 7, BuildFrame},     {"letter", LetterTextCount(), BuildLetter},
        {"animal", 14, BuildAnimal},  {"flower", 8, BuildFlower},
        {"star", 6, BuildStar},       {"castle", 5, BuildCastle},
        {"gem", 7, BuildGem},         {"mosaic", 6, BuildMosaic},
        {"grand", 6, BuildGrand},
    };
    return all;
}

// Matches the exact name, including case, and returns null when there is none. The pointer stays
// valid for the rest of the run, since the table is a static that never changes.
const Theme* FindTheme(std::string_view name) {
    for (const Theme& t : Themes()) {
        if (t.name == name) return &t;
    }
    return nullptr;
}

namespace kit {

// As the limit of Stack this mask cuts nothing away.
Mask Full() {
    Mask m;
    for (int r = 0; r < Mask::kH; ++r) {
        for (int c = 0; c < Mask::kW; ++c) m.Set(r, c, true);
    }
    return m;
}

namespace {
// One counter per thread, so figures built in parallel do not add to each other's flaws.
thread_local int gFlaws = 0;
}  // namespace

Mask Raster(const Shape& shape, double scale) {
    const Shape grown = Scaled(shape, scale, scale);
    // The ring of cell centres just outside the board.
    for (int c = -1; c <= Mask::kW; ++c) {
        // The axis lies on the border between columns kAxisColumn and kAxisColumn + 1, so a tile
        // placed at kAxisColumn is centred on x = 0.
        const double x = (c + 0.5 - (kAxisColumn + 1)) * kCellW;
        if (grown(x, (-0.5 - Mask::kH / 2.0) * kCellH) ||
            grown(x, (Mask::kH + 0.5 - Mask::kH / 2.0) * kCellH)) {
            ++gFlaws;
            // One hit is enough: top and bottom together add at most one flaw, and the two sides
            // below at most one more, so a call adds 0, 1 or 2.
            break;
        }
    }
    for (int r = 0; r < Mask::kH; ++r) {
        const double y = (r + 0.5 - Mask::kH / 2.0) * kCellH;
        if (grown((-0.5 - (kAxisColumn + 1)) * kCellW, y) ||
            grown((Mask::kW + 0.5 - (kAxisColumn + 1)) * kCellW, y)) {
            ++gFlaws;
            break;
        }
    }
    return Mask::From(grown);
}

void ResetFlaws() {
    gFlaws = 0;
}
int Flaws() {
    return gFlaws;
}

// Every tiling is tried on its own copy of the figure, so failed trials leave no tiles behind. If
// none places a tile, f keeps its content and the result is 0.
int AddBest(Figure& f, int layer, const Mask& mask, bool allowGreedy) {
    Figure best = f;
    int bestCount = 0;
    auto consider = [&](Tiling tiling, int rp, int cp) {
        Figure trial = f;
        const int placed = trial.Add(layer, mask, tiling, rp, cp);
        // The strict comparison lets the earlier candidate win a tie, so a greedy fill replaces a
        // grid only by placing more tiles.
        if (placed > bestCount) {
            bestCount = placed;
            best = std::move(trial);
        }
    };
    for (int rp = 0; rp < 2; ++rp) {
        for (int cp = 0; cp < 2; ++cp) consider(Tiling::Grid, rp, cp);
    }
    if (allowGreedy) {
        consider(Tiling::Greedy, 0, 0);
        consider(Tiling::GreedyOut, 0, 0);
    }
    f = std::move(best);
    // A tile covers four cells. For a mask of 100 cells, 15 tiles cover 60 and count as a flaw,
    // while 16 cover 64 and do not. An empty mask adds none.
    if (layer == 0 && bestCount * 4 < 0.62 * mask.Count()) ++gFlaws;
    return bestCount;
}

int AddLay(Figure& f, int layer, const Mask& mask, Lay lay) {
    if (layer == 0) return AddBest(f, 0, mask, false);
    // Each tile of the layer below proposes the place straight above it (or half a tile off),
    // so towers of any parity stack straight.
    const int dr = lay == Lay::OffsetRows || lay == Lay::OffsetBoth ? 1 : 0;
    const int dc = lay == Lay::OffsetColumns || lay == Lay::OffsetBoth ? 1 : 0;
    // Collected before anything is placed, because Place changes the figure whose tiles are being
    // read. Sorting fixes the order in which places are proposed.
    std::vector<Tile> below;
    for (const Tile& t : f.Tiles()) {
        if (t.layer == layer - 1) below.push_back(t);
    }
    std::sort(below.begin(), below.end());
    const int before = f.Count();
    for (const Tile& t : below) {
        const Tile up{layer, t.row + dr, t.column + dc};
        if (!mask.Get(up.row, up.column) || !mask.Get(up.row, up.column + 1) ||
            !mask.Get(up.row + 1, up.column) || !mask.Get(up.row + 1, up.column + 1)) {
            continue;
        }
        // In a symmetric figure the mirrored place must fit the mask too, or neither side is
        // proposed. A tile on the axis is its own mirror.
        if (f.Symmetric() && up.column != kAxisColumn) {
            const int mc = MirrorColumn(up.column);
            if (!mask.Get(up.row, mc) || !mask.Get(up.row, mc + 1) || !mask.Get(up.row + 1, mc) ||
                !mask.Get(up.row + 1, mc + 1)) {
                continue;
            }
        }
        f.Place(up);
    }
    // The change in the figure's own count is returned, not the number of proposals that passed
    // the mask.
    return f.Count() - before;
}

int Stack(Figure& f, int fromLayer, int toLayer, int dx, int dy, const Mask& limit,
          const Style& style, Rng& rng) {
    int made = 0;
    // Starts at layer 1 at the lowest, since each layer is derived from the one below it.
    for (int layer = std::max(fromLayer, 1); layer < toLayer && layer < kLayers; ++layer) {
        const bool offset = rng.Chance(style.offsetShare);
        const Lay lay =
            !offset ? Lay::Straight : (rng.Chance(0.5) ? Lay::OffsetBoth : Lay::OffsetColumns);
        // Erosion starts from the cover of the layer just laid, so it adds up: with dx 1, each
        // layer shrinks by one more step.
        const Mask mask = f.Cover(layer - 1).Eroded(dx, dy) & limit;
        // An offset layer may find no room on a narrow top, so a straight one is tried before
        // giving up.
        if (AddLay(f, layer, mask, lay) == 0 && AddLay(f, layer, mask, Lay::Straight) == 0) break;
        ++made;
    }
    return made;
}

// Unlike Stack, this erodes each part's original mask by dx and dy times the layer number. With
// heights 3 and 5 and maxLayers 4, four layers are tried, and layer 3 covers only the second part,
// eroded by three times its dx and dy. An empty list builds nothing.
void BuildParts(Figure& f, const std::vector<Part>& parts, const Style& style, Rng& rng,
                bool greedyBase) {
    int top = 0;
    for (const Part& p : parts) top = std::max(top, p.height);
    top = std::min(top, style.maxLayers);
    for (int layer = 0; layer < top && layer < kLayers; ++layer) {
        Mask mask;
        for (const Part& p : parts) {
            if (layer < p.height) mask = mask | p.mask.Eroded(p.dx * layer, p.dy * layer);
        }
        if (layer == 0) {
            AddBest(f, 0, mask, greedyBase);
            continue;
        }
        const bool offset = rng.Chance(style.offsetShare);
        const Lay lay =
            !offset ? Lay::Straight : (rng.Chance(0.5) ? Lay::OffsetBoth : Lay::OffsetColumns);
        if (AddLay(f, layer, mask, lay) == 0 && AddLay(f, layer, mask, Lay::Straight) == 0) break;
    }
}

int PickLayers(const Style& style, Rng& rng) {
    // The upper bound is raised to the lower one if needed: limits of 3 and 2 ask for a number
    // from 3 to 3.
    return rng.Range(style.minLayers, std::max(style.minLayers, style.maxLayers));
}

}  // namespace kit

}  // namespace levels
