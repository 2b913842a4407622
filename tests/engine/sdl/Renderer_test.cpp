// The renderer draws a small widget tree offscreen; pixels at a few points show panels, nine-slice
// borders, clipping, raw images and text where they belong.
#include "engine/sdl/Renderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/TestHost.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/Offscreen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec2;
using engine::sdl::Rgba;

namespace {

constexpr int kWidth = 360, kHeight = 640;  // half the reference portrait: scale 0.5

bool Near(Rgba got, Rgba want, int tolerance = 8) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    return d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance &&
           d(got.b, want.b) <= tolerance;
}

std::string Describe(Rgba c) {
    return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) +
           ")";
}

// A sprite set with one 30 x 30 nine-slice frame: a 10-pixel blue border around a green centre,
// and a solid 8 x 8 yellow frame.
void WriteSpriteSet(const fs::path& root) {
    fs::create_directories(root / "Test");
    const int w = 40, h = 30;
    std::vector<std::uint8_t> px(w * h * 4, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(y * w + x) * 4];
            if (x < 30) {
                bool border = x < 10 || x >= 20 || y < 10 || y >= 20;
                p[0] = 0;
                p[1] = border ? 0 : 255;
                p[2] = border ? 255 : 0;
            } else if (x >= 32 && y < 8) {
                p[0] = 255;
                p[1] = 255;
                p[2] = 0;
            }
            p[3] = (x < 30 || (x >= 32 && y < 8)) ? 255 : 0;
        }
    }
    ASSERT_TRUE(engine::sdl::SavePixelsPng((root / "Test/Set.png").string(), w, h, px.data()));
    std::ofstream(root / "Test/Set.json") << R"({"image": "Set.png", "frames": [
        {"name": "panel", "x": 0, "y": 0, "w": 30, "h": 30, "border": [10, 10, 10, 10]},
        {"name": "dot", "x": 32, "y": 0, "w": 8, "h": 8}]})";
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("jl_render_" + std::to_string(::getpid()));
        fs::create_directories(root_);
        WriteSpriteSet(root_);
        engine::Resources::SetRoots(root_.string(), "");
        engine::Platform::SetScreenSize(kWidth, kHeight);
        fonts_ = std::make_shared<engine::sdl::FontLibrary>();
        engine::ui::SetTextMeasurer(std::make_shared<engine::sdl::TtfTextMeasurer>(fonts_));
        target_ = std::make_unique<engine::sdl::OffscreenTarget>(kWidth, kHeight, fonts_);
        ASSERT_TRUE(target_->ok());

        canvas_ = GameObject::Create("Canvas");
        canvas_->AddComponent<engine::ui::Canvas>();
        canvas_->AddComponent<engine::ui::CanvasScaler>();
    }
    void TearDown() override {
        target_.reset();
        host_.scene().Clear();
        engine::ui::SetTextMeasurer(nullptr);
        engine::Resources::SetRoots(JL_RESOURCE_DIR, JL_GENERATED_DIR);
        engine::Platform::SetScreenSize(720, 1280);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // A child of parent at position (units from the parent's centre) with a size.
    GameObject* Box(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
        GameObject* go = GameObject::Create(name, parent);
        go->rect().anchoredPosition = pos;
        go->rect().sizeDelta = size;
        return go;
    }
    engine::ui::Image* Panel(const char* name, GameObject* parent, Vec2 pos, Vec2 size,
                             engine::Color color) {
        auto* img = Box(name, parent, pos, size)->AddComponent<engine::ui::Image>();
        img->color = color;
        return img;
    }
    // Pixel of a scene-root point (units) at scale 0.5.
    Rgba At(Vec2 units) const {
        return target_->At(static_cast<int>(kWidth / 2 + units.x * 0.5f),
                           static_cast<int>(kHeight / 2 - units.y * 0.5f));
    }
    void Render() {
        host_.Step();
        target_->Render(host_.scene());
    }
    engine::Sprite SpriteNamed(const char* name) {
        for (auto& s : engine::Resources::LoadAllSprites("Test/Set"))
            if (s->name == name) return s;
        return nullptr;
    }
    // Pixels in a rectangle of units whose colour is far from the background's.
    int InkIn(Vec2 min, Vec2 max, Rgba background) const {
        int n = 0;
        for (float y = min.y; y < max.y; y += 2)
            for (float x = min.x; x < max.x; x += 2) n += !Near(At({x, y}), background, 40);
        return n;
    }
    int CountNear(Vec2 min, Vec2 max, Rgba color, int tolerance) const {
        int n = 0;
        for (float y = min.y; y < max.y; y += 2)
            for (float x = min.x; x < max.x; x += 2) n += Near(At({x, y}), color, tolerance);
        return n;
    }

    fs::path root_;
    engine::TestHost host_;
    std::shared_ptr<engine::sdl::FontLibrary> fonts_;
    std::unique_ptr<engine::sdl::OffscreenTarget> target_;
    GameObject* canvas_ = nullptr;
};

}  // namespace

