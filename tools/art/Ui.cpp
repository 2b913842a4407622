// The "UI" sprite set: backgrounds, panels, buttons, icons, stars, calendar cells, overlays.
#include <array>
#include <cmath>
#include <set>
#include <string>

#include "engine/Log.h"
#include "tools/art/Tiles.h"

namespace art {

using namespace engine::art;
using namespace palette;

namespace {

using Border = std::array<int, 4>;  // left, bottom, right, top

// A border of equal width on all four sides. The borders given to ui.Add in MakeUi should be at
// least as deep as a picture's rounded corners, so the curves stay out of the part that stretches.
Border Even(int n) {
    return {n, n, n, n};
}

// ---- Backgrounds ------------------------------------------------------------------------------

// Wave-scale pattern (rows of overlapping concentric arcs): 0..1 line strength at p.
float WaveScales(Vec2 p, float r) {
    // Rows are half a radius apart, so a circle reaches two rows up and down. The search therefore
    // starts two rows below the point's own; a lower circle would be more than r away.
    float rowStep = r / 2;
    int row = static_cast<int>(std::floor(p.y / rowStep)) + 2;
    // Lower rows cover upper ones, so the first circle found from the bottom is the visible one.
    for (int j = row; j >= row - 4; --j) {
        float cy = j * rowStep;
        // Odd rows are shifted by r, half the spacing of 2r, so each scale sits between two of the
        // next row. Rounding then gives the nearest centre in that row, the only one that can
        // contain the point.
        float offset = (j & 1) ? r : 0;
        float cx = std::round((p.x - offset) / (2 * r)) * 2 * r + offset;
        float d = std::hypot(p.x - cx, p.y - cy);
        if (d < r) {
            // Rings lie a quarter radius apart, and edge is the distance to the nearest. Lines are
            // full strength within 0.2 px and fade out at 1.2 px. With r = 44 the rings are 11 px
            // apart; at d = 22.5 the edge is 0.5 and the strength 0.7.
            float ring = std::fmod(d, r / 4);
            float edge = std::min(ring, r / 4 - ring);
            return std::clamp(1.2f - edge, 0.0f, 1.0f);
        }
    }
    return 0;
}

// Computes each pixel on its own in a fixed order of layers: base gradient, mottling, veins, top
// glow, vignette, then the wave lines, which therefore keep their strength in the dark corners.
// The same arguments give the same picture, so the seed is what tells two backgrounds of equal
// colours apart.
Image JadeBackground(int w, int h, Color top, Color bottom, float pattern, int seed) {
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Vec2 p{x + 0.5f, y + 0.5f};
            float t = p.y / h;
            // The curve keeps the upper half lighter than a straight gradient: halfway down the
            // weight is 0.15 + 0.2 = 0.35. It still starts at 0 and ends at 1, so both colours are
            // reached.
            Color c = Mix(top, bottom, t * t * 0.6f + t * 0.4f);
            // Jade veining: warped fractal noise, faint.
            float n = FractalNoise(p.x / 180.0f, p.y / 260.0f, 4, seed);
            // The first noise value bends the x coordinate of the second, which makes the veins
            // wander. The seed is moved by 7 so the two fields differ.
            float vein = FractalNoise(p.x / 90.0f + n * 2.5f, p.y / 140.0f, 3, seed + 7);
            c = Shade(c, (n - 0.5f) * 0.10f);
            // A vein runs where the noise is close to 0.5. The strength falls to 0 at a distance
            // of 1/6, and the cube narrows it to a thin line, at most 6% of the pale jade.
            c = Mix(c, kJadePale,
                    std::pow(std::clamp(1 - std::fabs(vein - 0.5f) * 6, 0.0f, 1.0f), 3) * 0.06f);
            // A soft glow near the top and a vignette at the edges.
            float glow = std::exp(-std::pow((p.x - w / 2.0f) / (w * 0.55f), 2) -
                                  std::pow((p.y - h * 0.18f) / (h * 0.28f), 2));
            // The glow is an oval bell curve centred at 18% of the height, mixed in by at most
            // 35%.
            c = Mix(c, Shade(top, 0.25f), glow * 0.35f);
            // Both run from -1 to 1 across the picture. The 0.35 taken off below leaves the middle
            // untouched: at a corner 0.6 + 0.5 - 0.35 = 0.75 darkens by about 26%, at the middle
            // of a side 0.25 darkens by about 9%.
            float vx = (p.x / w - 0.5f) * 2, vy = (p.y / h - 0.5f) * 2;
            c = Shade(c,
                      -std::clamp((vx * vx * 0.6f + vy * vy * 0.5f) - 0.35f, 0.0f, 1.0f) * 0.35f);
            float s = WaveScales(p, 44) * pattern;
            c = Mix(c, kJadePale, s);
            img.Set(x, y, c);
        }
    }
    return img;
}

// ---- Logo -------------------------------------------------------------------------------------

// A tile with a painted CJK sign on it, scaled to the given width.
Image SignTile(Fonts& fonts, const char* sign, Color ink) {
    // The blank tile is also the result when the font is missing or the sign has no visible
    // pixels, so Logo always gets three tiles of the full size.
    Image tile = TileBody(ClassicStyle());
    if (Font* f = fonts.Cjk(120)) {
        Image g = f->RenderText(sign, ink);
        PixelRect b = OpaqueBounds(g, 8);
        if (!b.Empty()) {
            g = Crop(g, b);
            // Fits the cropped sign into 56 x 76 px with its proportions kept, then centres it on
            // the face and not on the picture, which also includes the body edge.
            float s = std::min(56.0f / g.Width(), 76.0f / g.Height());
            BlitScaled(tile, g, kFaceX + (kFaceW - g.Width() * s) / 2,
                       kFaceY + (kFaceH - g.Height() * s) / 2, g.Width() * s, g.Height() * s);
        }
    }
    return tile;
}

// Gold lettering with a dark rim and a soft shadow.
Image GoldTitle(Fonts& fonts, const std::string& text, int size) {
    // Gives an empty image when the font is missing or the text renders to nothing. Otherwise the
    // result is 28 px wider and higher than the lettering, so callers should place it by its own
    // size.
    engine::art::Font* font = fonts.Get(fonts.options->fontUi, size);
    if (!font) return {};
    Image glyphs = font->RenderText(text, Color::White());
    if (glyphs.Empty()) return {};
    // The margin has to hold the 4 px rim as well as the blurred shadow, which is also moved 5 px
    // down; a smaller one would clip them.
    const int pad = 14;
    Image out(glyphs.Width() + 2 * pad, glyphs.Height() + 2 * pad);
    // The shadow already contains the same margin as the output, so it is placed at x 0 and only
    // shifted down, while the glyphs below are placed at pad.
    Image shadow = ShadowOf(glyphs, 5, WithAlpha(Color::FromHex(0x021A12), 0.7f), pad);
    Blit(out, shadow, 0, 5);
    // Rim: the glyphs grown by sampling a small disc of offsets.
    Image rim(out.Width(), out.Height());
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
            if (dx * dx + dy * dy <= 16)
                BlitTinted(rim, glyphs, pad + dx, pad + dy, Color::FromHex(0x5A3A06));
    Blit(out, rim, 0, 0);
    // A copy, recoloured by height, so the gold bands run through the whole line of text at the
    // same level. It goes on last, over the rim that was stamped from the white glyphs.
    Image face = glyphs;
    float gh = static_cast<float>(glyphs.Height());
    Recolor(face, [&](Vec2 p) {
        return Sample({{0.25f, Color::FromHex(0xFFF4C2)},
                       {0.55f, kGold},
                       {0.8f, Color::FromHex(0xC98A1A)},
                       {1.0f, Color::FromHex(0xF6CD5C)}},
                      p.y / gh);
    });
    Blit(out, face, pad, pad);
    return out;
}

