// Tile bodies, the five tile skins, their icons, and the tile overlays.
#include "tools/art/Tiles.h"

#include <array>
#include <cmath>
#include <span>
#include <string>

#include "engine/Log.h"
#include "game/rules/Faces.h"

namespace art {

using namespace engine::art;
using namespace palette;

// The seven colours fill TileStyle by position: face top and bottom, rim, ivory side light and
// dark, back light and dark. All are Color, so a swapped pair still compiles and only shows in the
// picture. radius and ivoryDepth keep their defaults of 9 and 5.
TileStyle ClassicStyle() {
    return {Color::FromHex(0xFFFCF2), Color::FromHex(0xF3E8CC), Color::FromHex(0xB49A62),
            Color::FromHex(0xEADBB5), Color::FromHex(0xC9B384), Color::FromHex(0x2F9A6E),
            Color::FromHex(0x0F4E37)};
}

TileStyle ClassicTwoStyle() {
    TileStyle s{Color::FromHex(0xFFF8E4), Color::FromHex(0xF4E2B8), Color::FromHex(0xA8812F),
                Color::FromHex(0xF1DFB0), Color::FromHex(0xCDB078), Color::FromHex(0xF0B941),
                Color::FromHex(0x94600E)};
    // The two sizes follow the colours because the braces stop at backDark. With ivoryDepth 3.5,
    // TileBody's half-pixel slices at offsets 0.5 to 3.5 are ivory (7 slices) and those from 4 to
    // 8 take the back colour (9 slices). The default depth of 5 gives 10 and 6.
    s.radius = 7;
    s.ivoryDepth = 3.5f;
    return s;
}

TileStyle FruitStyle() {
    TileStyle s{Color::FromHex(0xFFFBF0), Color::FromHex(0xF7EAD2), Color::FromHex(0xB88F5A),
                Color::FromHex(0xEEDDBF), Color::FromHex(0xCCB08A), Color::FromHex(0xD49A55),
                Color::FromHex(0x7A4A1E)};
    s.radius = 11;
    return s;
}

TileStyle NatureStyle() {
    TileStyle s{Color::FromHex(0xFBFFF7), Color::FromHex(0xE4F1DD), Color::FromHex(0x7FA58A),
                Color::FromHex(0xDCEBD6), Color::FromHex(0xA9C4AE), Color::FromHex(0x1E7A58),
                Color::FromHex(0x093A29)};
    s.radius = 10;
    s.ivoryDepth = 4;
    return s;
}

// Paints strictly back to front: outlines of the whole sweep, then the coloured slices, then the
// face in layers that each leave a little of the one below visible. The styles differ only in the
// values of TileStyle, so the geometry here is shared by all the skins.
Image TileBody(const TileStyle& s) {
    Image img(kTileW, kTileH);
    // Half a pixel is exact in binary, so both loops land exactly on their end values and the
    // comparison with ivoryDepth has no rounding error.
    const float step = 0.5f;
    const Color outline = Shade(s.backDark, -0.45f);
    // The body is the face swept from the back (offset kEdge down-left) to the front.
    for (float t = kEdge; t >= 0; t -= step) {
        // At the largest offset, 8, the rectangle starts at x 0 and ends at y 8 + 114 = 122, so
        // the sweep exactly fills the picture's left and bottom edges. At offset 0 it touches the
        // top and right edges. Changing kEdge means changing kTileW and kTileH with it.
        RoundRect r{kFaceX - t, kFaceY + t, kFaceW, kFaceH, s.radius};
        Fill(img, Grown<RoundRect>{r, 0.7f}, WithAlpha(outline, 0.55f));
    }
    // A separate loop, because an outline drawn between the slices would lie over the slices
    // behind it. It stops at 0.5 and not 0, as the face itself is painted at offset 0 below.
    for (float t = kEdge; t >= step; t -= step) {
        bool ivory = t <= s.ivoryDepth;
        RoundRect r{kFaceX - t, kFaceY + t, kFaceW, kFaceH, s.radius};
        // The gradient runs in picture coordinates, not slice coordinates, from the upper right to
        // the lower left. Each slice therefore continues the shading of the one before, and the
        // stack reads as one solid side.
        Fill(img, r,
             Linear({kTileW * 0.9f, 0}, {0, kTileH * 1.0f}, ivory ? s.sideLight : s.backLight,
                    ivory ? s.sideDark : s.backDark));
    }
    RoundRect face{kFaceX, kFaceY, kFaceW, kFaceH, s.radius};
    // The whole face gets the rim colour first. The bevel that follows is 1.1 px smaller on each
    // side, so what stays visible of this fill is the thin outline of the face.
    Fill(img, face, s.rim);
    // Bevel: a lit top-left and shaded bottom-right rim around a flat plate.
    Fill(img, Grown<RoundRect>{face, -1.1f},
         Linear({kFaceX, kFaceY}, {kFaceX + kFaceW, kFaceY + kFaceH},
                {{0, Shade(s.faceTop, 0.6f)},
                 {0.55f, s.faceBottom},
                 {1, Mix(s.faceBottom, s.sideDark, 0.7f)}}));
    // The plate is inset by 3.5 px left and right, 3 px at the top and 4 px at the bottom, which
    // leaves the bevel showing around it. Its corner radius is the style's less 3, so a style
    // needs a radius above 3; the present ones range from 7 to 11.
    RoundRect plate{kFaceX + 3.5f, kFaceY + 3.0f, kFaceW - 7.0f, kFaceH - 7.0f, s.radius - 3};
    Fill(img, plate,
         Linear({kFaceX, kFaceY}, {kFaceX + kFaceW * 0.6f, kFaceY + kFaceH}, s.faceTop,
                s.faceBottom));
    // A soft lit line along the plate's top-left.
    Fill(img, Outline<RoundRect>{plate, 1.0f},
         Linear({kFaceX, kFaceY}, {kFaceX + kFaceW * 0.5f, kFaceY + kFaceH * 0.5f},
                WithAlpha(Color::White(), 0.9f), WithAlpha(Color::White(), 0.0f)));
    return img;
}

// Covers only the face, not the body edge, and uses a fixed radius of 9 for all skins although
// their own radii differ. The fill is 30% opaque so the tile's picture stays readable under the
// mark.
Image TileSelectMask() {
    Image img(kTileW, kTileH);
    RoundRect face{kFaceX, kFaceY, kFaceW, kFaceH, 9};
    Fill(img, face, WithAlpha(kGoldLight, 0.30f));
    Fill(img, Outline<Grown<RoundRect>>{{face, -2.2f}, 4.0f}, kGold);
    // Follows the same path as the wider gold stroke and must come after it, so that it shows as a
    // bright core inside the band.
    Fill(img, Outline<Grown<RoundRect>>{{face, -2.2f}, 1.4f}, WithAlpha(kGoldLight, 0.95f));
    return img;
}

Image TileHintMask() {
    // A glow reaching slightly past the face, strongest at the edge.
    Image glow(kTileW, kTileH);
    RoundRect face{kFaceX, kFaceY, kFaceW, kFaceH, 9};
    Fill(glow, Outline<Grown<RoundRect>>{{face, -3.0f}, 7.0f}, Color::FromHex(0x7CFFC4));
    // Only the wide green band is blurred. The tint and the pale line are added afterwards and so
    // keep crisp edges; blurring last would smear them into the glow.
    Blur(glow, 2);
    Fill(glow, face, WithAlpha(Color::FromHex(0x9BFFD0), 0.22f));
    Fill(glow, Outline<Grown<RoundRect>>{{face, -2.5f}, 2.0f}, Color::FromHex(0xE9FFF4));
    return glow;
}

Image DefaultTileFace() {
    Image img = TileBody(ClassicStyle());
    // A faint embossed jade lotus in the middle of the face.
    Vec2 c{kFaceX + kFaceW / 2.0f, kFaceY + kFaceH / 2.0f + 4};
    // The petals are translucent and share one base point, so where they overlap near the base the
    // jade builds up and the emblem gets a denser heart.
    Color petal = WithAlpha(kJadeLight, 0.28f);
    for (int i = -2; i <= 2; ++i) {
        float a = i * 0.42f;
        // Screen y grows downwards, so subtracting the cosine points the petals up. The middle tip
        // is at (48, 35), 26 px above the centre (48, 61); the outermost pair lean 0.84 radians to
        // either side and end near y 44. The width argument falls from 14 to 12 and 10 on the way
        // out.
        Vec2 tip{c.x + std::sin(a) * 26, c.y - std::cos(a) * 26};
        Fill(img, Polygon{PetalPoints(c, tip, 14 - std::abs(i) * 2.0f, 0.55f)}, petal);
    }
    Fill(img, Ellipse{c.x, c.y + 3, 20, 5}, WithAlpha(kJadeLight, 0.22f));
    return img;
}

namespace {

// ---- Glyph art from the Mahjong Tiles block --------------------------------------------------

// Font tile glyphs come with their own tile outline; this keeps only what is inside it.
Image TileGlyphInner(Font& font, char32_t cp) {
    Image g = font.RenderGlyph(cp, Color::Black());
    // Counts only pixels above alpha 110, the same limit the two scans below use, so faint
    // antialiasing does not widen the box they start from.
    PixelRect b = OpaqueBounds(g, 110);
    // An empty image is the signal for a missing glyph; ClassicSkin then logs a warning and keeps
    // the tile blank.
    if (b.Empty()) return {};
    // Outline thickness, from the middle of the left edge.
    int y = b.y + b.h / 2, x = b.x;
    while (x < b.x + b.w / 2 && g.At(x, y).a > 110) ++x;
    // At least 1, for a glyph whose left edge is not solid at mid height. The scan stops at half
    // the width, so a filled shape cannot send it beyond the glyph.
    int t = std::max(1, x - b.x);
    // Corner radius, from the first dark pixel on the diagonal of the top-left corner.
    int k = 0;
    while (k < b.w / 2 && g.Get(b.x + k, b.y + k).a <= 110) ++k;
    // On the diagonal, a corner arc of radius r lies r * (1 - 1/sqrt(2)) in from both sides, so
    // the measured inset k is turned back into the radius. An inset of 3 px gives 3 / 0.293, about
    // 10.2 px.
    float r = k / (1.0f - 0.70710678f);
    RoundRect frame{static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.w),
                    static_cast<float>(b.h), r};
    // The extra 1.6 px also takes away the soft inner edge of the outline, which would otherwise
    // remain as a faint frame around the drawing.
    float band = t + 1.6f;
    for (int py = 0; py < g.Height(); ++py) {
        for (int px = 0; px < g.Width(); ++px) {
            Pixel& p = g.At(px, py);
            if (!p.a) continue;
            // The shape returns a signed distance that is negative inside, so the minus gives the
            // depth below the frame's edge, measured at the pixel centre. Pixels outside the frame
            // come out negative and are erased with the outline.
            float inside = -frame({px + 0.5f, py + 0.5f});
            // A one-pixel ramp instead of a hard cut. With a thickness of 3 the band is 4.6: a
            // pixel 4.6 px deep or less loses all its alpha, one at 5.1 keeps half and one at 5.6
            // keeps everything.
            float keep = std::clamp(inside - band, 0.0f, 1.0f);
            p.a = static_cast<uint8_t>(p.a * keep);
        }
    }
    // The crop follows the glyph's frame and not the drawing, so blank space around the sign
    // stays. CharacterSplit and ClassicInk depend on that: their limits are fractions of the whole
    // tile interior.
    int inset = t + 1;
    return Crop(g, {b.x + inset, b.y + inset, b.w - 2 * inset, b.h - 2 * inset});
}

// Draws src fitted (aspect kept) and centred into the box; scaleCap limits enlargement.
void DrawFitted(Image& dst, const Image& src, float x, float y, float w, float h,
                float scaleCap = 1e9f, float opacity = 1.0f) {
    if (src.Empty()) return;
    // The smallest of the three factors wins, so the picture fits both sides and never exceeds the
    // cap. A 100 x 50 picture in a 68 x 102 box gets 0.68 and is drawn 68 x 34, centred with 34 px
    // free above and below.
    float s = std::min({w / src.Width(), h / src.Height(), scaleCap});
    float dw = src.Width() * s, dh = src.Height() * s;
    BlitScaled(dst, src, x + (w - dw) / 2, y + (h - dh) / 2, dw, dh, opacity);
}

// The row (in glyph pixels) that best separates a character tile's numeral from its suit sign.
float CharacterSplit(const Image& g) {
    // The usual split at 42% of the height is the answer when the loop has no rows to test. Only
    // rows from 25% to 60% are searched, so blank margins above and below the signs cannot win.
    float best = g.Height() * 0.42f;
    long bestSum = -1;
    for (int y = static_cast<int>(g.Height() * 0.25f); y < static_cast<int>(g.Height() * 0.6f);
         ++y) {
        long sum = 0;
        for (int x = 0; x < g.Width(); ++x) sum += g.At(x, y).a;
        // Prefer empty rows near the usual split.
        sum += static_cast<long>(std::fabs(y - g.Height() * 0.42f) * 40);
        // Each row scores its summed alpha plus 40 per row of distance from the usual split. One
        // opaque pixel counts 255, so an empty row 10 rows away (400) loses to a near one holding
        // a single opaque pixel. On a tie the upper row stays.
        if (bestSum < 0 || sum < bestSum) {
            bestSum = sum;
            best = static_cast<float>(y);
        }
    }
    return best;
}

// Both palettes fill this by position, so a new or moved field must be matched in both. The names
// follow the faces and not always the hue: white is the ink of face 33 and is a blue in both
// palettes. wind also darkens the top of the flower and season faces.
struct ClassicInks {
    Color numeral, wan;
    Color bamboo, bambooDark, bambooAccent;
    Color circle, circleCentre;
    Color wind;
    Color red, green, white;
    std::array<Color, 4> flowers, seasons;
};

ClassicInks ClassicOneInks() {
    return {Color::FromHex(0x1F3A6E),
            Color::FromHex(0xC62828),
            Color::FromHex(0x2E9E5B),
            Color::FromHex(0x0E5A36),
            Color::FromHex(0xC62828),
            Color::FromHex(0x1B5FAF),
            Color::FromHex(0xD43A2F),
            Color::FromHex(0x1D2433),
            Color::FromHex(0xD32F2F),
            Color::FromHex(0x1E8449),
            Color::FromHex(0x1F5FAF),
            {Color::FromHex(0xC2185B), Color::FromHex(0x7B3FA0), Color::FromHex(0x2E7D32),
             Color::FromHex(0xD9822B)},
            {Color::FromHex(0x4C9A2A), Color::FromHex(0xD4452E), Color::FromHex(0xB8690F),
             Color::FromHex(0x2F6DB5)}};
}

ClassicInks ClassicTwoInks() {
    return {Color::FromHex(0x202020),
            Color::FromHex(0xA3122A),
            Color::FromHex(0x0F8A74),
            Color::FromHex(0x075046),
            Color::FromHex(0xB71C1C),
            Color::FromHex(0x3545A8),
            Color::FromHex(0xD32F2F),
            Color::FromHex(0x2B1D14),
            Color::FromHex(0xB71C1C),
            Color::FromHex(0x0F7A4A),
            Color::FromHex(0x3545A8),
            {Color::FromHex(0xAD1457), Color::FromHex(0x6A1B9A), Color::FromHex(0x00796B),
             Color::FromHex(0xE65100)},
            {Color::FromHex(0x558B2F), Color::FromHex(0xC62828), Color::FromHex(0xA0522D),
             Color::FromHex(0x1565C0)}};
}

// The classic faces in the face table's order (rules::SkinFaces): the code point of each.
char32_t ClassicCodepoint(int face) {
    // Both classic skins read their code points from set 0, while ClassicIndex reads its labels
    // from set 1; the two sets must list the faces in the same order. An unknown face gives code
    // point 0.
    const rules::Face* entry = rules::SkinFace(0, face);
    return entry != nullptr ? entry->codePoint : U'\0';
}

// ClassicInk has colours for faces 0 to 41 only: above that, face - 38 runs past the four season
// inks. A larger face table needs new branches there first.
constexpr int kClassicFaces = rules::kFaceCount;

// Colours a classic glyph: u, v are 0..1 across the glyph.
Color ClassicInk(const ClassicInks& k, int face, float u, float v, float split) {
    // Returns 0 within the radius, 1 from 0.06 beyond it, and a soft step between, for use as a
    // Mix weight with the centre colour first. v is stretched by 1.4 because the glyph is taller
    // than wide, which keeps the spot round.
    auto centred = [&](float radius) {
        float d = std::hypot(u - 0.5f, (v - 0.5f) * 1.4f);
        return std::clamp((d - radius) / 0.06f, 0.0f, 1.0f);
    };
    if (face < 9) return v < split ? k.numeral : k.wan;
    if (face < 18) {
        int n = face - 9 + 1;
        if (n == 1)
            return Mix(k.bambooAccent, k.bamboo, std::clamp((v - 0.15f) / 0.5f, 0.0f, 1.0f));
        // Sticks darken towards the bottom, by up to 60% of the way to the dark ink. The faces
        // numbered 5 and 9 get the accent on a middle spot, and 7 gets it on the top 30%.
        Color stick = Mix(k.bamboo, k.bambooDark, v * 0.6f);
        if (n == 5 || n == 9) return Mix(k.bambooAccent, stick, centred(0.1f));
        if (n == 7) return v < 0.3f ? k.bambooAccent : stick;
        return stick;
    }
    if (face < 27) {
        int n = face - 18 + 1;
        // Faces numbered 2, 4, 6 and 8 get a radius of -1: even at the centre (0 + 1) / 0.06
        // clamps to 1, so the centre colour never shows. Face 1 has a slightly smaller spot than
        // 3, 5, 7 and 9.
        float ring = n == 1 ? 0.12f : (n == 2 || n == 4 || n == 6 || n == 8) ? -1.0f : 0.14f;
        return Mix(k.circleCentre, Mix(k.circle, k.bambooDark, v * 0.35f), centred(ring));
    }
    if (face < 31) return k.wind;
    if (face == 31) return k.red;
    if (face == 32) return k.green;
    if (face == 33) return k.white;
    const Color hue = face < 38 ? k.flowers[face - 34] : k.seasons[face - 38];
    // The top 28% is mostly the wind ink with 35% of the hue mixed in; below it the hue itself
    // darkens with v. Faces 34 to 37 take their hue from flowers and 38 to 41 from seasons.
    return v < 0.28f ? Mix(k.wind, hue, 0.35f) : Mix(hue, Shade(hue, -0.3f), v);
}

// Small index for Classic II, from the face table: the number of a suit tile or the wind's
// letter; empty on the other faces.
std::string ClassicIndex(int face) {
    const rules::Face* entry = rules::SkinFace(1, face);
    return entry != nullptr ? entry->artIndex : "";
}

// Builds one sprite per face, named by its index in the face table. The blank body is rendered
// once and copied for each face. A missing font or glyph costs only the drawing: the tile is still
// added, so the numbering has no gaps.
SpriteSetBuilder ClassicSkin(Fonts& fonts, Font* glyphFont, const TileStyle& style,
                             const ClassicInks& inks, bool corners, float fill) {
    SpriteSetBuilder set;
    Image body = TileBody(style);
    for (int face = 0; face < kClassicFaces; ++face) {
        Image tile = body;
        Image g = glyphFont ? TileGlyphInner(*glyphFont, ClassicCodepoint(face)) : Image{};
        if (g.Empty()) {
            engine::LogWarning("jadeloom-art: no glyph for classic face " + std::to_string(face));
        } else {
            float split = CharacterSplit(g) / g.Height();
            float gw = static_cast<float>(g.Width()), gh = static_cast<float>(g.Height());
            // Recolouring comes before the crop to the ink below, because ClassicInk expects
            // fractions of the whole interior. After the crop, a low sign would start at v = 0 and
            // get the colours meant for the top.
            Recolor(g, [&](Vec2 p) { return ClassicInk(inks, face, p.x / gw, p.y / gh, split); });
            // The art box: fill > 1 lets the art spill into the bevel a little for bolder
            // faces; with corner indices it starts below the index.
            float w = kArtW * fill, h = kArtH * fill;
            float x = kFaceX + (kFaceW - w) / 2, y = kFaceY + (kFaceH - h) / 2 - 0.5f;
            if (corners) {
                // With corner labels the box is 70 x 90 at (13, 18) and fill no longer matters.
                // The label is placed at y 3, so the art keeps clear of the top 18 px.
                x = kFaceX + 5.0f;
                w = kFaceW - 10.0f;
                y = kFaceY + 18.0f;
                h = kFaceH - 24.0f;
            }
            // Fit the drawing itself, but enlarge sparse faces (a single sign) only a little
            // beyond the scale that fits the whole glyph tile.
            float whole = std::min(w / g.Width(), h / g.Height());
            // An example for the 68 x 102 box: an interior of 100 x 150 fits at 0.68. A lone 50 x
            // 60 sign would fit at 1.36, but the cap of 1.3 * 0.68 = 0.884 draws it about 44 x 53,
            // in keeping with its neighbours.
            PixelRect ink = OpaqueBounds(g, 8);
            Image art = Crop(g, ink);
            DrawFitted(tile, art, x, y, w, h, whole * 1.3f);
        }
        if (corners) {
            std::string index = ClassicIndex(face);
            if (!index.empty()) {
                // Samples the face's own colouring near its top centre, with the split at one
                // half, so the label matches the art: faces 0 to 8 give the numeral ink, and the
                // seven of faces 9 to 17 gives the accent of its top stick.
                Color c = ClassicInk(inks, face, 0.5f, 0.1f, 0.5f);
                Image label = Label(fonts, index, 14, c);
                Blit(tile, label, kFaceX + 6, kFaceY + 3);
            }
        }
        set.Add(std::to_string(face), std::move(tile));
    }
    return set;
}

// ---- Character skin ---------------------------------------------------------------------------

SpriteSetBuilder CharacterSkin(Fonts& fonts) {
    const std::array<Color, 6> inks{Color::FromHex(0xB71C1C), Color::FromHex(0x0F6B4A),
                                    Color::FromHex(0x1F3A8A), Color::FromHex(0x8A5A00),
                                    Color::FromHex(0x6A1B9A), Color::FromHex(0x1D2433)};
    SpriteSetBuilder set;
    Image body = TileBody(ClassicStyle());
    // A thin gold double frame, like a framed scroll.
    RoundRect inner{kFaceX + 7.5f, kFaceY + 7.0f, kFaceW - 15.0f, kFaceH - 14.0f, 4};
    // The frame goes into the shared body before the loop, so each copy already has it and the
    // sign is drawn over it.
    Fill(body, Outline<RoundRect>{inner, 1.4f}, WithAlpha(kGold, 0.9f));
    Fill(body, Outline<Grown<RoundRect>>{{inner, -3.0f}, 0.8f}, WithAlpha(kGold, 0.6f));
    Font* font = fonts.Cjk(150);
    int count = 0;
    for (const rules::Face& face : rules::SkinFaces(2)) {
        const std::string ch = face.Utf8();
        Image tile = body;
        // The six inks repeat in table order, so face 6 has the colour of face 0. The number
        // follows the table and not the signs found, which keeps colours stable when a glyph is
        // missing.
        Color ink = inks[count % inks.size()];
        Image g = font ? font->RenderText(ch, Color::Black()) : Image{};
        PixelRect b = OpaqueBounds(g, 8);
        if (b.Empty()) {
            engine::LogWarning("jadeloom-art: no glyph for " + ch);
        } else {
            // Cropped before recolouring, so the gradient spans the visible sign. The cap passed
            // to DrawFitted below is 52 / 140, about 0.37: a sign 140 px wide fills the 52 px box,
            // while one 60 px wide comes out at 22 px instead of being blown up to the full width.
            g = Crop(g, b);
            float gh = static_cast<float>(g.Height());
            Recolor(g,
                    [&](Vec2 p) { return Mix(Shade(ink, 0.12f), Shade(ink, -0.25f), p.y / gh); });
            // One scale for every sign (the widest fills the box), so narrow signs do not balloon.
            DrawFitted(tile, g, kFaceX + 14, kFaceY + 16, kFaceW - 28, kFaceH - 32,
                       (kFaceW - 28) / 140.0f);
        }
        // count is both the sprite name and the ink index, and it advances for blank tiles too, so
        // the names keep matching the face table.
        set.Add(std::to_string(count++), std::move(tile));
    }
    return set;
}

// ---- Emoji skins ------------------------------------------------------------------------------

Color AverageColor(const Image& img) {
    // Weights each pixel by its alpha, so the transparent surroundings do not pull the average
    // towards their stored colour. A fully transparent picture has no weight and yields white,
    // which also avoids dividing by zero.
    double r = 0, g = 0, b = 0, w = 0;
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            const Pixel& p = img.At(x, y);
            double a = p.a / 255.0;
            r += p.r * a;
            g += p.g * a;
            b += p.b * a;
            w += a;
        }
    }
    if (w <= 0) return Color::White();
    return {static_cast<float>(r / w / 255), static_cast<float>(g / w / 255),
            static_cast<float>(b / w / 255), 1};
}

