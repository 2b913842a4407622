// Letters and digits: single bold glyphs, then short words in a lighter face.
#include <array>
#include <string>
#include <string_view>

#include "tools/levels/ThemeBuilders.h"

namespace levels::themes {

namespace {

// A 5 by 7 face: each string is one row, '#' a pixel.
struct Glyph {
    char ch;
    std::array<std::string_view, 7> rows;
};

constexpr std::array<Glyph, 36> kFont{{
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"}},
    {'J', {"#####", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", " # # ", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"}},
    {'X', {"#   #", " # # ", " # # ", "  #  ", " # # ", " # # ", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "# #  ", "  #  ", "  #  ", "  #  ", "#####"}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#### ", "    #", "    #", " ### ", "    #", "    #", "#### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {" ### ", "#    ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "    #", " ### "}},
}};

// Level texts in pack order: the alphabet, the digits, then two- and three-character words.
constexpr std::array<std::string_view, 60> kTexts{
    "A",   "B",   "C",   "D",   "E",   "F",   "G",   "H",   "I",   "J",   "K",   "L",
    "M",   "N",   "O",   "P",   "Q",   "R",   "S",   "T",   "U",   "V",   "W",   "X",
    "Y",   "Z",   "0",   "1",   "2",   "3",   "4",   "5",   "6",   "7",   "8",   "9",
    "GO",  "UP",  "OK",  "HI",  "NO",  "ON",  "ME",  "WE",  "OX",  "24",  "99",  "42",
    "SUN", "JOY", "WIN", "TOP", "FUN", "ACE", "ZEN", "SKY", "ART", "BIG", "100", "365"};

const Glyph* Find(char ch) {
    for (const Glyph& g : kFont) {
        if (g.ch == ch) return &g;
    }
    return nullptr;
}

}  // namespace

int LetterTextCount() {
    return static_cast<int>(kTexts.size());
}

Figure BuildLetter(int variant, double /*scale*/, Rng& rng, const Style& style) {
    const std::string_view text = kTexts[variant % kTexts.size()];
    const bool single = text.size() == 1;
    // Singles: each pixel two tiles wide and one high, so the glyph fills the board. Words:
    // one tile per pixel and one tile between letters, so every letter keeps the same grid.
    const int pixelCols = single ? 4 : 2;
    const int glyphCols = 5 * pixelCols;
    const int gap = 2;
    const int count = static_cast<int>(text.size());
    const int width = count * glyphCols + (count - 1) * gap;
    const int left = (kCellColumns - 1 - width) / 2;
    const int top = (kCellRows - 14) / 2;
    Mask mask;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const Glyph* g = Find(text[k]);
        if (g == nullptr) continue;
        const int x0 = left + static_cast<int>(k) * (glyphCols + gap);
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 5; ++c) {
                if (g->rows[r][c] != '#') continue;
                for (int i = 0; i < 2; ++i) {
                    for (int j = 0; j < pixelCols; ++j)
                        mask.Set(top + 2 * r + i, x0 + c * pixelCols + j, true);
                }
            }
        }
    }
    // Letters are not mirror images of themselves, so the figure is built without mirroring.
    Figure f(false);
    f.Add(0, mask, Tiling::Grid, top & 1, left & 1);
    // Relief: singles get the glyph doubled, then a ridge half a tile off along their two-tile
    // strokes; words (one-tile strokes) are stacked straight. Later levels stand taller.
    const int layers = single ? (variant < 13 ? 2 : 3) : (count == 2 ? 4 : 2);
    for (int layer = 1; layer < std::min(layers, style.maxLayers); ++layer) {
        const bool ridge = single && layer >= 2 && rng.Chance(0.5 + style.offsetShare);
        if (kit::AddLay(f, layer, mask, ridge ? kit::Lay::OffsetColumns : kit::Lay::Straight) ==
            0) {
            break;
        }
    }
    return f;
}

}  // namespace levels::themes
