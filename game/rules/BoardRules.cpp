// The board's rules over plain data: level lines, the tile grid, the free-tile rule, dealing.
#include "game/rules/BoardRules.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <limits>

#include "engine/Log.h"

namespace board {

// Turns level text into rows and tiles, works out which tiles are free, deals faces in pairs and
// fits the board to the screen. Text goes through SplitLines and ParseLevelLine to LayoutTiles,
// whose tile list the later functions take. CheckMask and FreeFlags apply one rule, through a
// per-thread grid when the positions fit it and by direct search otherwise. DealFaces repeats a
// try that takes free tiles off in pairs until one gets through or the tries run out. Tiles, faces
// and masks are matched by index, so their order must be kept in step.
std::vector<std::string> SplitLines(std::string_view text, bool keepEmpty) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The test includes the end of the text, so a final newline yields one more, empty line: "a\n"
    // gives "a" and "" when keepEmpty is set.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // "\r\n" reads as "\n"; a lone "\r" elsewhere is kept.
        if (!last && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (keepEmpty || !line.empty()) lines.emplace_back(line);
        if (last) break;
        start = end + 1;
    }
    return lines;
}

LevelRows::LevelRows(const std::vector<std::vector<int>>& rows) {
    for (const auto& row : rows) AppendRow(row);
}

void LevelRows::clear() {
    mDigits.clear();
    mEnds.clear();
}

// Each entry of mEnds is the offset just past its row. Rows {1,0} and {1} are stored as digits
// 1,0,1 with ends 2,3, so row 1 starts at 2 and has length 1. The row must exist, and the span
// goes stale when rows are appended or cleared.
std::span<const int> LevelRows::operator[](size_t row) const {
    const size_t begin = row == 0 ? 0 : mEnds[row - 1];
    return std::span<const int>(mDigits).subspan(begin, mEnds[row] - begin);
}

std::vector<int> LevelRows::Row(size_t row) const {
    const auto digits = (*this)[row];
    return {digits.begin(), digits.end()};
}

void LevelRows::AppendRow(std::span<const int> digits) {
    mDigits.insert(mDigits.end(), digits.begin(), digits.end());
    mEnds.push_back(static_cast<std::uint32_t>(mDigits.size()));
}

LevelRows ParseLevelLine(std::string_view line) {
    LevelRows rows;
    // The line's length is an upper bound on the digits, so the loop can write without growing the
    // buffer. For "10,1" four cells are reserved, three are written, and the resize after the loop
    // drops the spare one.
    rows.mDigits.resize(line.size());
    rows.mEnds.reserve(kLayoutRowCount);
    unsigned bad = 0;
    int* out = rows.mDigits.data();
    size_t n = 0;
    size_t start = 0;
    while (true) {
        size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) comma = line.size();
        // Branch-free so that the compiler can vectorise the row.
        const char* src = line.data() + start;
        const size_t len = comma - start;
        for (size_t k = 0; k < len; ++k) {
            // Characters below '0' wrap round to a huge unsigned number, so the single comparison
            // with 9 rejects both sides of the digit range.
            const unsigned v = static_cast<unsigned char>(src[k]) - unsigned{'0'};
            const unsigned ok = v <= 9u;
            out[n + k] = static_cast<int>(ok ? v : 0u);
            // Faults are gathered in one flag and reported once for the line. A bad character
            // still takes up a cell, as 0, so the cells after it keep their columns.
            bad |= ok ^ 1u;
        }
        n += len;
        // An empty row repeats the previous end. A trailing comma therefore adds an empty row, and
        // an empty line gives a single empty one.
        rows.mEnds.push_back(static_cast<std::uint32_t>(n));
        if (comma == line.size()) break;
        start = comma + 1;
    }
    rows.mDigits.resize(n);
    if (bad != 0) {
        engine::LogWarning("Level line holds a character that is not a digit; read as empty");
    }
    return rows;
}