// The faces of an emoji skin, in the face table's order.
SpriteSetBuilder EmojiSkin(Fonts& fonts, const TileStyle& style,
                           std::span<const rules::Face> faces) {
    SpriteSetBuilder set;
    Image body = TileBody(style);
    Font* font = fonts.Get(fonts.options->fontEmoji, 109);
    // The layers are plate, plate ring, shadow, dark rim, picture, and each relies on the ones
    // before being down already. The sprite name is the position in the span, and a missing
    // picture leaves a blank tile under that name.
    for (size_t i = 0; i < faces.size(); ++i) {
        Image tile = body;
        Image e = font ? font->RenderGlyph(faces[i].codePoint, Color::White()) : Image{};
        PixelRect b = OpaqueBounds(e, 8);
        if (b.Empty()) {
            engine::LogWarning("jadeloom-art: no emoji U+" +
                               std::to_string(static_cast<unsigned long>(faces[i].codePoint)));
        } else {
            e = Crop(e, b);
            Vec2 c{kFaceX + kFaceW / 2.0f, kFaceY + kFaceH / 2.0f};
            // A tinted plate behind each picture makes faces tell apart by colour at a glance.
            Color avg = AverageColor(e);
            Fill(tile, Circle{c.x, c.y, 35},
                 Radial(c, 35, Mix(avg, Color::White(), 0.86f), Mix(avg, style.faceBottom, 0.72f)));
            Fill(tile, Outline<Circle>{{c.x, c.y, 35}, 1.2f},
                 WithAlpha(Mix(avg, style.rim, 0.5f), 0.5f));
            // Soft shadow, then the picture.
            float s = std::min(62.0f / e.Width(), 62.0f / e.Height());
            float w = e.Width() * s, h = e.Height() * s;
            Image shadow = ShadowOf(Resize(e, static_cast<int>(w), static_cast<int>(h)), 2,
                                    WithAlpha(Color::FromHex(0x3A2A10), 0.35f), 4);
            // The 4 takes back the margin that ShadowOf was asked to add; the remaining 1 to the
            // left and 2 down are the visible shift of the shadow.
            Blit(tile, shadow, static_cast<int>(c.x - w / 2 - 4 - 1),
                 static_cast<int>(c.y - h / 2 - 4 + 2));
            // A thin dark rim around the picture, so its shape reads on its pale plate without
            // its colour (a yellow star or bolt in grey, or to a tritanope).
            Image rim = ShadowOf(Resize(e, static_cast<int>(w), static_cast<int>(h)), 0,
                                 WithAlpha(Color::FromHex(0x3A2A10), 0.75f), 0);
            // The flat silhouette is stamped at the eight neighbouring offsets, which leaves a
            // one-pixel border once the picture covers the middle. The centre offset is skipped as
            // the picture lies there anyway.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx != 0 || dy != 0)
                        Blit(tile, rim, static_cast<int>(c.x - w / 2) + dx,
                             static_cast<int>(c.y - h / 2) + dy);
            BlitScaled(tile, e, c.x - w / 2, c.y - h / 2, w, h);
        }
        set.Add(std::to_string(i), std::move(tile));
    }
    return set;
}

