// Sprite set files: JSON frame lists, atlas packing, and what the engine's loader reads back.
#include "engine/sdl/art/SpriteSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/sdl/art/Font.h"

namespace engine::art {
namespace {

namespace fs = std::filesystem;

// A directory for one test: emptied when the object is made and deleted with its contents when it
// goes out of scope, also when a failed ASSERT returns early. The tests declare it first, so it is
// destroyed after the builder and the images.
class TempDir {
public:
    TempDir() {
        // current_test_info() is null outside a running test, so a TempDir can only be made inside
        // a test body.
        path_ = fs::temp_directory_path() /
                ("jl_art_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removing a path that does not exist is no error. Leftovers of a run that ended early
        // must go, because one test checks that a file was not written.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// A picture whose every pixel says where it came from: (tag, x, y, 255).
Image Tagged(int w, int h, uint8_t tag) {
    // A coordinate is stored in one byte and wraps at 256: in a 300 wide picture x = 260 reads as
    // 4. The tests therefore compare whole pictures only when they are small, and sample the large
    // ones near their corner.
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.At(x, y) = {tag, static_cast<uint8_t>(x), static_cast<uint8_t>(y), 255};
    return img;
}

TEST(SpriteSetJson, RoundTripKeepsOrderRectsAndBorders) {
    // The frames cover an entry with a border, one with a page of its own, and one with neither.
    // The name "0" must come back as a string although it looks like a number.
    SpriteSetIndex index{"UI.png",
                         {{"panel", {0, 0, 96, 96}, {28, 30, 28, 26}, {}},
                          {"icon", {98, 0, 72, 72}, {}, "Page_2.png"},  // on another page
                          {"0", {172, 4, 88, 122}, {}, {}}}};
    std::string text = SpriteSetToJson(index);
    auto back = SpriteSetFromJson(text);
    ASSERT_TRUE(back.has_value());
    // One comparison covers names, order, rects, borders and the second frame's page. It also
    // proves that the border survived, which the find/rfind check alone cannot: those two also
    // agree when the key is missing altogether.
    EXPECT_EQ(*back, index);
    // A frame without insets carries no "border" key at all.
    EXPECT_EQ(text.find("\"border\""), text.rfind("\"border\""));
}

TEST(SpriteSetJson, RejectsMalformedFrameLists) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text gets further than the ones before it: parsing, top-level type, image, frames, then
    // the fields of one frame. A frame is reported by its index until its name is known, and by
    // its name from then on.
    const Case cases[] = {
        {"not json", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"frames": []})", "no \"image\" string"},
        {R"({"image": "a.png"})", "no \"frames\" array"},
        {R"({"image": "a.png", "frames": [{"x": 0}]})", "frame 0 has no name"},
        {R"({"image": "a.png", "frames": [{"name": "a", "x": 0, "y": 0, "w": 1}]})",
         "frame \"a\" has no integer \"h\""},
        {R"({"image": "a.png", "frames": [{"name": "a", "x": 0, "y": 0, "w": 1, "h": 1, "border": [1, 2]}]})",
         "frame \"a\" has a bad \"border\""},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by the previous one cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(SpriteSetFromJson(c.text, &error).has_value()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(SpriteSetBuilder, PacksWithoutOverlapKeepingOrderAndPixels) {
    SpriteSetBuilder builder(2);
    // The sizes are sorted neither by width nor by height, so a packer that sorts them for a
    // tighter fit must still list the frames in the order they were added.
    const int sizes[][2] = {{10, 30}, {40, 12}, {25, 25}, {7, 50}, {64, 9}, {30, 30}};
    for (int i = 0; i < 6; ++i)
        builder.Add("f" + std::to_string(i),
                    Tagged(sizes[i][0], sizes[i][1], static_cast<uint8_t>(i + 1)),
                    i == 2 ? std::array<int, 4>{3, 4, 5, 6} : std::array<int, 4>{});
    // The rects in the index and the pixels in the atlas come from the same call and are checked
    // against each other below.
    auto packed = builder.Pack();
    ASSERT_TRUE(packed.fits);
    // The loops index both the frames and sizes up to 6, so a wrong count has to stop the test
    // here.
    ASSERT_EQ(packed.index.frames.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const SpriteFrame& f = packed.index.frames[i];
        EXPECT_EQ(f.name, "f" + std::to_string(i));
        EXPECT_EQ(f.rect.w, sizes[i][0]);
        EXPECT_EQ(f.rect.h, sizes[i][1]);
        EXPECT_LE(f.rect.x + f.rect.w, packed.atlas.Width());
        EXPECT_LE(f.rect.y + f.rect.h, packed.atlas.Height());
        // Every pixel of the frame is the picture's own.
        for (int y = 0; y < f.rect.h; ++y)
            for (int x = 0; x < f.rect.w; ++x)
                ASSERT_EQ(packed.atlas.At(f.rect.x + x, f.rect.y + y),
                          (Pixel{static_cast<uint8_t>(i + 1), static_cast<uint8_t>(x),
                                 static_cast<uint8_t>(y), 255}))
                    << f.name;
        // Frames keep a transparent gutter between them, so filtering never bleeds.
        for (int j = 0; j < i; ++j) {
            const PixelRect& a = f.rect;
            const PixelRect& b = packed.index.frames[j].rect;
            // Two frames are apart when, on at least one axis, one ends 2 or more pixels before
            // the other begins; 2 is the gutter given to the builder. With a.x = 0 and a.w = 10,
            // b.x = 12 passes and b.x = 11 does not.
            bool apart = a.x + a.w + 2 <= b.x || b.x + b.w + 2 <= a.x || a.y + a.h + 2 <= b.y ||
                         b.y + b.h + 2 <= a.y;
            EXPECT_TRUE(apart) << f.name << " and " << packed.index.frames[j].name;
        }
    }
    // Only the third picture was added with a border, so this shows that insets stay with their
    // frame through packing.
    EXPECT_EQ(packed.index.frames[2].border, (std::array<int, 4>{3, 4, 5, 6}));
}

TEST(SpriteSetBuilder, RefusesToWriteASetLargerThanTheAtlasLimit) {
    TempDir dir;
    SpriteSetBuilder builder;
    // At 300 wide, either picture alone exceeds the limit of 256 passed to Write, so no
    // arrangement can succeed.
    builder.Add("big", Image(300, 20));
    builder.Add("big2", Image(300, 20));
    // The refusal is expected, so its log output is kept off the console. The switch is global and
    // must be turned on again for later tests.
    SetLogToStderr(false);
    EXPECT_FALSE(builder.Write(dir.Path().string(), "A/B", 256));
    SetLogToStderr(true);
    // A refused set must not leave an index behind for a loader to find.
    EXPECT_FALSE(fs::exists(dir.Path() / "A" / "B.json"));
}

TEST(SpriteSetFiles, TheEngineLoaderReadsWhatIsWritten) {
    TempDir dir;
    SpriteSetBuilder builder;
    builder.Add("0", Tagged(88, 122, 1));
    builder.Add("panel", Tagged(96, 96, 2), {28, 30, 28, 26});
    builder.Add("img_mahjong_mudium", Tagged(88, 122, 3));
    ASSERT_TRUE(builder.Write(dir.Path().string(), "Mahjongs/Mahjong_Test"));

    // The index is parsed here directly from disk, which gives the loader's sprites something
    // independent to be compared with.
    std::ifstream in(dir.Path() / "Mahjongs" / "Mahjong_Test.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto index = SpriteSetFromJson(text);
    ASSERT_TRUE(index.has_value());
    // The image is named without its folder, although the set was written under "Mahjongs/".
    EXPECT_EQ(index->image, "Mahjong_Test.png");

    // The first root is a folder that is never created, so the sprites can only come from the
    // second. Roots and cache are static and shared between tests, so the cache is cleared to keep
    // earlier loads out.
    Resources::SetRoots((dir.Path() / "none").string(), dir.Path().string());
    Resources::ClearCache();
    auto sprites = Resources::LoadAllSprites("Mahjongs/Mahjong_Test");
    // The loop uses the sprite index on index->frames as well, so the counts have to match first.
    ASSERT_EQ(sprites.size(), 3u);
    for (size_t i = 0; i < sprites.size(); ++i) {
        const SpriteFrame& f = index->frames[i];
        EXPECT_EQ(sprites[i]->name, f.name);
        EXPECT_EQ(sprites[i]->rect.x, f.rect.x);
        EXPECT_EQ(sprites[i]->rect.y, f.rect.y);
        EXPECT_EQ(sprites[i]->rect.width, f.rect.w);
        EXPECT_EQ(sprites[i]->rect.height, f.rect.h);
        EXPECT_EQ(fs::path(sprites[i]->atlasPath), dir.Path() / "Mahjongs" / "Mahjong_Test.png");
    }
    // The insets are integers in the index and floats in the loaded sprite.
    EXPECT_EQ(sprites[1]->border, (std::array<float, 4>{28, 30, 28, 26}));
    EXPECT_FALSE(sprites[0]->HasBorder());

    // The atlas on disk holds the pictures, pixel for pixel.
    Image atlas = LoadPng(sprites[2]->atlasPath);
    ASSERT_FALSE(atlas.Empty());
    const SpriteFrame& f = index->frames[2];
    // Tag 3 is the third picture, and 5 and 7 are the offsets inside it. The first picture has the
    // same size, so swapped frames would show as tag 1, and a rect one pixel off as a 4 or 6.
    EXPECT_EQ(atlas.At(f.rect.x + 5, f.rect.y + 7), (Pixel{3, 5, 7, 255}));
    // The cached sprites refer to files that TempDir is about to delete.
    Resources::ClearCache();
}

// A set written in groups: the frames keep their order and names, each frame points at the atlas
// of its group, and each atlas holds only its group's pictures.
TEST(SpriteSetFiles, AGroupedSetKeepsEachPictureOnItsOwnPage) {
    TempDir dir;
    SpriteSetBuilder builder;
    builder.Add("icon", Tagged(72, 72, 1));
    builder.Add("bg_home", Tagged(300, 400, 2));
    builder.Add("panel", Tagged(96, 96, 3), {28, 28, 28, 28});
    builder.Add("bg_board", Tagged(300, 400, 4));
    // Names listed here go to a page of their own; the others share the set's main atlas, UI.png.
    const std::map<std::string, std::string> pageOf{{"bg_home", "home"}, {"bg_board", "board"}};
    ASSERT_TRUE(builder.WriteGrouped(dir.Path().string(), "UI", [&](const std::string& name) {
        auto it = pageOf.find(name);
        return it == pageOf.end() ? std::string() : it->second;
    }));

    Resources::SetRoots((dir.Path() / "none").string(), dir.Path().string());
    Resources::ClearCache();
    auto sprites = Resources::LoadAllSprites("UI");
    ASSERT_EQ(sprites.size(), 4u);
    // The expected order is the order of adding, with shared and separate pages mixed, so a loader
    // or writer that regroups frames by page fails.
    const struct {
        const char* name;
        const char* file;
        uint8_t tag;
    } expected[] = {{"icon", "UI.png", 1},
                    {"bg_home", "UI_home.png", 2},
                    {"panel", "UI.png", 3},
                    {"bg_board", "UI_board.png", 4}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(sprites[i]->name, expected[i].name);
        EXPECT_EQ(fs::path(sprites[i]->atlasPath), dir.Path() / expected[i].file);
        Image atlas = LoadPng(sprites[i]->atlasPath);
        ASSERT_FALSE(atlas.Empty());
        const Rect& r = sprites[i]->rect;
        // The two backgrounds have the same size, so the tag is what tells their pages apart.
        EXPECT_EQ(atlas.At(static_cast<int>(r.x) + 5, static_cast<int>(r.y) + 7),
                  (Pixel{expected[i].tag, 5, 7, 255}));
    }
    EXPECT_EQ(sprites[2]->border, (std::array<float, 4>{28, 28, 28, 28}));
    // A background page is just its picture, not a share of one large atlas.
    Image home = LoadPng((dir.Path() / "UI_home.png").string());
    // The page has exactly the picture's size: no gutter is added around a single picture.
    EXPECT_EQ(home.Width(), 300);
    EXPECT_EQ(home.Height(), 400);
    Image common = LoadPng((dir.Path() / "UI.png").string());
    // A page that also held a 400 high background would be at least 400 high. The loop has already
    // shown that UI.png loads, so a height of zero cannot pass here unnoticed.
    EXPECT_LT(common.Height(), 400);
    Resources::ClearCache();
}

}  // namespace
}  // namespace engine::art