Image Logo(Fonts& fonts) {
    const int w = 560, h = 330;
    Image img(w, h);
    // Three tiles fanned behind the title.
    Image tiles[3] = {SignTile(fonts, "發", Color::FromHex(0x1E8449)),
                      SignTile(fonts, "中", Color::FromHex(0xC62828)),
                      SignTile(fonts, "福", Color::FromHex(0x1F3A6E))};
    const float scale = 1.25f;
    // At 1.25 scale a tile is 110 px wide and the steps are 95 px, so neighbours overlap by 15 px.
    // The group spans 130 to 430, centred in the 560 px picture.
    const float xs[3] = {w / 2.0f - 150, w / 2.0f - 55, w / 2.0f + 40};
    const float ys[3] = {26, 6, 26};
    // The middle tile is drawn last, so it covers the inner edges of the other two. It also sits
    // 20 px higher. Each shadow is laid just before its tile and falls on those already drawn.
    for (int k : {0, 2, 1}) {
        float tw = kTileW * scale, th = kTileH * scale;
        Image shadow = ShadowOf(Resize(tiles[k], static_cast<int>(tw), static_cast<int>(th)), 6,
                                WithAlpha(Color::FromHex(0x021A12), 0.55f), 12);
        // Minus 12 cancels the margin in the shadow picture; the shift that remains is 4 px left
        // and 8 px down.
        Blit(img, shadow, static_cast<int>(xs[k]) - 12 - 4, static_cast<int>(ys[k]) - 12 + 8);
        BlitScaled(img, tiles[k], xs[k], ys[k], tw, th);
    }
    Image title = GoldTitle(fonts, "Jadeloom", 96);
    // The last 4 rows of the title picture fall below the canvas. They belong to its 14 px margin,
    // not to the letters.
    Blit(img, title, (w - title.Width()) / 2, h - title.Height() + 4);
    return img;
}

// ---- Panels and buttons -----------------------------------------------------------------------

Image DialogPanel() {
    // The outer corners end 6 + 30 = 36 px from the left edge, within the 48 px border registered
    // in MakeUi. Larger radii need a larger border, or the curves would be stretched with the
    // middle.
    const int s = 160;
    Image img(s, s);
    RoundRect outer{6, 4, s - 12.0f, s - 12.0f, 30};
    Image shadow(s, s);
    Fill(shadow, outer, WithAlpha(Color::FromHex(0x021A12), 0.55f));
    Blur(shadow, 3);
    Blit(img, shadow, 0, 4);
    Fill(img, outer, Linear({0, 0}, {0, static_cast<float>(s)}, kGoldLight, kGoldDark));
    // Five pixels smaller on each side than the gold shape, with the radius reduced by the same 5,
    // so the gold shows as an even frame with concentric corners.
    RoundRect inner{11, 9, s - 22.0f, s - 22.0f, 25};
    Fill(img, inner,
         Linear({0, 0}, {0, static_cast<float>(s)}, Color::FromHex(0xFFFDF6), kIvoryWarm));
    Fill(img, Outline<Grown<RoundRect>>{{inner, -6}, 1.5f}, WithAlpha(kGold, 0.55f));
    return img;
}

Image CardPanel(Color top, Color bottom, Color rim) {
    const int s = 96;
    Image img(s, s);
    // The body ends at y 90 and its shadow at 94, which is why the height loses 8 px and the width
    // only 6. The rim colour fills the whole body first, and the shrunk fill leaves 2.5 px of it
    // visible.
    RoundRect body{3, 2, s - 6.0f, s - 8.0f, 18};
    Fill(img, Translated<RoundRect>{body, {0, 4}}, WithAlpha(Color::FromHex(0x021A12), 0.35f));
    Fill(img, body, rim);
    Fill(img, Grown<RoundRect>{body, -2.5f},
         Linear({0, 0}, {0, static_cast<float>(s)}, top, bottom));
    return img;
}

Image DarkPanel() {
    const int s = 96;
    Image img(s, s);
    // Partly transparent, unlike the card and dialog panels, so what lies behind shows through.
    // The gold line is drawn on the shrunk shape to keep it off the picture's edge.
    RoundRect body{2, 2, s - 4.0f, s - 4.0f, 24};
    Fill(img, body, WithAlpha(Color::FromHex(0x062A1E), 0.78f));
    Fill(img, Outline<Grown<RoundRect>>{{body, -1}, 2}, WithAlpha(kGold, 0.55f));
    return img;
}

Image Bar(Color top, Color bottom, Color rim, int w, int h) {
    Image img(w, h);
    // The radius is half the body's height, which makes round ends. At 64 x 32 it is 15, so the
    // curve ends at x 16, exactly the border the bars are given in MakeUi. A taller bar needs a
    // wider border.
    RoundRect body{1, 1, w - 2.0f, h - 2.0f, (h - 2) / 2.0f};
    Fill(img, body, rim);
    Fill(img, Grown<RoundRect>{body, -2}, Linear({0, 0}, {0, static_cast<float>(h)}, top, bottom));
    Fill(img, RoundRect{6, 4, w - 12.0f, h * 0.32f, h * 0.16f}, WithAlpha(Color::White(), 0.25f));
    return img;
}

// The colour sets below fill this by position. Button and RoundButton share them, so changing one
// set changes both the wide and the round button of that colour.
struct ButtonColors {
    Color top, bottom, lip, rim;
};

// A raised pill: a darker lip below, a glossy top, a thin rim.
Image Button(const ButtonColors& c, int w, int h, float radius) {
    Image img(w, h);
    const float lip = 7;
    // Same size as the top plate but 7 px lower, so only its lower edge shows as the lip. At
    // height 100 the plate covers y 3 to 88 and the lip ends at 95, leaving 5 px for the shadow.
    RoundRect base{3, 3 + lip, w - 6.0f, h - 8.0f - lip, radius};
    Image shadow(w, h);
    Fill(shadow, base, WithAlpha(Color::FromHex(0x021A12), 0.5f));
    Blur(shadow, 2);
    Blit(img, shadow, 0, 2);
    Fill(img, base, c.lip);
    RoundRect top{3, 3, w - 6.0f, h - 8.0f - lip, radius};
    Fill(img, top, c.rim);
    // The gradient ends at the bottom of the plate, not of the picture, so the full range of top
    // to bottom colour is used on the visible surface.
    Fill(img, Grown<RoundRect>{top, -2.0f}, Linear({0, 3}, {0, h - 5.0f - lip}, c.top, c.bottom));
    RoundRect gloss{10, 6, w - 20.0f, (h - lip) * 0.36f, radius * 0.7f};
    Fill(img, gloss,
         Linear({0, 6}, {0, 6 + (h - lip) * 0.36f}, WithAlpha(Color::White(), 0.45f),
                WithAlpha(Color::White(), 0.05f)));
    return img;
}

// Deep enough that light labels on the green, grey and red plates keep 4.5:1 (WCAG AA); the
// gold plates stay light and carry dark labels.
const ButtonColors kGreenButton{Color::FromHex(0x2E8558), Color::FromHex(0x0F5A37),
                                Color::FromHex(0x0A3F27), Color::FromHex(0x08301F)};
const ButtonColors kGoldButton{Color::FromHex(0xFFE08A), Color::FromHex(0xE09A1E),
                               Color::FromHex(0x8A5A0A), Color::FromHex(0x6B4306)};
const ButtonColors kGreyButton{Color::FromHex(0x646C68), Color::FromHex(0x363D3A),
                               Color::FromHex(0x3A423E), Color::FromHex(0x2E3531)};
const ButtonColors kRedButton{Color::FromHex(0xE0604C), Color::FromHex(0xA82A1E),
                              Color::FromHex(0x6E160F), Color::FromHex(0x5E130C)};

// ---- Icons ------------------------------------------------------------------------------------

// White icons carry a soft dark shadow so they read on any button colour.
template <class Draw>
Image WhiteIcon(int size, Draw draw) {
    // The drawing goes onto its own layer first, so the shadow comes from the finished silhouette,
    // including cut-out holes. Drawing straight onto the result would let later strokes cover
    // earlier shadows.
    Image shape(size, size);
    draw(shape, static_cast<float>(size));
    Image img(size, size);
    Image shadow = ShadowOf(shape, 2, WithAlpha(Color::FromHex(0x032217), 0.55f), 0);
    Blit(img, shadow, 0, 2);
    Blit(img, shape, 0, 0);
    return img;
}

// Shared by the Draw functions below. They work in fractions of the size s, so an icon can be
// rendered at any size without touching its coordinates.
const Color kW = Color::White();

void DrawPause(Image& g, float s) {
    Fill(g, RoundRect{s * 0.26f, s * 0.2f, s * 0.16f, s * 0.6f, s * 0.05f}, kW);
    Fill(g, RoundRect{s * 0.58f, s * 0.2f, s * 0.16f, s * 0.6f, s * 0.05f}, kW);
}

