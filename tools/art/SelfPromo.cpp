// The maker's other games, as the self-promotion campaigns that ship with the game: an icon and
// a portrait picture per game, and the campaign configuration that lists them, written under
// StreamingAssets/SelfPromo/remote_config/ (the layout of the self-promotion server).
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/Log.h"
#include "tools/art/Art.h"
#include "tools/art/Png.h"

namespace art {

using namespace engine::art;

namespace {

// Draws an icon and a portrait picture for each entry of a fixed game table and writes them with a
// JSON configuration that refers to them. MakeSelfPromo creates the directories, then passes each
// Game to MakeIcon and MakePicture, which paint a gradient in the game's colours and call its
// motif function. Configuration walks the same table. The key field forms the image names both on
// disk and in the configuration, so the two places must build them alike.
constexpr int kIcon = 256;
constexpr int kPicW = 600, kPicH = 1000;
constexpr float kPi = 3.14159265f;

// Entries in Games() are filled by position, so reordering the fields means reordering the table
// too. The strings are also pasted into JSON unescaped and must hold no quotes or backslashes.
struct Game {
    const char* key;    // file names
    const char* id;     // package name
    const char* title;  // shown on the picture
    const char* tagline;
    Color top, bottom, accent, ink;
    // Draws the game's motif centred at c with size s (the motif's radius).
    std::function<void(Image&, Vec2 c, float s)> motif;
};

Color H(uint32_t hex) {
    return Color::FromHex(hex);
}

// An almond petal from base to tip: its width falls smoothly to a point (the rounder bulge of
// PetalPoints ends these large petals in a flat cut).
std::vector<Vec2> PointedPetal(Vec2 base, Vec2 tip, float width) {
    const Vec2 axis = tip - base;
    const float len = axis.Length();
    // Coinciding points give no direction and would divide by zero below, so the outline is empty.
    if (len <= 0) return {};
    const Vec2 dir = axis / len, normal{-dir.y, dir.x};
    constexpr int kSegments = 48;
    std::vector<Vec2> right, left;
    for (int i = 0; i <= kSegments; ++i) {
        const float t = static_cast<float>(i) / kSegments;
        // The sine is zero at both ends and peaks where t^0.8 is 0.5, at t of about 0.42, so the
        // petal is widest a little nearer its base.
        const float half = width / 2 * std::sin(kPi * std::pow(t, 0.8f));
        const Vec2 at = base + dir * (t * len);
        right.push_back(at + normal * half);
        left.push_back(at - normal * half);
    }
    // Up the right side, then back down the left: reversing the left points keeps the outline from
    // crossing itself.
    std::vector<Vec2> pts(right.begin(), right.end());
    pts.insert(pts.end(), left.rbegin(), left.rend());
    return pts;
}

void Flower(Image& img, Vec2 c, float s) {
    for (int i = 0; i < 6; ++i) {
        const float a = i * kPi / 3;
        Vec2 tip{c.x + std::cos(a) * s, c.y + std::sin(a) * s};
        Fill(img, Polygon{PointedPetal(c, tip, s * 0.55f)},
             Linear(c, tip, H(0xFFD6E4), H(0xE8578A)));
    }
    // Drawn last to cover the point where the six petals meet.
    Fill(img, Circle{c.x, c.y, s * 0.24f}, Radial(c, s * 0.24f, H(0xFFF1A8), H(0xE2B43C)));
}

void Koi(Image& img, Vec2 c, float s) {
    Fill(img,
         Polygon{{{c.x + s * 0.45f, c.y},
                  {c.x + s, c.y - s * 0.42f},
                  {c.x + s * 0.86f, c.y},
                  {c.x + s, c.y + s * 0.42f}}},
         H(0xF08A3C));
    // The body reaches c.x + 0.52s and the tail starts at c.x + 0.45s, so painting the body second
    // hides the joint.
    Fill(img, Ellipse{c.x - s * 0.1f, c.y, s * 0.62f, s * 0.3f},
         Linear({c.x, c.y - s * 0.3f}, {c.x, c.y + s * 0.3f}, H(0xFFB067), H(0xE0531F)));
    Fill(img, Circle{c.x - s * 0.28f, c.y - s * 0.06f, s * 0.14f}, H(0xFFF9EA));
    Fill(img, Circle{c.x - s * 0.5f, c.y - s * 0.08f, s * 0.05f}, H(0x1D2433));
}

void Lantern(Image& img, Vec2 c, float s) {
    Fill(img, Circle{c.x, c.y, s * 1.05f},
         Radial(c, s * 1.05f, WithAlpha(H(0xFFD27A), 0.5f), WithAlpha(H(0xFFD27A), 0)));
    Fill(img, Ellipse{c.x, c.y, s * 0.62f, s * 0.72f},
         Radial({c.x - s * 0.2f, c.y - s * 0.2f}, s, H(0xFF6A4D), H(0xA3161A)));
    // dy is the top edge of each cap. The lower one spans 0.66s to 0.76s, where the tassel below
    // begins.
    for (float dy : {-0.74f, 0.66f})
        Fill(img, RoundRect{c.x - s * 0.3f, c.y + dy * s, s * 0.6f, s * 0.1f, s * 0.04f},
             H(0xE2B43C));
    Fill(img, RoundRect{c.x - s * 0.03f, c.y + s * 0.76f, s * 0.06f, s * 0.3f, s * 0.03f},
         H(0xE2B43C));
}

void Teacup(Image& img, Vec2 c, float s) {
    Fill(img, Ellipse{c.x, c.y + s * 0.5f, s * 0.9f, s * 0.18f}, H(0xF6EACB));
    Fill(img, Circle{c.x + s * 0.62f, c.y, s * 0.26f}, H(0xF6EACB));
    Fill(img, Circle{c.x + s * 0.62f, c.y, s * 0.14f}, H(0x2F6F73));
    // The cup's right side lies at 0.62s, the centre of the handle ring, so it must be painted
    // after the ring to leave only the outer part showing.
    Fill(img, RoundRect{c.x - s * 0.62f, c.y - s * 0.36f, s * 1.24f, s * 0.82f, s * 0.36f},
         Linear({c.x, c.y - s * 0.4f}, {c.x, c.y + s * 0.5f}, H(0xFFF9EA), H(0xD9C9A0)));
    Fill(img, Ellipse{c.x, c.y - s * 0.34f, s * 0.6f, s * 0.12f}, H(0x8A4B22));
    for (int i = 0; i < 3; ++i) {
        const float x = c.x - s * 0.3f + i * s * 0.3f;
        Fill(img,
             Polyline{QuadPoints({x, c.y - s * 0.5f}, {x + s * 0.16f, c.y - s * 0.72f},
                                 {x, c.y - s * 0.95f}),
                      s * 0.05f},
             WithAlpha(H(0xFFFFFF), 0.7f));
    }
}

const std::vector<Game>& Games() {
    // Built once on first use, so the returned reference stays valid. The order matters:
    // Configuration gives earlier games a higher priority.
    static const std::vector<Game> games{
        {"tilegarden", "games.jadeloom.tilegarden", "Tile Garden", "Match petals, grow a garden",
         H(0x9ED9B8), H(0x1E7A58), H(0xE8578A), H(0x0B3B2E), Flower},
        {"koiriver", "games.jadeloom.koiriver", "Koi River", "A calm solitaire by the water",
         H(0x8FD3F0), H(0x1F3A6E), H(0xF08A3C), H(0x0E2244), Koi},
        {"lanternwords", "games.jadeloom.lanternwords", "Lantern Words",
         "Light the night with words", H(0x3A2A5E), H(0x120B24), H(0xFFD27A), H(0x05030C), Lantern},
        {"teahouse", "games.jadeloom.teahouse", "Teahouse Sort", "Sort the cups, serve the tea",
         H(0xF3C98B), H(0x8A4B22), H(0x2F6F73), H(0x3B1E0C), Teacup},
    };
    return games;
}

Image MakeIcon(const Game& g) {
    Image img(kIcon, kIcon);
    Fill(img, RoundRect{4, 4, kIcon - 8.0f, kIcon - 8.0f, 52},
         Linear({0, 0}, {0, float(kIcon)}, g.top, g.bottom));
    Fill(img, Outline{RoundRect{4, 4, kIcon - 8.0f, kIcon - 8.0f, 52}, 6},
         WithAlpha(H(0xFFFFFF), 0.55f));
    // A radius of 0.32 * 256, about 82 pixels, keeps the motif inside the border, even the
    // lantern's tassel, which reaches 1.06 times the radius.
    g.motif(img, {kIcon / 2.0f, kIcon / 2.0f}, kIcon * 0.32f);
    return img;
}

Image MakePicture(const Game& g, Fonts& fonts) {
    Image img(kPicW, kPicH);
    Fill(img, RoundRect{0, 0, float(kPicW), float(kPicH), 0},
         Linear({0, 0}, {0, float(kPicH)}, g.top, g.bottom));
    // Soft discs in the background, then the motif large and two small ones.
    for (int i = 0; i < 7; ++i) {
        // The remainders scatter the discs the same way on every run. For i = 4, x is 60 + 28, y
        // is 120 + 84 and r is 40 + 46.
        const float x = 60 + (i * 137) % 520, y = 120 + (i * 211) % 760, r = 40 + (i * 29) % 70;
        Fill(img, Circle{x, y, r}, WithAlpha(H(0xFFFFFF), 0.08f));
    }
    g.motif(img, {kPicW / 2.0f, 420}, 200);
    g.motif(img, {100, 580}, 56);
    g.motif(img, {500, 180}, 48);
    Image title = Label(fonts, g.title, 64, H(0xFFF9EA));
    Image shadow = Label(fonts, g.title, 64, WithAlpha(g.ink, 0.6f));
    // Label gives an empty image when the font cannot be opened; the picture is then still made,
    // just without that text.
    if (!title.Empty()) {
        Blit(img, shadow, (kPicW - shadow.Width()) / 2 + 3, 683);
        Blit(img, title, (kPicW - title.Width()) / 2, 680);
    }
    Image tag = Label(fonts, g.tagline, 30, H(0xFFF9EA), false);
    if (!tag.Empty()) Blit(img, tag, (kPicW - tag.Width()) / 2, 770);
    Fill(img, RoundRect{150, 860, 300, 88, 44},
         Linear({0, 860}, {0, 948}, H(0xFFE08A), H(0xE2B43C)));
    Image play = Label(fonts, "PLAY FREE", 36, H(0x5A3A06));
    // 904 is the middle of the button, 860 + 88 / 2, so the text is centred by its own height.
    if (!play.Empty()) Blit(img, play, (kPicW - play.Width()) / 2, 904 - play.Height() / 2);
    return img;
}

std::string Configuration() {
    std::string icons, apps;
    // Counts down once per game, so with four entries the first gets 4 and the last 1.
    int priority = Games().size();
    for (const Game& g : Games()) {
        if (!icons.empty()) {
            icons += ",\n    ";
            apps += ",\n    ";
        }
        icons += std::string("\"") + g.key + ".png,1," + g.id + "\"";
        apps += std::string("{\"id\": \"") + g.id + "\", \"title\": \"" + g.title +
                "\", \"desc\": \"" + g.tagline + "\", \"url\": \"market://details?id=" + g.id +
                "\", \"priority\": " + std::to_string(priority--) + ", \"reward\": 0, " +
                "\"portrait_pic\": [\"" + g.key + "_portrait.png,1\"]}";
    }
    return "{\n  \"icon\": [\n    " + icons + "\n  ],\n  \"app\": [\n    " + apps + "\n  ]\n}\n";
}

}  // namespace

bool MakeSelfPromo(const Options& options, Fonts& fonts) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(options.out) / "StreamingAssets/SelfPromo/remote_config";
    std::error_code ec;
    for (const char* sub : {"conf", "icon", "pic"}) fs::create_directories(root / sub, ec);
    bool ok = true;
    for (const Game& g : Games()) {
        // The write comes before && ok so that one failure does not skip the remaining files.
        ok = WritePngFast(MakeIcon(g), (root / "icon" / (std::string(g.key) + ".png")).string()) &&
             ok;
        ok = WritePngFast(MakePicture(g, fonts),
                          (root / "pic" / (std::string(g.key) + "_portrait.png")).string()) &&
             ok;
    }
    std::ofstream conf(root / "conf" / "normal.conf", std::ios::binary | std::ios::trunc);
    conf << Configuration();
    // A failed open also leaves the stream in a failed state, so this test covers it.
    if (!conf) {
        engine::Log("jadeloom-art: cannot write the campaign configuration");
        ok = false;
    }
    return ok;
}

}  // namespace art
