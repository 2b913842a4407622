// Pictures of layouts for designers: tiles drawn layer over layer, each layer offset.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/levels/Layout.h"

namespace levels {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

// One layout. Tiles are coloured by layer; free tiles (by the game's rule) are drawn lighter.
Image RenderLayout(const Layout& layout);

// Several layouts side by side in rows of `columns` pictures.
Image RenderSheet(const std::vector<Layout>& layouts, int columns);

}  // namespace levels