void DrawPlay(Image& g, float s) {
    Fill(g,
         Grown<Polygon>{
             Polygon{{{s * 0.34f, s * 0.22f}, {s * 0.76f, s * 0.5f}, {s * 0.34f, s * 0.78f}}},
             s * 0.03f},
         kW);
}

// d mirrors all x offsets about the centre. Pointing left, the shaft runs from 0.24 to 0.78 of the
// width with the head's tip at 0.22; pointing right, d is -1 and the tip is at 0.78.
void DrawArrow(Image& g, float s, bool left) {
    float d = left ? 1.0f : -1.0f;
    float cx = s / 2;
    Fill(g, Capsule{{cx - d * s * 0.26f, s / 2}, {cx + d * s * 0.28f, s / 2}, s * 0.07f}, kW);
    Fill(g,
         Polyline{{{cx - d * s * 0.02f, s * 0.24f},
                   {cx - d * s * 0.28f, s / 2},
                   {cx - d * s * 0.02f, s * 0.76f}},
                  s * 0.07f},
         kW);
}

void DrawHome(Image& g, float s) {
    Fill(g,
         Grown<Polygon>{
             Polygon{{{s * 0.5f, s * 0.16f}, {s * 0.86f, s * 0.48f}, {s * 0.14f, s * 0.48f}}},
             s * 0.03f},
         kW);
    // The cut-out for the door reaches down to 0.88 while the wall ends at 0.84, so the door is
    // open at the bottom and no sliver of wall remains below it.
    Fill(g,
         Subtract<RoundRect, RoundRect>{{s * 0.24f, s * 0.42f, s * 0.52f, s * 0.42f, s * 0.04f},
                                        {s * 0.43f, s * 0.58f, s * 0.14f, s * 0.3f, s * 0.03f}},
         kW);
}

void DrawGear(Image& g, float s) {
    Vec2 c{s / 2, s / 2};
    std::vector<Vec2> pts;
    const int teeth = 8;
    // Four points per tooth, two on the outer radius and two on the inner, make 32 points 11.25
    // degrees apart. Another tooth count works as long as the factor of 4 stays in both places.
    for (int i = 0; i < teeth * 4; ++i) {
        float a = i * 2 * kPi / (teeth * 4);
        float r = (i % 4 < 2) ? s * 0.42f : s * 0.32f;
        pts.push_back({c.x + r * std::cos(a + kPi / 16), c.y + r * std::sin(a + kPi / 16)});
    }
    Fill(g, Subtract<Grown<Polygon>, Circle>{{Polygon{pts}, s * 0.015f}, {c.x, c.y, s * 0.13f}},
         kW);
}

void DrawShuffle(Image& g, float s) {
    // Two crossing arrows.
    float w = s * 0.065f;
    // The two curves are mirror images about the middle height, and both end level at x 0.74, just
    // inside the arrowheads that start at 0.72, so no gap shows at the joint.
    auto path1 = CubicPoints({s * 0.14f, s * 0.68f}, {s * 0.42f, s * 0.68f}, {s * 0.5f, s * 0.32f},
                             {s * 0.74f, s * 0.32f});
    auto path2 = CubicPoints({s * 0.14f, s * 0.32f}, {s * 0.42f, s * 0.32f}, {s * 0.5f, s * 0.68f},
                             {s * 0.74f, s * 0.68f});
    Fill(g, Polyline{path1, w}, kW);
    Fill(g, Polyline{path2, w}, kW);
    for (float y : {0.32f, 0.68f}) {
        Fill(g,
             Grown<Polygon>{Polygon{{{s * 0.72f, s * (y - 0.13f)},
                                     {s * 0.9f, s * y},
                                     {s * 0.72f, s * (y + 0.13f)}}},
                            s * 0.02f},
             kW);
    }
}

void DrawRestart(Image& g, float s) {
    // The arc sweeps 1.7 pi, about 306 degrees, and leaves a gap at the top. Since y grows
    // downwards, the negative start angle lies at the upper right.
    Fill(g, Arc{s / 2, s / 2, s * 0.29f, -kPi * 0.35f, kPi * 1.35f, s * 0.065f}, kW);
    float a = -kPi * 0.35f;
    // The arrowhead is placed from the arc's start point, using the same radius and angle. If the
    // arc changes, both must change here too.
    Vec2 e{s / 2 + s * 0.29f * std::cos(a), s / 2 + s * 0.29f * std::sin(a)};
    Fill(g,
         Grown<Polygon>{Polygon{{{e.x - s * 0.16f, e.y - s * 0.06f},
                                 {e.x + s * 0.1f, e.y - s * 0.14f},
                                 {e.x + s * 0.04f, e.y + s * 0.14f}}},
                        s * 0.015f},
         kW);
}

// A hooked arrow: from the bottom round to the top, pointing back to the left.
void DrawUndo(Image& g, float s) {
    // The half circle spans the right side, and the two straight strokes start at its ends, cy - r
    // and cy + r. The upper one runs under the arrowhead, whose base is at 0.34, so they join
    // without a seam.
    const float r = s * 0.19f, cx = s * 0.56f, cy = s * 0.55f, w = s * 0.07f;
    Fill(g, Arc{cx, cy, r, -kPi * 0.5f, kPi * 0.5f, w}, kW);
    Fill(g, Capsule{{cx, cy + r}, {s * 0.34f, cy + r}, w / 2}, kW);
    Fill(g, Capsule{{cx, cy - r}, {s * 0.3f, cy - r}, w / 2}, kW);
    Fill(g,
         Grown<Polygon>{Polygon{{{s * 0.14f, cy - r},
                                 {s * 0.34f, cy - r - s * 0.15f},
                                 {s * 0.34f, cy - r + s * 0.15f}}},
                        s * 0.015f},
         kW);
}

// Nine small squares: the level list.
void DrawLevels(Image& g, float s) {
    // Squares of 0.16 at a pitch of 0.2 leave gaps of 0.04 and span 0.22 to 0.78, so the grid is
    // centred.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            Fill(g,
                 RoundRect{s * (0.22f + 0.2f * col), s * (0.22f + 0.2f * row), s * 0.16f, s * 0.16f,
                           s * 0.03f},
                 kW);
}

// A chevron pointing up: the handle that brings the toolbar back.
void DrawChevron(Image& g, float s) {
    Fill(g,
         Polyline{{{s * 0.2f, s * 0.66f}, {s * 0.5f, s * 0.34f}, {s * 0.8f, s * 0.66f}}, s * 0.1f},
         kW);
}

void DrawClose(Image& g, float s) {
    Fill(g, Capsule{{s * 0.28f, s * 0.28f}, {s * 0.72f, s * 0.72f}, s * 0.075f}, kW);
    Fill(g, Capsule{{s * 0.72f, s * 0.28f}, {s * 0.28f, s * 0.72f}, s * 0.075f}, kW);
}

void DrawPlus(Image& g, float s) {
    Fill(g, Capsule{{s * 0.5f, s * 0.24f}, {s * 0.5f, s * 0.76f}, s * 0.08f}, kW);
    Fill(g, Capsule{{s * 0.24f, s * 0.5f}, {s * 0.76f, s * 0.5f}, s * 0.08f}, kW);
}

void DrawMusic(Image& g, float s) {
    Fill(g, Ellipse{s * 0.34f, s * 0.7f, s * 0.12f, s * 0.09f}, kW);
    Fill(g, Ellipse{s * 0.7f, s * 0.62f, s * 0.12f, s * 0.09f}, kW);
    Fill(g, Capsule{{s * 0.44f, s * 0.7f}, {s * 0.44f, s * 0.26f}, s * 0.035f}, kW);
    Fill(g, Capsule{{s * 0.8f, s * 0.62f}, {s * 0.8f, s * 0.18f}, s * 0.035f}, kW);
    Fill(g,
         Polygon{{{s * 0.41f, s * 0.22f},
                  {s * 0.83f, s * 0.14f},
                  {s * 0.83f, s * 0.26f},
                  {s * 0.41f, s * 0.34f}}},
         kW);
}

void DrawSound(Image& g, float s) {
    Fill(g,
         Grown<Polygon>{Polygon{{{s * 0.16f, s * 0.4f},
                                 {s * 0.3f, s * 0.4f},
                                 {s * 0.48f, s * 0.22f},
                                 {s * 0.48f, s * 0.78f},
                                 {s * 0.3f, s * 0.6f},
                                 {s * 0.16f, s * 0.6f}}},
                        s * 0.02f},
         kW);
    Fill(g, Arc{s * 0.5f, s * 0.5f, s * 0.16f, -kPi * 0.3f, kPi * 0.3f, s * 0.04f}, kW);
    Fill(g, Arc{s * 0.5f, s * 0.5f, s * 0.3f, -kPi * 0.3f, kPi * 0.3f, s * 0.04f}, kW);
}

