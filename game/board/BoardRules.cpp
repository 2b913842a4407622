// The board's rules over plain data: level lines, the tile grid, the free-tile rule, dealing.
#include "game/board/BoardRules.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/Log.h"

namespace board {

// Turns level text into tile positions, finds which tiles are free, deals faces in pairs and
// computes where the board fits on screen. SplitLines and ParseLevelLine produce digit rows,
// LayoutTiles turns those into a position list, and CheckMask derives one mask per position.
// DealFaces repeats whole tries, each drawing pairs from the currently free tiles. Tiles are known
// by their index in the position list, so positions, faces and masks must keep the same order and
// be updated together. The only state kept between calls is a scratch grid per thread.
std::vector<std::string> SplitLines(std::string_view text, bool keepEmpty) {
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        // Only a carriage return directly before a line feed is dropped; a lone one stays in the
        // line.
        if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (ch == '\n') {
            // Dropping empty lines changes the numbering: "a", an empty line and "b" give two
            // entries without keepEmpty and three with it.
            if (keepEmpty || !current.empty()) lines.push_back(std::move(current));
            current.clear();
            continue;
        }
        current.push_back(ch);
    }
    // The last line needs no line feed. With keepEmpty, text that ends in a line feed yields one
    // more, empty entry.
    if (keepEmpty || !current.empty()) lines.push_back(std::move(current));
    return lines;
}

// Each comma-separated field becomes a row and each character a cell, so "01,1" gives the rows {0,
// 1} and {1}. An empty line still gives one empty row.
LevelRows ParseLevelLine(std::string_view line) {
    LevelRows rows;
    rows.reserve(kLayoutRowCount);
    bool badChar = false;
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        const std::string_view field = line.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        std::vector<int>& row = rows.emplace_back();
        row.reserve(field.size());
        for (const char ch : field) {
            if (ch >= '0' && ch <= '9') {
                row.push_back(ch - '0');
            } else {
                // A zero is stored rather than skipping the character, so the cells after it keep
                // their columns.
                row.push_back(0);
                badChar = true;
            }
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (badChar) {
        engine::LogWarning("Level line holds a character that is not a digit; read as empty");
    }
    return rows;
}

// The list order sets every tile's index: layers from the bottom up, rows in ascending order, and
// columns from right to left within a row.
std::vector<TilePos> LayoutTiles(const LevelRows& rows) {
    std::vector<TilePos> tiles;
    if (rows.size() < static_cast<size_t>(kLayoutRowCount)) {
        engine::LogWarning("Level layout has " + std::to_string(rows.size()) +
                           " rows, fewer than 144; the missing rows are empty");
    }
    // Rows beyond the layout's row count are ignored, and a short layout stops at its last row
    // instead of reading past the end.
    const int available = static_cast<int>(std::min<size_t>(rows.size(), kLayoutRowCount));
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (int j = kRowsPerLayer * layer; j < kRowsPerLayer * (layer + 1) && j < available; ++j) {
            const std::vector<int>& row = rows[j];
            for (int c = static_cast<int>(row.size()) - 1; c >= 0; --c) {
                // Only the digit 1 places a tile; other digits count as empty.
                if (row[c] == 1) tiles.push_back(TilePos::At(layer, j - kRowsPerLayer * layer, c));
            }
        }
    }
    return tiles;
}

std::vector<int> ParseTimeLine(std::string_view line) {
    std::vector<int> values;
    if (line.empty()) return values;
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        std::string_view field = line.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) {
            field.remove_prefix(1);
        }
        while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) {
            field.remove_suffix(1);
        }
        // std::from_chars accepts a minus sign but no plus sign, so a leading plus is removed
        // first.
        if (!field.empty() && field.front() == '+') field.remove_prefix(1);
        int value = 0;
        const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
        // The whole field must be consumed: "12x" is rejected although its first two characters
        // parse, and so is a number too large for int.
        if (field.empty() || ec != std::errc{} || end != field.data() + field.size()) {
            const size_t index = values.size();
            // The fallback depends on the position: "90,x,y" gives 90, then kDefaultTwoStarsTime,
            // then 0.
            value = index == 0 ? kDefaultThreeStarsTime : index == 1 ? kDefaultTwoStarsTime : 0;
            engine::LogWarning("Level time field \"" + std::string(field) +
                               "\" is not an integer; read as " + std::to_string(value));
        }
        values.push_back(value);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return values;
}