std::vector<TilePos> LayoutTiles(const LevelRows& rows) {
    std::vector<TilePos> tiles;
    if (rows.size() < static_cast<size_t>(kLayoutRowCount)) {
        engine::LogWarning("Level layout has " + std::to_string(rows.size()) +
                           " rows, fewer than 144; the missing rows are empty");
    }
    // Rows past kLayoutRowCount are not read, and a short layout simply ends early.
    const int available = static_cast<int>(std::min<size_t>(rows.size(), kLayoutRowCount));
    bool wide = false;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (int j = kRowsPerLayer * layer; j < kRowsPerLayer * (layer + 1) && j < available; ++j) {
            const std::span<const int> row = rows[j];
            // A cell past the grid's last column would land on the next row's coordinates.
            if (row.size() > static_cast<size_t>(kColumnCount)) wide = true;
            const int columns = std::min(static_cast<int>(row.size()), kColumnCount);
            // Columns run from right to left, so the row 101 yields column 2 and then column 0.
            // This order fixes the tile indices that masks, faces and pairs refer to, and it
            // decides which tile counts as first when masks are built.
            for (int c = columns - 1; c >= 0; --c) {
                if (row[c] == 1) tiles.push_back(TilePos::At(layer, j - kRowsPerLayer * layer, c));
            }
        }
    }
    if (wide)
        engine::LogWarning("Level layout has rows longer than " + std::to_string(kColumnCount) +
                           " cells; the cells past them are ignored");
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
        // std::from_chars does not accept a leading plus, so one is removed by hand.
        if (!field.empty() && field.front() == '+') field.remove_prefix(1);
        int value = 0;
        const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
        // Checking where parsing stopped rejects a field such as "12x", of which from_chars would
        // read just the 12.
        if (field.empty() || ec != std::errc{} || end != field.data() + field.size()) {
            const size_t index = values.size();
            // One value is pushed per field, so the size so far is this field's position. "x,90"
            // gives kDefaultThreeStarsTime and 90; a bad third or later field becomes 0.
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

// Fast grids over coordinates: a bit per layer that holds a tile there, and the first tile index
// per (layer, coordinate). Both are kept clear between calls: each call writes only its own
// tiles' cells and clears them again before it returns.
constexpr int kGridMargin = 64;
constexpr int kGridSpan = 1024;  // coordinates -64 .. 959 are addressable
// The largest coordinate is 1024 - 128 = 896, stored at index 960. Neighbour offsets from -64 to
// 63 then stay inside the array for every accepted coordinate; a wider offset needs a larger
// margin.
constexpr int kMaxFastCoordinate = kGridSpan - 2 * kGridMargin;
// One bit per layer must fit in 16 bits, so kLayerCount may not exceed 16 without a wider type
// here and in Grid.
constexpr std::uint16_t kAllLayers = (1u << kLayerCount) - 1;

// Empty cells of first hold -1, because 0 is a valid tile index.
struct Grid {
    std::array<std::uint16_t, kGridSpan> occupied{};
    std::array<std::array<std::int16_t, kGridSpan>, kLayerCount> first;
    Grid() {
        for (auto& layer : first) layer.fill(-1);
    }
};

// One grid per thread lets threads compute masks at the same time, and spares each call from
// filling the large arrays anew.
Grid& ThreadGrid() {
    thread_local Grid grid;
    return grid;
}

// (2u << layer) - 1 sets the bits from 0 up to layer itself. For layer 1 that is binary 11, so the
// result keeps layer 2 and up; for the top layer it is 0.
constexpr std::uint16_t LayersAbove(int layer) {
    return static_cast<std::uint16_t>(kAllLayers & ~((2u << layer) - 1));
}

// Guards both limits of the grid: tile indices are stored as int16_t, and an out-of-range layer or
// coordinate would index outside the arrays.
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

bool HasSide(const Grid& grid, int at, std::uint16_t bit, const std::array<int, 3>& offsets) {
    return ((grid.occupied[at + offsets[0]] | grid.occupied[at + offsets[1]] |
             grid.occupied[at + offsets[2]]) &
            bit) != 0;
}

bool IsCovered(const Grid& grid, int at, std::uint16_t above) {
    std::uint16_t any = 0;
    for (const int off : kCoverOffsets) any |= grid.occupied[at + off];
    return (any & above) != 0;
}

void CheckMaskFast(std::span<const TilePos> tiles, std::vector<TileMask>& masks) {
    Grid& grid = ThreadGrid();
    // All tiles are entered before any is judged, since a neighbour may come later in the list.
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int at = tiles[i].coordinate + kGridMargin;
        grid.occupied[at] |= static_cast<std::uint16_t>(1u << tiles[i].layer);
        std::int16_t& cell = grid.first[tiles[i].layer][at];
        // The first index at a cell is kept, so two tiles at one position resolve to the earlier
        // one, as the search in CheckMaskSlow does.
        if (cell < 0) cell = static_cast<std::int16_t>(i);
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
        const TilePos& t = tiles[i];
        TileMask& m = masks[i];
        // The default mask has to be free with negative neighbours: the code below fills in a
        // neighbour only when it finds one, and only ever turns free off.
        m = TileMask{};
        const int at = t.coordinate + kGridMargin;
        const std::uint16_t bit = static_cast<std::uint16_t>(1u << t.layer);
        const auto& own = grid.first[t.layer];
        for (const int off : kLeftOffsets) {
            if (grid.occupied[at + off] & bit) {
                m.left = own[at + off];
                break;
            }
        }
        for (const int off : kRightOffsets) {
            if (grid.occupied[at + off] & bit) {
                m.right = own[at + off];
                break;
            }
        }
        // A neighbour on one side alone leaves the tile free; both sides must be taken to block
        // it.
        if (m.left >= 0 && m.right >= 0) m.free = false;

        const std::uint16_t above = LayersAbove(t.layer);
        std::uint16_t any = 0;
        for (const int off : kCoverOffsets) any |= grid.occupied[at + off];
        any &= above;
        if (any == 0) continue;
        // The lowest covering layer decides; on it, the first offset in the order of tries.
        const int k = std::countr_zero(any);
        int hit = at;
        for (const int off : kCoverOffsets) {
            if (grid.occupied[at + off] & (1u << k)) {
                hit = at + off;
                break;
            }
        }
        // The blocker is the first tile in list order at that coordinate on any layer above
        // this one, which need not be on layer k.
        int blocker = std::numeric_limits<int>::max();
        // layers &= layers - 1 clears the lowest set bit, so each occupied layer is visited once.
        // If the cell holds tile 9 on layer 1 and tile 4 on layer 3, the blocker of a tile on
        // layer 0 is 4.
        for (std::uint16_t layers = grid.occupied[hit] & above; layers != 0; layers &= layers - 1) {
            blocker = std::min<int>(blocker, grid.first[std::countr_zero(layers)][hit]);
        }
        m.above = blocker;
        m.free = false;
    }
    // Clearing just the cells that were written keeps the cost tied to the number of tiles. A cell
    // left set would show up as a tile in this thread's next call.
    for (const TilePos& t : tiles) {
        const int at = t.coordinate + kGridMargin;
        grid.occupied[at] = 0;
        grid.first[t.layer][at] = -1;
    }
}