// A speech bubble: its tail at the lower left.
void DrawSpeech(Image& g, float s) {
    // The bubble ends at 0.66 of the height while the tail starts at 0.6, so the two overlap and
    // read as one shape.
    Fill(g, RoundRect{s * 0.12f, s * 0.18f, s * 0.76f, s * 0.48f, s * 0.16f}, kW);
    Fill(g,
         Grown<Polygon>{
             Polygon{{{s * 0.28f, s * 0.6f}, {s * 0.5f, s * 0.6f}, {s * 0.24f, s * 0.84f}}},
             s * 0.02f},
         kW);
}

void DrawVideo(Image& g, float s) {
    Fill(g, RoundRect{s * 0.12f, s * 0.3f, s * 0.52f, s * 0.4f, s * 0.07f}, kW);
    Fill(g,
         Grown<Polygon>{
             Polygon{{{s * 0.66f, s * 0.5f}, {s * 0.88f, s * 0.32f}, {s * 0.88f, s * 0.68f}}},
             s * 0.02f},
         kW);
}

void DrawCheck(Image& g, float s) {
    Fill(
        g,
        Polyline{{{s * 0.22f, s * 0.52f}, {s * 0.42f, s * 0.72f}, {s * 0.8f, s * 0.3f}}, s * 0.09f},
        kW);
}

void DrawCalendar(Image& g, float s) {
    // The window is cut out of the frame and is therefore transparent; the six day squares are
    // then placed inside it, from 0.27 to 0.73 across and 0.46 to 0.71 down.
    Fill(g,
         Subtract<RoundRect, RoundRect>{{s * 0.16f, s * 0.22f, s * 0.68f, s * 0.62f, s * 0.08f},
                                        {s * 0.22f, s * 0.4f, s * 0.56f, s * 0.38f, s * 0.03f}},
         kW);
    Fill(g, Capsule{{s * 0.33f, s * 0.14f}, {s * 0.33f, s * 0.28f}, s * 0.045f}, kW);
    Fill(g, Capsule{{s * 0.67f, s * 0.14f}, {s * 0.67f, s * 0.28f}, s * 0.045f}, kW);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            Fill(g,
                 RoundRect{s * (0.27f + c * 0.17f), s * (0.46f + r * 0.15f), s * 0.12f, s * 0.1f,
                           s * 0.02f},
                 kW);
}

void DrawAutoFit(Image& g, float s) {
    // Four corner brackets pointing outwards.
    float a = s * 0.2f, b = s * 0.8f, l = s * 0.2f, w = s * 0.055f;
    Fill(g, Polyline{{{a, a + l}, {a, a}, {a + l, a}}, w}, kW);
    Fill(g, Polyline{{{b - l, a}, {b, a}, {b, a + l}}, w}, kW);
    Fill(g, Polyline{{{a, b - l}, {a, b}, {a + l, b}}, w}, kW);
    Fill(g, Polyline{{{b - l, b}, {b, b}, {b, b - l}}, w}, kW);
    Fill(g, RoundRect{s * 0.38f, s * 0.34f, s * 0.24f, s * 0.32f, s * 0.04f}, kW);
}

void DrawSkin(Image& g, float s) {
    // Two tiles, one leaning on the other.
    Fill(g, Outline<RoundRect>{{s * 0.18f, s * 0.26f, s * 0.34f, s * 0.48f, s * 0.06f}, s * 0.06f},
         kW);
    Fill(g, RoundRect{s * 0.46f, s * 0.2f, s * 0.36f, s * 0.5f, s * 0.06f}, kW);
}

void DrawMail(Image& g, float s) {
    // The flap is a line cut out of the solid envelope, not drawn on it, since a white line on
    // white would not show. The button colour appears through the cut.
    Fill(g,
         Subtract<RoundRect, Polyline>{
             {s * 0.14f, s * 0.26f, s * 0.72f, s * 0.5f, s * 0.06f},
             {{{s * 0.18f, s * 0.32f}, {s * 0.5f, s * 0.56f}, {s * 0.82f, s * 0.32f}}, s * 0.04f}},
         kW);
}

void DrawHeart(Image& g, float s) {
    // The left half runs from the bottom point up to the notch, and the right half from the notch
    // back down. That direction matters: joined end to start, they trace one closed outline.
    auto pts = CubicPoints({s * 0.5f, s * 0.82f}, {s * 0.05f, s * 0.5f}, {s * 0.2f, s * 0.06f},
                           {s * 0.5f, s * 0.3f});
    auto right = CubicPoints({s * 0.5f, s * 0.3f}, {s * 0.8f, s * 0.06f}, {s * 0.95f, s * 0.5f},
                             {s * 0.5f, s * 0.82f});
    // Skips the first point of the right half, which repeats the notch where the left half ended.
    pts.insert(pts.end(), right.begin() + 1, right.end());
    Fill(g, Polygon{pts}, kW);
}

void DrawStarShape(Image& g, float s) {
    Fill(g,
         Grown<Polygon>{Polygon{StarPoints({s / 2, s * 0.53f}, s * 0.4f, s * 0.18f, 5)}, s * 0.02f},
         kW);
}

// ---- Coloured icons ---------------------------------------------------------------------------

Image Coin(int size) {
    float s = static_cast<float>(size);
    Image img(size, size);
    Vec2 c{s / 2, s / 2};
    // The dark disc is the same size as the coin and sits 3% lower, so it shows only as the coin's
    // thickness. Radius plus shift ends at 0.99 of the size, just inside the picture.
    Fill(img, Circle{c.x, c.y + s * 0.03f, s * 0.46f}, Color::FromHex(0x8A5A0A));
    Fill(img, Circle{c.x, c.y, s * 0.46f},
         Linear({0, 0}, {0, s}, Color::FromHex(0xFFE9A0), Color::FromHex(0xC8860F)));
    // The gradient runs the other way from the outer disc, darker at the top, which makes the
    // middle look sunk behind a raised rim.
    Fill(img, Circle{c.x, c.y, s * 0.36f},
         Linear({0, 0}, {0, s}, Color::FromHex(0xE3A52A), Color::FromHex(0xFFD966)));
    // A square hole like an old cash coin, with a jade inlay.
    Fill(img, RoundRect{c.x - s * 0.11f, c.y - s * 0.11f, s * 0.22f, s * 0.22f, s * 0.03f},
         Color::FromHex(0x9A6B12));
    Fill(img, RoundRect{c.x - s * 0.08f, c.y - s * 0.08f, s * 0.16f, s * 0.16f, s * 0.02f},
         Linear({0, c.y - s * 0.08f}, {0, c.y + s * 0.08f}, kJadeLight, kJadeDark));
    Fill(img, Arc{c.x, c.y, s * 0.41f, kPi * 1.1f, kPi * 1.6f, s * 0.025f},
         WithAlpha(Color::White(), 0.75f));
    return img;
}

Image Bulb(int size) {
    float s = static_cast<float>(size);
    Image img(size, size);
    Image glow(size, size);
    Fill(glow, Circle{s / 2, s * 0.4f, s * 0.34f}, WithAlpha(Color::FromHex(0xFFF2A8), 0.8f));
    // The blur grows with the size, with a floor of 2 px so that small icons still get a soft
    // glow: sizes 64 and 72 both give 4.
    Blur(glow, std::max(2, size / 16));
    Blit(img, glow, 0, 0);
    Fill(img, Circle{s / 2, s * 0.4f, s * 0.26f},
         Radial({s * 0.44f, s * 0.32f}, s * 0.3f, Color::FromHex(0xFFFBE0),
                Color::FromHex(0xF5B91E)));
    Fill(img,
         Polygon{{{s * 0.38f, s * 0.56f},
                  {s * 0.62f, s * 0.56f},
                  {s * 0.6f, s * 0.68f},
                  {s * 0.4f, s * 0.68f}}},
         Color::FromHex(0xF5B91E));
    // Three bands 0.07 apart and 0.06 high, the middle one darker, read as the turns of a screw
    // cap. The first starts at 0.67, just over the end of the neck at 0.68.
    for (int i = 0; i < 3; ++i)
        Fill(img, RoundRect{s * 0.37f, s * (0.67f + i * 0.07f), s * 0.26f, s * 0.06f, s * 0.03f},
             i % 2 ? Color::FromHex(0x5D6B66) : Color::FromHex(0x9AA8A2));
    Fill(img,
         Polyline{{{s * 0.44f, s * 0.56f},
                   {s * 0.47f, s * 0.42f},
                   {s * 0.5f, s * 0.48f},
                   {s * 0.53f, s * 0.42f},
                   {s * 0.56f, s * 0.56f}},
                  s * 0.018f},
         Color::FromHex(0xC77D0A));
    Fill(img, Arc{s / 2, s * 0.4f, s * 0.19f, kPi * 1.05f, kPi * 1.45f, s * 0.025f},
         WithAlpha(Color::White(), 0.9f));
    return img;
}