namespace {

// Fast grid of the first tile index per (layer, coordinate). Kept filled with -1 between calls:
// each call writes only its own tiles' cells and clears them again before it returns.
constexpr int kGridMargin = 64;
constexpr int kGridSpan = 1024;  // coordinates -64 .. 959 are addressable
// Comes to 1024 - 128 = 896. Such a tile sits at index 960 and a tile at 0 sits at index 64, so
// neighbour offsets from -64 to 63 stay inside the row without a bounds test.
constexpr int kMaxFastCoordinate = kGridSpan - 2 * kGridMargin;

struct Grid {
    std::array<std::array<std::int16_t, kGridSpan>, kLayerCount> cells;
    Grid() {
        for (auto& layer : cells) layer.fill(-1);
    }
};

// One grid per thread lets masks be computed on several threads without a lock, and the full fill
// with -1 happens once per thread instead of at each call.
Grid& ThreadGrid() {
    thread_local Grid grid;
    return grid;
}

// Tile indexes are stored as 16-bit numbers, so the list may hold at most 32767 tiles. Layers and
// coordinates must also be addressable, because CheckMaskFast indexes the grid without further
// tests.
bool FastPathFits(std::span<const TilePos> tiles) {
    if (tiles.size() > static_cast<size_t>(std::numeric_limits<std::int16_t>::max())) {
        return false;
    }
    for (const TilePos& t : tiles) {
        if (t.layer < 0 || t.layer >= kLayerCount) return false;
        if (t.coordinate < 0 || t.coordinate > kMaxFastCoordinate) return false;
    }
    return true;
}

// Works in three passes: enter all tiles in the grid, read each tile's neighbours from it, then
// clear the cells again. The masks must already have one entry per tile.
void CheckMaskFast(std::span<const TilePos> tiles, std::vector<TileMask>& masks) {
    Grid& grid = ThreadGrid();
    int maxLayer = 0;
    for (size_t i = 0; i < tiles.size(); ++i) {
        std::int16_t& cell = grid.cells[tiles[i].layer][tiles[i].coordinate + kGridMargin];
        // When two tiles share a position the lower index stays, which matches the first hit of
        // the search in CheckMaskSlow.
        if (cell < 0) cell = static_cast<std::int16_t>(i);
        maxLayer = std::max(maxLayer, tiles[i].layer);
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
        const TilePos& t = tiles[i];
        TileMask& m = masks[i];
        m = TileMask{};
        const auto& own = grid.cells[t.layer];
        const int at = t.coordinate + kGridMargin;
        // Offsets are tried in their listed order and the first occupied one is recorded as the
        // neighbour.
        for (const int off : kLeftOffsets) {
            if (own[at + off] >= 0) {
                m.left = own[at + off];
                break;
            }
        }
        for (const int off : kRightOffsets) {
            if (own[at + off] >= 0) {
                m.right = own[at + off];
                break;
            }
        }
        // One open side is enough to take a tile; it is blocked only with neighbours on both
        // sides.
        if (m.left >= 0 && m.right >= 0) m.free = false;
        for (int k = t.layer + 1; k <= maxLayer && m.above < 0; ++k) {
            for (const int off : kCoverOffsets) {
                if (grid.cells[k][at + off] < 0) continue;
                // The blocker is the first tile in list order at that coordinate on any layer
                // above this one, which need not be on layer k.
                int first = grid.cells[k][at + off];
                // If index 9 lies on the next layer and index 4 two layers up at the same
                // coordinate, the blocker recorded is 4.
                for (int l = t.layer + 1; l <= maxLayer; ++l) {
                    const int idx = grid.cells[l][at + off];
                    if (idx >= 0 && idx < first) first = idx;
                }
                m.above = first;
                m.free = false;
                break;
            }
        }
    }
    // Resets just the cells written above. A cell left set would show up as a tile that is not
    // there in this thread's next call.
    for (const TilePos& t : tiles) grid.cells[t.layer][t.coordinate + kGridMargin] = -1;
}

// The same rule by direct search; serves positions the grid cannot address.
void CheckMaskSlow(std::span<const TilePos> tiles, std::vector<TileMask>& masks) {
    const int n = static_cast<int>(tiles.size());
    auto findSameLayer = [&](int layer, int coordinate) {
        for (int j = 0; j < n; ++j) {
            if (tiles[j].layer == layer && tiles[j].coordinate == coordinate) return j;
        }
        return -1;
    };
    for (int i = 0; i < n; ++i) {
        const TilePos& t = tiles[i];
        TileMask& m = masks[i];
        m = TileMask{};
        for (const int off : kLeftOffsets) {
            // The assignment inside the test leaves -1 in the field when no offset finds a tile.
            if ((m.left = findSameLayer(t.layer, t.coordinate + off)) >= 0) break;
        }
        for (const int off : kRightOffsets) {
            if ((m.right = findSameLayer(t.layer, t.coordinate + off)) >= 0) break;
        }
        if (m.left >= 0 && m.right >= 0) m.free = false;
        for (int k = t.layer + 1; k < kLayerCount && m.above < 0; ++k) {
            for (const int off : kCoverOffsets) {
                if (findSameLayer(k, t.coordinate + off) < 0) continue;
                // Searches all higher layers for the lowest index, so both paths name the same
                // blocker.
                for (int j = 0; j < n; ++j) {
                    if (tiles[j].layer > t.layer && tiles[j].coordinate == t.coordinate + off) {
                        m.above = j;
                        break;
                    }
                }
                m.free = false;
                break;
            }
        }
    }
}

}  // namespace