// ---- Skin icons -------------------------------------------------------------------------------

// Three tiles of a skin fanned out on a transparent card.
Image SkinIcon(const SpriteSetBuilder& skin, std::array<int, 3> faces) {
    const int w = 220, h = 170;
    Image icon(w, h);
    const auto& entries = skin.Entries();
    // Returning here also guards the remainder below, which would divide by zero for an empty
    // skin.
    if (entries.empty()) return icon;
    struct Place {
        float x, y, angle;
    };
    // The order is the stacking order: left, right, then the upright middle tile on top. The last
    // index in the faces array is therefore the one shown in full.
    const Place places[3] = {{18, 28, -0.16f}, {114, 28, 0.16f}, {66, 18, 0.0f}};
    for (int k = 0; k < 3; ++k) {
        const Image& tile = entries[faces[k] % entries.size()].image;
        // Rotate by sampling: each icon pixel looks up the tile pixel it came from.
        float ca = std::cos(places[k].angle), sa = std::sin(places[k].angle);
        float cx = places[k].x + kTileW / 2.0f, cy = places[k].y + kTileH / 2.0f;
        Image shadow(w, h);
        // The first pass collects this tile's shadow, which is blurred and laid on the icon before
        // the second pass draws the tile. The shadow thus falls on the tiles already placed but
        // not on its own.
        for (int pass = 0; pass < 2; ++pass) {
            Image& target = pass == 0 ? shadow : icon;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                    // This is the inverse rotation about the tile's centre, from icon to tile.
                    // Going the other way would leave holes where no tile pixel lands.
                    float tx = ca * dx + sa * dy + kTileW / 2.0f,
                          ty = -sa * dx + ca * dy + kTileH / 2.0f;
                    // Bilinear lookup.
                    int ix = static_cast<int>(std::floor(tx - 0.5f)),
                        iy = static_cast<int>(std::floor(ty - 0.5f));
                    // Samples sit at pixel centres, hence the half pixel. floor, not truncation,
                    // keeps the fractions within 0 to 1 for coordinates left of or above the tile,
                    // which occur because the loops cover the whole icon.
                    float fx = tx - 0.5f - ix, fy = ty - 0.5f - iy;
                    float acc[4] = {0, 0, 0, 0};
                    // Bit 0 of j picks the column and bit 1 the row of the four neighbours. The
                    // weight includes alpha, so transparent pixels add no colour and the rotated
                    // edge gets no fringe; dividing by the summed weight below restores the
                    // colour.
                    for (int j = 0; j < 4; ++j) {
                        Pixel p = tile.Get(ix + (j & 1), iy + (j >> 1));
                        float wgt =
                            ((j & 1) ? fx : 1 - fx) * ((j >> 1) ? fy : 1 - fy) * p.a / 255.0f;
                        acc[0] += p.r / 255.0f * wgt;
                        acc[1] += p.g / 255.0f * wgt;
                        acc[2] += p.b / 255.0f * wgt;
                        acc[3] += wgt;
                    }
                    if (acc[3] <= 0) continue;
                    Color c{acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], 1};
                    if (pass == 0)
                        target.Blend(x, y + 4, WithAlpha(Color::FromHex(0x06281C), 0.45f), acc[3]);
                    else
                        target.Blend(x, y, c, acc[3]);
                }
            }
            if (pass == 0) {
                Blur(shadow, 3);
                Blit(icon, shadow, 0, 0);
            }
        }
    }
    return icon;
}

}  // namespace

