// The level maps: one small picture of each normal level's layout, 300 levels per sprite set.
#include <algorithm>
#include <array>
#include <cmath>
#include <thread>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/rules/BoardRules.h"
#include "game/rules/Levels.h"
#include "tools/art/Art.h"

namespace art {

using namespace engine::art;

namespace {

constexpr int kMapsPerSet = 300;
constexpr int kMapW = 150, kMapH = 120;

// An axis-aligned rectangle with fractional edges: exact coverage, and far cheaper than a
// distance-function fill at thumbnail scale, where a tile is a dozen pixels across.
void FillRect(Image& img, float x, float y, float w, float h, Color c) {
    int x0 = std::max(0, static_cast<int>(std::floor(x)));
    int y0 = std::max(0, static_cast<int>(std::floor(y)));
    int x1 = std::min(img.Width(), static_cast<int>(std::ceil(x + w)));
    int y1 = std::min(img.Height(), static_cast<int>(std::ceil(y + h)));
    for (int py = y0; py < y1; ++py) {
        float cy = std::min(py + 1.0f, y + h) - std::max(static_cast<float>(py), y);
        for (int px = x0; px < x1; ++px) {
            float cx = std::min(px + 1.0f, x + w) - std::max(static_cast<float>(px), x);
            img.Blend(px, py, c, cx * cy);
        }
    }
}

// Ivory faces, lighter on higher layers; jade edges below and to the left.
Image LevelMap(const std::vector<board::TilePos>& tiles) {
    Image img(kMapW, kMapH);
    if (tiles.empty()) {
        Fill(img, Outline<RoundRect>{{6, 6, kMapW - 12.0f, kMapH - 12.0f, 10}, 2},
             WithAlpha(palette::kJadePale, 0.35f));
        return img;
    }
    const auto [minRow, maxRow, minCol, maxCol, maxLayer] =
        board::Bounds(tiles).value_or(board::TileBounds{});
    // The same box the board fits to the screen, drawn with the map's slimmer tile.
    const float layerStep = board::kLayerUnits, edge = 8;
    const board::BoxSize box =
        board::BoxExtent({minRow, maxRow, minCol, maxCol, maxLayer}, 80 + edge, 114 + edge);
    const float w = box.width, h = box.height;
    const float margin = 5;
    // At most the board's own enlargement at the map's size relative to the screen's width,
    // so a small layout looks small, as it does when played.
    const float maxScale = board::kFitMaxScale * kMapW / board::kFitWidth;
    float s = std::min({(kMapW - 2 * margin) / w, (kMapH - 2 * margin) / h, maxScale});
    float ox = (kMapW - w * s) / 2 + edge * s, oy = (kMapH - h * s) / 2 + layerStep * maxLayer * s;

    std::vector<board::TilePos> order(tiles.begin(), tiles.end());
    // Layers bottom to top; within a layer the board's draw order (row - column ascending).
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.row - a.column < b.row - b.column;
    });
    float e = std::max(1.0f, edge * s);
    float tw = 80 * s, th = 114 * s;
    float gap = std::min(0.6f, tw * 0.08f);
    for (const auto& t : order) {
        float x = ox + (board::kColumnUnits * (t.column - minCol) + layerStep * t.layer) * s;
        float y = oy + (board::kRowUnits * (t.row - minRow) - layerStep * t.layer) * s;
        float lift = maxLayer > 0 ? static_cast<float>(t.layer) / maxLayer : 1.0f;
        Color face = Mix(Color::FromHex(0xD9C9A0), Color::FromHex(0xFFFBEF), 0.35f + 0.65f * lift);
        FillRect(img, x - e + 0.5f, y + e + 0.5f, tw, th,
                 WithAlpha(Color::FromHex(0x021A12), 0.35f));
        FillRect(img, x - e, y + gap, tw, th - gap + e - gap, Color::FromHex(0x0F4E37));
        FillRect(img, x - e * 0.5f, y + gap, tw, th - gap + e * 0.5f - gap,
                 Color::FromHex(0xC9B384));
        FillRect(img, x + gap, y + gap, tw - 2 * gap, th - 2 * gap, Color::FromHex(0x8C7A52));
        FillRect(img, x + gap + 0.6f, y + gap + 0.6f, tw - 2 * gap - 1.2f, th - 2 * gap - 1.2f,
                 face);
    }
    return img;
}

}  // namespace

bool MakeMaps(const Options& options, Built& built) {
    if (!options.resources.empty()) engine::Resources::SetRoots(options.resources, options.out);
    // Parse every level first (the parser logs), then draw the maps on several threads.
    std::vector<std::vector<board::TilePos>> layouts(rules::kNormalLevels);
    int missing = 0;
    for (int pack = 0; pack < rules::kPackCount; ++pack) {
        const std::string path = rules::NormalPackPath(pack);
        std::vector<std::string> lines;
        if (auto text = engine::Resources::LoadText(path)) {
            lines = board::SplitLines(*text, false);
        } else {
            engine::LogWarning("jadeloom-art: no level file " + path + "; its maps are empty");
        }
        if (!lines.empty() && static_cast<int>(lines.size()) < rules::kLevelsPerPack)
            engine::LogWarning("jadeloom-art: " + path + " has " + std::to_string(lines.size()) +
                               " levels; the rest of its maps are empty");
        for (int level = 0; level < rules::kLevelsPerPack; ++level) {
            if (level < static_cast<int>(lines.size()))
                layouts[pack * rules::kLevelsPerPack + level] =
                    board::LayoutTiles(board::ParseLevelLine(lines[level]));
            else
                ++missing;
        }
    }
    std::vector<Image> maps(layouts.size());
    unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            for (size_t i = w; i < layouts.size(); i += workers) maps[i] = LevelMap(layouts[i]);
        });
    }
    for (std::thread& t : threads) t.join();

    bool ok = true;
    for (size_t first = 0; first < maps.size(); first += kMapsPerSet) {
        SpriteSetBuilder set;
        for (size_t id = first; id < first + kMapsPerSet && id < maps.size(); ++id)
            set.Add(std::to_string(id), std::move(maps[id]));
        std::string name = "MahjongMap/Map_" + std::to_string(4 + first / kMapsPerSet);
        // One page per level pack: level select shows a pack or two at a time, so it holds
        // one or two small atlases instead of a set's whole one.
        WritePagedSet(options, built, name, std::move(set), rules::kLevelsPerPack);
    }
    if (missing > 0)
        engine::Log("jadeloom-art: " + std::to_string(missing) + " of " +
                    std::to_string(rules::kNormalLevels) + " level maps are empty frames");
    return ok;
}

}  // namespace art