// A frame redrawn only where its commands changed (a panel's colour, a text that overflows its
// box) matches the same frame drawn whole, pixel for pixel.
TEST_F(RendererTest, RedrawingTheChangedAreaMatchesAWholeFrame) {
    Panel("Back", canvas_, {0, 0}, {600, 1000}, engine::Color(0.2f, 0.4f, 0.3f));
    auto* panel = Panel("Tile", canvas_, {-120, 200}, {100, 140}, engine::Color(0.9f, 0.9f, 0.8f));
    Panel("Over", canvas_, {-90, 230}, {100, 60}, engine::Color(0.1f, 0.1f, 0.6f, 0.5f));
    auto* label = Box("Timer", canvas_, {100, -300}, {60, 40})->AddComponent<engine::ui::Text>();
    label->text = "00 : 03";
    label->fontSize = 40;
    label->horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
    Render();
    std::vector<std::uint64_t> before;
    engine::ui::DrawCmdHashes(target_->lastDrawList(), before);
    std::vector<engine::Rect> boundsBefore;
    for (const auto& cmd : target_->lastDrawList())
        boundsBefore.push_back(engine::ui::DrawCmdBounds(cmd));

    panel->color = engine::Color(0.8f, 0.2f, 0.2f);
    label->text = "00 : 44 overflowing";
    host_.Step();
    std::vector<engine::ui::DrawCmd> cmds;
    engine::ui::BuildDrawList(host_.scene(), cmds);
    std::vector<std::uint64_t> after;
    engine::ui::DrawCmdHashes(cmds, after);
    ASSERT_EQ(after.size(), before.size());
    engine::ui::ScreenMapping mapping = engine::ui::CurrentScreenMapping();
    mapping.pixelSize = {kWidth, kHeight};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    int changed = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i] == before[i]) continue;
        ++changed;
        for (const engine::Rect& r : {boundsBefore[i], engine::ui::DrawCmdBounds(cmds[i])}) {
            const Vec2 a = mapping.ToPixels({r.x, r.y + r.height});
            const Vec2 b = mapping.ToPixels({r.x + r.width, r.y});
            x0 = std::min(x0, a.x);
            y0 = std::min(y0, a.y);
            x1 = std::max(x1, b.x);
            y1 = std::max(y1, b.y);
        }
    }
    EXPECT_EQ(changed, 2);
    const int damage[4] = {static_cast<int>(x0) - 3, static_cast<int>(y0) - 3,
                           static_cast<int>(x1 - x0) + 7, static_cast<int>(y1 - y0) + 7};
    target_->renderer().DrawDamaged(cmds, mapping, damage);

    engine::sdl::OffscreenTarget whole(kWidth, kHeight, fonts_);
    whole.Draw(cmds, mapping);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) differing += !Near(target_->At(x, y), whole.At(x, y), 2);
    EXPECT_EQ(differing, 0);
    // The damaged area really was drawn: the tile shows its new colour.
    EXPECT_TRUE(Near(At({-120, 170}), Rgba{204, 51, 51, 255})) << Describe(At({-120, 170}));
}

TEST_F(RendererTest, PanelsDrawInSiblingOrderWithTint) {
    Panel("Back", canvas_, {0, 0}, {400, 400}, engine::Color(1, 0, 0));
    auto* front = Panel("Front", canvas_, {100, 0}, {200, 200}, engine::Color(1, 1, 1));
    front->tint = engine::Color(0, 0, 1);
    Render();
    EXPECT_TRUE(Near(At({-150, 0}), {255, 0, 0, 255})) << Describe(At({-150, 0}));
    EXPECT_TRUE(Near(At({100, 0}), {0, 0, 255, 255})) << Describe(At({100, 0}));  // later on top
    EXPECT_TRUE(Near(At({-300, 300}), {0, 0, 0, 255}));                           // background
}

