// Tests of the plain board rules: level lines, the free-tile rule, dealing and pair finding.
#include "game/rules/BoardRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/Log.h"
#include "engine/LogCapture.h"

namespace board {
namespace {

using P = TilePos;

using LogCapture = engine::LogCapture;

// Always returns the same index (clamped), for deals whose draw order must be known.
class FixedRandom : public RandomSource {
public:
    explicit FixedRandom(int value) : value_(value) {}
    int Next(int count) override { return std::min(value_, count - 1); }

private:
    int value_;
};

// Returns the scripted values in turn (each clamped to the range), then 0.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<int> values) : values_(std::move(values)) {}
    int Next(int count) override {
        const int v = next_ < values_.size() ? values_[next_++] : 0;
        return std::min(v, count - 1);
    }

private:
    std::vector<int> values_;
    size_t next_ = 0;
};

// A layout line from up to 144 fields given by (field index, text); others are blank rows.
std::string LevelLine(const std::map<int, std::string>& fields, int fieldCount = 144) {
    std::string line;
    for (int f = 0; f < fieldCount; ++f) {
        if (f > 0) line += ',';
        auto it = fields.find(f);
        line += it != fields.end() ? it->second : std::string(36, '0');
    }
    return line;
}

TEST(LevelLineTest, DigitsReadOnePerCharacterAndOnlyOneMakesATile) {
    const LevelRows rows = ParseLevelLine("0101,2");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.Row(0), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(rows.Row(1), (std::vector<int>{2}));
    const auto tiles = LayoutTiles(rows);
    // Columns right to left; the digit 2 places nothing.
    EXPECT_EQ(tiles, (std::vector<P>{P::At(0, 0, 3), P::At(0, 0, 1)}));
}

TEST(LevelLineTest, CreationOrderIsLayerThenRowThenColumnsFromTheRight) {
    // Field 17 is layer 1 row 1; field 2 is layer 0 row 2; field 143 is layer 8 row 15.
    const auto tiles = LayoutTiles(
        ParseLevelLine(LevelLine({{17, "001"}, {2, "1010"}, {143, std::string(33, '0') + "1"}})));
    EXPECT_EQ(tiles,
              (std::vector<P>{P::At(0, 2, 2), P::At(0, 2, 0), P::At(1, 1, 2), P::At(8, 15, 33)}));
    EXPECT_EQ(tiles[0].coordinate, 74);
}

TEST(LevelLineTest, EmptyFieldsAreEmptyRows) {
    const LevelRows rows = ParseLevelLine(",1,");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].empty());
    EXPECT_EQ(rows.Row(1), (std::vector<int>{1}));
    EXPECT_TRUE(rows[2].empty());
    EXPECT_EQ(ParseLevelLine("").size(), 1u);
}

TEST(LevelLineTest, FieldsBeyond144AreIgnored) {
    std::string line = LevelLine({{0, "1"}}) + ",11";
    EXPECT_EQ(LayoutTiles(ParseLevelLine(line)).size(), 1u);
}