// Resizes the caller's vector, so one buffer can serve repeated calls and an empty tile list
// leaves it empty. The results follow the order of the tiles.
void CheckMask(std::span<const TilePos> tiles, std::vector<TileMask>& masks) {
    masks.resize(tiles.size());
    if (tiles.empty()) return;
    if (FastPathFits(tiles)) {
        CheckMaskFast(tiles, masks);
    } else {
        CheckMaskSlow(tiles, masks);
    }
}

std::vector<TileMask> CheckMask(std::span<const TilePos> tiles) {
    std::vector<TileMask> masks;
    CheckMask(tiles, masks);
    return masks;
}

// Returns 0 to count - 1. For a count of 1 or less it returns 0 without drawing from the engine,
// so the random sequence does not advance.
int SeededRandom::Next(int count) {
    if (count <= 1) return 0;
    return std::uniform_int_distribution<int>(0, count - 1)(mEngine);
}

// Takes two tile indexes out of list and returns them, preferring a second tile that does not lie
// beside the first. With fewer than two entries it returns nothing and leaves the list alone.
std::vector<int> DrawPair(std::vector<int>& list, std::span<const TilePos> tiles,
                          RandomSource& random) {
    if (list.size() < 2) return {};
    // Two entries leave no choice, so both are taken in list order without using a random number.
    if (list.size() == 2) {
        std::vector<int> both = list;
        list.clear();
        return both;
    }
    const int firstAt = random.Next(static_cast<int>(list.size()));
    const int first = list[firstAt];
    list.erase(list.begin() + firstAt);

    // Only coordinates are compared, not layers, so a tile on another layer at one of these
    // coordinates is passed over too.
    std::array<int, kSideSetOffsets.size()> sideSet{};
    for (size_t s = 0; s < kSideSetOffsets.size(); ++s) {
        sideSet[s] = tiles[first].coordinate + kSideSetOffsets[s];
    }
    // The number of tries is bounded: after the first draw from five tiles there are up to four.
    // The same tile may come up twice, so a suitable one can be missed.
    const int attempts = static_cast<int>(list.size());
    for (int a = 0; a < attempts; ++a) {
        const int at = random.Next(static_cast<int>(list.size()));
        const int coordinate = tiles[list[at]].coordinate;
        if (std::find(sideSet.begin(), sideSet.end(), coordinate) != sideSet.end()) continue;
        const int second = list[at];
        list.erase(list.begin() + at);
        return {first, second};
    }
    // After the tries run out any remaining tile will do, side neighbour or not, so a pair is
    // returned in every case.
    const int at = random.Next(static_cast<int>(list.size()));
    const int second = list[at];
    list.erase(list.begin() + at);
    return {first, second};
}

// DealFaces takes one off redealTimes for each of these, so this is also how far it lowered that
// counter.
int DealResult::DeadEnds() const {
    return static_cast<int>(
        std::count_if(attempts.begin(), attempts.end(), [](const auto& a) { return a.deadEnd; }));
}

