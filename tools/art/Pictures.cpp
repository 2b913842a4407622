// The twelve monthly reward pictures, painted from shapes and gradients, each cut into 30 pieces.
#include <cmath>
#include <functional>
#include <random>
#include <thread>

#include "engine/Log.h"
#include "tools/art/Art.h"
#include "tools/art/Png.h"

namespace art {

using namespace engine::art;

namespace {

constexpr int kPicW = 600, kPicH = 720;
// The pieces cover the picture exactly: 5 * 120 = 600 and 6 * 120 = 720. Change these together
// with the picture size.
constexpr int kPieceCols = 5, kPieceRows = 6, kPiece = 120;

Color H(uint32_t hex) {
    return Color::FromHex(hex);
}

// Sets every pixel from a colour function (opaque sky and ground layers).
void Paint(Image& img, const std::function<Color(Vec2)>& fn) {
    // The function is sampled at pixel centres and its colour is blended, not stored, so a
    // translucent result tints what is already there. May's light lines and July's milky way rely
    // on this.
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) img.Blend(x, y, fn({x + 0.5f, y + 0.5f}));
}

// The colour depends on y alone, so the gradient is evaluated once per row. Stops run from 0 at y0
// to 1 at y1: with the defaults, a stop at 0.75 lies at y = 540.
void Sky(Image& img, std::vector<Stop> stops, float y0 = 0, float y1 = kPicH) {
    Linear g({0, y0}, {0, y1}, std::move(stops));
    for (int y = 0; y < img.Height(); ++y) {
        Color c = g(Vec2{0, y + 0.5f});
        for (int x = 0; x < img.Width(); ++x) img.Blend(x, y, c);
    }
}

// A glowing disc: sun or moon.
void Orb(Image& img, Vec2 c, float r, Color core, Color glow, float glowSize) {
    // The glow goes first so that the disc covers its bright middle. It fades to nothing at r *
    // glowSize, which for a radius of 42 and a size of 4 is 168 pixels.
    Fill(img, Circle{c.x, c.y, r * glowSize},
         Radial(c, r * glowSize,
                {{0, WithAlpha(glow, 0.55f)},
                 {0.35f, WithAlpha(glow, 0.25f)},
                 {1, WithAlpha(glow, 0)}}));
    // The highlight sits up and to the left of the centre. The farthest point of the rim is then
    // about 1.42 r away, so a gradient of 1.4 r spans nearly the whole disc.
    Fill(img, Circle{c.x, c.y, r},
         Radial({c.x - r * 0.3f, c.y - r * 0.3f}, r * 1.4f, Shade(core, 0.4f), core));
}

// The seed fixes the sequence of draws, so a picture does not change from run to run. Adding or
// reordering a draw moves all later stars.
void Stars(Image& img, int count, float yMax, int seed, float alpha = 1) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    std::uniform_real_distribution<float> ux(0, kPicW), uy(0, 1), us(0.5f, 1.6f), ua(0.3f, 1.0f);
    for (int i = 0; i < count; ++i) {
        float y = uy(rng);
        // Squaring crowds the stars towards the top: half of them fall in the upper quarter of
        // yMax, or above y = 95 when yMax is 380.
        y = y * y * yMax;
        float x = ux(rng), s = us(rng), a = ua(rng) * alpha;
        Fill(img, Circle{x, y, s}, WithAlpha(H(0xFFF8E0), a));
        // Sizes run from 0.5 to 1.6, so a little under a fifth of the stars get a halo.
        if (s > 1.4f)
            Fill(img, Circle{x, y, s * 3},
                 Radial({x, y}, s * 3, WithAlpha(H(0xFFF8E0), a * 0.35f),
                        WithAlpha(H(0xFFF8E0), 0)));
    }
}

// A mountain range: peaks of random height and steepness (sharp makes them pointed, otherwise
// rounded) with a little noise on the ridge, filled with a vertical gradient; the slopes facing
// left are lit. snow > 0 caps everything above the snow line, `snow` px below the highest peak.
void Range(Image& img, float baseY, float amp, float scale, int seed, Color top, Color bottom,
           bool sharp = false, float snow = 0, Color snowColor = Color::White()) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    std::uniform_real_distribution<float> u(0, 1);
    struct Peak {
        float x, h, slope;
    };
    std::vector<Peak> peaks;
    // Peaks start one scale left of the picture and go on past its right edge, so that slopes of
    // peaks outside still reach in. The spacing varies from 0.55 to 1.05 of scale.
    for (float x = -scale; x < img.Width() + scale; x += scale * (0.55f + 0.5f * u(rng)))
        peaks.push_back({x + (u(rng) - 0.5f) * scale * 0.3f, amp * (0.45f + 0.55f * u(rng)),
                         0.5f + 0.7f * u(rng)});
    // Returns the y of the ridge at x and stores how strongly the slope there is lit. The highest
    // peak at x wins, and a floor of a tenth of amp keeps wide gaps from dropping to the base. Y
    // grows downwards, so height is subtracted from baseY.
    auto profile = [&](float x, float* lit) {
        float best = amp * 0.1f;
        *lit = 0;
        for (const Peak& p : peaks) {
            // d is negative to the left of a peak. That makes -d / 6 positive there, so left
            // slopes are lit and right ones shaded, reaching full strength at a d of 6. Rounded
            // ranges get no side light.
            float d = (x - p.x) * p.slope;
            float h = sharp ? p.h - std::fabs(d) : p.h * std::exp(-d * d / (p.h * p.h * 0.9f));
            if (h > best) {
                best = h;
                *lit = sharp ? std::clamp(-d / 6, -1.0f, 1.0f) : 0.0f;
            }
        }
        return baseY - best - amp * 0.07f * (FractalNoise(x / 23.0f, seed * 1.3f, 3, seed) - 0.5f);
    };
    for (int x = 0; x < img.Width(); ++x) {
        float light = 0;
        float ridge = profile(x + 0.5f, &light);
        // Starts a row above the ridge, and cov gives the ridge row its partial coverage. With a
        // ridge at 100.3, row 99 gets 0, row 100 gets 0.7 and row 101 gets 1, which smooths the
        // edge.
        for (int y = std::max(0, static_cast<int>(ridge) - 1); y < img.Height(); ++y) {
            float cov = std::clamp(y + 1 - ridge, 0.0f, 1.0f);
            // Runs from 0 at the ridge towards 1 at the bottom. The + 1 keeps the divisor above
            // zero when the ridge falls on the bottom edge.
            float t = std::clamp((y - ridge) / (img.Height() - ridge + 1), 0.0f, 1.0f);
            // The square root brings the bottom colour in early: a quarter of the way down the mix
            // is already half. The side light below fades out over the same depth.
            Color c = Mix(top, bottom, std::sqrt(t));
            c = Shade(c, light * 0.07f * (1 - t));
            if (snow > 0) {
                // baseY - amp is the height of the tallest possible peak before ridge noise.
                // January's far range has its line near 440 - 240 + 120 = 320, made uneven by
                // noise, and the next step fades it over 4 pixels.
                float line = baseY - amp + snow +
                             18 * (FractalNoise(x / 9.0f, y / 30.0f, 2, seed + 5) - 0.5f);
                float s = std::clamp((line - y) / 4, 0.0f, 1.0f);
                if (s > 0) c = Mix(c, Shade(snowColor, light * 0.1f - 0.05f), s * 0.94f);
            }
            img.Blend(x, y, c, cov);
        }
    }
}

