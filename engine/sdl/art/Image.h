// A software RGBA picture and the compositing, resampling and filtering the art tool paints with.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine::art {

// One pixel as stored: 8-bit channels, straight (not premultiplied) alpha, bytes R, G, B, A.
struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

// Integer rectangle in pixels, y growing downwards (picture coordinates, unlike engine::Rect).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = Color::Clear());

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }

    Pixel& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Pixel& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    // Out-of-range reads give a transparent pixel.
    Pixel Get(int x, int y) const;
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(pixels_.data()); }
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(pixels_.data()); }

    // Source-over of colour c with its alpha scaled by coverage (0..1). Out of range is ignored.
    void Blend(int x, int y, Color c, float coverage = 1.0f);
    void Set(int x, int y, Color c);
    void Clear(Color c = Color::Clear());

private:
    int width_ = 0, height_ = 0;
    std::vector<Pixel> pixels_;
};

// The helpers below run per pixel, so they live here to be inlined.
inline uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
inline Color ToColor(Pixel p) {
    return Color::FromRgba8(p.r, p.g, p.b, p.a);
}
inline Pixel ToPixel(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// Colour helpers: t = 0 gives a, t = 1 gives b.
inline Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
inline Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}
// Towards white (amount > 0) or black (amount < 0).
inline Color Shade(Color c, float amount) {
    Color target = amount >= 0 ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
    return Mix(c, target, std::fabs(amount));
}

inline void Image::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (sa <= 0) return;
    Pixel& d = At(x, y);
    if (sa >= 1.0f || d.a == 0) {
        d = ToPixel(WithAlpha(c, sa));
        return;
    }
    float da = d.a / 255.0f;
    float keep = da * (1 - sa) / 255.0f;
    float oa = sa + da * (1 - sa);
    float inv = 1 / oa;
    d.r = ToByte((c.r * sa + d.r * keep) * inv);
    d.g = ToByte((c.g * sa + d.g * keep) * inv);
    d.b = ToByte((c.b * sa + d.b * keep) * inv);
    d.a = ToByte(oa);
}

// Source-over of src onto dst with its top-left at (x, y); opacity scales src's alpha.
void Blit(Image& dst, const Image& src, int x, int y, float opacity = 1.0f);
// Like Blit, but src's colour channels are multiplied by tint.
void BlitTinted(Image& dst, const Image& src, int x, int y, Color tint);
// Draws src scaled into the rectangle (x, y, w, h) (fractional), area-averaged when shrinking and
// bilinear when enlarging, so downscaled emoji and glyphs stay smooth.
void BlitScaled(Image& dst, const Image& src, float x, float y, float w, float h,
                float opacity = 1.0f);
// A resampled copy of src at w x h.
Image Resize(const Image& src, int w, int h);
// Copy of a region (clipped to the image).
Image Crop(const Image& src, PixelRect r);
// Smallest rectangle holding every pixel with alpha above threshold (0..255); empty if none.
PixelRect OpaqueBounds(const Image& src, int threshold = 0);

// Replaces every pixel's colour by paint(Vec2 centre) and multiplies its alpha by the paint's
// alpha, keeping the coverage: used to colour monochrome glyphs with gradients.
template <class Paint>
void Recolor(Image& img, Paint paint) {
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            Pixel& p = img.At(x, y);
            if (p.a == 0) continue;
            Color c = paint(Vec2{x + 0.5f, y + 0.5f});
            float a = p.a / 255.0f * c.a;
            c.a = a;
            p = ToPixel(c);
        }
    }
}

// Separable box blur, three passes (close to a Gaussian of sigma ~ radius / 1.7). Blurs colour and
// alpha in premultiplied form so transparent pixels do not darken the edges.
void Blur(Image& img, int radius);
// A shadow picture: src's alpha, blurred, in colour c, on a canvas grown by pad on every side.
Image ShadowOf(const Image& src, int radius, Color c, int pad);
// Returns src on a larger canvas, with its top-left at (pad, pad).
Image Pad(const Image& src, int pad);

}  // namespace engine::art