namespace {

// One try from scratch. Fills result.faces, pairs and oddTile for this try.
DealAttempt DealOnce(std::span<const TilePos> tiles, const std::vector<int>* suits,
                     RandomSource& random, DealResult& result) {
    DealAttempt attempt;
    // A face of -1 marks a tile not dealt yet; after a dead end the tiles left over keep it.
    result.faces.assign(tiles.size(), -1);
    result.pairs.clear();
    result.oddTile = -1;

    std::vector<int> remaining(tiles.size());
    // remaining holds indexes into tiles. From here on masks[r] describes the tile remaining[r],
    // not tile r.
    for (size_t i = 0; i < tiles.size(); ++i) remaining[i] = static_cast<int>(i);
    std::vector<TilePos> subset(tiles.begin(), tiles.end());
    std::vector<TileMask> masks;
    CheckMask(subset, masks);

    std::vector<int> freeList;
    std::vector<int> dealt(tiles.size(), 0);
    int p = 0;
    if (remaining.size() >= 2) {
        while (true) {
            freeList.clear();
            int blocked = 0;
            for (size_t r = 0; r < remaining.size(); ++r) {
                if (masks[r].free) {
                    freeList.push_back(remaining[r]);
                } else {
                    ++blocked;
                }
            }
            if (freeList.empty()) break;
            if (freeList.size() == 1) {
                // A single free tile cannot form a pair. With others still blocked the try has
                // failed; with none blocked it is the odd tile of an uneven count, and it is
                // cleared from remaining so that tilesLeft becomes 0.
                if (blocked > 0) {
                    attempt.deadEnd = true;
                } else {
                    result.oddTile = freeList.front();
                    remaining.clear();
                }
                break;
            }
            // All pairs of a pass come from the tiles free at its start. Tiles they uncover join
            // in the next pass.
            const int pairs = DealPairCount(static_cast<int>(freeList.size()));
            for (int k = 0; k < pairs; ++k) {
                const std::vector<int> two = DrawPair(freeList, tiles, random);
                // p counts pairs across passes. Without suits the pair number itself is the face;
                // with suits, pair p takes entry p.
                int face = p;
                if (suits != nullptr) {
                    if (p < static_cast<int>(suits->size())) {
                        face = (*suits)[p];
                    } else {
                        engine::LogWarning("Re-deal has no face for pair " + std::to_string(p) +
                                           "; dealing the pair number instead");
                    }
                }
                for (const int t : two) {
                    result.faces[t] = face;
                    dealt[t] = 1;
                }
                // Pairs are recorded in the order drawn, and each was free once the earlier ones
                // were gone, so removing them in this order plays the board out. DrawPair must
                // have returned two tiles here, so the pair count may not exceed half the free
                // list.
                result.pairs.push_back({two[0], two[1]});
                ++p;
            }
            attempt.pairsPerPass.push_back(pairs);

            // Keep the per-index masks aligned with what is left: they stay valid when
            // nothing was blocked (removing tiles never blocks a tile).
            size_t kept = 0;
            // Compacts both lists in place. kept never runs ahead of r, so no entry is overwritten
            // before it has been read.
            for (size_t r = 0; r < remaining.size(); ++r) {
                if (dealt[remaining[r]]) continue;
                remaining[kept] = remaining[r];
                masks[kept] = masks[r];
                ++kept;
            }
            remaining.resize(kept);
            masks.resize(kept);
            // Removing tiles can free blocked ones, so the masks are computed again. The subset is
            // built in the order of remaining to keep the two aligned.
            if (blocked > 0) {
                subset.clear();
                for (const int r : remaining) subset.push_back(tiles[r]);
                CheckMask(subset, masks);
            }
        }
    }
    attempt.tilesLeft = static_cast<int>(remaining.size());
    return attempt;
}

}  // namespace

// Repeats the deal until a try has no dead end or the caller's budget is used up. Starting with
// redealTimes at 3, the third dead end brings it to 0 and sets restartGame, and the faces then
// still show that failed try.
DealResult DealFaces(std::span<const TilePos> tiles, const std::vector<int>* suits,
                     int& redealTimes, RandomSource& random) {
    DealResult result;
    while (true) {
        // DealOnce overwrites faces, pairs and oddTile but leaves attempts alone, so the result
        // describes the last try while attempts lists each one.
        result.attempts.push_back(DealOnce(tiles, suits, random, result));
        if (!result.attempts.back().deadEnd) break;
        --redealTimes;
        if (redealTimes <= 0) {
            result.restartGame = true;
            break;
        }
    }
    return result;
}

// Numbers up to the last picture stay as they are; larger ones wrap by the last index, not by the
// count. With 42 pictures, 41 stays 41, 42 becomes 1 and 82 becomes 0. One picture or none gives
// 0.
int WrapFace(int suitid, int pictureCount) {
    const int last = pictureCount - 1;
    if (last <= 0) return 0;
    return suitid > last ? suitid % last : suitid;
}

