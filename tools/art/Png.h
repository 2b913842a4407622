// A quick PNG writer for the art tool: light zlib compression, because the build runs the tool on
// every change and most of its time went into compressing pictures.
#pragma once

#include <string>

#include "engine/sdl/art/Image.h"

namespace art {

// RGBA, 8 bits per channel. Logs and returns false when the file cannot be written.
bool WritePngFast(const engine::art::Image& img, const std::string& path);

}  // namespace art
