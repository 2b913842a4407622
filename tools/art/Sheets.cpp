// Contact sheets: every generated picture on one labelled page per kind, for reviewing the art.
#include <filesystem>

#include "engine/Log.h"
#include "tools/art/Art.h"
#include "tools/art/Png.h"

namespace art {

using namespace engine::art;

namespace {

constexpr Color kSheetBack = Color::FromHex(0x18352B);
constexpr Color kSheetText = Color::FromHex(0xF3E9CF);

// Lays out labelled cells in rows of `columns`; each cell is at most cellW x cellH.
Image Grid(Fonts& fonts, const std::vector<std::pair<std::string, const Image*>>& items,
           int columns, int cellW, int cellH, const std::string& title, float scale = 1.0f) {
    const int labelH = 16, pad = 8, titleH = 34;
    int rows = static_cast<int>((items.size() + columns - 1) / columns);
    Image sheet(columns * (cellW + pad) + pad, titleH + rows * (cellH + labelH + pad) + pad,
                kSheetBack);
    Blit(sheet, Label(fonts, title, 20, kSheetText), pad, 6);
    for (size_t i = 0; i < items.size(); ++i) {
        int cx = pad + static_cast<int>(i % columns) * (cellW + pad);
        int cy = titleH + static_cast<int>(i / columns) * (cellH + labelH + pad);
        const Image& img = *items[i].second;
        float s = std::min({scale, static_cast<float>(cellW) / std::max(img.Width(), 1),
                            static_cast<float>(cellH) / std::max(img.Height(), 1)});
        float w = img.Width() * s, h = img.Height() * s;
        BlitScaled(sheet, img, cx + (cellW - w) / 2, cy + (cellH - h) / 2, w, h);
        Image label = Label(fonts, items[i].first, 11, WithAlpha(kSheetText, 0.8f), false);
        Blit(sheet, label, cx + (cellW - label.Width()) / 2, cy + cellH + 1);
    }
    return sheet;
}

// Stacks pages vertically.
Image Stack(const std::vector<Image>& pages) {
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

bool Save(const Options& options, const Image& sheet, const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(options.out) / "ContactSheets";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return WritePngFast(sheet, (dir / name).string());
}

std::vector<std::pair<std::string, const Image*>> ItemsOf(const SpriteSetBuilder& set) {
    std::vector<std::pair<std::string, const Image*>> items;
    for (const auto& e : set.Entries()) items.emplace_back(e.name, &e.image);
    return items;
}

}  // namespace

bool MakeContactSheets(const Options& options, Fonts& fonts, const Built& built) {
    bool ok = true;
    std::vector<Image> pages;
    for (const char* skin : {"Mahjong_Classic1", "Mahjong_Classic0", "Mahjong_Character",
                             "Mahjong_Fruit", "Mahjong_Nature"}) {
        auto it = built.sets.find(std::string("Mahjongs/") + skin);
        if (it == built.sets.end()) continue;
        pages.push_back(Grid(fonts, ItemsOf(it->second), 14, 88, 122, skin));
    }
    if (auto it = built.sets.find("Mahjongs/MahjongIcon"); it != built.sets.end())
        pages.push_back(Grid(fonts, ItemsOf(it->second), 5, 220, 170, "MahjongIcon"));
    if (!pages.empty()) ok &= Save(options, Stack(pages), "skins.png");

    if (auto it = built.sets.find("UI"); it != built.sets.end()) {
        // Large pictures get their own smaller cells so the sheet stays readable.
        std::vector<std::pair<std::string, const Image*>> small, large;
        for (const auto& e : it->second.Entries()) {
            bool big = e.image.Width() > 300 || e.image.Height() > 300;
            (big ? large : small).emplace_back(e.name, &e.image);
        }
        std::vector<Image> ui;
        ui.push_back(Grid(fonts, small, 8, 180, 140, "UI"));
        if (!large.empty()) ui.push_back(Grid(fonts, large, 4, 270, 480, "UI (large)"));
        ok &= Save(options, Stack(ui), "ui.png");
    }

    std::vector<std::pair<std::string, const Image*>> pictures;
    for (int m = 1; m <= 12; ++m) {
        auto it = built.pictures.find("Pictures/" + std::to_string(m));
        if (it != built.pictures.end()) pictures.emplace_back(std::to_string(m), &it->second);
    }
    if (!pictures.empty())
        ok &= Save(options, Grid(fonts, pictures, 4, 300, 360, "Pictures"), "pictures.png");

    for (int set = 4; set <= 7; ++set) {
        auto it = built.sets.find("MahjongMap/Map_" + std::to_string(set));
        if (it == built.sets.end()) continue;
        // The first sixty maps of each set: one pack.
        auto items = ItemsOf(it->second);
        if (items.size() > 60) items.resize(60);
        ok &= Save(options, Grid(fonts, items, 10, 150, 120, "Map_" + std::to_string(set)),
                   "maps_" + std::to_string(set) + ".png");
    }
    if (!ok) engine::LogError("jadeloom-art: a contact sheet could not be written");
    return ok;
}

}  // namespace art
