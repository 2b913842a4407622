// The tile picture: its geometry on the board grid and the bodies of the five skins.
#pragma once

#include "tools/art/Art.h"

namespace art {

// A tile picture is kTileW x kTileH. Its face (the top surface) is the board footprint of
// 80 x 114 units at (kEdge, 0); the body shows kEdge px below and to the left of it, so a tile's
// left and lower neighbours, drawn over it, hide its body where tiles touch.
constexpr int kTileW = 88;
constexpr int kTileH = 122;
constexpr int kEdge = 8;
constexpr int kFaceX = kEdge, kFaceY = 0, kFaceW = 80, kFaceH = 114;
// Where face art goes: the face less its bevel.
constexpr int kArtX = kFaceX + 6, kArtY = kFaceY + 6, kArtW = kFaceW - 12, kArtH = kFaceH - 12;

struct TileStyle {
    Color faceTop, faceBottom;  // face gradient, top-left to bottom-right
    Color rim;                  // outline of the face
    Color sideLight, sideDark;  // the ivory block below the face, lit to shaded
    Color backLight, backDark;  // the coloured back of the tile
    float radius = 9;
    float ivoryDepth = 5;  // px of the edge that are ivory; the rest is the back colour
};

TileStyle ClassicStyle();     // ivory on jade: Classic I, Character and the default face
TileStyle ClassicTwoStyle();  // cream on amber gold: Classic II
TileStyle FruitStyle();       // ivory on honey wood
TileStyle NatureStyle();      // pale mint on deep jade

// An empty tile of the style: body, edge and bevelled face.
Image TileBody(const TileStyle& style);
// Overlays the size of a tile picture: the selection mark and the hint glow.
Image TileSelectMask();
Image TileHintMask();
// The default face: a blank tile with a faint emblem.
Image DefaultTileFace();

}  // namespace art