Image Lock(int size) {
    float s = static_cast<float>(size);
    Image img(size, size);
    Image shadow(size, size);
    Fill(shadow, RoundRect{s * 0.2f, s * 0.42f, s * 0.6f, s * 0.46f, s * 0.08f},
         WithAlpha(Color::Black(), 0.4f));
    Blur(shadow, 2);
    Blit(img, shadow, 0, 3);
    // With y growing downwards, angles from pi to 2 pi are the upper half of the circle. The two
    // straight legs continue from its ends, at 0.5 - 0.19 = 0.31 and 0.5 + 0.19 = 0.69.
    Fill(img, Arc{s / 2, s * 0.4f, s * 0.19f, kPi, 2 * kPi, s * 0.06f},
         Linear({0, s * 0.2f}, {0, s * 0.45f}, Color::FromHex(0xE4E9E6), Color::FromHex(0x8C968F)));
    Fill(img, Capsule{{s * 0.31f, s * 0.4f}, {s * 0.31f, s * 0.5f}, s * 0.06f},
         Color::FromHex(0x9AA49F));
    Fill(img, Capsule{{s * 0.69f, s * 0.4f}, {s * 0.69f, s * 0.5f}, s * 0.06f},
         Color::FromHex(0x9AA49F));
    // The body comes after the shackle so that it hides the lower ends of the legs, which reach to
    // 0.5 while the body starts at 0.42.
    RoundRect body{s * 0.2f, s * 0.42f, s * 0.6f, s * 0.46f, s * 0.08f};
    Fill(img, body, Color::FromHex(0x7A4E08));
    Fill(img, Grown<RoundRect>{body, -s * 0.03f},
         Linear({0, s * 0.42f}, {0, s * 0.88f}, kGoldLight, Color::FromHex(0xC8860F)));
    Fill(img, Circle{s / 2, s * 0.6f, s * 0.06f}, Color::FromHex(0x5A3A06));
    Fill(img, Capsule{{s / 2, s * 0.62f}, {s / 2, s * 0.74f}, s * 0.03f}, Color::FromHex(0x5A3A06));
    return img;
}

Image Star(int size, bool lit) {
    float s = static_cast<float>(size);
    Image img(size, size);
    Polygon star{StarPoints({s / 2, s * 0.54f}, s * 0.46f, s * 0.22f, 5)};
    // Pulled in slightly and filled with the dark colour; the bright or grey fill on top is pulled
    // in further, to 4.5% of the size, and leaves a rim of about 3.5%. Lit and unlit stars share
    // these outlines, so one can replace the other in place.
    Grown<Polygon> rounded{star, -s * 0.01f};
    if (lit) {
        Image glow(size, size);
        Fill(glow, Grown<Polygon>{star, s * 0.02f}, WithAlpha(Color::FromHex(0xFFE38A), 0.7f));
        Blur(glow, std::max(1, size / 24));
        Blit(img, glow, 0, 0);
        Fill(img, rounded, Color::FromHex(0xB46F05));
        Fill(img, Grown<Polygon>{star, -s * 0.045f},
             Linear({0, s * 0.1f}, {0, s * 0.95f}, Color::FromHex(0xFFF3B0),
                    Color::FromHex(0xF2A516)));
        // Facets: lighter upper-left halves of the points.
        Vec2 c{s / 2, s * 0.54f};
        auto pts = StarPoints(c, s * 0.4f, s * 0.19f, 5);
        for (size_t i = 0; i < pts.size(); i += 2) {
            // Adding the size before subtracting 1 keeps the unsigned index from wrapping below
            // zero: for i = 0 it gives the last point, which closes the ring of facets.
            Vec2 prev = pts[(i + pts.size() - 1) % pts.size()];
            Fill(img, Polygon{{c, prev, pts[i]}}, WithAlpha(Color::White(), 0.22f));
        }
    } else {
        Fill(img, rounded, WithAlpha(Color::FromHex(0x062A1E), 0.55f));
        Fill(img, Grown<Polygon>{star, -s * 0.045f},
             Linear({0, s * 0.1f}, {0, s * 0.95f}, WithAlpha(Color::FromHex(0x6F8F82), 0.9f),
                    WithAlpha(Color::FromHex(0x2F4E42), 0.9f)));
    }
    return img;
}

Image RedBadge(int size) {
    float s = static_cast<float>(size);
    Image img(size, size);
    // The red disc is smaller by a tenth of the size, so the white one remains as a ring around
    // it.
    Fill(img, Circle{s / 2, s / 2, s * 0.46f}, Color::White());
    Fill(img, Circle{s / 2, s / 2, s * 0.36f},
         Radial({s * 0.42f, s * 0.38f}, s * 0.42f, Color::FromHex(0xE04A3A),
                Color::FromHex(0xA81A14)));
    return img;
}

Image RoundButton(const ButtonColors& c, int size) {
    float s = static_cast<float>(size);
    // The picture is 6 px taller than wide to hold the lip and shadow below. The plate stays
    // centred in the upper square, so at size 100 its centre is at y 50 and not at the picture's
    // middle of 53; an icon centred on the whole picture sits 3 px low.
    Image img(size, size + 6);
    Image shadow(size, size + 6);
    Fill(shadow, Circle{s / 2, s / 2 + 6, s * 0.46f}, WithAlpha(Color::FromHex(0x021A12), 0.45f));
    Blur(shadow, 2);
    Blit(img, shadow, 0, 2);
    Fill(img, Circle{s / 2, s / 2 + 5, s * 0.46f}, c.lip);
    Fill(img, Circle{s / 2, s / 2, s * 0.46f}, c.rim);
    Fill(img, Circle{s / 2, s / 2, s * 0.43f},
         Linear({0, s * 0.05f}, {0, s * 0.95f}, c.top, c.bottom));
    Fill(img, Ellipse{s / 2, s * 0.3f, s * 0.3f, s * 0.15f}, WithAlpha(Color::White(), 0.3f));
    return img;
}

Image ToggleTrack(bool on) {
    const int w = 120, h = 60;
    Image img(w, h);
    // Both states use the same shape and differ only in colour, so switching the sprite does not
    // move the track. The radius is half the height, which gives round ends.
    RoundRect track{2, 4, w - 4.0f, h - 8.0f, (h - 8) / 2.0f};
    Fill(img, track, on ? Color::FromHex(0x0B3B2E) : Color::FromHex(0x4A524E));
    Fill(img, Grown<RoundRect>{track, -2.5f},
         Linear({0, 4}, {0, h - 4.0f}, on ? Color::FromHex(0x1E8A5A) : Color::FromHex(0x7D8782),
                on ? Color::FromHex(0x3FBF7F) : Color::FromHex(0xA9B1AD)));
    return img;
}

Image ToggleKnob() {
    const int s = 56;
    Image img(s, s);
    Image shadow(s, s);
    Fill(shadow, Circle{s / 2.0f, s / 2.0f + 2, 22}, WithAlpha(Color::Black(), 0.45f));
    Blur(shadow, 2);
    Blit(img, shadow, 0, 0);
    // A tan disc under a slightly smaller white one leaves a 1.5 px edge, which keeps the knob
    // apart from the track in either state.
    Fill(img, Circle{s / 2.0f, s / 2.0f, 22}, Color::FromHex(0xC9B384));
    Fill(img, Circle{s / 2.0f, s / 2.0f, 20.5f},
         Linear({0, 6}, {0, 50}, Color::White(), kIvoryWarm));
    return img;
}

// ---- Calendar and reward pieces ---------------------------------------------------------------