// Rolling hills: a smooth sine ridge.
void Hills(Image& img, float baseY, float amp, float wave, float phase, Color top, Color bottom) {
    for (int x = 0; x < img.Width(); ++x) {
        // The weights 0.6 and 0.4 add up to 1, so the ridge stays within amp of baseY. The second
        // wave is shorter by a factor of 0.47, which keeps the hills from looking regular.
        float ridge = baseY - amp * (0.6f * std::sin(x / wave + phase) +
                                     0.4f * std::sin(x / (wave * 0.47f) + phase * 2.3f));
        for (int y = std::max(0, static_cast<int>(ridge) - 1); y < img.Height(); ++y) {
            float cov = std::clamp(y + 1 - ridge, 0.0f, 1.0f);
            // The gradient is complete 160 pixels below the ridge, whatever the height of the
            // picture. Range stretches its own to the bottom edge instead.
            float t = std::clamp((y - ridge) / 160.0f, 0.0f, 1.0f);
            img.Blend(x, y, Mix(top, bottom, t), cov);
        }
    }
}

// A soft band of mist.
void Mist(Image& img, float y, float height, Color c, float alpha, int seed) {
    // height is measured to each side of y, so the band is twice that tall. At its edges the
    // falloff is exp(-3), about 0.05, so the cut hardly shows.
    for (int py = std::max(0, static_cast<int>(y - height));
         py < std::min(img.Height(), static_cast<int>(y + height)); ++py) {
        float d = (py - y) / height;
        float band = std::exp(-d * d * 3);
        for (int x = 0; x < img.Width(); ++x) {
            float n = FractalNoise(x / 120.0f, py / 40.0f, 3, seed);
            img.Blend(x, py, c, alpha * band * (0.5f + n));
        }
    }
}

// Water from y down: a gradient with horizontal ripples and an optional light path at lightX.
void Water(Image& img, float y0, Color top, Color bottom, float lightX, Color light, int seed) {
    // y0 must lie inside the picture: the loop starts there without clamping, and the division
    // below needs some height left under it.
    for (int y = static_cast<int>(y0); y < img.Height(); ++y) {
        float t = (y - y0) / (img.Height() - y0);
        for (int x = 0; x < img.Width(); ++x) {
            Color c = Mix(top, bottom, t);
            // Ripples grow from 30 by 2 pixels at the far edge to 90 by 8 at the bottom, which
            // gives the surface its depth.
            float ripple = ValueNoise(x / (30.0f + t * 60), y / (2.0f + t * 6), seed);
            c = Shade(c, (ripple - 0.5f) * 0.12f);
            // A negative lightX turns the light path off, as in March. Otherwise the path widens
            // from 20 to 160 pixels towards the viewer.
            if (lightX >= 0) {
                float spread = 20 + t * 140;
                float d = std::fabs(x - lightX) / spread;
                // Only the stronger ripples shine: a value below about 0.31 gives nothing and one
                // above about 0.94 the full glint. Squaring sharpens the sparkle.
                float glint =
                    std::exp(-d * d) * std::pow(std::clamp(ripple * 1.6f - 0.5f, 0.0f, 1.0f), 2);
                c = Mix(c, light, glint * 0.8f);
            }
            img.Blend(x, y, c);
        }
    }
}

void PineTree(Image& img, float x, float baseY, float h, Color c, Color snow = Color::Clear()) {
    Fill(img, RoundRect{x - h * 0.03f, baseY - h * 0.2f, h * 0.06f, h * 0.2f, 1}, Shade(c, -0.3f));
    // Four tiers are drawn from the top down, each wider and overlapping the one above. For h =
    // 100 they span 100 to 63, 80 to 46, 60 to 29 and 40 to 12 above the ground, which leaves the
    // foot of the trunk visible.
    for (int i = 0; i < 4; ++i) {
        float top = baseY - h + i * h * 0.2f, bot = baseY - h * 0.12f - (3 - i) * h * 0.04f;
        float w = h * (0.16f + i * 0.08f);
        Polygon tri{
            {{x, top}, {x + w, bot - (3 - i) * h * 0.13f}, {x - w, bot - (3 - i) * h * 0.13f}}};
        Fill(img, tri, c);
        // The default snow colour is clear, which skips the caps. A cap is cut to its tier because
        // near the tip it is wider than the tier: at h = 100 the top cap is 8.8 to each side, the
        // tier there about 6.9.
        if (snow.a > 0)
            Fill(img,
                 Intersect<Polygon, Grown<Polygon>>{Polygon{{{x, top},
                                                             {x + w * 0.55f, top + h * 0.16f},
                                                             {x - w * 0.55f, top + h * 0.16f}}},
                                                    {tri, 0}},
                 snow);
    }
}

void RoundTree(Image& img, float x, float baseY, float h, Color leaf, Color trunk, int seed) {
    Fill(img, Capsule{{x, baseY}, {x, baseY - h * 0.5f}, h * 0.05f}, trunk);
    std::mt19937 rng(static_cast<unsigned>(seed));
    std::uniform_real_distribution<float> u(-1, 1);
    for (int i = 0; i < 7; ++i) {
        // Crown centres lie between 0.44 and 0.8 of the height, so the discs hide the trunk's end
        // at 0.5.
        float cx = x + u(rng) * h * 0.22f, cy = baseY - h * 0.62f + u(rng) * h * 0.18f;
        float r = h * (0.2f + 0.06f * u(rng));
        Fill(img, Circle{cx, cy, r},
             Radial({cx - r * 0.4f, cy - r * 0.5f}, r * 1.6f, Shade(leaf, 0.25f),
                    Shade(leaf, -0.2f)));
    }
}

// Five petals stand 72 degrees apart and overlap their neighbours. Their gradient is centred on
// the blossom, not on the petal, so each one darkens towards the middle.
void Blossom(Image& img, Vec2 c, float r, Color petal, Color centre, float rot = 0) {
    for (int i = 0; i < 5; ++i) {
        float a = rot + i * 2 * kPi / 5;
        Vec2 pc{c.x + std::cos(a) * r * 0.55f, c.y + std::sin(a) * r * 0.55f};
        Fill(img, Circle{pc.x, pc.y, r * 0.5f},
             Radial(c, r * 1.1f, Shade(petal, -0.15f), Shade(petal, 0.35f)));
    }
    Fill(img, Circle{c.x, c.y, r * 0.22f}, centre);
}

