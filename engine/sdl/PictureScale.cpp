// Picture decoding scale and resampling (stb_image_resize's box filter, alpha-weighted).
#include "engine/sdl/PictureScale.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

// The browser build reaches the header through a plain include folder, where the library's
// functions this file does not call would be reported.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb/stb_image_resize.h>
#pragma GCC diagnostic pop

namespace engine::sdl {
namespace {

float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

float DrawnScale(const ui::DrawCmd& cmd, float scaleFactor, Vec2 fileSize) {
    float srcW = 0, srcH = 0;
    if (cmd.kind == ui::DrawKind::Sprite && cmd.sprite) {
        srcW = cmd.src.width;
        srcH = cmd.src.height;
    } else if (cmd.kind == ui::DrawKind::Texture && cmd.texture) {
        srcW = cmd.src.width * fileSize.x;
        srcH = cmd.src.height * fileSize.y;
    } else {
        return 0;
    }
    if (srcW <= kFillSide && srcH <= kFillSide) return 0;
    if (cmd.sliced && cmd.sprite) {
        // The corners of a nine-slice keep their size: what counts is the object's own scale,
        // in units per picture pixel of its insets.
        float unitsPerPixel = 1;
        const auto& px = cmd.sprite->border;
        for (int i = 0; i < 4; ++i)
            if (px[i] > 0) {
                unitsPerPixel = cmd.border[i] / px[i];
                break;
            }
        const float object =
            std::max(Length({cmd.world.a, cmd.world.b}), Length({cmd.world.c, cmd.world.d}));
        return object * unitsPerPixel * scaleFactor;
    }
    // Corners: bottom-left, bottom-right, top-right, top-left. A picture stretched along one
    // side only (a bar) shows its pixels as large as the other side draws them.
    const float across = Length(cmd.corners[1] - cmd.corners[0]) * scaleFactor;
    const float up = Length(cmd.corners[3] - cmd.corners[0]) * scaleFactor;
    return std::min(srcW > 0 ? across / srcW : 0.0f, srcH > 0 ? up / srcH : 0.0f);
}

float DecodeScale(float drawn, float canvasScale) {
    const float wanted = std::max(drawn, canvasScale);
    if (!(wanted < 1)) return 1;
    return std::clamp(std::ceil(wanted * 8 - 1e-4f) / 8, 0.125f, 1.0f);
}

SDL_Surface* ScaledSurface(SDL_Surface* surface, float scale) {
    if (!surface || !(scale > 0) || scale >= 1) return nullptr;
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    const int w = std::max(1, static_cast<int>(std::lround(rgba->w * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(rgba->h * scale)));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = out != nullptr;
    if (ok) {
        SDL_LockSurface(rgba);
        const auto* pixels = static_cast<const unsigned char*>(rgba->pixels);
        // An opaque picture (a background) needs no weighing by alpha, which costs a third of
        // the time.
        bool opaque = true;
        for (int y = 0; y < rgba->h && opaque; ++y) {
            const unsigned char* row = pixels + static_cast<size_t>(y) * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x)
                if (row[x * 4 + 3] != 255) {
                    opaque = false;
                    break;
                }
        }
        ok = stbir_resize_uint8_generic(
                 pixels, rgba->w, rgba->h, rgba->pitch, static_cast<unsigned char*>(out->pixels), w,
                 h, out->pitch, 4, opaque ? STBIR_ALPHA_CHANNEL_NONE : 3, 0, STBIR_EDGE_CLAMP,
                 STBIR_FILTER_BOX, STBIR_COLORSPACE_LINEAR, nullptr) == 1;
        SDL_UnlockSurface(rgba);
    }
    if (rgba != surface) SDL_FreeSurface(rgba);
    if (!ok && out) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    return out;
}

}  // namespace engine::sdl
