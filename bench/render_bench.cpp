// One board frame offscreen: 144 tiles on five layers and the board's interface (background, top
// bar, texts, buttons, pair display), through the draw-list walk and the software renderer.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/TestHost.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/Offscreen.h"
#include "engine/sdl/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace fs = std::filesystem;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// A 512 x 512 atlas: a tile body with a nine-slice border, 42 face pictures, a panel and a button.
fs::path WriteAtlas() {
    fs::path root = fs::temp_directory_path() / ("jl_render_bench_" + std::to_string(::getpid()));
    fs::create_directories(root / "Bench");
    const int size = 512;
    std::vector<std::uint8_t> px(size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint8_t* p = &px[(y * size + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 7 + y);
            p[1] = static_cast<std::uint8_t>(y * 3);
            p[2] = static_cast<std::uint8_t>(200 - x / 4);
            p[3] = (x % 64 < 2 || y % 64 < 2) ? 0 : 255;
        }
    engine::sdl::SavePixelsPng((root / "Bench/Atlas.png").string(), size, size, px.data());
    std::ofstream json(root / "Bench/Atlas.json");
    json << R"({"image": "Atlas.png", "frames": [)";
    json << R"({"name": "tile", "x": 0, "y": 0, "w": 93, "h": 125, "border": [12, 12, 12, 12]},)";
    json << R"({"name": "panel", "x": 128, "y": 0, "w": 64, "h": 64, "border": [20, 20, 20, 20]},)";
    json << R"({"name": "button", "x": 192, "y": 0, "w": 64, "h": 64, "border": [16, 16, 16, 16]})";
    for (int i = 0; i < 42; ++i)
        json << R"(,{"name": "face)" << i << R"(", "x": )" << (i % 7) * 64 << R"(, "y": )"
             << 128 + (i / 7) * 64 << R"(, "w": 60, "h": 60})";
    json << "]}";
    return root;
}

engine::Sprite Named(const std::string& name) {
    for (auto& s : engine::Resources::LoadAllSprites("Bench/Atlas"))
        if (s->name == name) return s;
    return nullptr;
}

GameObject* Box(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    go->rect().anchoredPosition = pos;
    go->rect().sizeDelta = size;
    return go;
}

engine::ui::Image* Picture(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                           const std::string& sprite, bool sliced = false) {
    auto* img = Box(name, parent, pos, size)->AddComponent<engine::ui::Image>();
    img->sprite = Named(sprite);
    if (sliced) img->type = engine::ui::ImageType::Sliced;
    return img;
}

engine::ui::Text* Label(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                        const std::string& text, float fontSize) {
    auto* t = Box(name, parent, pos, size)->AddComponent<engine::ui::Text>();
    t->text = text;
    t->fontKey = "bold";
    t->fontSize = fontSize;
    t->alignment = engine::ui::TextAnchor::MiddleCenter;
    return t;
}

// The board screen as the game lays it out: 144 tiles (body and face each) stacked on five
// layers, with the top bar, the timer and level texts, four buttons and the pair display.
void BuildBoard(GameObject* canvas) {
    auto* bg = Box("Background", canvas, {0, 0}, {0, 0});
    bg->StretchToParent();
    bg->AddComponent<engine::ui::Image>()->color = Color::FromHex(0x1f5f4a);

    GameObject* top = Picture("Top", canvas, {0, 560}, {700, 140}, "panel", true)->gameObject();
    Label("Level", top, {-220, 20}, {240, 60}, "Stage 1,024", 40);
    Label("Time", top, {0, 20}, {200, 60}, "03:25", 44);
    Label("Stars", top, {220, 20}, {200, 60}, "<color=#FFD700FF>★★</color>☆", 40);
    Label("Hint", top, {0, -40}, {600, 40}, "Tap two free tiles with the same face", 26);

    GameObject* board = Box("Board", canvas, {0, 40}, {700, 900});
    int placed = 0;
    const int layers[5][2] = {{8, 8}, {7, 6}, {5, 4}, {3, 4}, {1, 0}};  // columns, rows per layer
    for (int layer = 0; layer < 5 && placed < 144; ++layer) {
        GameObject* layerGo = Box("Layer" + std::to_string(layer), board, {0, 0}, {700, 900});
        int cols = layers[layer][0], rows = std::max(1, layers[layer][1]);
        for (int r = 0; r < rows * 2 && placed < 144; ++r)
            for (int c = 0; c < cols && placed < 144; ++c, ++placed) {
                Vec2 pos{(c - cols / 2.0f) * 80 + layer * 6, (r - rows) * 57.0f + layer * 8};
                auto* tile =
                    Picture("Tile" + std::to_string(placed), layerGo, pos, {93, 125}, "tile", true);
                Picture("Face", tile->gameObject(), {-4, 4}, {70, 90},
                        "face" + std::to_string(placed % 42));
            }
    }

    GameObject* bottom = Box("Bottom", canvas, {0, -560}, {700, 140});
    const char* buttons[] = {"Hint", "Shuffle", "Pause", "Skin"};
    for (int i = 0; i < 4; ++i) {
        auto* b = Picture(buttons[i], bottom, {-255.0f + i * 170, 0}, {150, 110}, "button", true);
        Picture("Icon", b->gameObject(), {0, 14}, {56, 56}, "face" + std::to_string(i));
        Label("Label", b->gameObject(), {0, -36}, {150, 36}, buttons[i], 24);
    }
    GameObject* drawer =
        Picture("Drawer", canvas, {0, -430}, {640, 110}, "panel", true)->gameObject();
    for (int i = 0; i < 6; ++i)
        Picture("Pair" + std::to_string(i), drawer, {-250.0f + i * 100, 0}, {60, 80},
                "face" + std::to_string(i * 5));
}

struct BoardFixture {
    explicit BoardFixture(int width, int height) {
        root = WriteAtlas();
        engine::Resources::SetRoots(root.string(), "");
        engine::Platform::SetScreenSize(width, height);
        fonts = std::make_shared<engine::sdl::FontLibrary>();
        engine::ui::SetTextMeasurer(std::make_shared<engine::sdl::TtfTextMeasurer>(fonts));
        target = std::make_unique<engine::sdl::OffscreenTarget>(width, height, fonts);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::CanvasScaler>();
        BuildBoard(canvas);
        host.Step();
        target->Render(host.scene());  // loads the atlas and renders the texts once
    }
    ~BoardFixture() {
        target.reset();
        host.scene().Clear();
        engine::ui::SetTextMeasurer(nullptr);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
    engine::TestHost host;
    std::shared_ptr<engine::sdl::FontLibrary> fonts;
    std::unique_ptr<engine::sdl::OffscreenTarget> target;
};

void BM_BoardFrame(benchmark::State& state) {
    BoardFixture f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        f.target->Render(f.host.scene());
        benchmark::ClobberMemory();
    }
    state.counters["cmds"] = static_cast<double>(f.target->lastDrawList().size());
    state.counters["batches"] = static_cast<double>(f.target->renderer().stats().batches);
}
BENCHMARK(BM_BoardFrame)->Args({540, 960})->Args({720, 1280})->Unit(benchmark::kMillisecond);

// The draw-list walk alone, to tell its share from the rasteriser's.
void BM_BoardDrawList(benchmark::State& state) {
    BoardFixture f(540, 960);
    std::vector<engine::ui::DrawCmd> cmds;
    for (auto _ : state) {
        engine::ui::BuildDrawList(f.host.scene(), cmds);
        benchmark::DoNotOptimize(cmds.data());
    }
    state.counters["cmds"] = static_cast<double>(cmds.size());
}
BENCHMARK(BM_BoardDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
