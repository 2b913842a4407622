// One board frame offscreen: 144 tiles on four layers and the board's interface (background, top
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

// A stand-in atlas for builds without generated art: 42 tile pictures, a panel and a button.
fs::path WriteAtlas() {
    // The process id in the folder name keeps two runs at the same time from writing or deleting
    // each other's atlas.
    fs::path root = fs::temp_directory_path() / ("jl_render_bench_" + std::to_string(::getpid()));
    fs::create_directories(root / "Bench");
    const int size = 1024;
    std::vector<std::uint8_t> px(size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Pixels are stored row by row with four bytes each, so pixel (1, 2) starts at byte (2
            // * 1024 + 1) * 4 = 8196.
            std::uint8_t* p = &px[(y * size + x) * 4];
            // The three colour sums stay within a byte, so the casts never wrap: at most 200 + 87
            // / 2 = 243 here, 190 + 121 / 3 = 230 for the next and 150 + 59 = 209 for the third.
            p[0] = static_cast<std::uint8_t>(200 + (x % 88) / 2);
            p[1] = static_cast<std::uint8_t>(190 + (y % 122) / 3);
            p[2] = static_cast<std::uint8_t>(150 + (x * y) % 60);
            p[3] = 255;
        }
    engine::sdl::SavePixelsPng((root / "Bench/Atlas.png").string(), size, size, px.data());
    std::ofstream json(root / "Bench/Atlas.json");
    json << R"({"image": "Atlas.png", "frames": [)";
    // Eleven frames fit in a row at a step of 90 x 124, leaving two pixels between neighbours. The
    // last column ends at 900 + 88 = 988, inside the 1024 image. Frame 41 lands at x = 8 * 90 =
    // 720, y = 3 * 124 = 372 and ends at y = 494, clear of the panel and button at y = 600.
    for (int i = 0; i < 42; ++i)
        json << R"({"name": ")" << i << R"(", "x": )" << (i % 11) * 90 << R"(, "y": )"
             << (i / 11) * 124 << R"(, "w": 88, "h": 122},)";
    // Each entry up to this one ends in a comma; the button entry after it closes the array, so it
    // has to stay last for the JSON to parse.
    json << R"({"name": "panel", "x": 0, "y": 600, "w": 96, "h": 96, "border": [30, 30, 30, 30]},)";
    json << R"({"name": "button", "x": 100, "y": 600, "w": 100, "h": 100}]})";
    return root;
}

// Pictures by role, from the generated art when the build made it, else from the stand-in atlas.
struct Art {
    std::vector<engine::Sprite> faces;
    engine::Sprite background, bar, drawer, button, star;
    std::vector<engine::Sprite> icons;
    bool generated = false;

    // Returns the first sprite with the given name. A name that is not found gives the first
    // sprite of the set instead, so a wrong name shows up as a wrong picture; null comes back only
    // for an empty set.
    static engine::Sprite Find(const std::vector<engine::Sprite>& set, std::string_view name) {
        for (auto& s : set)
            if (s->name == name) return s;
        return set.empty() ? nullptr : set.front();
    }
    void Load() {
        faces = engine::Resources::LoadAllSprites("Mahjongs/Mahjong_Classic1");
        auto ui = engine::Resources::LoadAllSprites("UI");
        generated = !faces.empty() && !ui.empty();
        if (!generated) {
            auto set = engine::Resources::LoadAllSprites("Bench/Atlas");
            // Needs at least 42 sprites in the set; WriteAtlas lists 44, the 42 faces plus the
            // panel and the button.
            faces.assign(set.begin(), set.begin() + 42);
            // A null background tells BuildBoard to tint the full-screen image with a flat colour
            // instead.
            background = nullptr;
            bar = drawer = Find(set, "panel");
            button = star = Find(set, "button");
            icons = {button, button, button, button};
            return;
        }
        background = Find(ui, "bg_game");
        bar = Find(ui, "panel_title");
        drawer = Find(ui, "panel_dark");
        button = Find(ui, "btn_round_green");
        star = Find(ui, "star_small_on");
        // Same order as the button names in BuildBoard, which pairs the two by index.
        icons = {Find(ui, "icon_hint"), Find(ui, "icon_shuffle"), Find(ui, "icon_pause"),
                 Find(ui, "icon_skin")};
    }
};

GameObject* Box(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    go->rect().anchoredPosition = pos;
    go->rect().sizeDelta = size;
    return go;
}

engine::ui::Image* Picture(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                           engine::Sprite sprite, bool sliced = false) {
    auto* img = Box(name, parent, pos, size)->AddComponent<engine::ui::Image>();
    img->sprite = std::move(sprite);
    // Slicing needs a border to cut along, so a null or borderless sprite keeps the image's
    // default type even when the caller asks for slicing.
    if (sliced && img->sprite && img->sprite->HasBorder())
        img->type = engine::ui::ImageType::Sliced;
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

// The board screen as the game lays it out: 144 tiles on four layers (12 x 6, 10 x 4, 8 x 3 and
// 4 x 2, each tile an object with its picture and the hidden select and hint marks), scaled to fit,
// with the background, the top bar and its texts, the pair display and four round buttons.
void BuildBoard(GameObject* canvas, const Art& art) {
    auto* bg = Picture("Background", canvas, {0, 0}, {0, 0}, art.background);
    bg->gameObject()->StretchToParent();
    if (!art.background) bg->color = Color::FromHex(0x1f5f4a);

    GameObject* top = Picture("Top", canvas, {0, 560}, {680, 130}, art.bar, true)->gameObject();
    Label("Level", top, {-200, 18}, {260, 60}, "Stage 1,024", 40);
    Label("Time", top, {40, 18}, {200, 60}, "03:25", 44);
    for (int i = 0; i < 3; ++i)
        Picture("Star" + std::to_string(i), top, {230.0f + i * 44, 18}, {40, 40}, art.star);
    Label("Hint", top, {0, -36}, {620, 40}, "Tap two free tiles with the same face", 26);

    GameObject* board = Box("Board", canvas, {0, 20}, {960, 800});
    board->rect().localScale = {0.72f, 0.72f};
    // The layers hold 72 + 40 + 24 + 8 = 144 tiles.
    const int layers[4][2] = {{12, 6}, {10, 4}, {8, 3}, {4, 2}};  // columns, rows
    int placed = 0;
    for (int layer = 0; layer < 4; ++layer) {
        GameObject* layerGo = Box("Layer" + std::to_string(layer), board, {0, 0}, {960, 800});
        const int cols = layers[layer][0], rows = layers[layer][1];
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c, ++placed) {
                // Centres each layer's grid on the board, then moves it 6 left and 8 up per layer
                // so that the stack looks raised. On layer 0 the columns run from (0 - 5.5) * 80 =
                // -440 to 440 and the top row sits at 2.5 * 114 = 285. The steps are 8 units
                // smaller than the 88 x 122 tile, so neighbours overlap by 8.
                Vec2 pos{(c - (cols - 1) / 2.0f) * 80 - layer * 6,
                         ((rows - 1) / 2.0f - r) * 114 + layer * 8};
                GameObject* tile = Box("Tile" + std::to_string(placed), layerGo, pos, {88, 122});
                // Stepping through the faces by five spreads them over the board. With 42 faces
                // the step shares no factor with the count, so each face appears once before one
                // repeats: tile 9 takes face 45 % 42 = 3.
                auto* face = Picture("Image", tile, {0, 0}, {88, 122},
                                     art.faces[static_cast<size_t>(placed * 5) % art.faces.size()]);
                face->gameObject()->StretchToParent();
                // The two marks are created and then switched off, so the scene carries the
                // objects of a real tile without showing them.
                Picture("SelectMask", tile, {0, 0}, {88, 122}, nullptr)
                    ->gameObject()
                    ->SetActive(false);
                Picture("HintMask", tile, {0, 0}, {88, 122}, nullptr)
                    ->gameObject()
                    ->SetActive(false);
            }
    }

    GameObject* drawer =
        Picture("Drawer", canvas, {0, -420}, {660, 130}, art.drawer, true)->gameObject();
    for (int i = 0; i < 6; ++i)
        Picture("Pair" + std::to_string(i), drawer, {-250.0f + i * 100, 0}, {66, 92},
                art.faces[static_cast<size_t>(i * 5)]);

    GameObject* bottom = Box("Bottom", canvas, {0, -565}, {700, 140});
    const char* buttons[] = {"Hint", "Shuffle", "Pause", "Skin"};
    // The four buttons sit 170 apart and are centred: -255, -85, 85 and 255.
    for (int i = 0; i < 4; ++i) {
        auto* b = Picture(buttons[i], bottom, {-255.0f + i * 170, 10}, {110, 110}, art.button);
        Picture("Icon", b->gameObject(), {0, 0}, {64, 64}, art.icons[static_cast<size_t>(i)]);
        Label("Label", b->gameObject(), {0, -68}, {150, 30}, buttons[i], 24);
    }
}

// Owns the screen a benchmark renders, along with the process-wide settings it needs. The host is
// a member, so it already exists when the constructor body creates the first object.
struct BoardFixture {
    explicit BoardFixture(int width, int height) {
        root = WriteAtlas();
        // The roots have to be set after the atlas is written and before art.Load(), which finds
        // its sprites through them. The generated folder stays the second root, so real art is
        // still found when there is some.
        engine::Resources::SetRoots(root.string(), JL_GENERATED_DIR);
        engine::Platform::SetScreenSize(width, height);
        fonts = std::make_shared<engine::sdl::FontLibrary>();
        engine::ui::SetTextMeasurer(std::make_shared<engine::sdl::TtfTextMeasurer>(fonts));
        target = std::make_unique<engine::sdl::OffscreenTarget>(width, height, fonts);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::CanvasScaler>();
        art.Load();
        BuildBoard(canvas, art);
        host.Step();
        target->Render(host.scene());  // loads the atlas and renders the texts once
    }
    ~BoardFixture() {
        // Members are destroyed only after this body ends, so the target is released by hand to go
        // before the scene, the measurer and the atlas folder.
        target.reset();
        host.scene().Clear();
        engine::ui::SetTextMeasurer(nullptr);
        engine::Resources::SetRoots(JL_RESOURCE_DIR, JL_GENERATED_DIR);
        std::error_code ec;
        // With an error code a failed delete is ignored; the throwing form could end the process
        // from inside a destructor.
        fs::remove_all(root, ec);
    }
    fs::path root;
    Art art;
    engine::TestHost host;
    std::shared_ptr<engine::sdl::FontLibrary> fonts;
    std::unique_ptr<engine::sdl::OffscreenTarget> target;
};

void BM_BoardFrame(benchmark::State& state) {
    BoardFixture f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        // The scene is not stepped in the loop, so each pass draws the same unchanged board.
        f.target->Render(f.host.scene());
        benchmark::ClobberMemory();
    }
    // Timings from the two kinds of art are not comparable, so the label says which one was used.
    state.SetLabel(f.art.generated ? "generated art" : "stand-in atlas");
    state.counters["cmds"] = static_cast<double>(f.target->lastDrawList().size());
    state.counters["draws"] = static_cast<double>(f.target->renderer().stats().batches);
}
// Each pair is a width and a height, read back through range(0) and range(1).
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
