// The software-rendered offscreen target and PNG writing through SDL_image.
#include "engine/sdl/Offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/Renderer.h"

namespace engine::sdl {

// Pairs a 32-bit surface in memory with an SDL software renderer that draws into it, and a
// Renderer that turns draw lists into SDL calls. Render builds a scene's list and hands it to
// Draw; At and SavePng then read the pixels straight from the surface. If SDL cannot create the
// renderer, renderer_ stays null and Draw does nothing.
OffscreenTarget::OffscreenTarget(int width, int height, std::shared_ptr<FontLibrary> fonts)
    : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        LogError(std::string("Offscreen: cannot make a software renderer: ") + SDL_GetError());
        return;
    }
    if (!fonts) fonts = std::make_shared<FontLibrary>();
    drawer_ = std::make_unique<Renderer>(renderer_, std::move(fonts));
}

OffscreenTarget::~OffscreenTarget() {
    // The drawer's textures belong to renderer_, and renderer_ draws into surface_, so they are
    // released in this order.
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenTarget::Render(Scene& scene) {
    ui::BuildDrawList(scene, cmds_);
    ui::ScreenMapping mapping = ui::CurrentScreenMapping();
    mapping.pixelSize = {static_cast<float>(width_), static_cast<float>(height_)};
    Draw(cmds_, mapping);
}

void OffscreenTarget::Draw(const std::vector<ui::DrawCmd>& cmds, const ui::ScreenMapping& mapping) {
    if (!renderer_) return;
    drawer_->Draw(cmds, mapping);
    // SDL queues render commands; without the flush the surface could still lack the latest ones
    // when it is read.
    SDL_RenderFlush(renderer_);
}

Rgba OffscreenTarget::At(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 255};
    // Rows are pitch bytes apart, which may be more than width * 4.
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + x * 4, sizeof value);
    Rgba c;
    SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool OffscreenTarget::SavePng(const std::string& path) const {
    if (!surface_) return false;
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        LogError("Screenshot: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

bool SavePixelsPng(const std::string& path, int width, int height, const std::uint8_t* rgba) {
    // The surface borrows the caller's pixels without copying, so freeing it leaves rgba alone;
    // saving only reads through the const_cast pointer.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        LogError(std::string("Screenshot: ") + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) LogError("Screenshot: cannot write " + path + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine::sdl
