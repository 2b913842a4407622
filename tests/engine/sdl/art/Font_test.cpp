// Font rendering for the art tool: tile glyphs, colour emoji, failures.
#include "engine/sdl/art/Font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/sdl/art/FontPaths.h"

namespace engine::art {
namespace {

// Counts pixels with alpha above 128, so the faint edge of an antialiased glyph adds nothing; an
// image with no rows gives 0.
int InkedPixels(const Image& img) {
    int n = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) n += img.At(x, y).a > 128;
    return n;
}

// Null means either no path for the role or a failed open, and callers skip on both. The skip
// stays with them because GTEST_SKIP returns only from the function it is written in.
std::unique_ptr<Font> OpenOrSkip(FontRole role, int size) {
    std::string path = BuiltInFontPath(role);
    if (path.empty()) return nullptr;
    return Font::Open(path, size);
}

TEST(Font, MahjongTileGlyphsRenderInk) {
    for (FontRole role : {FontRole::Symbols, FontRole::Symbola}) {
        auto font = OpenOrSkip(role, 64);
        // This leaves the whole test, so a missing first font means the second role is not tried.
        if (!font) GTEST_SKIP() << "symbol font not installed";
        for (char32_t cp :
             {char32_t{0x1F000}, char32_t{0x1F007}, char32_t{0x1F021}, char32_t{0x1F029}}) {
            EXPECT_TRUE(font->HasGlyph(cp));
            Image g = font->RenderGlyph(cp, Color::Black());
            EXPECT_GT(InkedPixels(g), 50) << std::hex << static_cast<uint32_t>(cp);
        }
    }
}

TEST(Font, ColourEmojiKeepTheirColours) {
    auto font = OpenOrSkip(FontRole::Emoji, 109);
    if (!font) GTEST_SKIP() << "emoji font not installed";
    // A red apple drawn "in white" must still come out mostly red.
    Image apple = font->RenderGlyph(0x1F34E, Color::White());
    ASSERT_GT(InkedPixels(apple), 1000);
    int red = 0;
    for (int y = 0; y < apple.Height(); ++y)
        for (int x = 0; x < apple.Width(); ++x) {
            Pixel p = apple.At(x, y);
            // The alpha bound is stricter than the one in InkedPixels, so red pixels are a subset
            // of the inked ones. A glyph tinted white would have g and b near 255 and count as
            // none.
            red += p.a > 200 && p.r > 150 && p.g < 100 && p.b < 100;
        }
    EXPECT_GT(red, InkedPixels(apple) / 3);
}

TEST(Font, CollectionFaceIsChosenByFamily) {
    std::string path = BuiltInFontPath(FontRole::Cjk);
    if (path.empty()) GTEST_SKIP() << "CJK font not installed";
    auto font = Font::OpenFamily(path, 48, " SC");
    ASSERT_TRUE(font);
    EXPECT_NE(font->FamilyName().find(" SC"), std::string::npos) << font->FamilyName();
    EXPECT_GT(InkedPixels(font->RenderText("福", Color::Black())), 100);
}

TEST(Font, FailuresGiveNothingAndALogLine) {
    std::vector<std::string> errors;
    // The sink holds errors by reference, so it has to be removed before that vector goes away.
    // The checks up to the removal are EXPECTs, which let the cleanup run even when one fails.
    int sink = AddLogSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    SetLogToStderr(false);
    EXPECT_EQ(Font::Open("/nonexistent/font.ttf", 20), nullptr);

    auto garbage = std::filesystem::temp_directory_path() / "jl_art_not_a_png.png";
    std::ofstream(garbage) << "not a picture";
    EXPECT_TRUE(LoadPng(garbage.string()).Empty());
    std::filesystem::remove(garbage);
    EXPECT_FALSE(SavePng(Image(), "/nonexistent/dir/x.png"));
    SetLogToStderr(true);
    RemoveLogSink(sink);
    // One line for each failed call: font open, picture load, picture save.
    EXPECT_EQ(errors.size(), 3u);

    if (auto font = OpenOrSkip(FontRole::Ui, 20)) {
        EXPECT_FALSE(font->HasGlyph(0x1F000));
        EXPECT_TRUE(font->RenderGlyph(0x1F000, Color::Black()).Empty());
        EXPECT_TRUE(font->RenderText("", Color::Black()).Empty());
    }
}

}  // namespace
}  // namespace engine::art