TEST_F(RendererTest, NineSliceKeepsBordersAndStretchesTheCentre) {
    auto* img = Box("Panel", canvas_, {0, 0}, {600, 200})->AddComponent<engine::ui::Image>();
    img->sprite = SpriteNamed("panel");
    ASSERT_NE(img->sprite, nullptr);
    img->type = engine::ui::ImageType::Sliced;
    Render();
    // Borders are 10 units (5 pixels): blue within them, green just inside, across the whole width.
    const Rgba blue{0, 0, 255, 255}, green{0, 255, 0, 255};
    EXPECT_TRUE(Near(At({-296, 0}), blue)) << Describe(At({-296, 0}));
    EXPECT_TRUE(Near(At({0, 96}), blue)) << Describe(At({0, 96}));
    EXPECT_TRUE(Near(At({-280, 0}), green)) << Describe(At({-280, 0}));
    EXPECT_TRUE(Near(At({280, 80}), green)) << Describe(At({280, 80}));
    EXPECT_TRUE(Near(At({0, 0}), green));

    img->fillCenter = false;
    Render();
    EXPECT_TRUE(Near(At({0, 0}), {0, 0, 0, 255})) << Describe(At({0, 0}));
    EXPECT_TRUE(Near(At({-296, 0}), blue));
}

// Regression: slices placed at fractional pixels were each truncated on their own, leaving a
// one-pixel line of background between them.
TEST_F(RendererTest, NineSliceHasNoSeamsAtFractionalPixels) {
    // Edges at x.6 pixels and a centre 140.5 pixels wide: truncating each piece drops a column.
    const Vec2 pos{1.7f, -1.7f};
    auto* img = Box("Panel", canvas_, pos, {301, 113})->AddComponent<engine::ui::Image>();
    img->sprite = SpriteNamed("panel");
    img->type = engine::ui::ImageType::Sliced;
    Render();
    auto background = [](Rgba c) { return Near(c, {0, 0, 0, 255}, 30); };
    for (int px = 108; px <= 252; ++px)  // across the vertical seams
        EXPECT_FALSE(background(target_->At(px, 320))) << "seam at column " << px;
    for (int py = 295; py <= 345; ++py)  // across the horizontal seams
        EXPECT_FALSE(background(target_->At(181, py))) << "seam at row " << py;
}

TEST_F(RendererTest, MaskClipsChildrenButNotItsOwnGraphic) {
    GameObject* view = Box("View", canvas_, {0, 0}, {200, 200});
    view->AddComponent<engine::ui::RectMask>();
    Panel("Content", view, {0, 0}, {600, 100}, engine::Color(0, 1, 0));
    Render();
    EXPECT_TRUE(Near(At({0, 0}), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(At({90, 0}), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(At({150, 0}), {0, 0, 0, 255})) << Describe(At({150, 0}));
    EXPECT_TRUE(Near(At({-150, 0}), {0, 0, 0, 255}));
}

TEST_F(RendererTest, RawImageShowsAFileLoadedAtRunTime) {
    // Left half magenta, right half cyan.
    std::vector<std::uint8_t> px(4 * 2 * 4, 255);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* p = &px[(y * 4 + x) * 4];
            p[0] = x < 2 ? 255 : 0;
            p[1] = x < 2 ? 0 : 255;
        }
    const std::string file = (root_ / "pic.png").string();
    ASSERT_TRUE(engine::sdl::SavePixelsPng(file, 4, 2, px.data()));
    auto* raw = Box("Pic", canvas_, {0, 0}, {400, 200})->AddComponent<engine::ui::RawImage>();
    ASSERT_TRUE(raw->LoadFromFile(file));
    Render();
    EXPECT_TRUE(Near(At({-150, 0}), {255, 0, 255, 255}, 20)) << Describe(At({-150, 0}));
    EXPECT_TRUE(Near(At({150, 0}), {0, 255, 255, 255}, 20)) << Describe(At({150, 0}));
}

// A picture is decoded at the size the canvas draws it (half, here), not whole; it still shows
// its colours where they belong, with the edge between them in place. Drawn twice as large it is
// decoded again, whole.
TEST_F(RendererTest, PicturesAreDecodedAtTheSizeTheyAreDrawn) {
    const int w = 200, h = 100;
    std::vector<std::uint8_t> px(w * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(y * w + x) * 4];
            p[0] = x < w / 2 ? 255 : 0;  // left half red, right half blue
            p[1] = 0;
            p[2] = x < w / 2 ? 0 : 255;
        }
    const std::string file = (root_ / "half.png").string();
    ASSERT_TRUE(engine::sdl::SavePixelsPng(file, w, h, px.data()));
    GameObject* box = Box("Pic", canvas_, {0, 0}, {200, 100});
    ASSERT_TRUE(box->AddComponent<engine::ui::RawImage>()->LoadFromFile(file));
    Render();
    auto& renderer = target_->renderer();
    EXPECT_EQ(renderer.stats().pictureBytes, 100u * 50u * 4u);
    EXPECT_TRUE(Near(At({-60, 0}), {255, 0, 0, 255}, 20)) << Describe(At({-60, 0}));
    EXPECT_TRUE(Near(At({60, 0}), {0, 0, 255, 255}, 20)) << Describe(At({60, 0}));
    EXPECT_TRUE(Near(At({-4, 0}), {255, 0, 0, 255}, 20)) << Describe(At({-4, 0}));
    EXPECT_TRUE(Near(At({4, 0}), {0, 0, 255, 255}, 20)) << Describe(At({4, 0}));

    box->rect().localScale = {2, 2};
    Render();
    EXPECT_EQ(renderer.stats().pictureBytes, 200u * 100u * 4u);
    EXPECT_TRUE(Near(At({-150, 0}), {255, 0, 0, 255}, 20)) << Describe(At({-150, 0}));
    EXPECT_TRUE(Near(At({150, 0}), {0, 0, 255, 255}, 20)) << Describe(At({150, 0}));
}