bool MakeSkins(const Options& options, Fonts& fonts, Built& built) {
    bool ok = true;
    Font* symbola = fonts.Get(options.fontSymbola, 200);
    Font* symbols = fonts.Get(options.fontSymbols, 260);
    // Each font stands in for the other. If both are missing the pointers stay null, and
    // ClassicSkin produces blank tiles with a warning for each face.
    if (!symbola) symbola = symbols;
    if (!symbols) symbols = symbola;

    SpriteSetBuilder classic1 =
        ClassicSkin(fonts, symbola, ClassicStyle(), ClassicOneInks(), false, 1.0f);
    // The names run against the palettes: Classic0 gets ClassicTwoStyle, the second inks and the
    // corner labels, while Classic1 gets the first style without labels.
    SpriteSetBuilder classic0 =
        ClassicSkin(fonts, symbols, ClassicTwoStyle(), ClassicTwoInks(), true, 1.0f);
    SpriteSetBuilder character = CharacterSkin(fonts);
    SpriteSetBuilder fruit = EmojiSkin(fonts, FruitStyle(), rules::SkinFaces(3));
    SpriteSetBuilder nature = EmojiSkin(fonts, NatureStyle(), rules::SkinFaces(4));

    // The icons sample the finished tiles, so they must be made before the WriteSet calls, which
    // move the builders away. The third index is the middle tile in front; an index past the end
    // of a skin wraps round.
    SpriteSetBuilder icons;
    icons.Add("Mahjong_Classic1", SkinIcon(classic1, {0, 18, 31}));
    icons.Add("Mahjong_Classic0", SkinIcon(classic0, {9, 22, 32}));
    icons.Add("Mahjong_Character", SkinIcon(character, {1, 3, 0}));
    icons.Add("Mahjong_Fruit", SkinIcon(fruit, {11, 4, 7}));
    icons.Add("Mahjong_Nature", SkinIcon(nature, {22, 6, 0}));

    WriteSet(options, built, "Mahjongs/Mahjong_Classic1", std::move(classic1));
    WriteSet(options, built, "Mahjongs/Mahjong_Classic0", std::move(classic0));
    WriteSet(options, built, "Mahjongs/Mahjong_Character", std::move(character));
    WriteSet(options, built, "Mahjongs/Mahjong_Fruit", std::move(fruit));
    WriteSet(options, built, "Mahjongs/Mahjong_Nature", std::move(nature));
    WriteSet(options, built, "Mahjongs/MahjongIcon", std::move(icons));
    return ok;
}

}  // namespace art
