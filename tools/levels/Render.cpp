// Pictures of layouts for designers: tiles drawn layer over layer, each layer offset.
#include "tools/levels/Render.h"

#include <algorithm>
#include <array>

namespace levels {

namespace {

constexpr int kCellPx = 10;     // one half-tile column
constexpr int kRowPx = 14;      // one half-tile row (tiles are 40 by 57 units per cell)
constexpr int kLayerShift = 4;  // each layer drawn this far up and to the left
constexpr int kDepth = 3;       // the tile's side, drawn below and to the right
constexpr int kMargin = 12;

struct Rgb {
    std::uint8_t r, g, b;
};

constexpr std::array<Rgb, kLayers> kLayerColours{{{236, 226, 200},
                                                  {176, 214, 170},
                                                  {150, 196, 226},
                                                  {222, 170, 206},
                                                  {240, 196, 120},
                                                  {170, 160, 230},
                                                  {236, 140, 130},
                                                  {130, 210, 200},
                                                  {250, 240, 120}}};

// The rectangle is clipped to the image, so callers may pass one that hangs over an edge. Pixels
// are overwritten, not blended, which makes the order of calls decide what stays visible.
void Fill(Image& img, int x0, int y0, int w, int h, Rgb c) {
    for (int y = std::max(0, y0); y < std::min(img.height, y0 + h); ++y) {
        for (int x = std::max(0, x0); x < std::min(img.width, x0 + w); ++x) {
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    }
}

// Clamping comes before the cast because converting an out-of-range double to a byte is undefined.
// Fractions are cut off: 226 at 0.45 is 101.7 and becomes 101.
Rgb Scaled(Rgb c, double f) {
    auto ch = [f](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::clamp(v * f, 0.0, 255.0));
    };
    return {ch(c.r), ch(c.g), ch(c.b)};
}

// The cell grid plus a margin on both sides, the largest layer shift and the tile's side: 350 + 24
// + 36 + 3 = 413 pixels wide, and 301 high by the same sum below.
constexpr int kPictureW = kCellColumns * kCellPx + 2 * kMargin + kLayers * kLayerShift + kDepth;
constexpr int kPictureH = kCellRows * kRowPx + 2 * kMargin + kLayers * kLayerShift + kDepth;

void Draw(Image& img, int ox, int oy, const Layout& layout) {
    Fill(img, ox, oy, kPictureW, kPictureH, {46, 58, 52});
    // The playable grid, so that position on the board can be judged.
    Fill(img, ox + kMargin + kLayers * kLayerShift, oy + kMargin + kLayers * kLayerShift,
         kCellColumns * kCellPx, kCellRows * kRowPx, {56, 70, 62});

    // BoardTiles goes through the level line, so tiles that a line cannot hold are missing from
    // the picture too.
    const std::vector<board::TilePos> tiles = BoardTiles(layout);
    const std::vector<board::TileMask> masks = board::CheckMask(tiles);
    // Indices are sorted instead of the tiles, so that masks[i] still belongs to tiles[i] when
    // drawing.
    std::vector<int> order(tiles.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // The board's draw order: layers bottom up; in a layer ascending row - column.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (tiles[a].layer != tiles[b].layer) return tiles[a].layer < tiles[b].layer;
        return tiles[a].row - tiles[a].column < tiles[b].row - tiles[b].column;
    });
    for (int i : order) {
        const board::TilePos& t = tiles[i];
        // Layer 0 is moved by 36 pixels and lines up with the grid drawn above; layer 8 is moved
        // by only 4, so higher layers sit further up and to the left.
        const int shift = (kLayers - t.layer) * kLayerShift;
        const int x = ox + kMargin + shift + t.column * kCellPx;
        const int y = oy + kMargin + shift + t.row * kRowPx;
        // One pixel short of two cells, which leaves a gap between neighbouring tiles.
        const int w = 2 * kCellPx - 1;
        const int h = 2 * kRowPx - 1;
        const Rgb face = kLayerColours[t.layer];
        // Side, dark outline and face are painted in this order, each over the last; the face is
        // inset by one pixel so that the outline shows around it.
        Fill(img, x + kDepth, y + kDepth, w, h, Scaled(face, 0.45));
        Fill(img, x, y, w, h, Scaled(face, 0.3));
        Fill(img, x + 1, y + 1, w - 2, h - 2, masks[i].free ? face : Scaled(face, 0.72));
    }
}

}  // namespace

Image RenderLayout(const Layout& layout) {
    return RenderSheet({layout}, 1);
}

Image RenderSheet(const std::vector<Layout>& layouts, int columns) {
    // At least one column, even for an empty list, because the next line divides by it; and no
    // more columns than pictures, so that a short list leaves no blank space on the right.
    columns = std::max(1, std::min<int>(columns, static_cast<int>(layouts.size())));
    // Rounded up: 5 pictures in 3 columns need (5 + 2) / 3 = 2 rows.
    const int rows = (static_cast<int>(layouts.size()) + columns - 1) / columns;
    Image img;
    img.width = columns * kPictureW + (columns - 1) * 2;
    // An empty list has 0 rows but still gets an image one picture high, filled with the
    // background only.
    img.height = std::max(1, rows) * kPictureH + (std::max(1, rows) - 1) * 2;
    img.rgba.assign(static_cast<std::size_t>(img.width) * img.height * 4, 0);
    // This colour remains visible in the 2 pixel gaps between pictures and in unused places of the
    // last row.
    Fill(img, 0, 0, img.width, img.height, {20, 20, 20});
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        const int col = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        Draw(img, col * (kPictureW + 2), row * (kPictureH + 2), layouts[i]);
    }
    return img;
}

}  // namespace levels