void Branch(Image& img, std::vector<Vec2> pts, float w0, float w1, Color c) {
    for (size_t i = 1; i < pts.size(); ++i) {
        // The thickness changes per segment, using the index of its end point over the number of
        // points. February's seven-point branch, asked to go from 9 to 3, is drawn from about 8.1
        // down to 3.9. Fewer than two points draw nothing.
        float t = static_cast<float>(i) / pts.size();
        Fill(img, Capsule{pts[i - 1], pts[i], w0 + (w1 - w0) * t}, c);
    }
}

// c is the centre of the body. Glow and cord go first, then the body over them, then the ribs.
void Lantern(Image& img, Vec2 c, float r, Color body) {
    Fill(img, Circle{c.x, c.y, r * 2.6f},
         Radial(c, r * 2.6f, WithAlpha(H(0xFFB347), 0.45f), WithAlpha(H(0xFFB347), 0)));
    Fill(img, Capsule{{c.x, c.y - r * 1.6f}, {c.x, c.y - r * 3}, 1}, H(0x3A2A1A));
    Fill(img, Ellipse{c.x, c.y, r, r * 0.82f},
         Radial({c.x - r * 0.3f, c.y - r * 0.2f}, r * 1.3f, Shade(body, 0.35f),
                Shade(body, -0.25f)));
    for (float k : {-0.5f, 0.0f, 0.5f})
        Fill(img, Ellipse{c.x + k * r, c.y, r * 0.08f, r * 0.78f},
             WithAlpha(Shade(body, -0.4f), 0.5f));
    // The body ends at 0.82 r above and below c, and the two gold bands straddle those ends.
    Fill(img, RoundRect{c.x - r * 0.45f, c.y - r * 0.95f, r * 0.9f, r * 0.22f, 2}, H(0xE2B43C));
    Fill(img, RoundRect{c.x - r * 0.45f, c.y + r * 0.72f, r * 0.9f, r * 0.22f, 2}, H(0xE2B43C));
    Fill(img, Capsule{{c.x, c.y + r * 0.95f}, {c.x, c.y + r * 1.6f}, r * 0.07f}, H(0xE2B43C));
}

// Each wing is a curve from its raised tip down to c, where the two meet.
void Bird(Image& img, Vec2 c, float s, Color col) {
    Fill(img,
         Polyline{QuadPoints({c.x - s, c.y - s * 0.3f}, {c.x - s * 0.45f, c.y - s * 0.55f}, c, 8),
                  s * 0.09f},
         col);
    Fill(img,
         Polyline{QuadPoints(c, {c.x + s * 0.45f, c.y - s * 0.55f}, {c.x + s, c.y - s * 0.3f}, 8),
                  s * 0.09f},
         col);
}

void Cloud(Image& img, Vec2 c, float s, Color col, float alpha) {
    // The puffs are painted opaque on a picture of their own, and alpha is applied once when it is
    // copied over. Drawn translucent straight onto the scene, they would show where they overlap.
    Image puff(static_cast<int>(s * 4), static_cast<int>(s * 2.2f));
    float w = s * 4;
    // dx and dy are fractions of the puff picture, while r is in units of s. Only the first entry
    // spells out std::tuple, and the others take their type from it.
    for (auto [dx, dy, r] : {std::tuple{0.25f, 0.62f, 0.42f},
                             {0.45f, 0.45f, 0.55f},
                             {0.68f, 0.55f, 0.45f},
                             {0.82f, 0.7f, 0.3f},
                             {0.5f, 0.72f, 0.4f}})
        Fill(puff, Circle{w * dx, s * 2.2f * dy, s * r}, col);
    Fill(puff, RoundRect{w * 0.12f, s * 1.45f, w * 0.78f, s * 0.55f, s * 0.27f}, col);
    Blur(puff, 1);
    // Centres the puff picture on c, cut to whole pixels.
    Blit(img, puff, static_cast<int>(c.x - w / 2), static_cast<int>(c.y - s * 1.1f), alpha);
}

void Snowfall(Image& img, int count, int seed, float alpha) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    std::uniform_real_distribution<float> ux(0, kPicW), uy(0, kPicH), us(0.8f, 3.2f);
    for (int i = 0; i < count; ++i) {
        float x = ux(rng), y = uy(rng), s = us(rng);
        // Larger flakes are more opaque, as if nearer: the factor goes from 0.56 at size 0.8 to
        // 1.04 at size 3.2.
        Fill(img, Circle{x, y, s}, WithAlpha(Color::White(), alpha * (0.4f + s / 5)));
    }
}

void Pagoda(Image& img, float x, float baseY, float h, Color wall, Color roof) {
    int tiers = 5;
    float tierH = h / (tiers + 0.6f);
    for (int i = 0; i < tiers; ++i) {
        // Each tier is narrower than the one below, from 0.2 h down to 0.1 h. Those are the values
        // behind both wall and roof widths, and a sixth or later tier would need a gentler step.
        float w = h * (0.2f - i * 0.025f);
        float y = baseY - i * tierH;
        Fill(img, RoundRect{x - w * 0.6f, y - tierH * 0.8f, w * 1.2f, tierH * 0.8f, 1}, wall);
        // Curved eaves.
        auto top = QuadPoints({x - w * 1.25f, y - tierH * 0.78f}, {x, y - tierH * 1.25f},
                              {x + w * 1.25f, y - tierH * 0.78f}, 12);
        // The lower curve runs from right to left, so that appended to the upper one it closes the
        // outline without crossing it.
        auto bot = QuadPoints({x + w * 1.35f, y - tierH * 0.9f}, {x, y - tierH * 0.55f},
                              {x - w * 1.35f, y - tierH * 0.9f}, 12);
        top.insert(top.end(), bot.begin(), bot.end());
        Fill(img, Polygon{top}, roof);
    }
    Fill(img, Capsule{{x, baseY - tiers * tierH}, {x, baseY - tiers * tierH - h * 0.16f}, 1.6f},
         roof);
}

