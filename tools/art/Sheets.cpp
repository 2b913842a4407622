// Contact sheets: every generated picture on one labelled page per kind, for reviewing the art.
#include <algorithm>
#include <filesystem>

#include "engine/Log.h"
#include "game/rules/BoardRules.h"
#include "tools/art/Art.h"
#include "tools/art/Png.h"
#include "tools/art/Tiles.h"

namespace art {

using namespace engine::art;

namespace {

constexpr Color kSheetBack = Color::FromHex(0x18352B);
constexpr Color kSheetText = Color::FromHex(0xF3E9CF);

// Lays out labelled cells in rows of `columns`; each cell is at most cellW x cellH.
Image Grid(Fonts& fonts, const std::vector<std::pair<std::string, const Image*>>& items,
           int columns, int cellW, int cellH, const std::string& title, float scale = 1.0f) {
    // Cells repeat every cellW + 8 pixels across and cellH + 24 down, the label strip included.
    // The sheet size and the cell positions below both rely on these steps.
    const int labelH = 16, pad = 8, titleH = 34;
    // Rounds up: in 14 columns, 42 items take 3 rows and 43 take 4. An empty list gives no rows,
    // leaving a sheet with just the title.
    int rows = static_cast<int>((items.size() + columns - 1) / columns);
    Image sheet(columns * (cellW + pad) + pad, titleH + rows * (cellH + labelH + pad) + pad,
                kSheetBack);
    Blit(sheet, Label(fonts, title, 20, kSheetText), pad, 6);
    for (size_t i = 0; i < items.size(); ++i) {
        int cx = pad + static_cast<int>(i % columns) * (cellW + pad);
        int cy = titleH + static_cast<int>(i / columns) * (cellH + labelH + pad);
        const Image& img = *items[i].second;
        // One factor for both sides keeps the proportions, and the limit of `scale` keeps small
        // pictures from being enlarged by default. A 720 x 1280 picture in a 270 x 480 cell gets
        // 0.375. The max guards against dividing by zero for an empty image.
        float s = std::min({scale, static_cast<float>(cellW) / std::max(img.Width(), 1),
                            static_cast<float>(cellH) / std::max(img.Height(), 1)});
        float w = img.Width() * s, h = img.Height() * s;
        BlitScaled(sheet, img, cx + (cellW - w) / 2, cy + (cellH - h) / 2, w, h);
        Image label = Label(fonts, items[i].first, 11, WithAlpha(kSheetText, 0.8f), false);
        // A label wider than its cell gets a negative offset and spills over evenly on both sides.
        Blit(sheet, label, cx + (cellW - label.Width()) / 2, cy + cellH + 1);
    }
    return sheet;
}

// Stacks pages vertically.
Image Stack(const std::vector<Image>& pages) {
    // The page is as wide as the widest input; narrower pages sit at the left, with the sheet
    // colour filling the rest.
    int w = 0, h = 0;
    for (const Image& p : pages) {
        w = std::max(w, p.Width());
        h += p.Height();
    }
    Image out(w, h, kSheetBack);
    int y = 0;
    for (const Image& p : pages) {
        Blit(out, p, 0, y);
        y += p.Height();
    }
    return out;
}

// Encodes in the background; the result counts in Built::Finish.
bool Save(const Options& options, Built& built, Image sheet, const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(options.out) / "ContactSheets";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string path = (dir / name).string();
    // The job may run after this function has returned, so it owns the sheet and the path instead
    // of referring to locals.
    built.Defer([sheet = std::move(sheet), path] { return WritePngFast(sheet, path); });
    // Says only that the job was queued; whether the file was written is known when the job has
    // run.
    return true;
}

// The pointers lead into the set's own entries, so the list is good only while the set exists and
// its entries stay unchanged.
std::vector<std::pair<std::string, const Image*>> ItemsOf(const SpriteSetBuilder& set) {
    std::vector<std::pair<std::string, const Image*>> items;
    for (const auto& e : set.Entries()) items.emplace_back(e.name, &e.image);
    return items;
}

// A sample board in one skin on the board background, the way the board screen lays it out:
// faces on the 40 x 57 grid, higher layers shifted up and right, blocked tiles tinted grey,
// the whole fitted into the 720 x 1000 area. For judging the tiles at phone size.
Image DemoBoard(const SpriteSetBuilder& skin, const Image& background) {
    std::vector<board::TilePos> tiles;
    // Adds a block of tiles. Neighbours are 2 grid units apart, which lets a layer sit half a tile
    // off the one below.
    auto add = [&](int layer, int row0, int col0, int rows, int cols) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                tiles.push_back(board::TilePos::At(layer, row0 + 2 * r, col0 + 2 * c));
    };
    // A pyramid of 7 x 7, 5 x 5, 3 x 3 and 1 tiles, all centred on row 7, column 8, with a single
    // tile on either side of the bottom layer: 86 tiles in total.
    add(0, 1, 2, 7, 7);
    add(0, 7, 0, 1, 1);
    add(0, 7, 16, 1, 1);
    add(1, 3, 4, 5, 5);
    add(2, 5, 6, 3, 3);
    add(3, 7, 8, 1, 1);
    // masks[i] belongs to tiles[i], so tiles must keep its order from here on; the drawing order
    // is a separate list of indices.
    auto masks = board::CheckMask(tiles);
    Image screen = background.Empty() ? Image(720, 1280, palette::kJadeDark) : background;
    const auto [minRow, maxRow, minCol, maxCol, maxLayer] =
        board::Bounds(tiles).value_or(board::TileBounds{});
    float w = 9.0f * maxLayer + 40.0f * (maxCol - minCol) + 93;
    float h = 9.0f * maxLayer + 57.0f * (maxRow - minRow) + 125;
    // The tightest limit wins: the width, the height, or 1.15 so that a small board is not blown
    // up.
    float scale = std::min({720 / w, 1000 / h, 1.15f});
    // Centre the pictures' bounding box (the fit's own placement is relative to the board's
    // container, which this sheet does not have).
    float left = 40.0f * minCol - kFaceX, top = 57.0f * minRow - 8.0f * maxLayer;
    // The top and right edges allow for the full shift of the highest layer, whichever tile
    // actually reaches furthest.
    float right = 40.0f * maxCol + kTileW + 8.0f * maxLayer, bottom = 57.0f * maxRow + kTileH;
    // Subtracting left * scale makes the box start at the margin. With left = -10, right = 690 and
    // scale 1, ox is 20, so the box runs from 10 to 710.
    float ox = (720 - (right - left) * scale) / 2 - left * scale;
    float oy = (1280 - (bottom - top) * scale) / 2 - top * scale;
    std::vector<size_t> order(tiles.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Paints lower layers first and, within a layer, from the top right to the bottom left, so
    // later tiles overlap earlier ones. In the bottom layer row 1, column 14 gives -13 and comes
    // first; row 13, column 2 gives 11 and comes last.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (tiles[a].layer != tiles[b].layer) return tiles[a].layer < tiles[b].layer;
        return tiles[a].row - tiles[a].column < tiles[b].row - tiles[b].column;
    });
    const auto& faces = skin.Entries();
    // Without faces the modulo below would divide by zero, so the bare background is returned.
    if (faces.empty()) return screen;
    for (size_t k = 0; k < order.size(); ++k) {
        const auto& t = tiles[order[k]];
        // Picked by the tile's index, not its turn in the drawing order. With 10 faces, tiles 0, 1
        // and 2 get faces 0, 7 and 4.
        const Image& face = faces[(order[k] * 7) % faces.size()].image;
        float x = ox + (40.0f * t.column - kFaceX + 8.0f * t.layer) * scale;
        float y = oy + (57.0f * t.row - 8.0f * t.layer) * scale;
        // A copy, because the tint below must not reach the skin's own picture.
        Image tinted = face;
        if (!masks[order[k]].free) {
            for (int py = 0; py < tinted.Height(); ++py)
                for (int px = 0; px < tinted.Width(); ++px) {
                    Pixel& p = tinted.At(px, py);
                    // Multiplying before dividing keeps the integer result from collapsing to 0:
                    // 200 becomes 105. Alpha is left alone, so the tile keeps its outline.
                    p.r = static_cast<uint8_t>(p.r * 135 / 255);
                    p.g = static_cast<uint8_t>(p.g * 135 / 255);
                    p.b = static_cast<uint8_t>(p.b * 135 / 255);
                }
        }
        BlitScaled(screen, tinted, x, y, kTileW * scale, kTileH * scale);
    }
    return screen;
}

}  // namespace

