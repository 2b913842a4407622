// Writing pictures to files through SDL_image, for tools that make images without a window.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Writes a width x height RGBA picture (rows top to bottom, 4 bytes per pixel) as a PNG file.
// False with a message in error when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba,
              std::string& error);

}  // namespace engine