// Lists one face per pair in order of first appearance, the shape DealFaces reads through suits:
// {3, 5, 3, 5} gives {3, 5}.
std::vector<int> PairFaces(std::span<const int> faces) {
    std::vector<int> scratch(faces.begin(), faces.end());
    std::vector<int> result;
    const size_t pairs = faces.size() / 2;
    result.reserve(pairs);
    for (size_t i = 0; i < pairs && !scratch.empty(); ++i) {
        const int face = scratch.front();
        result.push_back(face);
        // A face without a partner still takes a place in the result: {1, 2, 2, 3} gives {1, 2}.
        auto partner = std::find(scratch.begin() + 1, scratch.end(), face);
        // The partner goes first, because erasing the front would shift it and invalidate its
        // iterator.
        if (partner != scratch.end()) scratch.erase(partner);
        scratch.erase(scratch.begin());
    }
    return result;
}

// Returns the indexes of the first two free tiles with equal faces, or nothing when no move is
// left. The lower index comes first, since a match with an earlier tile would have been found from
// that tile.
std::optional<std::array<int, 2>> FindFreePair(std::span<const int> faces,
                                               std::span<const TileMask> masks) {
    const size_t n = std::min(faces.size(), masks.size());
    for (size_t a = 0; a < n; ++a) {
        if (!masks[a].free) continue;
        for (size_t b = 0; b < n; ++b) {
            if (b != a && masks[b].free && faces[b] == faces[a]) {
                return std::array<int, 2>{static_cast<int>(a), static_cast<int>(b)};
            }
        }
    }
    return std::nullopt;
}

std::vector<std::array<int, 2>> FreePairs(std::span<const int> faces,
                                          std::span<const TileMask> masks) {
    std::vector<std::array<int, 2>> pairs;
    const size_t n = std::min(faces.size(), masks.size());
    for (size_t a = 0; a < n; ++a) {
        if (!masks[a].free) continue;
        // Starting after a lists each pair once: three equal free tiles at 0, 1 and 2 give {0, 1},
        // {0, 2} and {1, 2}.
        for (size_t b = a + 1; b < n; ++b) {
            if (masks[b].free && faces[b] == faces[a]) {
                pairs.push_back({static_cast<int>(a), static_cast<int>(b)});
            }
        }
    }
    return pairs;
}

std::optional<BoardFit> ComputeFit(std::span<const TilePos> tiles) {
    if (tiles.empty()) return std::nullopt;
    // The starting values lie outside the expected rows and columns, so the first tile replaces
    // them.
    int minRow = 1000, maxRow = -1, minColumn = 1000, maxColumn = -1, maxLayer = 0;
    for (const TilePos& t : tiles) {
        minRow = std::min(minRow, t.row);
        maxRow = std::max(maxRow, t.row);
        minColumn = std::min(minColumn, t.column);
        maxColumn = std::max(maxColumn, t.column);
        maxLayer = std::max(maxLayer, t.layer);
    }
    BoardFit fit;
    // Columns 0 to 10, rows 0 to 7 and top layer 2 give a width of 18 + 400 + 93 = 511 and a
    // height of 18 + 399 + 125 = 542.
    fit.width = 9.0f * maxLayer + 40.0f * (maxColumn - minColumn) + 93.0f;
    fit.height = 9.0f * maxLayer + 57.0f * (maxRow - minRow) + 125.0f;
    // The tighter direction decides, up to 1.15. The 511 by 542 board would allow about 1.41 and
    // is capped; a width of 911 gives about 0.79.
    fit.scale = std::min({720.0f / fit.width, 1000.0f / fit.height, 1.15f});
    // Half the spare width goes to the left, and unused columns before the first tile are taken
    // back out. The 511 wide board starting at column 0 gets 104.5 * 1.15, about 120.2.
    fit.x = ((720.0f - fit.width) / 2.0f - 40.0f * minColumn) * fit.scale;
    fit.y = -(((1100.0f - fit.height) / 2.0f - 57.0f * minRow) * fit.scale);
    return fit;
}

// Takes two different valid indexes in either order. Later tiles move down, so after removing 2
// and 5 the old index 7 is 5, and masks or stored indexes must be computed again.
void RemovePair(std::vector<TilePos>& tiles, std::vector<int>& faces, int a, int b) {
    const int hi = std::max(a, b);
    const int lo = std::min(a, b);
    // The higher index is erased first so that the lower one still points at its tile.
    tiles.erase(tiles.begin() + hi);
    tiles.erase(tiles.begin() + lo);
    // Faces may be a shorter list than tiles, so each index is checked before it is erased there.
    if (hi < static_cast<int>(faces.size())) faces.erase(faces.begin() + hi);
    if (lo < static_cast<int>(faces.size())) faces.erase(faces.begin() + lo);
}

}  // namespace board
