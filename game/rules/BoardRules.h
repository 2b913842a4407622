// The board's rules over plain data: level lines, the tile grid, the free-tile rule, dealing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace board {

// The grid: nine layers of 16 rows by 36 half-tile columns; coordinate = column + 36 * row.
constexpr int kLayerCount = 9;
constexpr int kRowsPerLayer = 16;
constexpr int kColumnCount = 36;
constexpr int kLayoutRowCount = kLayerCount * kRowsPerLayer;  // rows of a layout the board reads

// Offsets added to a coordinate, in the order the free-tile test tries them.
constexpr std::array<int, 3> kLeftOffsets{-2, -38, 34};
constexpr std::array<int, 3> kRightOffsets{2, -34, 38};
constexpr std::array<int, 9> kCoverOffsets{1, -35, 37, -1, -37, 35, 0, -36, 36};
// The tile itself and its side neighbours: steers the second tile of a dealt pair away.
constexpr std::array<int, 7> kSideSetOffsets{0, -2, -38, 34, 2, -34, 38};

constexpr int Coordinate(int row, int column) {
    return column + kColumnCount * row;
}

// One tile position. Layer is 0 (bottom) to 8; coordinate is Coordinate(row, column).
struct TilePos {
    int layer = 0;
    int row = 0;
    int column = 0;
    int coordinate = 0;

    static constexpr TilePos At(int layer, int row, int column) {
        return TilePos{layer, row, column, Coordinate(row, column)};
    }
    friend bool operator==(const TilePos&, const TilePos&) = default;
};

// A level's layout: one list of digits per row field, in field order. Kept flat (one buffer
// of digits and the end of each row) because a level is parsed from its line at every start.
class LevelRows {
public:
    LevelRows() = default;
    LevelRows(const std::vector<std::vector<int>>& rows);  // NOLINT: a list of rows reads as one

    size_t size() const { return mEnds.size(); }
    bool empty() const { return mEnds.empty(); }
    void clear();
    std::span<const int> operator[](size_t row) const;
    std::vector<int> Row(size_t row) const;
    void AppendRow(std::span<const int> digits);

    friend bool operator==(const LevelRows&, const LevelRows&) = default;

private:
    friend LevelRows ParseLevelLine(std::string_view line);
    std::vector<int> mDigits;
    std::vector<std::uint32_t> mEnds;  // mEnds[r] is one past the last digit of row r
};

// Splits text into lines: "\r\n" becomes "\n", then the text is split at "\n".
// keepEmpty false drops empty lines (layout files); true keeps them (the time table).
std::vector<std::string> SplitLines(std::string_view text, bool keepEmpty);

// One level line: fields split at ',', every character one digit. A character that is not a
// digit reads as 0 (an empty cell); such a line is logged once.
LevelRows ParseLevelLine(std::string_view line);

// The tile positions of a layout in the board's creation order: layer 0 to 8, rows top to
// bottom, columns right to left. Rows 16*L to 16*L+15 form layer L; fields beyond 144 are
// ignored, and so (logged) are cells past column 36; a layout with fewer rows is logged and its
// missing rows read as empty. Only the digit 1 places a tile.
std::vector<TilePos> LayoutTiles(const LevelRows& rows);

// One line of the time table: fields split at ',' and read as decimal integers (surrounding
// blanks allowed). A field that is not a 32-bit integer is logged and reads as the default of
// its place: 150 for field 0, 240 for field 1, 0 for any later field. An empty line gives [].
std::vector<int> ParseTimeLine(std::string_view line);
constexpr int kDefaultThreeStarsTime = 150;
constexpr int kDefaultTwoStarsTime = 240;

// The free-tile test's verdict on one tile. Blockers are indices into the tested list, -1 for
// none. left/right are recorded even when the other side is open (the tile is then still free).
struct TileMask {
    bool free = true;
    int left = -1;
    int right = -1;
    int above = -1;
};

// Applies the free-tile rule to every tile of tiles, counting only these tiles as blockers.
// masks is resized to tiles.size(). A tile is blocked when a tile of a higher layer lies at a
// covering offset, or when tiles on its own layer lie on both its left and its right side.
void CheckMask(std::span<const TilePos> tiles, std::vector<TileMask>& masks);
std::vector<TileMask> CheckMask(std::span<const TilePos> tiles);
// The same rule, free flags only (1 free, 0 blocked): what dealing and simulations need.
void FreeFlags(std::span<const TilePos> tiles, std::vector<std::uint8_t>& free);

// Uniform integers for the deal; Next(count) returns a value in [0, count), count >= 1.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual int Next(int count) = 0;
};

// A Mersenne twister; the game seeds it from the clock, tests and tools from a fixed seed.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed) : mEngine(seed) {}
    int Next(int count) override;

private:
    std::mt19937 mEngine;
};

// Pairs dealt in one pass with n free tiles: ceil(floor(n / 2) / 2).
constexpr int DealPairCount(int freeCount) {
    return (freeCount / 2 + 1) / 2;
}

// GetTowItems over indices: takes two entries out of list and returns them (none when list
// has fewer than two). The first is drawn at random; each of up to list.size() attempts draws
// a random index and refuses a tile whose coordinate lies in the first tile's side set (on
// any layer); when every attempt is refused, any remaining tile is taken at random.
std::vector<int> DrawPair(std::vector<int>& list, std::span<const TilePos> tiles,
                          RandomSource& random);