// Pictures decoded ahead on worker threads (the window's first frame): ready only once every
// picture the list draws is decoded or known to be unreadable, and then drawn as if loaded here.
TEST_F(RendererTest, PicturesDecodedAheadAreReadyBeforeTheFrameAndDrawAsLoaded) {
    std::vector<std::uint8_t> px(4 * 2 * 4, 255);
    for (int i = 0; i < 8; ++i) px[i * 4 + 1] = 0;  // magenta
    const std::string file = (root_ / "ahead.png").string();
    ASSERT_TRUE(engine::sdl::SavePixelsPng(file, 4, 2, px.data()));
    auto* raw = Box("Pic", canvas_, {0, 0}, {400, 200})->AddComponent<engine::ui::RawImage>();
    ASSERT_TRUE(raw->LoadFromFile(file));
    auto ghost = std::make_shared<engine::SpriteData>();
    ghost->name = "ghost";
    ghost->atlasPath = (root_ / "absent.png").string();
    ghost->rect = {0, 0, 4, 4};
    Box("Ghost", canvas_, {0, 300}, {100, 100})->AddComponent<engine::ui::Image>()->sprite = ghost;
    host_.Step();
    std::vector<engine::ui::DrawCmd> cmds;
    engine::ui::BuildDrawList(host_.scene(), cmds);

    auto& renderer = target_->renderer();
    EXPECT_EQ(renderer.stats().atlasTextures, 0u);
    bool ready = false;
    for (int i = 0; i < 500 && !(ready = renderer.PreparePictures(cmds)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(ready);
    EXPECT_EQ(renderer.stats().atlasTextures, 2u);  // the picture, and the unreadable file once
    EXPECT_TRUE(renderer.PreparePictures(cmds));
    target_->Render(host_.scene());
    EXPECT_TRUE(Near(At({0, 0}), {255, 0, 255, 255}, 20)) << Describe(At({0, 0}));
    EXPECT_EQ(renderer.stats().atlasTextures, 2u);
}

// A picture the page still has to fetch is left out of the frame, and asked for again on each
// frame: once it has come it draws (it is not remembered as unreadable). Decoding ahead skips it
// too.
TEST_F(RendererTest, APictureOnItsWayDrawsOnceItHasArrived) {
    std::vector<std::uint8_t> px(4 * 2 * 4, 255);
    for (int i = 0; i < 8; ++i) px[i * 4 + 1] = 0;  // magenta
    const std::string file = (root_ / "later.png").string();
    ASSERT_TRUE(engine::sdl::SavePixelsPng(file, 4, 2, px.data()));
    auto* raw = Box("Pic", canvas_, {0, 0}, {400, 200})->AddComponent<engine::ui::RawImage>();
    ASSERT_TRUE(raw->LoadFromFile(file));
    auto& renderer = target_->renderer();
    bool arrived = false;
    std::vector<std::string> asked;
    renderer.pictureArrived = [&](const std::string& path) {
        asked.push_back(path);
        return arrived;
    };
    Render();
    Render();
    EXPECT_TRUE(Near(At({0, 0}), {0, 0, 0, 255})) << Describe(At({0, 0}));
    EXPECT_EQ(renderer.stats().atlasTextures, 0u);
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked.back(), file);
    std::vector<engine::ui::DrawCmd> cmds;
    engine::ui::BuildDrawList(host_.scene(), cmds);
    renderer.PreparePictures(cmds);
    EXPECT_EQ(renderer.stats().atlasTextures, 0u);

    arrived = true;
    Render();
    EXPECT_TRUE(Near(At({0, 0}), {255, 0, 255, 255}, 20)) << Describe(At({0, 0}));
    EXPECT_EQ(renderer.stats().atlasTextures, 1u);
}

TEST_F(RendererTest, TextIsDrawnInsideItsBoxInItsRunColours) {
    ASSERT_TRUE(fonts_->Usable());
    Panel("Back", canvas_, {0, 0}, {720, 1280}, engine::Color(1, 1, 1));
    auto* text = Box("Label", canvas_, {0, 0}, {600, 120})->AddComponent<engine::ui::Text>();
    text->text = "Stage <color=#FF0000FF>12</color>";
    text->fontKey = "bold";
    text->fontSize = 80;
    text->color = engine::Color(0, 0, 0);
    text->alignment = engine::ui::TextAnchor::MiddleCenter;
    Render();
    const Rgba white{255, 255, 255, 255};
    EXPECT_GT(InkIn({-300, -60}, {300, 60}, white), 100);
    EXPECT_GT(CountNear({-300, -60}, {300, 60}, {0, 0, 0, 255}, 30), 50);    // "Stage"
    EXPECT_GT(CountNear({-300, -60}, {300, 60}, {255, 0, 0, 255}, 30), 20);  // "12"
    EXPECT_EQ(InkIn({-360, 200}, {360, 600}, white), 0);                     // nothing elsewhere
    EXPECT_EQ(InkIn({-360, -600}, {360, -200}, white), 0);
}

TEST_F(RendererTest, TextLinesAreRenderedOnceAndEvictedLeastRecentFirst) {
    auto* text = Box("Label", canvas_, {0, 0}, {600, 120})->AddComponent<engine::ui::Text>();
    text->text = "Hello";
    Render();
    auto& renderer = target_->renderer();
    const size_t first = renderer.stats().textRenders;
    EXPECT_GE(first, 1u);
    Render();
    text->color = engine::Color(1, 0, 0);  // colour is applied when drawing: no new render
    Render();
    EXPECT_EQ(renderer.stats().textRenders, first);

    renderer.textCacheCapacity = 2;
    for (const char* s : {"one", "two", "three", "one"}) {
        text->text = s;
        Render();
    }
    EXPECT_LE(renderer.stats().textEntries, 2u);
    EXPECT_EQ(renderer.stats().textRenders, first + 4);  // "one" was evicted by "three"
}

TEST_F(RendererTest, MissingPicturesAreSkippedNotFatal) {
    auto data = std::make_shared<engine::SpriteData>();
    data->name = "ghost";
    data->atlasPath = (root_ / "absent.png").string();
    data->rect = {0, 0, 4, 4};
    auto* img = Box("Ghost", canvas_, {0, 0}, {200, 200})->AddComponent<engine::ui::Image>();
    img->sprite = data;
    Panel("After", canvas_, {0, 0}, {100, 100}, engine::Color(0, 1, 0));
    Render();
    Render();
    EXPECT_TRUE(Near(At({0, 0}), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(At({80, 80}), {0, 0, 0, 255}));
}

// Regression: a second font library stopped SDL_ttf under the first one when it went away.
TEST(FontLibraryTest, LibrariesOutliveEachOther) {
    auto first = std::make_unique<engine::sdl::FontLibrary>();
    {
        engine::sdl::FontLibrary second;
        EXPECT_GT(second.Width("Stage", "bold", 32), 0);
    }
    ASSERT_TRUE(first->Usable());
    EXPECT_GT(first->Width("Stage", "bold", 48), 0);
    EXPECT_GT(first->LineSkip("cjk", 48), 0);
}

TEST(FontLibraryTest, MissingGlyphsComeFromTheNextFont) {
    engine::sdl::FontLibrary fonts;
    ASSERT_TRUE(fonts.Usable());
    // The stars are not in the UI font, the ideographs not in the symbol fonts, the face not in
    // any outline font: each still has a width, and the emoji is scaled to the line.
    for (const char* text : {"\u2605\u2606", "\u5357\u842c", "\U0001F600"}) {
        EXPECT_GT(fonts.Width(text, "bold", 32), 10) << text;
        SDL_Surface* line = fonts.Render(text, "bold", 32);
        ASSERT_NE(line, nullptr) << text;
        engine::sdl::FreeSurface(line);
    }
    EXPECT_EQ(fonts.Height("emoji", 32), fonts.Height("regular", 32));
    EXPECT_EQ(fonts.Width("", "bold", 32), 0);
    EXPECT_EQ(fonts.Render("", "bold", 32), nullptr);
}