Image DayCell(Color top, Color bottom, Color rim, float rimWidth) {
    const int s = 84;
    Image img(s, s);
    RoundRect cell{4, 4, s - 8.0f, s - 8.0f, 16};
    // The rim is a full shape under the cell, not a ring. Under a translucent cell it would show
    // through everywhere, so the calendar_day_off cell passes width 0 and gets none.
    if (rimWidth > 0) Fill(img, Grown<RoundRect>{cell, rimWidth}, rim);
    Fill(img, cell, Linear({0, 4}, {0, s - 4.0f}, top, bottom));
    return img;
}

Image DayCellRing(Color c, float width) {
    const int s = 84;
    Image img(s, s);
    Image glow(s, s);
    // The same rectangle and radius as in DayCell, with a clear middle, so the ring fits exactly
    // over a cell of any state. The glow is a wider, blurred copy of the stroke and goes under the
    // crisp line.
    RoundRect cell{4, 4, s - 8.0f, s - 8.0f, 16};
    Fill(glow, Outline<RoundRect>{cell, width + 3}, WithAlpha(c, 0.6f));
    Blur(glow, 2);
    Blit(img, glow, 0, 0);
    Fill(img, Outline<RoundRect>{cell, width}, c);
    return img;
}

Image DoneStamp() {
    const int s = 84;
    Image img(s, s);
    // The picture has the full size of a day cell with the mark in its lower right, so it can be
    // laid over the cell without an offset and leaves the middle free.
    Vec2 c{s * 0.7f, s * 0.72f};
    Fill(img, Circle{c.x, c.y, 16}, Color::FromHex(0x0B3B2E));
    Fill(img, Circle{c.x, c.y, 14}, Linear({0, c.y - 14}, {0, c.y + 14}, kJadeLight, kJade));
    Fill(img, Polyline{{{c.x - 7, c.y + 0.5f}, {c.x - 2, c.y + 5.5f}, {c.x + 7.5f, c.y - 5}}, 2.4f},
         Color::White());
    return img;
}

Image PieceCover() {
    // Covers a reward piece that is not won yet: frosted jade with a faint lattice.
    const int s = 120;
    Image img(s, s);
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
            Vec2 p{x + 0.5f, y + 0.5f};
            float n = FractalNoise(p.x / 30, p.y / 30, 3, 41);
            Color c = Mix(Color::FromHex(0x1A6A4C), Color::FromHex(0x0E4634), p.y / s);
            c = Shade(c, (n - 0.5f) * 0.2f);
            // Borrows the wave pattern of the backgrounds with radius 30 and at most 18% strength.
            // The fixed noise seed makes the cover come out the same on each run.
            float lattice = WaveScales(p, 30) * 0.18f;
            c = Mix(c, kJadePale, lattice);
            img.Set(x, y, WithAlpha(c, 0.96f));
        }
    }
    Fill(img, Outline<RoundRect>{{1, 1, s - 2.0f, s - 2.0f, 4}, 1.5f}, WithAlpha(kJadePale, 0.5f));
    return img;
}

Image PieceSelect() {
    const int s = 120;
    Image img(s, s);
    Image glow(s, s);
    // The wide stroke is blurred on its own layer before the narrow gold line is drawn on the same
    // path, so the line itself stays sharp.
    Fill(glow, Outline<RoundRect>{{4, 4, s - 8.0f, s - 8.0f, 8}, 7}, WithAlpha(kGoldLight, 0.8f));
    Blur(glow, 3);
    Blit(img, glow, 0, 0);
    Fill(img, Outline<RoundRect>{{4, 4, s - 8.0f, s - 8.0f, 8}, 3.5f}, kGold);
    return img;
}

// ---- Ribbons, dots, effects -------------------------------------------------------------------

Image Ribbon() {
    const int w = 480, h = 120;
    Image img(w, h);
    Color dark = Color::FromHex(0x8E1B14), mid = Color::FromHex(0xB02A23),
          light = Color::FromHex(0xD0483C);
    // Tails behind the band.
    Fill(img, Polygon{{{0, 34}, {70, 34}, {70, 104}, {0, 104}, {22, 69}}}, dark);
    Fill(img,
         Polygon{
             {{w - 0.0f, 34}, {w - 70.0f, 34}, {w - 70.0f, 104}, {w - 0.0f, 104}, {w - 22.0f, 69}}},
         dark);
    // The band ends at y 92 and the tails at 104. These dark triangles fill the step between x 50
    // and 70 on the left and its mirror on the right, and read as the fold where the ribbon turns
    // behind the band.
    Fill(img, Polygon{{{50, 92}, {70, 104}, {70, 92}}}, Color::FromHex(0x5E130C));
    Fill(img, Polygon{{{w - 50.0f, 92}, {w - 70.0f, 104}, {w - 70.0f, 92}}},
         Color::FromHex(0x5E130C));
    // Drawn after the tails, whose inner 20 px it covers. The tails end 70 px from each side,
    // within the 80 px border set in MakeUi, so widening the ribbon does not distort the notches.
    RoundRect band{50, 14, w - 100.0f, 78, 6};
    Fill(img, band, Color::FromHex(0x6B4306));
    Fill(img, Grown<RoundRect>{band, -3}, Linear({0, 14}, {0, 92}, light, mid));
    Fill(img, Outline<Grown<RoundRect>>{{band, -8}, 1.6f}, WithAlpha(kGoldLight, 0.85f));
    return img;
}

Image Dot(bool on) {
    const int s = 24;
    Image img(s, s);
    // The lit dot is larger, with a radius of 9 against 7, as well as gold, so the two states
    // differ by more than colour. Both pictures are 24 px, so swapping them does not shift a row
    // of dots.
    if (on) {
        Fill(img, Circle{12, 12, 9}, Color::FromHex(0x6B4306));
        Fill(img, Circle{12, 12, 7.5f}, Linear({0, 4}, {0, 20}, kGoldLight, kGold));
    } else {
        Fill(img, Circle{12, 12, 7}, WithAlpha(Color::FromHex(0xD8F1E2), 0.45f));
    }
    return img;
}

Image Spark() {
    const int s = 48;
    Image img(s, s);
    Image glow(s, s);
    // The blurred disc lies under a thin four-pointed star and a small white core, so the spark
    // fades outwards instead of ending at a hard edge.
    Fill(glow, Circle{24, 24, 9}, WithAlpha(Color::FromHex(0xFFF2B0), 0.9f));
    Blur(glow, 4);
    Blit(img, glow, 0, 0);
    Fill(img, Polygon{StarPoints({24, 24}, 22, 3.2f, 4)}, Color::FromHex(0xFFFBE6));
    Fill(img, Circle{24, 24, 4}, Color::White());
    return img;
}

Image SoftGlow() {
    const int s = 64;
    Image img(s, s);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            // The distance is scaled so that 1 is the middle of an edge. In the corners it goes
            // above 1, and the clamp keeps them fully clear.
            float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32) / 32;
            float a = std::clamp(1 - d, 0.0f, 1.0f);
            // Squaring makes the fade steeper near the centre and very faint towards the rim:
            // halfway out the alpha is 0.25 instead of 0.5.
            img.Set(x, y, WithAlpha(Color::White(), a * a));
        }
    return img;
}

Image Petal() {
    const int s = 32;
    Image img(s, s);
    // The gradient runs between the same two points as the petal itself, so the colour changes
    // from base to tip along its diagonal axis.
    Fill(img, Polygon{PetalPoints({6, 26}, {26, 6}, 13, 0.55f)},
         Linear({6, 26}, {26, 6}, Color::FromHex(0xF48FB1), Color::FromHex(0xFFE4EE)));
    return img;
}

Image Divider() {
    const int w = 400, h = 24;
    Image img(w, h);
    // The line fades by alpha and keeps its gold hue, at full strength between 30% and 70% of the
    // width, x 120 to 280. The ornament at the centre is solid and covers the line.
    Fill(
        img, Capsule{{20, 12}, {w - 20.0f, 12}, 1.2f},
        Linear({0, 0}, {static_cast<float>(w), 0},
               {{0, WithAlpha(kGold, 0)}, {0.3f, kGold}, {0.7f, kGold}, {1, WithAlpha(kGold, 0)}}));
    Fill(img, Polygon{{{w / 2.0f, 3}, {w / 2.0f + 9, 12}, {w / 2.0f, 21}, {w / 2.0f - 9, 12}}},
         kGold);
    Fill(img, Polygon{{{w / 2.0f, 7}, {w / 2.0f + 5, 12}, {w / 2.0f, 17}, {w / 2.0f - 5, 12}}},
         kJadeLight);
    return img;
}

