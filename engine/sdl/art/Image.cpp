// Software RGBA picture: compositing, resampling and blurring.
#include "engine/sdl/art/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::art {

namespace {

// Weights of the source samples that make up each destination sample along one axis: a box of
// width max(1, scale) in source pixels, integrated over the piecewise-constant source. This is
// bilinear interpolation when enlarging and area averaging when shrinking.
struct Tap {
    int index;
    float weight;
};

// Entry i holds the taps for destination pixel first + i. Enlarging 2 to 4 from origin 0, pixel 1
// has its centre at 0.75 and covers 0.25..1.25, giving weights 0.75 and 0.25. Shrinking 4 to 2,
// pixel 0 covers 0..2, giving 0.5 and 0.5.
std::vector<std::vector<Tap>> AxisTaps(int srcSize, float dstOrigin, float dstSize, int first,
                                       int count) {
    std::vector<std::vector<Tap>> taps(static_cast<size_t>(std::max(count, 0)));
    if (dstSize <= 0 || srcSize <= 0) return taps;
    float scale = srcSize / dstSize;
    float width = std::max(1.0f, scale);
    for (int i = 0; i < count; ++i) {
        float u = (first + i + 0.5f - dstOrigin) * scale;
        float lo = u - width / 2, hi = u + width / 2;
        int j0 = static_cast<int>(std::floor(lo)), j1 = static_cast<int>(std::ceil(hi));
        // Samples off the source are dropped without rescaling the rest, so weights near an edge
        // add up to less than 1 and the edge fades: pixel 0 of the 2 to 4 case gets just 0.75.
        for (int j = std::max(j0, 0); j < std::min(j1, srcSize); ++j) {
            float overlap = std::min(hi, j + 1.0f) - std::max(lo, static_cast<float>(j));
            if (overlap > 0) taps[i].push_back({j, overlap / width});
        }
    }
    return taps;
}

// Colour multiplied by alpha, all in 0..1. Averages are taken in this form so that the hidden
// colour of transparent pixels does not bleed into their neighbours.
struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};

Premul ToPremul(Pixel p) {
    float a = p.a / 255.0f;
    return {p.r / 255.0f * a, p.g / 255.0f * a, p.b / 255.0f * a, a};
}

Color FromPremul(Premul p) {
    // Avoids dividing by an alpha of almost zero, where no colour can be recovered.
    if (p.a <= 1e-6f) return Color::Clear();
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

// One running-average pass along rows or columns, in place. The cost per pixel does not grow with
// the radius, because the window sum is updated and not recomputed.
void BoxPass(std::vector<Premul>& buf, int w, int h, int radius, bool horizontal) {
    int n = horizontal ? w : h, lines = horizontal ? h : w;
    size_t step = horizontal ? 1 : static_cast<size_t>(w);
    std::vector<Premul> line(static_cast<size_t>(n));
    float inv = 1.0f / (2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        size_t base = horizontal ? static_cast<size_t>(l) * w : static_cast<size_t>(l);
        // The line is copied first, since the writes below would otherwise feed blurred values
        // back into the sum.
        for (int i = 0; i < n; ++i) line[i] = buf[base + i * step];
        Premul sum;
        auto add = [&](int i, float sign) {
            // Samples past the ends count as transparent, yet the divisor stays 2 * radius + 1, so
            // the picture fades towards its borders.
            if (i < 0 || i >= n) return;
            sum.r += sign * line[i].r;
            sum.g += sign * line[i].g;
            sum.b += sign * line[i].b;
            sum.a += sign * line[i].a;
        };
        for (int i = -radius; i <= radius; ++i) add(i, 1);
        for (int i = 0; i < n; ++i) {
            buf[base + i * step] = {sum.r * inv, sum.g * inv, sum.b * inv, sum.a * inv};
            add(i - radius, -1);
            add(i + radius + 1, 1);
        }
    }
}

}  // namespace

// Negative sizes become zero. The pixel count is computed from the clamped members, so both must
// be declared before pixels_ in the class.
Image::Image(int width, int height, Color fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, ToPixel(fill)) {}

Pixel Image::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return At(x, y);
}

void Image::Set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    At(x, y) = ToPixel(c);
}

void Image::Clear(Color c) {
    std::fill(pixels_.begin(), pixels_.end(), ToPixel(c));
}

void Blit(Image& dst, const Image& src, int x, int y, float opacity) {
    BlitTinted(dst, src, x, y, Color{1, 1, 1, opacity});
}

void BlitTinted(Image& dst, const Image& src, int x, int y, Color tint) {
    // Clips in source coordinates: y = -3 starts at source row 3, and y = 6 on a destination 10
    // high stops before row 4. The inner loops then need no bounds tests of their own.
    int y0 = std::max(0, -y), y1 = std::min(src.Height(), dst.Height() - y);
    int x0 = std::max(0, -x), x1 = std::min(src.Width(), dst.Width() - x);
    for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
            Pixel p = src.At(sx, sy);
            if (p.a == 0) continue;
            Color c = ToColor(p);
            // The tint's colour multiplies the source colour, while its alpha goes in separately
            // as the opacity; Blit relies on this by passing white.
            dst.Blend(x + sx, y + sy, {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a}, tint.a);
        }
    }
}

