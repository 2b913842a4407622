// Level-line text form of a layout and the keys that tell layouts apart.
#include "tools/levels/Layout.h"

#include <algorithm>
#include <climits>

namespace levels {

// std::unique drops only neighbouring duplicates, so the sort has to come first. Tile compares by
// layer, then row, then column, which gives the order Layout promises.
void Normalise(Layout& layout) {
    std::sort(layout.begin(), layout.end());
    layout.erase(std::unique(layout.begin(), layout.end()), layout.end());
}

std::string EncodeLine(const Layout& layout) {
    std::vector<std::string> rows(board::kLayoutRowCount);
    for (const Tile& t : layout) {
        if (t.layer < 0 || t.layer >= kLayers || t.row < 0 || t.row >= kRows || t.column < 0) {
            continue;  // not representable in a level line
        }
        // Fields run layer by layer: with 16 rows to a layer, a tile on layer 2, row 3 goes to
        // field 35.
        std::string& row = rows[t.layer * kRows + t.row];
        // The row grows just far enough for this tile, with '0' in the gap, so tiles may come in
        // any order: columns 1 and 4 give "01001".
        if (static_cast<int>(row.size()) <= t.column) row.resize(t.column + 1, '0');
        row[t.column] = '1';
    }
    std::string line;
    line.reserve(board::kLayoutRowCount * 8);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i != 0) line += ',';
        line += rows[i].empty() ? std::string("0") : rows[i];
    }
    return line;
}

Layout DecodeLine(std::string_view line) {
    Layout layout;
    for (const board::TilePos& p : board::LayoutTiles(board::ParseLevelLine(line))) {
        layout.push_back({p.layer, p.row, p.column});
    }
    Normalise(layout);
    return layout;
}

std::vector<board::TilePos> BoardTiles(const Layout& layout) {
    return board::LayoutTiles(board::ParseLevelLine(EncodeLine(layout)));
}

// An empty layout gives 0. Only the highest layer counts, so a gap between layers goes unnoticed.
int LayerCount(const Layout& layout) {
    int top = -1;
    for (const Tile& t : layout) top = std::max(top, t.layer);
    return top + 1;
}

int TilesOnLayer(const Layout& layout, int layer) {
    return static_cast<int>(std::count_if(layout.begin(), layout.end(),
                                          [layer](const Tile& t) { return t.layer == layer; }));
}

// The layer is not shifted, so the same figure one layer higher has another key. Tiles at (0,3,5)
// and (0,4,4) move to (0,0,1) and (0,1,0) and give "0AB0BA".
std::string ShapeKey(const Layout& layout) {
    int minRow = INT_MAX;
    int minColumn = INT_MAX;
    for (const Tile& t : layout) {
        minRow = std::min(minRow, t.row);
        minColumn = std::min(minColumn, t.column);
    }
    Layout moved;
    moved.reserve(layout.size());
    for (const Tile& t : layout) moved.push_back({t.layer, t.row - minRow, t.column - minColumn});
    Normalise(moved);
    std::string key;
    key.reserve(moved.size() * 3);
    for (const Tile& t : moved) {
        key += static_cast<char>('0' + t.layer);
        key += static_cast<char>('A' + t.row);
        key += static_cast<char>('A' + t.column);
    }
    return key;
}

}  // namespace levels