// Store pack icons: a pile of bulbs that grows with the pack.
Image HintPack(int bulbs) {
    const int s = 128;
    Image img(s, s);
    // Rendered once and scaled for each place, from 50 to 80 px. The argument is the number of
    // bulbs to show, not the number of hints sold.
    Image bulb = Bulb(64);
    struct P {
        float x, y, size;
    };
    std::vector<P> places;
    // The order within each list is the drawing order, so later bulbs overlap earlier ones. Any
    // count outside 1 to 5 falls to the default pile of six.
    switch (bulbs) {
        case 1:
            places = {{24, 20, 80}};
            break;
        case 2:
            places = {{6, 30, 66}, {56, 24, 66}};
            break;
        case 3:
            places = {{0, 40, 60}, {68, 40, 60}, {32, 14, 66}};
            break;
        case 4:
            places = {{0, 50, 56}, {72, 50, 56}, {18, 14, 56}, {54, 8, 60}};
            break;
        case 5:
            places = {{-4, 58, 54}, {78, 58, 54}, {37, 62, 54}, {12, 14, 56}, {60, 10, 58}};
            break;
        default:
            places = {{-6, 64, 50}, {39, 66, 50}, {84, 64, 50},
                      {14, 30, 54}, {62, 30, 54}, {37, 0, 56}};
            break;
    }
    for (const P& p : places) BlitScaled(img, bulb, p.x, p.y, p.size, p.size);
    return img;
}

// A jade title band with a gold rim, stretched across dialog headers.
Image TitleBand() {
    const int w = 240, h = 84;
    Image img(w, h);
    // Corners end 26 px from the left and top and 30 px from the bottom, inside the borders of 40,
    // 30 and 36 given in MakeUi. The gloss strip ends at y 26 and so stays within the top border
    // when the band is stretched in height.
    RoundRect band{4, 4, w - 8.0f, h - 12.0f, 22};
    Fill(img, Translated<RoundRect>{band, {0, 5}}, WithAlpha(Color::FromHex(0x021A12), 0.4f));
    Fill(img, band, Linear({0, 4}, {0, h - 8.0f}, kGoldLight, kGoldDark));
    Fill(img, Grown<RoundRect>{band, -3.5f},
         Linear({0, 8}, {0, h - 12.0f}, Color::FromHex(0x3FA97C), Color::FromHex(0x12553F)));
    Fill(img, RoundRect{18, 10, w - 36.0f, 16, 8}, WithAlpha(Color::White(), 0.16f));
    return img;
}

// A present box with a gold ribbon.
Image Gift(int size) {
    float s = static_cast<float>(size);
    Image img(size, size);
    Color red = Color::FromHex(0xD9302A), redDark = Color::FromHex(0x8E1B14);
    Fill(img, RoundRect{s * 0.16f, s * 0.44f, s * 0.68f, s * 0.46f, s * 0.05f},
         Linear({0, s * 0.44f}, {0, s * 0.9f}, red, redDark));
    Fill(img, RoundRect{s * 0.1f, s * 0.32f, s * 0.8f, s * 0.16f, s * 0.04f},
         Linear({0, s * 0.32f}, {0, s * 0.48f}, Shade(red, 0.2f), red));
    // The ribbon comes after the box and the lid and runs from the lid's top edge to the box's
    // bottom edge, so it crosses both without a break.
    Fill(img, RoundRect{s * 0.44f, s * 0.32f, s * 0.12f, s * 0.58f, s * 0.02f},
         Linear({0, s * 0.3f}, {0, s * 0.9f}, kGoldLight, kGold));
    for (float d : {-1.0f, 1.0f}) {
        auto loop = PetalPoints({s * 0.5f, s * 0.32f}, {s * (0.5f + d * 0.28f), s * 0.14f},
                                s * 0.16f, 0.6f);
        Fill(img, Polygon{loop}, kGold);
        // A darker copy shrunk by 3.5% of the size makes each loop look hollow. The knot drawn
        // afterwards covers the point where the two loops meet.
        Fill(img, Grown<Polygon>{Polygon{loop}, -s * 0.035f}, Shade(kGold, -0.25f));
    }
    Fill(img, Circle{s * 0.5f, s * 0.32f, s * 0.06f}, kGoldLight);
    return img;
}

// A small pile of coins for rewards.
Image CoinPile(int size) {
    Image img(size, size);
    Image coin = Coin(size);
    float s = static_cast<float>(size);
    // The coin is drawn once at full size and scaled down for each place. The upper coin comes
    // last, so it rests on the two lower ones.
    BlitScaled(img, coin, s * 0.02f, s * 0.36f, s * 0.58f, s * 0.58f);
    BlitScaled(img, coin, s * 0.4f, s * 0.4f, s * 0.56f, s * 0.56f);
    BlitScaled(img, coin, s * 0.2f, s * 0.06f, s * 0.62f, s * 0.62f);
    return img;
}

// The atlas page of a UI picture. Each full-screen background is a page of its own, and so are
// the pictures only one screen shows (home's logo, the daily calendar's cells and reward pieces,
// the store's packs) and those of the board: a screen then holds decoded only the pages of what
// it draws. Page "" is the set's own atlas of the other small pictures (dialogs, home, lists).
std::string UiPage(const std::string& name) {
    // Comparing rfind at position 0 tests for a prefix without searching the rest of the name. So
    // icon_calendar does not match calendar_ below and stays on the shared page. Here the name
    // itself is the page, giving each background its own.
    if (name.rfind("bg_", 0) == 0) return name;
    if (name == "img_logo") return "logo";
    if (name.rfind("calendar_", 0) == 0 || name.rfind("reward_piece_", 0) == 0 ||
        name.rfind("dot_", 0) == 0)
        return "daily";
    if (name.rfind("store_hints_", 0) == 0) return "store";
    // What the board screen draws (its bars, buttons and icons, the tile overlays, the match
    // sparkle): a board in play then holds none of the dialogs' panels and buttons.
    static const std::set<std::string> board{
        "img_mahjong_mudium", "img_mahjong_select", "img_mahjong_hint",
        "badge_red",          "btn_round_gold",     "btn_round_green",
        "btn_round_grey",     "icon_autofit",       "icon_chevron",
        "icon_coin",          "icon_coins",         "icon_hint",
        "icon_lock",          "icon_pause",         "icon_shuffle",
        "icon_undo",          "img_white",          "panel_dark",
        "star_small_on",      "star_small_off",     "fx_spark"};
    // These names must match those in MakeUi exactly. A new or renamed board picture that is not
    // listed above is not an error: it lands on the shared page, and the board then has to load
    // that page as well.
    if (board.count(name)) return "board";
    return "";
}

}  // namespace

