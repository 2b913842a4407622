// The draw list: the flat, ordered list of quads and texts the renderer draws each frame.
//
// Coordinates. Everything here is in scene-root space: the origin is the centre of the screen, y
// points up, and one unit is one unit of the reference canvas (720 x 1280 portrait). The canvas
// scaler sets Scene::screenSize to the window's size in these units, so the visible area is
// [-screenSize/2, +screenSize/2]. A renderer maps a point p to pixels with
//     px = windowWidth / 2 + p.x * scaleFactor,   py = windowHeight / 2 - p.y * scaleFactor
// (ScreenMapping below; scaleFactor from CanvasScaler).
//
// Order. The scene is walked depth first in sibling order: an object's own graphic, then its
// children, first child first; later commands are drawn over earlier ones. Inactive objects and
// disabled graphics are skipped, CanvasGroup alpha multiplies into everything beneath it and a
// RectMask clips its subtree to its rectangle.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {
class Scene;
}

namespace engine::ui {

struct TextLayout;

enum class DrawKind : uint8_t { Sprite, Texture, Text };

struct DrawCmd {
    DrawKind kind = DrawKind::Sprite;
    // The quad's corners in scene-root space: bottom-left, bottom-right, top-right, top-left.
    std::array<Vec2, 4> corners{};
    // Object space (the object's pivot at the origin) to scene-root space, and the quad (or the
    // text box) in object space; corners[i] == world.Apply(corner i of local).
    Affine world;
    Rect local;
    // Sprites and textures: the colour to modulate the picture with (graphic colour x tint x group
    // alpha). Text: the modulation applied to each run's own colour (tint x group alpha).
    Color color;
    // Sprite: the picture; src is its atlas rectangle in pixels, y down from the atlas's top-left.
    // Texture: src is normalised (0..1), y down from the texture's top-left.
    const SpriteData* sprite = nullptr;
    const TextureData* texture = nullptr;
    Rect src;
    // Nine-slice: the insets in object units (left, bottom, right, top); SliceQuads splits it.
    bool sliced = false;
    bool fillCenter = true;
    std::array<float, 4> border{0, 0, 0, 0};
    // Text: the laid-out runs (owned by the Text component; valid until the scene next changes).
    const TextLayout* text = nullptr;
    // Axis-aligned clip rectangle in scene-root space, when clipped.
    bool clipped = false;
    Rect clip;
    // The object the command came from (tests, debugging).
    const GameObject* source = nullptr;
};

// One piece of a sliced sprite: its rectangle in object space and its atlas rectangle.
struct SliceQuad {
    Rect local;
    Rect src;
};
// Splits a sliced sprite command into up to nine pieces (empty pieces are left out; the centre is
// left out without fillCenter). Returns the number written. A command that is not sliced gives one.
int SliceQuads(const DrawCmd& cmd, std::array<SliceQuad, 9>& out);

// Rebuilds `out` (cleared first, capacity kept) from every root of the scene.
void BuildDrawList(Scene& scene, std::vector<DrawCmd>& out);
// The same for one subtree, as if `root` were drawn where it stands in the scene.
void BuildDrawList(GameObject& root, std::vector<DrawCmd>& out);

// A fingerprint of everything a draw list shows (quads, colours, pictures, clips and the laid-out
// text): two lists with the same signature draw the same frame, so the window presents a frame
// only when the signature changes.
uint64_t DrawListSignature(const std::vector<DrawCmd>& cmds);
// The same fingerprint per command (out is cleared first); the list's signature is made of them.
void DrawCmdHashes(const std::vector<DrawCmd>& cmds, std::vector<uint64_t>& out);
uint64_t SignatureOfHashes(const std::vector<uint64_t>& hashes);
// What a command may paint, in scene-root space: its quad, and for text every laid-out run
// (which may overflow the text's box).
Rect DrawCmdBounds(const DrawCmd& cmd);

// Window pixels <-> scene-root units, as set by the canvas scaler.
struct ScreenMapping {
    Vec2 pixelSize{720, 1280};
    float scaleFactor = 1;
    Vec2 ToPixels(Vec2 p) const {
        return {pixelSize.x / 2 + p.x * scaleFactor, pixelSize.y / 2 - p.y * scaleFactor};
    }
    Vec2 FromPixels(Vec2 px) const {
        return {(px.x - pixelSize.x / 2) / scaleFactor, (pixelSize.y / 2 - px.y) / scaleFactor};
    }
};
// The mapping the last active canvas scaler computed (the reference portrait at scale 1 before).
const ScreenMapping& CurrentScreenMapping();
void SetScreenMapping(const ScreenMapping& mapping);

}  // namespace engine::ui
