// The faces of the tile skins, in the sheets' order: what the art draws on each face, the name a
// player hears, the short label in a tile's corner and the index the Classic II art prints. The
// art tool, the spoken names and the corner labels all read this one table.
#pragma once

#include <array>
#include <span>
#include <string>

namespace rules {

constexpr int kFaceCount = 42;
constexpr int kSkinCount = 5;

struct Face {
    char32_t codePoint;  // the sign the art draws: a Mahjong Tiles tile, a CJK sign or an emoji
    const char* name;    // as heard: "Bamboo 3", "Red Dragon", "Watermelon"
    const char* label;   // the corner label, at most seven letters: "B3", "Rd", "WMelon"
    // The small index the Classic II art prints in a tile's corner: a suit tile's number, a
    // wind's letter ("3", "E"); empty on the dragons, flowers, seasons and the other skins.
    const char* artIndex = "";

    // The sign as UTF-8 text.
    std::string Utf8() const;
};

// The faces of skin 0..4 (the skins' order: the two classic skins share the mahjong faces), by
// face number; empty outside.
std::span<const Face> SkinFaces(int skin);
// One face of a skin, or null outside the table.
const Face* SkinFace(int skin, int face);

}  // namespace rules