TEST(LevelLineTest, NonDigitReadsAsEmptyCellAndIsLogged) {
    LogCapture log;
    const LevelRows rows = ParseLevelLine("1x1, 1");
    EXPECT_EQ(rows.Row(0), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(rows.Row(1), (std::vector<int>{0, 1}));
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(LevelLineTest, ShortLayoutIsLoggedAndReadWithEmptyRows) {
    LogCapture log;
    const auto tiles = LayoutTiles(ParseLevelLine("11,0011"));
    EXPECT_EQ(tiles,
              (std::vector<P>{P::At(0, 0, 1), P::At(0, 0, 0), P::At(0, 1, 3), P::At(0, 1, 2)}));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("fewer than 144"), std::string::npos);
    EXPECT_TRUE(LayoutTiles({}).empty());
}

TEST(SplitLinesTest, CrLfAndBlankLines) {
    EXPECT_EQ(SplitLines("a\r\n\r\nb\n", false), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitLines("a\r\n\r\nb\n", true), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(SplitLines("a\n\nb", false), SplitLines("a\r\n\r\nb", false));
}

TEST(TimeLineTest, Table) {
    LogCapture log;
    struct Case {
        std::string line;
        std::vector<int> want;
        size_t logs;
    };
    const Case cases[] = {
        {"120,200", {120, 200}, 0},   {"120,200,7", {120, 200, 7}, 0},
        {" 90 , 180 ", {90, 180}, 0}, {"", {}, 0},
        {"abc,200", {150, 200}, 1},   {"120,2x0", {120, 240}, 1},
        {"120,", {120, 240}, 1},      {"99999999999,1", {150, 1}, 1},
        {"1,2,z", {1, 2, 0}, 1},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        EXPECT_EQ(ParseTimeLine(c.line), c.want) << c.line;
        EXPECT_EQ(log.lines.size(), c.logs) << c.line;
    }
}

TEST(CoordinateTest, WorkedCaseRow2Column5) {
    const P t = P::At(0, 2, 5);
    EXPECT_EQ(t.coordinate, 77);
    std::vector<int> left, right, cover;
    for (int o : kLeftOffsets) left.push_back(t.coordinate + o);
    for (int o : kRightOffsets) right.push_back(t.coordinate + o);
    for (int o : kCoverOffsets) cover.push_back(t.coordinate + o);
    EXPECT_EQ(left, (std::vector<int>{75, 39, 111}));
    EXPECT_EQ(right, (std::vector<int>{79, 43, 115}));
    EXPECT_EQ(cover, (std::vector<int>{78, 42, 114, 76, 40, 112, 77, 41, 113}));
}

std::vector<bool> FreeFlags(const std::vector<P>& tiles) {
    std::vector<bool> out;
    for (const TileMask& m : CheckMask(tiles)) out.push_back(m.free);
    return out;
}

TEST(FreeTileTest, ThreeInARowOnlyTheEndsAreFree) {
    const std::vector<P> row{P::At(0, 3, 4), P::At(0, 3, 6), P::At(0, 3, 8)};
    EXPECT_EQ(FreeFlags(row), (std::vector<bool>{true, false, true}));
    const auto masks = CheckMask(row);
    EXPECT_EQ(masks[1].left, 0);
    EXPECT_EQ(masks[1].right, 2);
    // An end tile records its one side blocker and stays free.
    EXPECT_EQ(masks[0].right, 1);
    EXPECT_EQ(masks[0].left, -1);
}

TEST(FreeTileTest, HalfRowOffsetNeighboursCountAsSides) {
    // Left neighbour one row above (-38), right neighbour one row below (+38).
    const std::vector<P> tiles{P::At(0, 2, 3), P::At(0, 3, 5), P::At(0, 4, 7)};
    EXPECT_EQ(FreeFlags(tiles), (std::vector<bool>{true, false, true}));
}

TEST(FreeTileTest, SideNeighboursOnOtherLayersDoNotBlock) {
    const std::vector<P> tiles{P::At(0, 3, 4), P::At(1, 3, 6), P::At(0, 3, 8)};
    EXPECT_EQ(FreeFlags(tiles)[1], true);
    // Layer 0 tile at column 6 is missing, so the outer ones are free too.
    EXPECT_EQ(FreeFlags(tiles), (std::vector<bool>{true, true, true}));
}

TEST(FreeTileTest, CoveringTable) {
    struct Case {
        int dRow, dColumn;
        bool covered;
    };
    const Case cases[] = {{0, 0, true},   {1, 1, true},  {-1, -1, true}, {0, 1, true},
                          {1, -1, true},  {-1, 0, true}, {0, 2, false},  {2, 0, false},
                          {-2, 1, false}, {1, -2, false}};
    for (const Case& c : cases) {
        const std::vector<P> tiles{P::At(0, 5, 10), P::At(2, 5 + c.dRow, 10 + c.dColumn)};
        const auto masks = CheckMask(tiles);
        EXPECT_EQ(!masks[0].free, c.covered) << c.dRow << "," << c.dColumn;
        EXPECT_EQ(masks[0].above, c.covered ? 1 : -1);
        EXPECT_TRUE(masks[1].free);
    }
}

TEST(FreeTileTest, CoverBlockerIsFirstInListOrderAboveAnyLayer) {
    // Layer 1 covers at +1 is found first, but the recorded blocker is the earliest tile in
    // the list at that coordinate on any higher layer: here the layer 3 one.
    const std::vector<P> tiles{P::At(3, 5, 11), P::At(0, 5, 10), P::At(1, 5, 11)};
    EXPECT_EQ(CheckMask(tiles)[1].above, 0);
    // Offsets are tried per layer before moving up: layer 1's -1 beats layer 2's +1.
    const std::vector<P> other{P::At(0, 5, 10), P::At(2, 5, 11), P::At(1, 5, 9)};
    EXPECT_EQ(CheckMask(other)[0].above, 2);
}

TEST(FreeTileTest, TopLayerIsNeverCoveredAndEmptyListIsFine) {
    EXPECT_TRUE(CheckMask(std::vector<P>{P::At(8, 0, 0)})[0].free);
    EXPECT_TRUE(CheckMask(std::vector<P>{}).empty());
}

TEST(FreeTileTest, PositionsOutsideTheGridStillFollowTheRule) {
    // Columns far beyond the grid take the direct search; the result must be the same rule.
    const std::vector<P> tiles{P::At(0, 30, 100), P::At(0, 30, 102), P::At(0, 30, 104),
                               P::At(1, 31, 103)};
    EXPECT_EQ(FreeFlags(tiles), (std::vector<bool>{true, false, false, true}));
}

TEST(WrapFaceTest, DivisorIsTheLastIndex) {
    EXPECT_EQ(WrapFace(41, 42), 41);
    EXPECT_EQ(WrapFace(42, 42), 1);
    EXPECT_EQ(WrapFace(82, 42), 0);
    EXPECT_EQ(WrapFace(0, 42), 0);
    // Regression: a one-picture skin would divide by zero.
    EXPECT_EQ(WrapFace(5, 1), 0);
    EXPECT_EQ(WrapFace(5, 0), 0);
}

TEST(DealTest, PairCountPerPass) {
    const std::pair<int, int> cases[] = {{2, 1}, {3, 1},  {5, 1},  {6, 2},  {8, 2},
                                         {9, 2}, {10, 3}, {13, 3}, {14, 4}, {144, 36}};
    for (auto [n, k] : cases) EXPECT_EQ(DealPairCount(n), k) << n;
}

// n tiles on one layer, four cells apart, so that every one is free.
std::vector<P> SeparateFreeTiles(int n) {
    std::vector<P> tiles;
    for (int i = 0; i < n; ++i) tiles.push_back(P::At(0, (i % 4) * 4, (i / 4) * 4));
    return tiles;
}

TEST(DealTest, TwoSideBySideTilesGetFace0) {
    const std::vector<P> tiles{P::At(0, 0, 2), P::At(0, 0, 0)};
    int redeal = 10;
    SeededRandom rng(1);
    const DealResult r = DealFaces(tiles, nullptr, redeal, rng);
    EXPECT_EQ(r.faces, (std::vector<int>{0, 0}));
    ASSERT_EQ(r.attempts.size(), 1u);
    EXPECT_EQ(r.attempts[0].pairsPerPass, (std::vector<int>{1}));
    EXPECT_EQ(redeal, 10);
}

TEST(DealTest, PassesOverFreeTilesDealAboutHalfThePairs) {
    // 8 free tiles: 2 + 1 + 1 pairs; 10: 3 + 1 + 1; 5 free tiles: 1 + 1 then the odd tile.
    struct Case {
        int n;
        std::vector<int> passes;
        bool odd;
    };
    const Case cases[] = {{8, {2, 1, 1}, false}, {10, {3, 1, 1}, false}, {5, {1, 1}, true}};
    for (const Case& c : cases) {
        int redeal = 10;
        SeededRandom rng(7);
        const auto tiles = SeparateFreeTiles(c.n);
        const auto flags = FreeFlags(tiles);
        ASSERT_EQ(std::count(flags.begin(), flags.end(), true), c.n);
        const DealResult r = DealFaces(tiles, nullptr, redeal, rng);
        EXPECT_EQ(r.attempts.back().pairsPerPass, c.passes) << c.n;
        EXPECT_EQ(r.oddTile >= 0, c.odd) << c.n;
        EXPECT_EQ(r.attempts.back().tilesLeft, 0);
    }
}

TEST(DealTest, ThreeSeparateTilesLeaveAnOddTileWithoutFace) {
    int redeal = 10;
    SeededRandom rng(3);
    const DealResult r = DealFaces(SeparateFreeTiles(3), nullptr, redeal, rng);
    ASSERT_GE(r.oddTile, 0);
    EXPECT_EQ(r.faces[r.oddTile], -1);
    EXPECT_EQ(std::count(r.faces.begin(), r.faces.end(), 0), 2);
    EXPECT_FALSE(r.attempts.back().deadEnd);
}

TEST(DealTest, DeadEndsShareRedealTimesAndTheTenthRestarts) {
    // A tile standing exactly on another: only the upper one is free.
    const std::vector<P> stack{P::At(0, 3, 3), P::At(1, 3, 3)};
    int redeal = 10;
    SeededRandom rng(5);
    const DealResult r = DealFaces(stack, nullptr, redeal, rng);
    EXPECT_EQ(r.DeadEnds(), 10);
    EXPECT_EQ(r.attempts.size(), 10u);
    EXPECT_TRUE(r.restartGame);
    EXPECT_EQ(redeal, 0);
    EXPECT_EQ(r.attempts.back().tilesLeft, 2);

    // A game with three retries left: the third dead end restarts it.
    int left = 3;
    const DealResult r2 = DealFaces(stack, nullptr, left, rng);
    EXPECT_EQ(r2.DeadEnds(), 3);
    EXPECT_TRUE(r2.restartGame);
}

TEST(DealTest, RetryAfterDeadEndStartsFromScratch) {
    // Layer 0: A B C in a row with a tile on B. Free at first: A, C, top. A pass with 3 free
    // tiles deals one pair; drawing (A, C) leaves the top and B: top free, B blocked -> dead.
    const std::vector<P> tiles{P::At(0, 0, 0), P::At(0, 0, 2), P::At(0, 0, 4), P::At(1, 0, 2)};
    // FixedRandom(0) always takes the first free tile, then the first outside its side set.
    FixedRandom first(0);
    int redeal = 10;
    const DealResult r = DealFaces(tiles, nullptr, redeal, first);
    // Free list [A, C, top]; first = A; side set of A = {0,-2,-38,34,2,-34,38}: top (coordinate
    // 2) is refused, C (4) is taken. Then top and B remain: dead end every time.
    EXPECT_TRUE(r.restartGame);
    EXPECT_EQ(r.DeadEnds(), 10);
    for (const auto& a : r.attempts) EXPECT_EQ(a.pairsPerPass, (std::vector<int>{1}));
}

TEST(DealTest, ReDealUsesTheGivenFacesInPairOrder) {
    const std::vector<int> suits{7, 3, 3, 9};
    int redeal = 10;
    SeededRandom rng(11);
    const auto tiles = SeparateFreeTiles(8);
    const DealResult r = DealFaces(tiles, &suits, redeal, rng);
    ASSERT_EQ(r.pairs.size(), 4u);
    for (size_t p = 0; p < r.pairs.size(); ++p) {
        EXPECT_EQ(r.faces[r.pairs[p][0]], suits[p]);
        EXPECT_EQ(r.faces[r.pairs[p][1]], suits[p]);
    }
}

TEST(DealTest, FewerThanTwoTilesDealNothing) {
    int redeal = 10;
    SeededRandom rng(1);
    const DealResult one = DealFaces(SeparateFreeTiles(1), nullptr, redeal, rng);
    EXPECT_EQ(one.faces, (std::vector<int>{-1}));
    EXPECT_EQ(one.oddTile, -1);
    EXPECT_EQ(one.attempts.back().tilesLeft, 1);
    EXPECT_TRUE(DealFaces({}, nullptr, redeal, rng).faces.empty());
}

TEST(DrawPairTest, SecondTileAvoidsTheFirstTilesSideSet) {
    // Tiles: a at 0, its right neighbour at 2 (side set), a far one at 20.
    // First draw index 0 (tile 0); the attempt at index 0 (tile 1, at +2) is refused, the
    // attempt at index 1 (tile 2) is taken.
    const std::vector<P> tiles{P::At(0, 0, 0), P::At(0, 0, 2), P::At(1, 0, 20)};
    ScriptedRandom rng({0, 0, 1});
    std::vector<int> list{0, 1, 2};
    EXPECT_EQ(DrawPair(list, tiles, rng), (std::vector<int>{0, 2}));
    EXPECT_EQ(list, (std::vector<int>{1}));
    // The side set holds on any layer, and when every attempt is refused a random remaining
    // tile is taken: here both attempts hit tile 1 (at +2 on layer 1) and the fallback index 1.
    const std::vector<P> near{P::At(0, 0, 0), P::At(1, 0, 2), P::At(0, 1, 0)};
    ScriptedRandom refused({0, 0, 0, 1});
    std::vector<int> three{0, 1, 2};
    EXPECT_EQ(DrawPair(three, near, refused), (std::vector<int>{0, 2}));
    FixedRandom any(0);
    std::vector<int> close{0, 1};
    EXPECT_EQ(DrawPair(close, near, any), (std::vector<int>{0, 1}));
    EXPECT_TRUE(close.empty());
    std::vector<int> single{0};
    EXPECT_TRUE(DrawPair(single, near, any).empty());
    EXPECT_EQ(single.size(), 1u);
}

TEST(PairFacesTest, OneEntryPerPairKeepingEveryFacesCount) {
    EXPECT_EQ(PairFaces(std::vector<int>{4, 1, 4, 1, 1, 1}), (std::vector<int>{4, 1, 1}));
    EXPECT_EQ(PairFaces(std::vector<int>{}), (std::vector<int>{}));
}

TEST(FindFreePairTest, GetPairOrderAndBlockedTilesIgnored) {
    std::vector<TileMask> masks(5);
    masks[1].free = false;
    const std::vector<int> faces{3, 5, 8, 5, 3};
    EXPECT_EQ(FindFreePair(faces, masks), (std::array<int, 2>{0, 4}));
    masks[0].free = false;
    EXPECT_EQ(FindFreePair(faces, masks), std::nullopt);
    masks[1].free = true;
    EXPECT_EQ(FindFreePair(faces, masks), (std::array<int, 2>{1, 3}));
    EXPECT_EQ(FreePairs(faces, masks), (std::vector<std::array<int, 2>>{{1, 3}}));
}

// Random layouts on up to five layers, built bottom-up so upper tiles rest on lower ones.
std::vector<P> RandomLayout(SeededRandom& rng) {
    std::vector<P> tiles;
    std::vector<std::vector<bool>> used(kLayerCount, std::vector<bool>(16 * 36, false));
    const int layers = 1 + rng.Next(5);
    const int want = 2 + rng.Next(143);
    for (int l = 0; l < layers; ++l) {
        const int tries = l == 0 ? want : want / (2 * l + 1);
        for (int t = 0; t < tries; ++t) {
            const int row = rng.Next(15), column = rng.Next(33);
            bool clash = false;
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) {
                    const int r = row + dr, c = column + dc;
                    if (r >= 0 && r < 16 && c >= 0 && c < 36 && used[l][Coordinate(r, c)]) {
                        clash = true;
                    }
                }
            }
            if (clash) continue;
            used[l][Coordinate(row, column)] = true;
            tiles.push_back(P::At(l, row, column));
        }
    }
    return tiles;
}

