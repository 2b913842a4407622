// Pictures: a named rectangle of an atlas image, and the ordered sets they are loaded in.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct SpriteData {
    std::string name;
    std::string atlasPath;  // file path of the atlas image (the renderer loads it on first use)
    Rect rect;              // pixel rectangle in the atlas, y down from the atlas's top-left
    std::array<float, 4> border{0, 0, 0, 0};  // nine-slice insets: left, bottom, right, top
    Vec2 pivot{0.5f, 0.5f};
    bool HasBorder() const {
        return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0;
    }
};

// Sprites are shared and immutable; null means "no picture".
using Sprite = std::shared_ptr<const SpriteData>;

// A picture loaded whole from an image file at run time (a raw image's texture).
struct TextureData {
    std::string path;
    int width = 0, height = 0;
};
using Texture = std::shared_ptr<const TextureData>;

}  // namespace engine
