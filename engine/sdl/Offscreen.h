// Drawing a scene into memory with SDL's software renderer: screenshots of headless runs, pixel
// tests and the render benchmark. Needs no display.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/DrawList.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {
class Scene;
}

namespace engine::sdl {

class FontLibrary;
class Renderer;

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

class OffscreenTarget {
public:
    // A width x height picture; fonts are shared with the text measurer when given.
    OffscreenTarget(int width, int height, std::shared_ptr<FontLibrary> fonts = nullptr);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Builds the scene's draw list and draws it with the current screen mapping.
    void Render(Scene& scene);
    // Draws a prepared list.
    void Draw(const std::vector<ui::DrawCmd>& cmds, const ui::ScreenMapping& mapping);

    // A pixel of the last drawing (x right, y down from the top-left); black outside.
    Rgba At(int x, int y) const;
    // Writes the picture as PNG; false (and a log line) on failure.
    bool SavePng(const std::string& path) const;

    Renderer& renderer() { return *drawer_; }
    const std::vector<ui::DrawCmd>& lastDrawList() const { return cmds_; }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Renderer> drawer_;
    std::vector<ui::DrawCmd> cmds_;
};

// Writes rows of RGBA pixels (top row first) as a PNG file.
bool SavePixelsPng(const std::string& path, int width, int height, const std::uint8_t* rgba);

}  // namespace engine::sdl