void Koi(Image& img, Vec2 c, float s, float angle, Color body, Color spot) {
    float ca = std::cos(angle), sa = std::sin(angle);
    // Turns fish coordinates into picture ones: u runs along the body towards the head, v across
    // it, and the angle is in radians.
    auto at = [&](float u, float v) { return Vec2{c.x + u * ca - v * sa, c.y + u * sa + v * ca}; };
    std::vector<Vec2> pts;
    for (int i = 0; i <= 16; ++i) {
        float t = static_cast<float>(i) / 16;
        // t goes from the head at 0 to the tail at 1. The sine brings the width to zero at both
        // ends, and the last factor thins the rear, so the widest point lies a little ahead of the
        // middle.
        float u = s * (1 - 2 * t), v = s * 0.32f * std::sin(t * kPi) * (1 - 0.35f * t);
        pts.push_back(at(u, v));
    }
    // Comes back from tail to head along the other side, which closes the outline.
    for (int i = 16; i >= 0; --i) {
        float t = static_cast<float>(i) / 16;
        float u = s * (1 - 2 * t), v = -s * 0.32f * std::sin(t * kPi) * (1 - 0.35f * t);
        pts.push_back(at(u, v));
    }
    // The fin starts at 0.9 s behind the centre, inside the body, and is drawn first so that the
    // body covers the joint.
    Fill(img,
         Polygon{{at(-s * 0.9f, 0), at(-s * 1.45f, s * 0.4f), at(-s * 1.3f, 0),
                  at(-s * 1.45f, -s * 0.4f)}},
         WithAlpha(body, 0.85f));
    Fill(img, Polygon{pts}, body);
    Fill(img, Circle{at(s * 0.1f, s * 0.05f).x, at(s * 0.1f, s * 0.05f).y, s * 0.18f}, spot);
    Fill(img, Circle{at(-s * 0.45f, -s * 0.04f).x, at(-s * 0.45f, -s * 0.04f).y, s * 0.13f}, spot);
}

void LotusFlower(Image& img, Vec2 c, float s, Color petal) {
    // Seven outer petals come first, then five shorter and lighter ones in front.
    for (int layer = 0; layer < 2; ++layer) {
        int n = layer == 0 ? 7 : 5;
        float len = s * (layer == 0 ? 1.0f : 0.8f);
        for (int i = 0; i < n; ++i) {
            // -pi / 2 points up, as y grows downwards. The petals fan out evenly around it, the
            // outer ones to about 72 degrees on each side and the inner ones to about 41.
            float a = -kPi / 2 + (i - (n - 1) / 2.0f) * (layer == 0 ? 0.42f : 0.36f);
            Vec2 tip{c.x + std::cos(a) * len, c.y + std::sin(a) * len * 0.9f};
            Fill(img, Polygon{PetalPoints(c, tip, s * 0.42f, 0.5f)},
                 Linear(c, tip, Shade(petal, layer ? 0.2f : -0.1f), Shade(petal, 0.6f)));
        }
    }
}

// The pad is a flattened ellipse with a wedge cut from its centre to the right. The wedge reaches
// 1.2 rx, past the rim, so the notch is open.
void LilyPad(Image& img, Vec2 c, float rx, Color col) {
    Fill(img,
         Subtract<Ellipse, Polygon>{
             {c.x, c.y, rx, rx * 0.38f},
             Polygon{{c, {c.x + rx * 1.2f, c.y - rx * 0.1f}, {c.x + rx * 1.2f, c.y + rx * 0.25f}}}},
         Linear({c.x, c.y - rx * 0.4f}, {c.x, c.y + rx * 0.4f}, Shade(col, 0.2f),
                Shade(col, -0.25f)));
}

void Sunflower(Image& img, Vec2 c, float r) {
    // Sixteen petals, 22.5 degrees apart, all start at c, and the seed disc drawn afterwards hides
    // their bases.
    for (int i = 0; i < 16; ++i) {
        float a = i * 2 * kPi / 16;
        Vec2 tip{c.x + std::cos(a) * r * 1.9f, c.y + std::sin(a) * r * 1.9f};
        Fill(img, Polygon{PetalPoints(c, tip, r * 0.6f, 0.6f)},
             Linear(c, tip, H(0xE89A0C), H(0xFFD23F)));
    }
    Fill(img, Circle{c.x, c.y, r},
         Radial({c.x - r * 0.3f, c.y - r * 0.3f}, r * 1.3f, H(0x8A5A2B), H(0x3B2310)));
}

// x is the left edge of the wall and baseY the ground. The roof overhangs by 0.12 w on each side,
// which matters when houses are set next to each other.
void House(Image& img, float x, float baseY, float w, float h, Color wall, Color roof, bool lit) {
    Fill(img, RoundRect{x, baseY - h, w, h, 1}, wall);
    Fill(img,
         Polygon{{{x - w * 0.12f, baseY - h},
                  {x + w / 2, baseY - h - w * 0.45f},
                  {x + w * 1.12f, baseY - h}}},
         roof);
    // Snow follows the roof line one pixel higher. Its lower edge rises to a point under the top,
    // so the layer is thickest there and thins out to the eaves.
    Fill(img,
         Polygon{{{x - w * 0.12f, baseY - h - 1},
                  {x + w / 2, baseY - h - w * 0.45f - 1},
                  {x + w * 1.12f, baseY - h - 1},
                  {x + w / 2, baseY - h - w * 0.3f}}},
         Color::White());
    if (lit) {
        // The centre of the window, which spans 0.38 to 0.72 of the wall's height. The glow is
        // laid around it before the pane.
        Vec2 wc{x + w * 0.5f, baseY - h * 0.55f};
        Fill(img, Circle{wc.x, wc.y, w * 0.6f},
             Radial(wc, w * 0.6f, WithAlpha(H(0xFFC866), 0.5f), WithAlpha(H(0xFFC866), 0)));
        Fill(img, RoundRect{x + w * 0.32f, baseY - h * 0.72f, w * 0.36f, h * 0.34f, 1},
             H(0xFFD98A));
    }
}

// ---- The twelve pictures ------------------------------------------------------------------------

Image January() {  // snowy peaks under a moonlit sky
    // Like the other pictures, this one is painted from back to front, so the order of the calls
    // is the order of depth.
    Image img(kPicW, kPicH);
    Sky(img, {{0, H(0x0B1A3A)}, {0.5f, H(0x27487A)}, {0.75f, H(0x6F8FBF)}});
    Stars(img, 220, 380, 1);
    Orb(img, {440, 130}, 42, H(0xF6F1D8), H(0xBFD6FF), 4);
    Range(img, 440, 240, 210, 2, H(0x4D6A9A), H(0x2B3F66), true, 120, H(0xEAF2FF));
    Mist(img, 420, 40, H(0xC9D8F2), 0.35f, 3);
    Range(img, 540, 160, 150, 4, H(0x3A5585), H(0x1F2F52), true, 60, H(0xDCE8FA));
    Hills(img, 620, 30, 90, 0.5f, H(0xE8F0FA), H(0xBFD0E8));
    // Place, foot and height repeat with periods of 2, 3 and 4, so no two of the nine trees share
    // all three offsets. Tree 5 stands at x = 390 with its foot at 686 and is 138 tall.
    for (int i = 0; i < 9; ++i)
        PineTree(img, 20.0f + i * 70 + (i % 2) * 20, 650.0f + (i % 3) * 18, 120.0f + (i % 4) * 18,
                 H(0x15324A), H(0xF2F7FF));
    Hills(img, 690, 12, 60, 1.5f, H(0xF6FAFF), H(0xD6E2F2));
    Snowfall(img, 260, 5, 0.8f);
    return img;
}