void BlitScaled(Image& dst, const Image& src, float x, float y, float w, float h, float opacity) {
    if (src.Empty() || w <= 0 || h <= 0) return;
    // Source pixels per destination pixel, so above 1 means shrinking. Enlarging 10 to 40 gives
    // 0.25 and a pad of 4 destination pixels; when shrinking the pad is 1.
    float scaleX = src.Width() / w, scaleY = src.Height() / h;
    // Destination pixels whose sample footprint can reach the source.
    float padX = std::max(1.0f, scaleX) / scaleX, padY = std::max(1.0f, scaleY) / scaleY;
    int dx0 = std::max(0, static_cast<int>(std::floor(x - padX)));
    int dx1 = std::min(dst.Width(), static_cast<int>(std::ceil(x + w + padX)));
    int dy0 = std::max(0, static_cast<int>(std::floor(y - padY)));
    int dy1 = std::min(dst.Height(), static_cast<int>(std::ceil(y + h + padY)));
    if (dx1 <= dx0 || dy1 <= dy0) return;
    // The filter is separable, so each axis's taps are worked out once and their weights
    // multiplied per pixel. Both lists start at the clipped corner, hence the dx - dx0 and dy -
    // dy0 indexing.
    auto tapsX = AxisTaps(src.Width(), x, w, dx0, dx1 - dx0);
    auto tapsY = AxisTaps(src.Height(), y, h, dy0, dy1 - dy0);
    for (int dy = dy0; dy < dy1; ++dy) {
        const auto& ty = tapsY[dy - dy0];
        if (ty.empty()) continue;
        for (int dx = dx0; dx < dx1; ++dx) {
            const auto& tx = tapsX[dx - dx0];
            if (tx.empty()) continue;
            Premul acc;
            for (const Tap& a : ty) {
                for (const Tap& b : tx) {
                    Premul p = ToPremul(src.At(b.index, a.index));
                    float wgt = a.weight * b.weight;
                    acc.r += p.r * wgt;
                    acc.g += p.g * wgt;
                    acc.b += p.b * wgt;
                    acc.a += p.a * wgt;
                }
            }
            if (acc.a <= 0) continue;
            dst.Blend(dx, dy, FromPremul(acc), opacity);
        }
    }
}

// A zero or negative size gives an empty picture, as the constructor clamps it and BlitScaled
// returns early.
Image Resize(const Image& src, int w, int h) {
    Image out(w, h);
    BlitScaled(out, src, 0, 0, static_cast<float>(w), static_cast<float>(h));
    return out;
}

// Parts of r outside the source are cut off, not filled, so the result can be smaller than asked:
// x = -2 with width 10 gives at most 8 columns.
Image Crop(const Image& src, PixelRect r) {
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int x1 = std::min(r.x + r.w, src.Width()), y1 = std::min(r.y + r.h, src.Height());
    if (x1 <= x0 || y1 <= y0) return {};
    Image out(x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) out.At(x - x0, y - y0) = src.At(x, y);
    return out;
}

PixelRect OpaqueBounds(const Image& src, int threshold) {
    // Starts inside out so that the first pixel found sets all four sides; x1 still at -1
    // afterwards means nothing passed the threshold.
    int x0 = src.Width(), y0 = src.Height(), x1 = -1, y1 = -1;
    for (int y = 0; y < src.Height(); ++y) {
        for (int x = 0; x < src.Width(); ++x) {
            if (src.At(x, y).a <= threshold) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return {};
    // The limits are inclusive, hence the + 1: a single pixel at (3, 4) gives {3, 4, 1, 1}.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Three box passes in each direction come close to a Gaussian and spread a pixel up to 3 * radius
// each way. The picture keeps its size, so anything spread past the border is lost. Working in
// floats until the end avoids rounding after every pass.
void Blur(Image& img, int radius) {
    if (radius <= 0 || img.Empty()) return;
    int w = img.Width(), h = img.Height();
    std::vector<Premul> buf(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) buf[static_cast<size_t>(y) * w + x] = ToPremul(img.At(x, y));
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(buf, w, h, radius, true);
        BoxPass(buf, w, h, radius, false);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.At(x, y) = ToPixel(FromPremul(buf[static_cast<size_t>(y) * w + x]));
}

// Expects pad >= 0, because the copy is not clipped.
Image Pad(const Image& src, int pad) {
    Image out(src.Width() + 2 * pad, src.Height() + 2 * pad);
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) out.At(x + pad, y + pad) = src.At(x, y);
    return out;
}

// Keeps only the source's alpha, scaled by that of c: 128 with c.a = 0.5 gives about 0.25. The
// shape sits at (pad, pad), so drawing the result at (x - pad, y - pad) lines it up with a source
// at (x, y). A pad of 3 * radius holds the full blur.
Image ShadowOf(const Image& src, int radius, Color c, int pad) {
    Image out(src.Width() + 2 * pad, src.Height() + 2 * pad);
    for (int y = 0; y < src.Height(); ++y) {
        for (int x = 0; x < src.Width(); ++x) {
            uint8_t a = src.At(x, y).a;
            if (a) out.At(x + pad, y + pad) = ToPixel(WithAlpha(c, c.a * a / 255.0f));
        }
    }
    Blur(out, radius);
    return out;
}

}  // namespace engine::art