bool SameMasks(const std::vector<TileMask>& a, const std::vector<TileMask>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].free != b[i].free || a[i].left != b[i].left || a[i].right != b[i].right ||
            a[i].above != b[i].above) {
            return false;
        }
    }
    return true;
}

TEST(FreeTilePropertyTest, GridAndDirectSearchAgree) {
    // Shifting every coordinate far off the grid forces the direct search; relations between
    // tiles are unchanged, so the verdicts must be identical.
    SeededRandom rng(99);
    for (int round = 0; round < 300; ++round) {
        std::vector<P> tiles = RandomLayout(rng);
        std::vector<P> shifted = tiles;
        for (P& t : shifted) t.coordinate += 36 * 1000;
        const auto masks = CheckMask(tiles);
        ASSERT_TRUE(SameMasks(masks, CheckMask(shifted))) << "round " << round;
        // The flags-only form gives the same verdicts on both paths.
        std::vector<std::uint8_t> flags, shiftedFlags;
        FreeFlags(tiles, flags);
        FreeFlags(shifted, shiftedFlags);
        for (size_t i = 0; i < tiles.size(); ++i) {
            ASSERT_EQ(flags[i] != 0, masks[i].free) << "round " << round;
        }
        ASSERT_EQ(flags, shiftedFlags);
    }
}