Image February() {  // plum blossom and red lanterns at the new year
    Image img(kPicW, kPicH);
    Sky(img, {{0, H(0x3A0D1E)}, {0.55f, H(0x8A2338)}, {1, H(0xE5865E)}});
    Orb(img, {180, 520}, 70, H(0xFFD9A0), H(0xFFB070), 3);
    Range(img, 600, 90, 140, 7, H(0x6B1E33), H(0x45122A));
    Pagoda(img, 470, 650, 260, H(0x5A1426), H(0x2E0A17));
    Hills(img, 680, 20, 80, 0.2f, H(0x3A0D1E), H(0x24060F));
    // A plum branch across the top with blossoms.
    std::vector<Vec2> branch{{-10, 140}, {90, 170},  {180, 150}, {260, 200},
                             {360, 190}, {450, 250}, {530, 240}};
    Branch(img, branch, 9, 3, H(0x2A140E));
    Branch(img, {{180, 150}, {220, 90}, {280, 60}}, 5, 2, H(0x2A140E));
    Branch(img, {{360, 190}, {400, 130}, {460, 110}}, 5, 2, H(0x2A140E));
    std::mt19937 rng(8);
    std::uniform_real_distribution<float> u(-1, 1);
    for (int i = 0; i < 26; ++i) {
        // Blossoms take the branch points in turn, so 26 of them put three or four near each of
        // the seven points. Each is then scattered by up to 40 pixels sideways and 26 up or down.
        const Vec2& b = branch[static_cast<size_t>(i) % branch.size()];
        Vec2 c{b.x + u(rng) * 40, b.y + u(rng) * 26};
        Blossom(img, c, 13 + u(rng) * 4, i % 3 ? H(0xF7A8C0) : H(0xFFFFFF), H(0xE2B43C), u(rng));
    }
    // The middle lantern hangs 40 pixels lower. The same (i % 2) term must appear in both the
    // string and the lantern to keep them together.
    for (int i = 0; i < 3; ++i) {
        float x = 110.0f + i * 180;
        Fill(img, Capsule{{x, 0}, {x, 300.0f + (i % 2) * 40}, 1.2f}, H(0x2A140E));
        Lantern(img, {x, 340.0f + (i % 2) * 40}, 34, H(0xD9302A));
    }
    return img;
}

Image March() {  // cherry trees along a river with an arched bridge
    Image img(kPicW, kPicH);
    Sky(img, {{0, H(0x8FC9F0)}, {0.45f, H(0xDDEFF8)}, {0.55f, H(0xFBE9EF)}});
    Cloud(img, {140, 110}, 34, Color::White(), 0.85f);
    Cloud(img, {450, 70}, 26, Color::White(), 0.75f);
    Range(img, 360, 120, 170, 12, H(0x9BB8D6), H(0xB8CFE3));
    Hills(img, 420, 30, 110, 0.8f, H(0x7FBF7A), H(0x5C9E5A));
    Water(img, 470, H(0x9FD3EC), H(0x4E94C4), -1, Color::White(), 13);
    // Bridge.
    Fill(img, Arc{300, 560, 170, kPi * 1.12f, kPi * 1.88f, 9}, H(0xC8322B));
    // The reflection is the same arch 40 pixels lower, thinner and at 35 percent opacity.
    Fill(img, Arc{300, 600, 170, kPi * 1.15f, kPi * 1.85f, 4}, WithAlpha(H(0xC8322B), 0.35f));
    for (int i = 0; i < 7; ++i) {
        float x = 170.0f + i * 43;
        // Solves the arch's circle for y at this x and goes up another 26, so the post's foot
        // rests on the arch. For x = 299 the foot is at about 390 and the top at 364. The max
        // keeps the root valid should a post be placed beyond the radius.
        float top = 560 - std::sqrt(std::max(0.0f, 170.0f * 170 - (x - 300) * (x - 300))) - 26;
        Fill(img, Capsule{{x, top}, {x, top + 26}, 2.5f}, H(0x8E1B14));
    }
    // This rail is the arch raised by 26, the length of a post, so it runs through the post tops.
    Fill(img, Arc{300, 534, 170, kPi * 1.14f, kPi * 1.86f, 3}, H(0x8E1B14));
    // Cherry trees on both banks.
    for (auto [x, y, s] : {std::tuple{70.0f, 520.0f, 1.0f},
                           {540.0f, 510.0f, 1.1f},
                           {-10.0f, 640.0f, 1.3f},
                           {610.0f, 660.0f, 1.2f}}) {
        Branch(img, {{x, y + 160 * s}, {x + 5, y + 60 * s}, {x - 10, y}}, 10 * s, 5 * s,
               H(0x4A2C20));
        // Each tree gets its own seed from its x. Adding 100 keeps the tree at -10 from being a
        // negative value in the cast to unsigned.
        std::mt19937 rng(static_cast<unsigned>(x + 100));
        std::uniform_real_distribution<float> u(-1, 1);
        for (int i = 0; i < 70; ++i) {
            Vec2 c{x + u(rng) * 95 * s, y - 20 * s + u(rng) * 60 * s};
            Fill(img, Circle{c.x, c.y, (9 + 5 * u(rng)) * s},
                 WithAlpha(i % 4 ? H(0xF9B8CC) : H(0xFFE3EC), 0.9f));
        }
    }
    std::mt19937 rng(31);
    // ux also supplies the petals' rotation below. Its range is far more than a full turn, so the
    // angles come out mixed.
    std::uniform_real_distribution<float> ux(0, kPicW), uy(300, kPicH);
    for (int i = 0; i < 60; ++i)
        Blossom(img, {ux(rng), uy(rng)}, 4, H(0xFBC6D6), H(0xF48FB1), ux(rng));
    return img;
}