// One try at dealing, from scratch.
struct DealAttempt {
    std::vector<int> pairsPerPass;  // pairs dealt by each pass, in order
    bool deadEnd = false;           // one free tile, or none, was left with blocked tiles behind it
    int tilesLeft = 0;              // tiles this try left undealt (odd tile excluded)
};

struct DealResult {
    // Per input tile: its face (the running pair number on a fresh deal, the entry of suits on
    // a re-deal), or -1 when the applied try dealt it none.
    std::vector<int> faces;
    std::vector<std::array<int, 2>> pairs;  // tile indices in dealing order
    int oddTile = -1;  // the lone free tile of an odd layout, to be taken off the board
    std::vector<DealAttempt> attempts;  // every try; the last is the one whose faces are given
    bool restartGame = false;           // redealTimes ran out on a dead end: restart the game

    int DeadEnds() const;
};

// DealMj over plain data. Repeated passes take about half the pairs the free tiles could form,
// each pair one face, treating dealt tiles as removed; removing the pairs in dealing order
// therefore clears the board. suits null: faces 0, 1, 2, ... per pair; otherwise entry p of
// *suits for pair p (a missing entry falls back to p). A dead end takes 1 from redealTimes
// and deals again from scratch while it stays above 0; otherwise restartGame is set.
// Fewer than two tiles: nothing is dealt.
DealResult DealFaces(std::span<const TilePos> tiles, const std::vector<int>* suits,
                     int& redealTimes, RandomSource& random);

// Why a layout cannot be played, or none: it has fewer than two tiles, or no deal of it gets
// through (tried from a fixed seed as often as a game retries and restarts, so a layout whose
// every deal runs into a dead end, such as tiles stacked on one spot, is caught before it
// restarts for ever).
std::optional<std::string> UnplayableLayout(std::span<const TilePos> tiles);

// The face a tile shows for suitid with a skin of pictureCount pictures: suitid when it is at
// most the last index, else suitid mod the last index. A skin of fewer than two pictures
// shows face 0 (the modulus would be zero).
int WrapFace(int suitid, int pictureCount);

// The index of the first tile after the first with the same face, or none (FindOnePair's rule).
std::optional<int> FirstPartner(std::span<const int> faces);

// The faces of a board for a re-deal, the way ReDealMj gathers them: repeatedly the first
// remaining tile and the first later tile with its face; one entry per pair, (count / 2) in all.
std::vector<int> PairFaces(std::span<const int> faces);

// The first pair of free tiles with equal faces, in GetPair's order (first tile in list order
// that has a partner, with its first partner), or none.
std::optional<std::array<int, 2>> FindFreePair(std::span<const int> faces,
                                               std::span<const TileMask> masks);
// Every pair (i < j) of free tiles with equal faces.
std::vector<std::array<int, 2>> FreePairs(std::span<const int> faces,
                                          std::span<const TileMask> masks);

// The board's geometry in layout units: a half-tile column is 40 wide, a half-tile row 57 high,
// a tile is drawn 93 x 125, and every layer above the bottom adds 9 units to both sides.
constexpr float kColumnUnits = 40.0f;
constexpr float kRowUnits = 57.0f;
constexpr float kLayerUnits = 9.0f;
constexpr float kTileWidth = 93.0f;
constexpr float kTileHeight = 125.0f;
// The board fit: scale and place the tiles' bounding box in the reference area (720 wide,
// 1000 high for the scale, 1100 high for placement), at most 1.15 times.
constexpr float kFitWidth = 720.0f;
constexpr float kFitScaleHeight = 1000.0f;
constexpr float kFitHeight = 1100.0f;
constexpr float kFitMaxScale = 1.15f;
// A screen wider than the portrait shape (a landscape window) gives the board more room across:
// the fit's width is the screen's width less kFitSideMargin each side (never under 720), and
// the scale's cap grows with that width, up to what an area as wide as it is high (1000) allows,
// so a small board is not left a quarter of the screen wide. At 720 wide both are as above.
constexpr float kFitSideMargin = 40.0f;
float FitAreaWidth(float screenWidth);
float FitMaxScale(float areaWidth);

// The extent of a board: the rows, columns and highest layer its tiles use.
struct TileBounds {
    int minRow = 0;
    int maxRow = 0;
    int minColumn = 0;
    int maxColumn = 0;
    int maxLayer = 0;
};
// None for an empty board.
std::optional<TileBounds> Bounds(std::span<const TilePos> tiles);

// The size of the box holding tiles of tileWidth x tileHeight over bounds (the board's own
// tiles unless given): what the board fits to the screen and the level maps to their frame.
struct BoxSize {
    float width = 0;
    float height = 0;
};
BoxSize BoxExtent(const TileBounds& bounds, float tileWidth = kTileWidth,
                  float tileHeight = kTileHeight);

struct BoardFit {
    float width = 0;
    float height = 0;
    float scale = 1;
    float x = 0;
    float y = 0;
};
// None for an empty board (there is no box to fit). The board is centred in the area whatever
// its width; areaWidth bounds the scale only.
std::optional<BoardFit> ComputeFit(std::span<const TilePos> tiles, float areaWidth = kFitWidth);

// Takes tiles a and b (indices, a != b) out of a board held as parallel lists, keeping order.
void RemovePair(std::vector<TilePos>& tiles, std::vector<int>& faces, int a, int b);

}  // namespace board
