// Shape building for layouts: figures in board units, cell masks, and the tiling into layers.
#pragma once

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "tools/levels/Layout.h"

namespace levels {

// A figure as a predicate over board units: one cell is 40 wide and 57 high (a tile 80 by 114);
// x = 0 is the mirror axis between cell columns 16 and 17, y = 0 the middle of the 17 cell rows,
// y grows downwards. The usable board spans x in [-680, 680] and y in [-484, 484].
using Shape = std::function<bool(double x, double y)>;
using Point = std::pair<double, double>;

constexpr double kCellW = 40.0;
constexpr double kCellH = 57.0;
constexpr double kHalfW = 680.0;
constexpr double kHalfH = 484.5;

Shape Nothing();
Shape Ellipse(double cx, double cy, double rx, double ry);
Shape Circle(double cx, double cy, double r);  // round on screen
Shape Box(double x0, double y0, double x1, double y1);
// An ellipse turned clockwise by degrees; rx lies along the turned x axis.
Shape TurnedEllipse(double cx, double cy, double rx, double ry, double degrees);
Shape Polygon(std::vector<Point> points);  // even-odd rule
Shape Capsule(double x0, double y0, double x1, double y1, double radius);
Shape Union(std::vector<Shape> parts);
Shape operator|(Shape a, Shape b);
Shape operator&(Shape a, Shape b);
Shape operator-(Shape a, Shape b);
Shape Moved(Shape s, double dx, double dy);
Shape Scaled(Shape s, double sx, double sy);
Shape MirrorX(Shape s);    // the figure flipped left to right
Shape Symmetric(Shape s);  // s together with its mirror image
// Regular star or polygon: points alternate between outer and inner radius (inner == outer
// gives a regular polygon with 2 * points corners). Angle 0 points up.
Shape Star(double cx, double cy, int points, double outer, double inner, double turn = 0);
// (sin, -cos) of an angle in degrees: the unit vector turned clockwise from straight up.
Point Direction(double degrees);

// Which cells (17 rows by 35 columns) a figure covers: a cell is in when its centre is.
class Mask {
public:
    static constexpr int kH = kCellRows;
    static constexpr int kW = kCellColumns;

    Mask() { mCells.fill(0); }
    static Mask From(const Shape& shape);

    bool Get(int row, int col) const {
        return row >= 0 && row < kH && col >= 0 && col < kW && mCells[row * kW + col] != 0;
    }
    void Set(int row, int col, bool on) {
        if (row >= 0 && row < kH && col >= 0 && col < kW) mCells[row * kW + col] = on ? 1 : 0;
    }
    int Count() const;
    bool Empty() const { return Count() == 0; }

    Mask operator|(const Mask& o) const;
    Mask operator&(const Mask& o) const;
    Mask operator-(const Mask& o) const;
    // Keeps the cells whose neighbourhood of +-dx columns and +-dy rows is all in the mask.
    Mask Eroded(int dx, int dy) const;
    Mask Dilated(int dx, int dy) const;
    Mask Mirrored() const;  // column c becomes 33 - c
    Mask Rows(int first, int last) const;
    Mask Columns(int first, int last) const;
    Mask Shifted(int drow, int dcol) const;

private:
    std::array<unsigned char, kH * kW> mCells;
};

// How a layer's tiles are laid over its mask.
enum class Tiling {
    Grid,       // tiles on one parity of rows and columns (see Figure::Add)
    Greedy,     // rows top to bottom, each from the left edge; mirrored when symmetric
    GreedyOut,  // like Greedy but each row from the axis outwards (centre tiles first)
};

// A layout being built layer by layer. Every tile placed rests fully on the tiles below and
// overlaps none on its layer; a symmetric figure places tiles in mirror pairs (column c and
// 32 - c) so that it stays symmetric.
class Figure {
public:
    explicit Figure(bool symmetric) : mSymmetric(symmetric) {}

    // Places tiles on layer over mask (cells covered by the layer below, for layer > 0).
    // Grid uses rows of parity rowParity and columns of parity colParity. Returns tiles placed.
    int Add(int layer, const Mask& mask, Tiling tiling, int rowParity = 0, int colParity = 0);
    // One tile, if it fits (and its mirror, when symmetric). Returns whether it was placed.
    bool Place(const Tile& t);
    void Remove(const Tile& t);

    // Cells covered by tiles of a layer.
    const Mask& Cover(int layer) const { return mCover[layer]; }
    int Layers() const;
    int Count() const { return static_cast<int>(mTiles.size()); }
    bool Symmetric() const { return mSymmetric; }
    const std::vector<Tile>& Tiles() const { return mTiles; }
    // Whether a tile lies on or overlaps the tile t from the layer above.
    bool Covered(const Tile& t) const;
    bool Fits(const Tile& t) const;

    // Makes the count even keeping the symmetry: removes an uncovered tile on the axis (or any
    // uncovered tile when not symmetric), or adds one on the axis on a layer from 1 up to the
    // current top. False when neither works.
    bool MakeEven();

    Layout ToLayout() const;

private:
    bool FitsOne(const Tile& t) const;
    void PlaceOne(const Tile& t);

    bool mSymmetric;
    std::vector<Tile> mTiles;
    std::array<Mask, kLayers> mCover;
};

constexpr int kAxisColumn = 16;  // the only column a tile of a symmetric figure is its own mirror
inline int MirrorColumn(int col) {
    return 2 * kAxisColumn - col;
}

}  // namespace levels