// Draws all the pictures in code and collects them in one builder, then hands them over together
// with UiPage, which sorts them by name. The names are the link to whatever uses the sprites, so
// renaming one also means checking UiPage.
bool MakeUi(const Options& options, Fonts& fonts, Built& built) {
    SpriteSetBuilder ui;
    // The board's default face first: the controller takes the first sprite of this name.
    ui.Add("img_mahjong_mudium", DefaultTileFace());
    // The overlays come from the same tile geometry as the default face and have its size, so they
    // can be laid over a tile without an offset.
    ui.Add("img_mahjong_select", TileSelectMask());
    ui.Add("img_mahjong_hint", TileHintMask());

    ui.Add("bg_main",
           JadeBackground(720, 1280, Color::FromHex(0x2A8A63), Color::FromHex(0x0A3226), 0.07f, 3));
    ui.Add("bg_game", JadeBackground(720, 1280, Color::FromHex(0x1B6B4D), Color::FromHex(0x072A1F),
                                     0.045f, 11));
    // Same colours as bg_main but another seed, so the veins differ. The picture is kept in a
    // variable because the logo is painted into it before it is added.
    Image loading =
        JadeBackground(720, 1280, Color::FromHex(0x2A8A63), Color::FromHex(0x0A3226), 0.07f, 5);
    Image logo = Logo(fonts);
    // The logo must be copied in here, before the line below that moves it into the set; swapping
    // them would read a moved-from image.
    Blit(loading, logo, (720 - logo.Width()) / 2, 330);
    ui.Add("bg_loading", std::move(loading));
    ui.Add("img_logo", std::move(logo));

    ui.Add("panel_dialog", DialogPanel(), Even(48));
    // The borders are 28 px, while the card's corners end 21 px from the sides and 24 px from the
    // bottom. All the panel_card and panel_level sprites share this shape, so they can replace one
    // another in a layout.
    ui.Add("panel_card", CardPanel(Color::FromHex(0xFFFDF6), kIvoryWarm, kIvoryShade), Even(28));
    ui.Add("panel_card_jade",
           CardPanel(Color::FromHex(0x26855E), Color::FromHex(0x135A3F), Color::FromHex(0x0B3B2E)),
           Even(28));
    ui.Add("panel_dark", DarkPanel(), Even(32));
    // The border order is left, bottom, right, top. The bottom is deeper than the top because the
    // band's shadow lies there.
    ui.Add("panel_title", TitleBand(), {40, 36, 40, 30});
    ui.Add("panel_level_open",
           CardPanel(Color::FromHex(0xFFFDF6), kIvoryWarm, Color::FromHex(0x3FA97C)), Even(28));
    ui.Add("panel_level_done", CardPanel(Color::FromHex(0xFFF6D8), Color::FromHex(0xF3DC9A), kGold),
           Even(28));
    ui.Add("panel_level_locked",
           CardPanel(Color::FromHex(0x5E7A6E), Color::FromHex(0x3C564B), Color::FromHex(0x243A31)),
           Even(28));
    ui.Add("panel_ribbon", Ribbon(), {80, 30, 80, 30});
    ui.Add(
        "bar_track",
        Bar(Color::FromHex(0x072A1F), Color::FromHex(0x134D39), Color::FromHex(0x041A13), 64, 32),
        {16, 16, 16, 16});
    ui.Add("bar_fill", Bar(kGoldLight, Color::FromHex(0xE09A1E), Color::FromHex(0x8A5A0A), 64, 32),
           {16, 16, 16, 16});
    // A plain white square that can be stretched to any size. The 3 px border leaves a 2 px middle
    // in the 8 px picture.
    Image white(8, 8, Color::White());
    ui.Add("img_white", white, Even(3));
    ui.Add("img_dim", Image(8, 8, Color{0.01f, 0.08f, 0.05f, 0.62f}), Even(3));

    // Left and right corners end at 37 px, the top ones at 37 and the lip's at 39 from the bottom,
    // so all fit the borders of 44, 40 and 48. That leaves 12 of the 100 rows to stretch in
    // height, and all four colours share the same numbers.
    ui.Add("btn_green", Button(kGreenButton, 240, 100, 34), {44, 48, 44, 40});
    ui.Add("btn_gold", Button(kGoldButton, 240, 100, 34), {44, 48, 44, 40});
    ui.Add("btn_grey", Button(kGreyButton, 240, 100, 34), {44, 48, 44, 40});
    ui.Add("btn_red", Button(kRedButton, 240, 100, 34), {44, 48, 44, 40});
    ui.Add("btn_round_green", RoundButton(kGreenButton, 100));
    ui.Add("btn_round_gold", RoundButton(kGoldButton, 100));
    ui.Add("btn_round_grey", RoundButton(kGreyButton, 100));
    ui.Add("btn_round_red", RoundButton(kRedButton, 100));
    ui.Add("toggle_on", ToggleTrack(true));
    ui.Add("toggle_off", ToggleTrack(false));
    ui.Add("toggle_knob", ToggleKnob());

    // One size for all the white icons and most of the coloured ones, so they can be exchanged on
    // a button without changing its layout.
    const int icon = 72;
    ui.Add("icon_pause", WhiteIcon(icon, DrawPause));
    ui.Add("icon_play", WhiteIcon(icon, DrawPlay));
    // DrawArrow takes a direction as well, so it is wrapped to fit the two-argument form that
    // WhiteIcon calls.
    ui.Add("icon_back", WhiteIcon(icon, [](Image& g, float s) { DrawArrow(g, s, true); }));
    ui.Add("icon_next", WhiteIcon(icon, [](Image& g, float s) { DrawArrow(g, s, false); }));
    ui.Add("icon_home", WhiteIcon(icon, DrawHome));
    ui.Add("icon_settings", WhiteIcon(icon, DrawGear));
    ui.Add("icon_shuffle", WhiteIcon(icon, DrawShuffle));
    ui.Add("icon_restart", WhiteIcon(icon, DrawRestart));
    ui.Add("icon_undo", WhiteIcon(icon, DrawUndo));
    ui.Add("icon_close", WhiteIcon(icon, DrawClose));
    ui.Add("icon_chevron", WhiteIcon(icon, DrawChevron));
    ui.Add("icon_levels", WhiteIcon(icon, DrawLevels));
    ui.Add("icon_plus", WhiteIcon(icon, DrawPlus));
    ui.Add("icon_music", WhiteIcon(icon, DrawMusic));
    ui.Add("icon_sound", WhiteIcon(icon, DrawSound));
    ui.Add("icon_speech", WhiteIcon(icon, DrawSpeech));
    ui.Add("icon_video", WhiteIcon(icon, DrawVideo));
    ui.Add("icon_check", WhiteIcon(icon, DrawCheck));
    ui.Add("icon_calendar", WhiteIcon(icon, DrawCalendar));
    ui.Add("icon_autofit", WhiteIcon(icon, DrawAutoFit));
    ui.Add("icon_skin", WhiteIcon(icon, DrawSkin));
    ui.Add("icon_mail", WhiteIcon(icon, DrawMail));
    ui.Add("icon_heart", WhiteIcon(icon, DrawHeart));
    ui.Add("icon_star_white", WhiteIcon(icon, DrawStarShape));
    ui.Add("icon_coin", Coin(icon));
    ui.Add("icon_hint", Bulb(icon));
    ui.Add("icon_lock", Lock(icon));
    ui.Add("icon_gift", Gift(icon));
    ui.Add("icon_coins", CoinPile(96));
    ui.Add("badge_red", RedBadge(32));

    ui.Add("star_on", Star(128, true));
    ui.Add("star_off", Star(128, false));
    // Drawn anew at 40 px instead of being scaled from the large one. All parts follow the size,
    // except that the glow's blur has a floor of 1 px.
    ui.Add("star_small_on", Star(40, true));
    ui.Add("star_small_off", Star(40, false));

    // The day cells and rings are all 84 px with a 22 px border, just beyond the corners, which
    // end at 20 px. A state cell, a ring and the done mark can therefore be stacked and stretched
    // together.
    ui.Add("calendar_day", DayCell(Color::FromHex(0xFFFDF6), kIvoryWarm, kIvoryShade, 1.5f),
           Even(22));
    ui.Add("calendar_day_off",
           DayCell(WithAlpha(Color::FromHex(0xD8F1E2), 0.12f),
                   WithAlpha(Color::FromHex(0xD8F1E2), 0.07f), Color::Clear(), 0),
           Even(22));
    ui.Add(
        "calendar_day_done",
        DayCell(Color::FromHex(0x3A9A68), Color::FromHex(0x12633E), Color::FromHex(0x0B3B2E), 1.5f),
        Even(22));
    ui.Add("calendar_day_selected", DayCellRing(kGold, 4), Even(22));
    ui.Add("calendar_day_today", DayCellRing(Color::FromHex(0xE8574A), 3), Even(22));
    ui.Add("calendar_done_mark", DoneStamp());
    ui.Add("reward_piece_cover", PieceCover());
    ui.Add("reward_piece_select", PieceSelect(), Even(20));

    ui.Add("dot_on", Dot(true));
    ui.Add("dot_off", Dot(false));
    ui.Add("fx_spark", Spark());
    ui.Add("fx_glow", SoftGlow());
    ui.Add("fx_petal", Petal());
    ui.Add("img_divider", Divider());
    // The number goes into the sprite name, while the picture gets only its rank: packs[5] = 500
    // is named store_hints_500 and shows six bulbs. The loop count has to follow if the list
    // changes.
    const int packs[] = {1, 10, 50, 100, 200, 500};
    for (int i = 0; i < 6; ++i) ui.Add("store_hints_" + std::to_string(packs[i]), HintPack(i + 1));

    // The builder is moved here, so further pictures must be added before this line.
    WriteGroupedSet(options, built, "UI", std::move(ui), UiPage);
    return true;
}

}  // namespace art
