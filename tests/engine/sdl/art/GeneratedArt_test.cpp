// The build's generated art holds what the game loads by name: skins, icons, the default face,
// reward pieces, level maps and sounds, with no two faces of a skin alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "engine/Resources.h"
#include "engine/sdl/art/Font.h"
#include "engine/sdl/art/SpriteSet.h"

namespace engine::art {
namespace {

namespace fs = std::filesystem;

// Fixture for checks that read the art tree straight from disk. Skipping in SetUp also keeps the
// test body from running, so the bodies can take the tree as present.
class GeneratedArt : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = JL_GENERATED_DIR;
        // Only a tree the art step never ran in is skipped; CI always builds it.
        if (!fs::exists(root_ / "UI.json")) GTEST_SKIP() << "no generated art in " << root_;
    }

    // Takes a path below the root without its extension. A file that can't be opened reads as
    // empty text rather than throwing, so callers check the result before using it.
    std::optional<SpriteSetIndex> Index(const std::string& name) {
        std::ifstream in(root_ / (name + ".json"));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return SpriteSetFromJson(text);
    }

    fs::path root_;
};

// Compares two cells of one atlas pixel by pixel, counting from each cell's own corner so that
// their places in the atlas don't matter. Cells of different sizes are never the same, and the
// first differing pixel ends the search.
bool SameCell(const Image& atlas, const PixelRect& a, const PixelRect& b) {
    if (a.w != b.w || a.h != b.h) return false;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if (!(atlas.At(a.x + x, a.y + y) == atlas.At(b.x + x, b.y + y))) return false;
    return true;
}

TEST_F(GeneratedArt, EverySkinHasFortyTwoDistinctFaces) {
    for (const char* skin : {"Mahjong_Classic1", "Mahjong_Classic0", "Mahjong_Character",
                             "Mahjong_Fruit", "Mahjong_Nature"}) {
        auto index = Index(std::string("Mahjongs/") + skin);
        ASSERT_TRUE(index.has_value()) << skin;
        // A skin may hold more than 42 frames; the loop below then checks the extra ones too.
        ASSERT_GE(index->frames.size(), 42u) << skin;
        // The index names its own atlas image, relative to the Mahjongs directory.
        Image atlas = LoadPng((root_ / "Mahjongs" / index->image).string());
        ASSERT_FALSE(atlas.Empty()) << skin;
        // Each frame is compared with those before it, so every pair is seen once: 861 comparisons
        // for 42 faces. Names must equal the position, counting from zero.
        for (size_t i = 0; i < index->frames.size(); ++i) {
            EXPECT_EQ(index->frames[i].name, std::to_string(i)) << skin;
            // A missing glyph leaves a blank tile, which would match every other blank one.
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(SameCell(atlas, index->frames[i].rect, index->frames[j].rect))
                    << skin << " faces " << j << " and " << i << " are the same picture";
        }
    }
}

TEST_F(GeneratedArt, NamedPicturesTheControllerLooksUp) {
    auto icons = Index("Mahjongs/MahjongIcon");
    ASSERT_TRUE(icons.has_value());
    std::vector<std::string> names;
    for (const auto& f : icons->frames) names.push_back(f.name);
    // Comparing vectors checks the order as well as the names, so reordering the icons fails here.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Mahjong_Classic1", "Mahjong_Classic0", "Mahjong_Character",
                                        "Mahjong_Fruit", "Mahjong_Nature"}));
    auto ui = Index("UI");
    ASSERT_TRUE(ui.has_value());
    std::set<std::string> uiNames;
    // The insert reports false for a name already in the set, which catches duplicates.
    for (const auto& f : ui->frames) EXPECT_TRUE(uiNames.insert(f.name).second) << f.name;
    EXPECT_TRUE(uiNames.count("img_mahjong_mudium"));

    for (int m = 1; m <= 12; ++m) {
        auto pieces = Index("Pictures/" + std::to_string(m));
        ASSERT_TRUE(pieces.has_value()) << m;
        // Has to stop the test on a wrong count, because the loop below indexes frames up to 29
        // unchecked.
        ASSERT_EQ(pieces->frames.size(), 30u) << m;
        // Piece names count from one, unlike the skin faces: frame 0 is named 1 and frame 29 is
        // named 30.
        for (int d = 1; d <= 30; ++d) EXPECT_EQ(pieces->frames[d - 1].name, std::to_string(d));
    }
    // The counter runs on across the sets instead of restarting: Map_4 holds 0 to 299, Map_5
    // starts at 300 and Map_7 ends at 1199.
    int maps = 0;
    for (int set = 4; set <= 7; ++set) {
        auto index = Index("MahjongMap/Map_" + std::to_string(set));
        ASSERT_TRUE(index.has_value()) << set;
        EXPECT_EQ(index->frames.size(), 300u) << set;
        for (const auto& f : index->frames) EXPECT_EQ(f.name, std::to_string(maps++));
    }
    EXPECT_EQ(maps, 1200);
}

TEST_F(GeneratedArt, SoundsAreRealFiles) {
    fs::path dir = root_ / "StreamingAssets" / "Sound";
    if (!fs::exists(dir)) GTEST_SKIP() << "sox was not available to this build";
    for (const char* name : {"btn_click.mp3", "pickup.mp3", "match.mp3", "mismatch.mp3",
                             "congratulation.mp3", "getstar.mp3", "newrecord.mp3", "bgm.mp3"}) {
        ASSERT_TRUE(fs::exists(dir / name)) << name;
        std::ifstream in(dir / name, std::ios::binary);
        // Zeroed so that a file shorter than three bytes fails the signature check instead of
        // comparing leftover memory.
        char head[3] = {};
        in.read(head, 3);
        // An MP3 starts with an ID3 tag or a frame sync.
        bool mp3 = (head[0] == 'I' && head[1] == 'D' && head[2] == '3') ||
                   (static_cast<unsigned char>(head[0]) == 0xFF &&
                    (static_cast<unsigned char>(head[1]) & 0xE0) == 0xE0);
        EXPECT_TRUE(mp3) << name;
        EXPECT_GT(fs::file_size(dir / name), 2000u) << name;
    }
    // At 128 kbit/s a second takes 16000 bytes, so 48 s come to about 768000; the bound leaves
    // room and still fails a track cut below roughly 19 s.
    EXPECT_GT(fs::file_size(dir / "bgm.mp3"), 300000u);  // about 48 s at 128 kbit/s
}

}  // namespace
}  // namespace engine::art
