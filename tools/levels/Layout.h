// A level layout as a set of tile positions, and its level-line text form.
#pragma once

#include <compare>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/BoardRules.h"

namespace levels {

// One tile: its top-left cell on a layer, in half-tile rows and columns.
struct Tile {
    int layer = 0;
    int row = 0;
    int column = 0;
    friend auto operator<=>(const Tile&, const Tile&) = default;
};

// Tiles kept sorted by (layer, row, column) and unique.
using Layout = std::vector<Tile>;

constexpr int kLayers = board::kLayerCount;
constexpr int kRows = board::kRowsPerLayer;  // top-left rows 0..15
constexpr int kMaxColumn = 33;               // top-left columns 0..33; offsets wrap beyond
constexpr int kCellRows = kRows + 1;         // a tile in row 15 covers cell rows 15 and 16
constexpr int kCellColumns = kMaxColumn + 2;

void Normalise(Layout& layout);

// The level line: 144 row fields (layer-major), each field the digits of one row up to its
// last tile ("0" for an empty row). Tiles off the grid's layers and rows cannot be written and
// are left out; the checks reject them before a layout is written.
std::string EncodeLine(const Layout& layout);

// Reads a level line the way the game does (board::ParseLevelLine and LayoutTiles).
Layout DecodeLine(std::string_view line);

// The tile positions in the game's creation order, as the board's rules take them.
std::vector<board::TilePos> BoardTiles(const Layout& layout);

int LayerCount(const Layout& layout);
int TilesOnLayer(const Layout& layout, int layer);

// The layout moved so that its smallest row and column are 0; equal keys mean the same
// layout up to a shift on the board.
std::string ShapeKey(const Layout& layout);

}  // namespace levels