// Gives the free flag of CheckMaskFast without naming the neighbours, so a change to the rule must
// be made in both. It does not touch first, and so has only occupied to clear.
void FreeFlagsFast(std::span<const TilePos> tiles, std::vector<std::uint8_t>& free) {
    Grid& grid = ThreadGrid();
    for (const TilePos& t : tiles) {
        grid.occupied[t.coordinate + kGridMargin] |= static_cast<std::uint16_t>(1u << t.layer);
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int at = tiles[i].coordinate + kGridMargin;
        const std::uint16_t bit = static_cast<std::uint16_t>(1u << tiles[i].layer);
        const bool blockedSides =
            HasSide(grid, at, bit, kLeftOffsets) && HasSide(grid, at, bit, kRightOffsets);
        free[i] = !blockedSides && !IsCovered(grid, at, LayersAbove(tiles[i].layer));
    }
    for (const TilePos& t : tiles) grid.occupied[t.coordinate + kGridMargin] = 0;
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
            // The assignment inside the condition leaves -1 behind when no offset matches, which
            // is how a missing neighbour is marked.
            if ((m.left = findSameLayer(t.layer, t.coordinate + off)) >= 0) break;
        }
        for (const int off : kRightOffsets) {
            if ((m.right = findSameLayer(t.layer, t.coordinate + off)) >= 0) break;
        }
        if (m.left >= 0 && m.right >= 0) m.free = false;
        for (int k = t.layer + 1; k < kLayerCount && m.above < 0; ++k) {
            for (const int off : kCoverOffsets) {
                if (findSameLayer(k, t.coordinate + off) < 0) continue;
                // This second search looks at all layers above, not just layer k, to name the same
                // blocker as the grid version. It is sure to find one, because the tile just found
                // on layer k qualifies.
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

// The output vector is resized and overwritten, so a caller can reuse one buffer between calls.
void CheckMask(std::span<const TilePos> tiles, std::vector<TileMask>& masks) {
    masks.resize(tiles.size());
    if (tiles.empty()) return;
    if (FastPathFits(tiles)) {
        CheckMaskFast(tiles, masks);
    } else {
        CheckMaskSlow(tiles, masks);
    }
}

void FreeFlags(std::span<const TilePos> tiles, std::vector<std::uint8_t>& free) {
    free.resize(tiles.size());
    if (tiles.empty()) return;
    if (FastPathFits(tiles)) {
        FreeFlagsFast(tiles, free);
        return;
    }
    std::vector<TileMask> masks(tiles.size());
    CheckMaskSlow(tiles, masks);
    for (size_t i = 0; i < tiles.size(); ++i) free[i] = masks[i].free;
}

std::vector<TileMask> CheckMask(std::span<const TilePos> tiles) {
    std::vector<TileMask> masks;
    CheckMask(tiles, masks);
    return masks;
}

int SeededRandom::Next(int count) {
    // With nothing to choose, the engine is not advanced, so such calls do not shift the sequence
    // that follows from a seed.
    if (count <= 1) return 0;
    return std::uniform_int_distribution<int>(0, count - 1)(mEngine);
}

namespace {

// GetTowItems without allocating: false when list has fewer than two entries.
bool DrawPairInto(std::vector<int>& list, std::span<const TilePos> tiles, RandomSource& random,
                  std::array<int, 2>& out) {
    if (list.size() < 2) return false;
    // The last two entries are paired as they stand, without a random draw or the side test.
    if (list.size() == 2) {
        out = {list[0], list[1]};
        list.clear();
        return true;
    }
    const int firstAt = random.Next(static_cast<int>(list.size()));
    out[0] = list[firstAt];
    list.erase(list.begin() + firstAt);

    // The list holds tile indices, not positions in the list, so its entries can be used on tiles
    // directly.
    const int c = tiles[out[0]].coordinate;
    auto inSideSet = [c](int coordinate) {
        for (const int off : kSideSetOffsets) {
            if (coordinate == c + off) return true;
        }
        return false;
    };
    // There are as many tries as entries left. Draws may repeat, so a suitable partner can be
    // missed; the draw after the loop then accepts any entry, which means a pair can always be
    // completed.
    const int attempts = static_cast<int>(list.size());
    for (int a = 0; a < attempts; ++a) {
        const int at = random.Next(static_cast<int>(list.size()));
        if (inSideSet(tiles[list[at]].coordinate)) continue;
        out[1] = list[at];
        list.erase(list.begin() + at);
        return true;
    }
    const int at = random.Next(static_cast<int>(list.size()));
    out[1] = list[at];
    list.erase(list.begin() + at);
    return true;
}

}  // namespace

// Removes the two drawn entries from list. With fewer than two it returns an empty vector and
// leaves list alone.
std::vector<int> DrawPair(std::vector<int>& list, std::span<const TilePos> tiles,
                          RandomSource& random) {
    std::array<int, 2> two{};
    if (!DrawPairInto(list, tiles, random, two)) return {};
    return {two[0], two[1]};
}

int DealResult::DeadEnds() const {
    return static_cast<int>(
        std::count_if(attempts.begin(), attempts.end(), [](const auto& a) { return a.deadEnd; }));
}

namespace {

// One try from scratch. Fills result.faces, pairs and oddTile for this try.
DealAttempt DealOnce(std::span<const TilePos> tiles, const std::vector<int>* suits,
                     RandomSource& random, DealResult& result) {
    DealAttempt attempt;
    // The result is reused from try to try, so what an earlier dead end filled in must go; the
    // attempts list is left to DealFaces.
    result.faces.assign(tiles.size(), -1);
    result.pairs.clear();
    result.oddTile = -1;

    // remaining[r] is the input index of subset[r]; free[r] its flag from the last test.
    std::vector<int> remaining(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) remaining[i] = static_cast<int>(i);
    std::vector<TilePos> subset(tiles.begin(), tiles.end());
    std::vector<std::uint8_t> free;
    FreeFlags(subset, free);

    std::vector<int> freeList;
    freeList.reserve(tiles.size());
    std::vector<std::uint8_t> dealt(tiles.size(), 0);
    int p = 0;
    // With fewer than two tiles nothing is dealt and the try is not a dead end; tilesLeft reports
    // the tile, if there is one.
    if (remaining.size() >= 2) {
        while (true) {
            freeList.clear();
            int blocked = 0;
            for (size_t r = 0; r < remaining.size(); ++r) {
                if (free[r]) {
                    freeList.push_back(remaining[r]);
                } else {
                    ++blocked;
                }
            }
            if (freeList.empty()) {
                // Every tile left blocks another (cells wrapping round a row's end can do this):
                // no deal of them gets through.
                if (blocked > 0) attempt.deadEnd = true;
                break;
            }
            if (freeList.size() == 1) {
                // A single free tile has no partner in this pass. If others are still blocked the
                // try has failed; if it is the last tile, it becomes the odd one and counts as
                // removed.
                if (blocked > 0) {
                    attempt.deadEnd = true;
                } else {
                    result.oddTile = freeList.front();
                    remaining.clear();
                }
                break;
            }
            // The count must be at least 1, or the loop would not advance, and at most half the
            // free tiles, because the result of DrawPairInto is not checked below.
            const int pairs = DealPairCount(static_cast<int>(freeList.size()));
            for (int k = 0; k < pairs; ++k) {
                std::array<int, 2> two{};
                DrawPairInto(freeList, tiles, random, two);
                // p runs on across passes: after a first pass of 3 pairs, the second begins with
                // suits[3]. Without suits the pair number itself is the face.
                int face = p;
                if (suits != nullptr) {
                    if (p < static_cast<int>(suits->size())) {
                        face = (*suits)[p];
                    } else {
                        engine::LogWarning("Re-deal has no face for pair " + std::to_string(p) +
                                           "; dealing the pair number instead");
                    }
                }
                result.faces[two[0]] = face;
                result.faces[two[1]] = face;
                dealt[two[0]] = dealt[two[1]] = 1;
                result.pairs.push_back(two);
                ++p;
            }
            attempt.pairsPerPass.push_back(pairs);

            // Drop the dealt tiles, keeping the flags aligned: they stay valid when nothing
            // was blocked (removing tiles never blocks a tile).
            size_t kept = 0;
            // Compacts the three lists in place. kept never passes r, so no entry is overwritten
            // before it is read: with tiles 0,1,2,3 and 1,3 dealt, 0 and 2 move to the front.
            for (size_t r = 0; r < remaining.size(); ++r) {
                if (dealt[remaining[r]]) continue;
                remaining[kept] = remaining[r];
                subset[kept] = subset[r];
                free[kept] = free[r];
                ++kept;
            }
            remaining.resize(kept);
            subset.resize(kept);
            free.resize(kept);
            // Taking tiles away can free blocked ones, so the flags are worked out again if there
            // were any.
            if (blocked > 0) FreeFlags(subset, free);
        }
    }
    attempt.tilesLeft = static_cast<int>(remaining.size());
    return attempt;
}

}  // namespace

DealResult DealFaces(std::span<const TilePos> tiles, const std::vector<int>* suits,
                     int& redealTimes, RandomSource& random) {
    DealResult result;
    while (true) {
        result.attempts.push_back(DealOnce(tiles, suits, random, result));
        if (!result.attempts.back().deadEnd) break;
        // The caller's counter is used up by dead ends: starting from 3, the third one brings it
        // to 0 and asks for a restart. At least one try is made whatever the value. After a
        // restart request, faces holds the last failed try, with -1 for undealt tiles.
        --redealTimes;
        if (redealTimes <= 0) {
            result.restartGame = true;
            break;
        }
    }
    return result;
}

std::optional<std::string> UnplayableLayout(std::span<const TilePos> tiles) {
    if (tiles.size() < 2)
        return "it has " + std::to_string(tiles.size()) + (tiles.size() == 1 ? " tile" : " tiles");
    constexpr int kRounds = 4;
    constexpr int kTriesPerRound = 10;
    // A fixed seed makes the verdict repeatable for a given layout. It rests on a sample of up to
    // 4 * 10 = 40 deals and ends at the first one that gets through.
    SeededRandom random(0x5eedu);
    for (int round = 0; round < kRounds; ++round) {
        // DealFaces counts this variable down, so each round needs a new one.
        int redealTimes = kTriesPerRound;
        if (!DealFaces(tiles, nullptr, redealTimes, random).restartGame) return std::nullopt;
    }
    return "none of " + std::to_string(kRounds * kTriesPerRound) + " deals of its " +
           std::to_string(tiles.size()) + " tiles gets through";
}

int WrapFace(int suitid, int pictureCount) {
    const int last = pictureCount - 1;
    if (last <= 0) return 0;
    // For a suitid that is not negative the result lies between 0 and last. With 10 pictures last
    // is 9: 9 stays 9, 10 becomes 1 and 18 becomes 0.
    return suitid > last ? suitid % last : suitid;
}

std::optional<int> FirstPartner(std::span<const int> faces) {
    if (faces.empty()) return std::nullopt;
    const auto partner = std::find(faces.begin() + 1, faces.end(), faces.front());
    if (partner == faces.end()) return std::nullopt;
    // The index counts from the start of faces, so {4,7,4} gives 2.
    return static_cast<int>(partner - faces.begin());
}

std::vector<int> PairFaces(std::span<const int> faces) {
    std::vector<int> scratch(faces.begin(), faces.end());
    std::vector<int> result;
    const size_t pairs = faces.size() / 2;
    result.reserve(pairs);
    for (size_t i = 0; i < pairs && !scratch.empty(); ++i) {
        result.push_back(scratch.front());
        // The partner goes first: it lies behind the front entry, whose removal would shift it.
        // {3,5,3,5} gives {3,5}; a face without a partner is still listed and uses up one of the
        // pairs.
        if (const auto partner = FirstPartner(scratch)) scratch.erase(scratch.begin() + *partner);
        scratch.erase(scratch.begin());
    }
    return result;
}

std::optional<std::array<int, 2>> FindFreePair(std::span<const int> faces,
                                               std::span<const TileMask> masks) {
    const size_t n = std::min(faces.size(), masks.size());
    for (size_t a = 0; a < n; ++a) {
        if (!masks[a].free) continue;
        // The pair found has its lower index first: a match below a would already have been found
        // when that tile was a.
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
        // Starting past a lists each pair once. Three free tiles with one face at 0, 1 and 2 give
        // 0-1, 0-2 and 1-2.
        for (size_t b = a + 1; b < n; ++b) {
            if (masks[b].free && faces[b] == faces[a]) {
                pairs.push_back({static_cast<int>(a), static_cast<int>(b)});
            }
        }
    }
    return pairs;
}

std::optional<TileBounds> Bounds(std::span<const TilePos> tiles) {
    if (tiles.empty()) return std::nullopt;
    // Starting from a real tile avoids placeholder limits, which is why the empty list must be
    // turned away first.
    TileBounds b{tiles[0].row, tiles[0].row, tiles[0].column, tiles[0].column, tiles[0].layer};
    for (const TilePos& t : tiles) {
        b.minRow = std::min(b.minRow, t.row);
        b.maxRow = std::max(b.maxRow, t.row);
        b.minColumn = std::min(b.minColumn, t.column);
        b.maxColumn = std::max(b.maxColumn, t.column);
        b.maxLayer = std::max(b.maxLayer, t.layer);
    }
    return b;
}

// Rows and columns count by their spread, but the layer counts from 0, so a board with a higher
// top layer takes more room both ways.
BoxSize BoxExtent(const TileBounds& b, float tileWidth, float tileHeight) {
    return {kLayerUnits * b.maxLayer + kColumnUnits * (b.maxColumn - b.minColumn) + tileWidth,
            kLayerUnits * b.maxLayer + kRowUnits * (b.maxRow - b.minRow) + tileHeight};
}

float FitAreaWidth(float screenWidth) {
    return std::max(kFitWidth, screenWidth - 2 * kFitSideMargin);
}

float FitMaxScale(float areaWidth) {
    // clamp needs its lower bound to be no greater than its upper one, so kFitScaleHeight must not
    // be less than kFitWidth.
    const float widen = std::clamp(areaWidth / kFitWidth, 1.0f, kFitScaleHeight / kFitWidth);
    return kFitMaxScale * widen;
}

std::optional<BoardFit> ComputeFit(std::span<const TilePos> tiles, float areaWidth) {
    const auto bounds = Bounds(tiles);
    if (!bounds) return std::nullopt;
    const BoxSize box = BoxExtent(*bounds);
    areaWidth = std::max(areaWidth, kFitWidth);
    BoardFit fit;
    fit.width = box.width;
    fit.height = box.height;
    // The smallest limit wins: the available width, the available height or the largest scale
    // allowed for this width.
    fit.scale =
        std::min({areaWidth / fit.width, kFitScaleHeight / fit.height, FitMaxScale(areaWidth)});
    // Centring uses kFitWidth even when the area is wider. Subtracting the first column's offset
    // cancels empty columns on the left, and the sum is scaled because it is in unscaled board
    // units.
    fit.x = ((kFitWidth - fit.width) / 2.0f - kColumnUnits * bounds->minColumn) * fit.scale;
    fit.y = -(((kFitHeight - fit.height) / 2.0f - kRowUnits * bounds->minRow) * fit.scale);
    return fit;
}

// The higher index is erased first so that the lower one still points at its tile: removing 2
// before 5 would move tile 5 to 4. a and b must be different, valid indices of tiles; faces may be
// shorter, so each index is checked against it.
void RemovePair(std::vector<TilePos>& tiles, std::vector<int>& faces, int a, int b) {
    const int hi = std::max(a, b);
    const int lo = std::min(a, b);
    tiles.erase(tiles.begin() + hi);
    tiles.erase(tiles.begin() + lo);
    if (hi < static_cast<int>(faces.size())) faces.erase(faces.begin() + hi);
    if (lo < static_cast<int>(faces.size())) faces.erase(faces.begin() + lo);
}

}  // namespace board
