// Writing pictures to files through SDL_image, for tools that make images without a window.
#include "engine/sdl/ImageWrite.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba,
              std::string& error) {
    if (width <= 0 || height <= 0 || rgba == nullptr) {
        error = "empty picture";
        return false;
    }
    // The surface only borrows the pixels; SDL does not write through it here.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) error = IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