Image April() {  // a bamboo grove in the spring rain
    Image img(kPicW, kPicH);
    Sky(img, {{0, H(0xCFE8D2)}, {1, H(0x7FBF8E)}});
    Mist(img, 300, 200, Color::White(), 0.35f, 21);
    std::mt19937 rng(22);
    std::uniform_real_distribution<float> u(0, 1);
    // Far stalks come first: 6 pale thin ones, then 8, then 10 dark thick ones.
    for (int depth = 0; depth < 3; ++depth) {
        Color stalk = depth == 0 ? H(0x9CC9A1) : depth == 1 ? H(0x5E9E66) : H(0x2F6B3A);
        int count = 6 + depth * 2;
        for (int i = 0; i < count; ++i) {
            float x = u(rng) * kPicW, w = 7.0f + depth * 5 + u(rng) * 4;
            // The stalk runs 10 pixels past the top and bottom, which puts its rounded ends
            // outside the picture.
            Fill(img, RoundRect{x - w / 2, -10, w, kPicH + 20.0f, w / 2},
                 Linear({x - w / 2, 0}, {x + w / 2, 0}, Shade(stalk, 0.2f), Shade(stalk, -0.2f)));
            // Joints lie 70, 90 or 110 pixels apart depending on depth, and about half of them
            // carry three leaves on one random side.
            for (float y = 40 + u(rng) * 60; y < kPicH; y += 70 + depth * 20) {
                Fill(img, RoundRect{x - w / 2 - 1, y, w + 2, 3, 1.5f}, Shade(stalk, -0.35f));
                if (u(rng) < 0.5f) {
                    float dir = u(rng) < 0.5f ? -1.0f : 1.0f;
                    for (int l = 0; l < 3; ++l) {
                        Vec2 base{x, y};
                        Vec2 tip{x + dir * (40.0f + l * 12 + depth * 10), y - 20.0f + l * 16};
                        Fill(img, Polygon{PetalPoints(base, tip, 9.0f + depth * 2, 0.3f)},
                             Shade(stalk, 0.1f - l * 0.05f));
                    }
                }
            }
        }
        // Mist after the first two depths whitens all that is painted so far, so the farthest
        // stalks are veiled twice and the nearest not at all.
        if (depth < 2) Mist(img, 520, 260, Color::White(), 0.18f, 23 + depth);
    }
    // Rain streaks.
    for (int i = 0; i < 220; ++i) {
        float x = u(rng) * kPicW, y = u(rng) * kPicH, l = 10 + u(rng) * 16;
        Fill(img, Capsule{{x, y}, {x - l * 0.25f, y + l}, 0.6f}, WithAlpha(Color::White(), 0.45f));
    }
    return img;
}

Image May() {  // a lotus pond with koi
    Image img(kPicW, kPicH);
    Paint(img, [](Vec2 p) {
        float n = FractalNoise(p.x / 140, p.y / 60, 4, 31);
        Color c = Mix(H(0x1E6E7A), H(0x0E3B4E), p.y / kPicH);
        return Shade(c, (n - 0.5f) * 0.25f);
    });
    // Light caustics.
    Paint(img, [](Vec2 p) {
        float n = ValueNoise(p.x / 26, p.y / 18, 33);
        // Draws thin lines where the noise passes through 0.5: the value falls to zero once it is
        // more than 1/14 away. At most 9 percent opacity is added.
        float line = std::clamp(1 - std::fabs(n - 0.5f) * 14, 0.0f, 1.0f);
        return WithAlpha(H(0xBFF3E6), line * 0.09f);
    });
    // The koi are painted before the pads and flowers, which therefore float above them.
    Koi(img, {210, 320}, 64, 0.5f, H(0xF57C2A), Color::White());
    Koi(img, {400, 500}, 58, 3.6f, Color::White(), H(0xE53935));
    Koi(img, {360, 160}, 46, 2.4f, H(0xFFB74D), H(0x212121));
    for (auto [x, y, r] : {std::tuple{110.0f, 560.0f, 95.0f},
                           {480.0f, 270.0f, 80.0f},
                           {300.0f, 660.0f, 70.0f},
                           {90.0f, 150.0f, 70.0f},
                           {520.0f, 640.0f, 60.0f}})
        LilyPad(img, {x, y}, r, H(0x3C9A4A));
    // Each flower is placed close to the centre of one of the pads, so move a pad and its flower
    // together.
    LotusFlower(img, {130, 540}, 52, H(0xF48FB1));
    LotusFlower(img, {470, 250}, 44, H(0xF8BBD0));
    LotusFlower(img, {300, 650}, 40, H(0xFFFFFF));
    return img;
}

Image June() {  // sailboats on a summer sea
    Image img(kPicW, kPicH);
    Sky(img, {{0, H(0x2D8BD6)}, {0.5f, H(0x9ED8F5)}});
    Orb(img, {470, 120}, 48, H(0xFFF6C8), H(0xFFE58A), 3.5f);
    Cloud(img, {150, 150}, 36, Color::White(), 0.9f);
    Cloud(img, {330, 240}, 24, Color::White(), 0.8f);
    Range(img, 390, 60, 120, 41, H(0x5FA3C9), H(0x7DB9D8));
    // The light path uses x = 470, the same as the sun. The water starts at 380, ten pixels above
    // the base of the far range, and hides its foot.
    Water(img, 380, H(0x4FB3E0), H(0x0E5E99), 470, H(0xFFFBE0), 42);
    // x and y mark the foot of the mast at deck level, and s scales the whole boat. Calls pair a
    // smaller s with a higher y so that distant boats look farther off.
    auto boat = [&](float x, float y, float s, Color sail) {
        Fill(img,
             Polygon{{{x - 40 * s, y},
                      {x + 44 * s, y},
                      {x + 30 * s, y + 16 * s},
                      {x - 28 * s, y + 16 * s}}},
             H(0x7A3E1E));
        Fill(img, Capsule{{x, y}, {x, y - 100 * s}, 2 * s}, H(0x4A2C20));
        Fill(img,
             Polygon{{{x + 3 * s, y - 96 * s}, {x + 50 * s, y - 10 * s}, {x + 3 * s, y - 10 * s}}},
             sail);
        Fill(img,
             Polygon{{{x - 3 * s, y - 80 * s}, {x - 3 * s, y - 12 * s}, {x - 36 * s, y - 12 * s}}},
             Shade(sail, -0.1f));
        Fill(img, Ellipse{x, y + 20 * s, 50 * s, 4 * s}, WithAlpha(H(0x0A3A66), 0.3f));
    };
    boat(160, 470, 1.0f, H(0xFFF4E0));
    boat(400, 430, 0.6f, H(0xE8574A));
    boat(520, 560, 1.3f, H(0xFFE08A));
    for (int i = 0; i < 5; ++i)
        Bird(img, {240.0f + i * 34, 120.0f + (i % 2) * 16}, 10, H(0x1D3A5A));
    return img;
}