TEST(DealPropertyTest, RemovingPairsInDealingOrderClearsEveryBoard) {
    SeededRandom rng(20240601);
    int cleared = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<P> tiles = RandomLayout(rng);
        int redeal = 10;
        const DealResult r = DealFaces(tiles, nullptr, redeal, rng);
        if (r.restartGame) continue;
        // Every tile of the applied try is dealt, except the odd tile.
        std::vector<P> board;
        std::vector<int> faces;
        std::vector<int> index;
        for (size_t i = 0; i < tiles.size(); ++i) {
            if (static_cast<int>(i) == r.oddTile) continue;
            ASSERT_GE(r.faces[i], 0) << "round " << round;
            board.push_back(tiles[i]);
            faces.push_back(r.faces[i]);
            index.push_back(static_cast<int>(i));
        }
        for (const auto& pair : r.pairs) {
            const auto masks = CheckMask(board);
            const int a =
                static_cast<int>(std::find(index.begin(), index.end(), pair[0]) - index.begin());
            const int b =
                static_cast<int>(std::find(index.begin(), index.end(), pair[1]) - index.begin());
            ASSERT_TRUE(masks[a].free && masks[b].free) << "round " << round;
            ASSERT_EQ(faces[a], faces[b]);
            RemovePair(board, faces, a, b);
            index.erase(index.begin() + std::max(a, b));
            index.erase(index.begin() + std::min(a, b));
        }
        EXPECT_TRUE(board.empty()) << "round " << round;
        ++cleared;
    }
    EXPECT_GT(cleared, 2500);
}

}  // namespace
}  // namespace board

