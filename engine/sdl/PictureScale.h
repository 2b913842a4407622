// Pictures decoded at the size they are drawn: how large a draw shows its picture file, the
// decoding scale that follows from it, and the resampling of a decoded picture to that scale.
#pragma once

#include "engine/Math.h"
#include "engine/ui/DrawList.h"

struct SDL_Surface;

namespace engine::sdl {

// Screen pixels per pixel of the picture file that cmd draws, placed as it is and mapped by
// scaleFactor (screen pixels per scene unit); 0 when the draw says nothing about it (no picture,
// or a plain fill of at most kFillSide pixels a side, which looks the same at any scale).
// fileSize is the picture file's size in pixels (raw images; sprites measure in their rect).
inline constexpr float kFillSide = 16;
float DrawnScale(const ui::DrawCmd& cmd, float scaleFactor, Vec2 fileSize);

// The scale a picture is decoded at for a draw of `drawn` screen pixels per file pixel: at
// least the canvas's own scale (sprites are made one pixel per unit, so that is the size most
// draws show them at, and a picture first drawn while it grows in is not decoded tiny), rounded
// up to an eighth so that small changes of the window do not decode again, and never above 1.
float DecodeScale(float drawn, float canvasScale);

// A picture decoded at `scale` is decoded again, larger, for draws that magnify it more than
// this (a scale tween's brief overshoot stays below it).
inline constexpr float kMagnifyLimit = 1.25f;

// A copy of surface resampled to scale (0 < scale < 1) with an area filter that weighs colour by
// alpha (so transparent gutters do not darken the edges of what they border), in RGBA32; null
// when it cannot be made. The surface is not freed.
SDL_Surface* ScaledSurface(SDL_Surface* surface, float scale);

}  // namespace engine::sdl