Image July() {  // the milky way over a firefly meadow
    Image img(kPicW, kPicH);
    Sky(img, {{0, H(0x070B24)}, {0.6f, H(0x1B2660)}, {0.8f, H(0x3A3C80)}});
    // The milky way: a diagonal band of noise.
    Paint(img, [](Vec2 p) {
        // Vertical distance from the line y = 0.6 x + 120, in units of 120 pixels, so the band
        // passes through (300, 300). Noise drives both colour and opacity, which makes the bright
        // patches the densest.
        float d = (p.x * 0.6f - p.y + 120) / 120;
        float band = std::exp(-d * d);
        float n = FractalNoise(p.x / 60, p.y / 60, 5, 51);
        return WithAlpha(Mix(H(0xB9A8FF), H(0xFFE6F0), n), band * n * 0.45f);
    });
    Stars(img, 420, 520, 52);
    Range(img, 520, 110, 150, 53, H(0x1A2350), H(0x121838));
    Hills(img, 600, 40, 120, 2.0f, H(0x0F2A2A), H(0x081A1A));
    // Tall grass.
    std::mt19937 rng(54);
    std::uniform_real_distribution<float> u(0, 1);
    for (int i = 0; i < 160; ++i) {
        // Blades are 40 to 130 tall and lean up to 15 pixels either way. They are rooted 5 pixels
        // below the picture so that no base shows.
        float x = u(rng) * kPicW, h = 40 + u(rng) * 90;
        float lean = (u(rng) - 0.5f) * 30;
        Fill(img,
             Polyline{QuadPoints({x, kPicH + 5.0f}, {x + lean * 0.2f, kPicH - h * 0.6f},
                                 {x + lean, kPicH - h}, 6),
                      1.2f},
             H(0x0C2420));
    }
    for (int i = 0; i < 60; ++i) {
        Vec2 c{u(rng) * kPicW, 430 + u(rng) * 280};
        Fill(img, Circle{c.x, c.y, 9},
             Radial(c, 9, WithAlpha(H(0xE6FF8A), 0.7f), WithAlpha(H(0xE6FF8A), 0)));
        Fill(img, Circle{c.x, c.y, 1.6f}, H(0xFBFFD6));
    }
    return img;
}

Image August() {  // sunflowers under a blue sky
    Image img(kPicW, kPicH);
    Sky(img, {{0, H(0x1E88E5)}, {0.55f, H(0xA7DBF7)}});
    Cloud(img, {420, 110}, 44, Color::White(), 0.95f);
    Cloud(img, {120, 200}, 28, Color::White(), 0.85f);
    Hills(img, 430, 25, 140, 0.3f, H(0x7CB342), H(0x558B2F));
    std::mt19937 rng(61);
    std::uniform_real_distribution<float> u(0, 1);
    // Rows of flowers, far to near.
    for (int row = 0; row < 5; ++row) {
        // Spacing and size grow with the square of the row. Row 0 lies at y = 440 with radius 6,
        // while row 4 lies at 784 with radius 52.4, below the edge, so mainly its upper petals are
        // seen.
        float y = 440.0f + row * row * 16 + row * 22;
        float r = 6.0f + row * row * 2.4f + row * 2;
        int count = 22 - row * 4;
        for (int i = 0; i < count; ++i) {
            // Each flower has a slot of kPicW / count and strays at most a quarter of it to either
            // side, so a row stays evenly filled.
            float x = (i + 0.5f + (u(rng) - 0.5f) * 0.5f) * kPicW / count;
            float yy = y + (u(rng) - 0.5f) * r;
            Fill(img,
                 Capsule{{x, yy}, {x + (u(rng) - 0.5f) * 6, yy + r * 5}, std::max(1.0f, r * 0.12f)},
                 H(0x33691E));
            Fill(img,
                 Polygon{PetalPoints({x, yy + r * 2.5f}, {x + r * 1.6f, yy + r * 1.6f}, r * 0.8f,
                                     0.5f)},
                 H(0x558B2F));
            Sunflower(img, {x, yy}, r);
        }
    }
    for (int i = 0; i < 3; ++i) Bird(img, {200.0f + i * 40, 90.0f + i * 12}, 12, H(0x1D3A5A));
    return img;
}

Image September() {  // the mid-autumn moon over a pavilion
    Image img(kPicW, kPicH);
    Sky(img, {{0, H(0x0D1B3D)}, {0.55f, H(0x2E3F7A)}, {0.85f, H(0x7A5A8E)}});
    Stars(img, 160, 400, 71, 0.7f);
    Orb(img, {300, 240}, 118, H(0xFFE9A8), H(0xFFD27A), 2.6f);
    // Craters and a rabbit silhouette on the moon.
    Fill(img, Circle{260, 210, 22}, WithAlpha(H(0xE8C878), 0.45f));
    Fill(img, Circle{340, 280, 16}, WithAlpha(H(0xE8C878), 0.45f));
    Fill(img, Ellipse{310, 250, 26, 18}, WithAlpha(H(0xD6B060), 0.55f));
    Fill(img, Polygon{PetalPoints({300, 240}, {292, 196}, 9, 0.5f)}, WithAlpha(H(0xD6B060), 0.55f));
    Fill(img, Polygon{PetalPoints({306, 240}, {314, 198}, 9, 0.5f)}, WithAlpha(H(0xD6B060), 0.55f));
    Cloud(img, {170, 330}, 30, H(0xC9B6E0), 0.55f);
    Cloud(img, {450, 380}, 36, H(0xC9B6E0), 0.5f);
    Range(img, 560, 120, 140, 72, H(0x2A2A5A), H(0x1A1A3A));
    Water(img, 600, H(0x2A2D5E), H(0x12143A), 300, H(0xFFE2A0), 73);
    // A pavilion on the shore.
    Fill(img, RoundRect{60, 520, 150, 10, 2}, H(0x120E22));
    for (float x : {76.0f, 130.0f, 186.0f}) Fill(img, RoundRect{x, 530, 8, 70, 1}, H(0x120E22));
    auto roof = QuadPoints({30, 528}, {135, 430}, {240, 528}, 16);
    // These three points lead back from the right eave to the left one and form the underside of
    // the roof.
    roof.push_back({230, 520});
    roof.push_back({135, 455});
    roof.push_back({40, 520});
    Fill(img, Polygon{roof}, H(0x120E22));
    Fill(img, RoundRect{40, 598, 190, 8, 2}, H(0x120E22));
    for (int i = 0; i < 4; ++i)
        Lantern(img, {90.0f + i * 35, 500.0f + (i % 2) * 6}, 8, H(0xE8574A));
    return img;
}

Image October() {  // maple-red hills at sunset
    Image img(kPicW, kPicH);
    Sky(img, {{0, H(0xF2A65A)}, {0.45f, H(0xFFD9A0)}});
    Orb(img, {150, 260}, 56, H(0xFFF1C0), H(0xFFB36B), 3);
    for (int i = 0; i < 4; ++i)
        Bird(img, {320.0f + i * 40, 140.0f + (i % 2) * 16}, 11, H(0x5A2A1A));
    Range(img, 390, 120, 160, 81, H(0xC96A4A), H(0xB0573E));
    Mist(img, 380, 40, H(0xFFE0C0), 0.35f, 82);
    std::mt19937 rng(83);
    std::uniform_real_distribution<float> u(0, 1);
    const Color leaves[] = {H(0xD84315), H(0xE65100), H(0xF9A825), H(0xB71C1C), H(0xEF6C00)};
    for (int row = 0; row < 3; ++row) {
        float base = 470.0f + row * 100;
        // Each row's hill covers the feet of the trees in the row behind it, then gets its own
        // trees. Nearer hills are darker.
        Hills(img, base + 20, 20, 90, row * 1.7f, Shade(H(0x8D3B1F), -row * 0.12f), H(0x4E1E0F));
        for (int i = 0; i < 9 - row; ++i) {
            float x = u(rng) * kPicW, h = 80.0f + row * 50 + u(rng) * 30;
            // The seeds run from 84 to 110 without repeating, as a row has at most nine trees and
            // rows are ten apart. Each crown is therefore different.
            RoundTree(img, x, base + 40 + u(rng) * 20, h, leaves[(i + row) % 5], H(0x3E2417),
                      84 + row * 10 + i);
        }
    }
    for (int i = 0; i < 40; ++i) {
        Vec2 c{u(rng) * kPicW, u(rng) * kPicH};
        Fill(img, Polygon{StarPoints(c, 6, 2.8f, 5, u(rng) * 3)}, WithAlpha(leaves[i % 5], 0.9f));
    }
    return img;
}