// Needs the sets and pictures already in `built`, and has to come before Built::Finish, which
// collects the results of the writes queued here.
bool MakeContactSheets(const Options& options, Fonts& fonts, Built& built) {
    bool ok = true;
    std::vector<Image> pages;
    for (const char* skin : {"Mahjong_Classic1", "Mahjong_Classic0", "Mahjong_Character",
                             "Mahjong_Fruit", "Mahjong_Nature"}) {
        auto it = built.sets.find(std::string("Mahjongs/") + skin);
        // A skin that was not generated is left out, so a partial set of art still gets its
        // sheets.
        if (it == built.sets.end()) continue;
        pages.push_back(Grid(fonts, ItemsOf(it->second), 14, 88, 122, skin));
    }
    if (auto it = built.sets.find("Mahjongs/MahjongIcon"); it != built.sets.end())
        pages.push_back(Grid(fonts, ItemsOf(it->second), 5, 220, 170, "MahjongIcon"));
    if (!pages.empty()) ok &= Save(options, built, Stack(pages), "skins.png");

    // One sample board per skin, side by side at half size.
    const Image* background = nullptr;
    // The pointer stays null without the UI set or this picture; DemoBoard then gets an empty
    // image and falls back to a plain colour.
    if (auto it = built.sets.find("UI"); it != built.sets.end())
        background = it->second.Find("bg_game");
    std::vector<Image> boards;
    for (const char* skin : {"Mahjong_Classic1", "Mahjong_Classic0", "Mahjong_Character",
                             "Mahjong_Fruit", "Mahjong_Nature"}) {
        auto it = built.sets.find(std::string("Mahjongs/") + skin);
        if (it != built.sets.end())
            boards.push_back(DemoBoard(it->second, background ? *background : Image()));
    }
    if (!boards.empty()) {
        // Each board takes 360 pixels plus 4 on either side, so five skins make a row 1840 wide.
        Image row(static_cast<int>(boards.size()) * 368, 648, kSheetBack);
        for (size_t i = 0; i < boards.size(); ++i)
            BlitScaled(row, boards[i], 4 + i * 368.0f, 4, 360, 640);
        ok &= Save(options, built, row, "boards.png");
    }

    if (auto it = built.sets.find("UI"); it != built.sets.end()) {
        // Large pictures get their own smaller cells so the sheet stays readable.
        std::vector<std::pair<std::string, const Image*>> small, large;
        // One side over 300 pixels is enough to count as large; a picture of exactly 300 x 300
        // stays with the small ones.
        for (const auto& e : it->second.Entries()) {
            bool big = e.image.Width() > 300 || e.image.Height() > 300;
            (big ? large : small).emplace_back(e.name, &e.image);
        }
        std::vector<Image> ui;
        ui.push_back(Grid(fonts, small, 8, 180, 140, "UI"));
        if (!large.empty()) ui.push_back(Grid(fonts, large, 4, 270, 480, "UI (large)"));
        ok &= Save(options, built, Stack(ui), "ui.png");
    }

    std::vector<std::pair<std::string, const Image*>> pictures;
    // Looking the pictures up by number keeps them in numeric order, where sorted names would put
    // 10 before 2. Numbers without a picture leave no gap.
    for (int m = 1; m <= 12; ++m) {
        auto it = built.pictures.find("Pictures/" + std::to_string(m));
        if (it != built.pictures.end()) pictures.emplace_back(std::to_string(m), &it->second);
    }
    if (!pictures.empty())
        ok &= Save(options, built, Grid(fonts, pictures, 4, 300, 360, "Pictures"), "pictures.png");

    for (int set = 4; set <= 7; ++set) {
        auto it = built.sets.find("MahjongMap/Map_" + std::to_string(set));
        if (it == built.sets.end()) continue;
        // The first sixty maps of each set: one pack.
        auto items = ItemsOf(it->second);
        // The size check matters: resizing a shorter list would append null image pointers, which
        // Grid dereferences.
        if (items.size() > 60) items.resize(60);
        // &= does not short-circuit, so each sheet is still queued whatever ok holds.
        ok &= Save(options, built, Grid(fonts, items, 10, 150, 120, "Map_" + std::to_string(set)),
                   "maps_" + std::to_string(set) + ".png");
    }
    if (!ok) engine::LogError("jadeloom-art: a contact sheet could not be written");
    return ok;
}

}  // namespace art