namespace {

// Layouts from a damaged level file whose rows run past the grid's 36 columns: the extra cells
// are ignored (logged), and every deal that gets through pairs every tile but the odd one, so no
// undealt tile is left on a board to shuffle for ever.
TEST(DamagedLevelTest, RowsPastTheGridNeverLeaveUndealtTiles) {
    engine::LogCapture log;
    const auto wide = board::ParseLevelLine(std::string(40, '1'));
    const auto tiles = board::LayoutTiles(wide);
    EXPECT_EQ(tiles.size(), 36u);
    EXPECT_TRUE(log.Has("rows longer than 36 cells; the cells past them are ignored"));

    std::ifstream in(std::string(JL_TEST_DATA_DIR) + "/game/rules/data/wrapping-rows.level",
                     std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(text.empty());
    for (const std::string& line : board::SplitLines(text, false)) {
        const auto positions = board::LayoutTiles(board::ParseLevelLine(line));
        if (board::UnplayableLayout(positions)) continue;
        for (std::uint32_t seed = 0; seed < 20; ++seed) {
            board::SeededRandom random(seed);
            int redeals = 10;
            const auto dealt = board::DealFaces(positions, nullptr, redeals, random);
            if (dealt.restartGame) continue;
            EXPECT_EQ(dealt.pairs.size() * 2 + (dealt.oddTile >= 0 ? 1 : 0), positions.size());
        }
    }
}

}  // namespace

namespace board {
namespace {

using P = TilePos;

// A wide window (1280x720 shows a screen 2275.6 units wide) gave a small board the portrait
// column's cap, leaving it a quarter of the screen wide. Rows 0 to 4, columns 0 to 10: W = 493,
// H = 353; rows 0 to 14, columns 0 to 30, top layer 2: W = 1311, H = 941.
TEST(BoardFitTest, WideScreenSmallBoardsNoLongerSitSmall) {
    struct Case {
        const char* what;
        std::vector<P> tiles;
        float screenWidth;
        float areaWidth;
        float scale;
    };
    const std::vector<P> small{P::At(0, 0, 0), P::At(0, 4, 10)};
    const std::vector<P> wide{P::At(0, 0, 0), P::At(0, 14, 30), P::At(2, 6, 14)};
    const std::vector<Case> cases{
        {"portrait, small: capped at 1.15", small, 720, 720, 1.15f},
        {"a little wider than portrait: as portrait", small, 800, 720, 1.15f},
        {"1000 wide: the cap grows with the area, 1.15 x 920 / 720", small, 1000, 920, 1.4694f},
        {"landscape, small: the cap of a square area, 1.15 x 1000 / 720", small, 2275.56f, 2195.56f,
         1.5972f},
        {"portrait, wide: 720 / 1311", wide, 720, 720, 0.5492f},
        {"landscape, wide: the height bounds it, 1000 / 941", wide, 2275.56f, 2195.56f, 1.0627f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(FitAreaWidth(c.screenWidth), c.areaWidth, 0.01);
        const auto fit = ComputeFit(c.tiles, FitAreaWidth(c.screenWidth));
        ASSERT_TRUE(fit.has_value());
        EXPECT_NEAR(fit->scale, c.scale, 1e-4);
    }
    // The board stays centred in the area whatever the cap: x = (720 - 493) / 2 x s,
    // y = -((1100 - 353) / 2) x s.
    const auto fit = ComputeFit(small, 2195.56f);
    ASSERT_TRUE(fit.has_value());
    EXPECT_NEAR(fit->x, 113.5 * 1.59722, 0.01);
    EXPECT_NEAR(fit->y, -373.5 * 1.59722, 0.01);
}

}  // namespace
}  // namespace board