Image November() {  // misty ink-wash mountains with cranes
    Image img(kPicW, kPicH);
    Sky(img, {{0, H(0xE9E2F0)}, {0.6f, H(0xF6EFE4)}});
    Orb(img, {430, 170}, 40, H(0xE8574A), H(0xF2B8A0), 2);
    // Three ranges follow, each lower and darker than the last, with mist laid over the foot of
    // one before the next is painted.
    Range(img, 330, 150, 150, 91, H(0xB9B3C9), H(0xD9D3E0), true);
    Mist(img, 360, 60, Color::White(), 0.6f, 92);
    Range(img, 460, 170, 130, 93, H(0x7F7A96), H(0xB7B1C6), true);
    Mist(img, 480, 60, Color::White(), 0.6f, 94);
    Range(img, 600, 150, 110, 95, H(0x3F3C56), H(0x77728C), true);
    Mist(img, 610, 50, Color::White(), 0.5f, 96);
    Hills(img, 690, 20, 60, 0.3f, H(0x2A2838), H(0x1A1824));
    for (int i = 0; i < 3; ++i) PineTree(img, 60.0f + i * 26, 700, 90.0f + i * 10, H(0x1F1D2A));
    // Cranes.
    auto crane = [&](Vec2 c, float s) {
        Fill(img, Ellipse{c.x, c.y, s * 0.5f, s * 0.14f}, Color::White());
        Fill(img,
             Capsule{
                 {c.x + s * 0.4f, c.y - s * 0.02f}, {c.x + s * 0.95f, c.y - s * 0.1f}, s * 0.035f},
             Color::White());
        Fill(img, Circle{c.x + s * 0.98f, c.y - s * 0.1f, s * 0.05f}, H(0xE53935));
        Fill(img,
             Polygon{{{c.x - s * 0.1f, c.y},
                      {c.x - s * 0.45f, c.y - s * 0.7f},
                      {c.x + s * 0.15f, c.y - s * 0.05f}}},
             Color::White());
        // The dark tip shares the wing's outermost corner, so the two must be changed together.
        Fill(img,
             Polygon{{{c.x - s * 0.45f, c.y - s * 0.7f},
                      {c.x - s * 0.32f, c.y - s * 0.45f},
                      {c.x - s * 0.2f, c.y - s * 0.5f}}},
             H(0x222222));
        Fill(img,
             Capsule{
                 {c.x - s * 0.4f, c.y + s * 0.04f}, {c.x - s * 0.95f, c.y + s * 0.1f}, s * 0.02f},
             H(0x333333));
    };
    crane({220, 200}, 70);
    crane({330, 260}, 50);
    return img;
}

Image December() {  // a snowy village at dusk
    Image img(kPicW, kPicH);
    Sky(img, {{0, H(0x1C1F4A)}, {0.45f, H(0x5B4A8A)}, {0.62f, H(0xE39A8A)}});
    Stars(img, 120, 260, 101, 0.8f);
    Range(img, 410, 130, 190, 102, H(0x6A6AA0), H(0x8C86B8), true, 55, H(0xF2ECFF));
    Hills(img, 470, 30, 130, 0.7f, H(0xE8EAF6), H(0xC5CAE9));
    std::mt19937 rng(103);
    std::uniform_real_distribution<float> u(0, 1);
    for (int i = 0; i < 6; ++i)
        PineTree(img, 40.0f + i * 105 + u(rng) * 20, 500, 80.0f + u(rng) * 30, H(0x22304A),
                 H(0xF4F6FF));
    Hills(img, 560, 25, 100, 2.2f, H(0xF4F6FF), H(0xD5DAF0));
    const Color walls[] = {H(0x8D6E63), H(0x6D4C41), H(0xA1887F)};
    for (int i = 0; i < 5; ++i) {
        // Walls are at most 90 wide, or about 112 with both overhangs, and houses start 118 apart,
        // so the roofs do not touch.
        float x = 20.0f + i * 118, w = 70 + u(rng) * 20;
        House(img, x, 610.0f + (i % 2) * 14, w, 56 + u(rng) * 16, walls[i % 3], H(0x5D2A2A), true);
    }
    Hills(img, 680, 14, 80, 0.9f, Color::White(), H(0xE3E7F5));
    Snowfall(img, 320, 104, 0.85f);
    return img;
}

}  // namespace

bool MakePictures(const Options& options, Built& built) {
    using Painter = Image (*)();
    const Painter months[12] = {January, February, March,     April,   May,      June,
                                July,    August,   September, October, November, December};
    // The painters share nothing, so each month is painted on its own thread.
    std::vector<Image> pictures(12);
    // Each thread writes its own element of a vector that is already at full size, so no lock is
    // needed. All are joined before the pictures are read.
    std::vector<std::thread> painters;
    for (int m = 0; m < 12; ++m) painters.emplace_back([&, m] { pictures[m] = months[m](); });
    for (std::thread& t : painters) t.join();

    SpriteSetIndex index;
    // Pieces in day order, row-major: day d is column (d-1) % 5, row (d-1) / 5.
    for (int d = 1; d <= kPieceCols * kPieceRows; ++d) {
        // Day 8 gives column 2 and row 1, so its piece starts at (240, 120). One index serves all
        // twelve months.
        int col = (d - 1) % kPieceCols, row = (d - 1) / kPieceCols;
        index.frames.push_back(
            {std::to_string(d), {col * kPiece, row * kPiece, kPiece, kPiece}, {}, {}});
    }
    for (int m = 1; m <= 12; ++m) {
        std::string name = "Pictures/" + std::to_string(m);
        // The job takes its own copy of the picture, because the original is moved into
        // built.pictures right after. Options is held by reference and must live until Finish.
        built.Defer([&options, name, index, pic = pictures[m - 1]] {
            bool ok = WriteSpriteSet(options.out, name, pic, index, WritePngFast);
            if (!ok) engine::LogError("jadeloom-art: could not write " + name);
            return ok;
        });
        built.pictures[name] = std::move(pictures[m - 1]);
    }
    // The files may still be in the making here, so a failed write shows up in the result of
    // Built::Finish, not in this one.
    return true;
}

}  // namespace art
