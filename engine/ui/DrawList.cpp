// The draw-list walk: sibling order, canvas-group alpha and rect-mask clipping.
#include "engine/ui/DrawList.h"

#include <algorithm>
#include <cstring>

#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Frame.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Kinds.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

// Flattens the object tree into draw commands, parents before children, and lets callers compare,
// measure and slice those commands. Both BuildDrawList overloads end in Walk, which passes frame,
// alpha and clip down so that siblings do not affect one another; the overload for one object
// first gathers that state from its ancestors. Hashes of single commands combine into one
// signature for a whole list. The screen mapping is separate shared state, stored by
// SetScreenMapping and read through CurrentScreenMapping.
ScreenMapping gMapping;

void Walk(GameObject& go, const Frame& parent, float alpha, bool clipped, Rect clip,
          std::vector<DrawCmd>& out) {
    if (!go.activeSelf() || go.IsDestroying()) return;
    Frame f = ChildFrame(parent, go);
    Graphic* graphic = nullptr;
    bool mask = false;
    // The components are all read before anything is drawn, so a group or mask counts wherever it
    // stands among them. Only the first enabled graphic is drawn.
    for (auto& c : go.Components()) {
        Component* comp = c.get();
        switch (KindOf(comp)) {
            case UiKind::Graphic:
                if (auto* g = static_cast<Graphic*>(comp); !graphic && g->enabled()) graphic = g;
                break;
            case UiKind::Group:
                // Alphas multiply: a 0.5 group under another 0.5 group draws at 0.25, while one
                // that ignores its parents starts over at 0.5.
                if (auto* group = static_cast<CanvasGroup*>(comp); group->enabled())
                    alpha = group->ignoreParentGroups() ? group->alpha : alpha * group->alpha;
                break;
            case UiKind::Mask:
                mask = mask || static_cast<RectMask*>(comp)->enabled();
                break;
            case UiKind::Other:
                break;
        }
    }
    if (alpha <= 0) return;  // a fully faded group draws nothing beneath it
    if (graphic) {
        DrawState st{f.world, f.LocalRect(), alpha, clipped, clip};
        size_t before = out.size();
        graphic->AppendDraw(st, out);
        // Tags whatever AppendDraw added, however many commands that was, with the object they
        // came from.
        for (size_t i = before; i < out.size(); ++i) out[i].source = &go;
    }
    if (mask) {
        Rect r = TransformedBounds(f.world, f.LocalRect());
        // Nested masks narrow the clip to their overlap. When that is empty nothing beneath could
        // show, so the children are not walked.
        clip = clipped ? Intersect(clip, r) : r;
        clipped = true;
        if (clip.width <= 0 || clip.height <= 0) return;
    }
    for (size_t i = 0; i < go.ChildCount(); ++i) Walk(*go.Child(i), f, alpha, clipped, clip, out);
}

}  // namespace

const ScreenMapping& CurrentScreenMapping() {
    return gMapping;
}
void SetScreenMapping(const ScreenMapping& mapping) {
    gMapping = mapping;
}

void BuildDrawList(Scene& scene, std::vector<DrawCmd>& out) {
    out.clear();
    Frame screen = ScreenFrame(scene.screenSize);
    for (auto& root : scene.Roots()) Walk(*root, screen, 1, false, {}, out);
}

void BuildDrawList(GameObject& root, std::vector<DrawCmd>& out) {
    out.clear();
    // An inactive ancestor hides the object too, and Walk tests only the object itself and those
    // below it.
    if (!root.activeInHierarchy()) return;
    // The ancestors' frame, alpha and clip, top down.
    std::vector<GameObject*> chain;
    for (GameObject* p = root.parent(); p; p = p->parent()) chain.push_back(p);
    Frame f = ScreenFrame(root.scene()->screenSize);
    float alpha = 1;
    bool clipped = false;
    Rect clip;
    // chain runs from the parent upward, so it is read in reverse: each frame is built on the one
    // above it. Ancestors contribute state only; their graphics are not added.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        f = ChildFrame(f, **it);
        if (auto* g = (*it)->GetComponent<CanvasGroup>(); g && g->enabled())
            alpha = g->ignoreParentGroups() ? g->alpha : alpha * g->alpha;
        if (auto* m = (*it)->GetComponent<RectMask>(); m && m->enabled()) {
            Rect r = TransformedBounds(f.world, f.LocalRect());
            clip = clipped ? Intersect(clip, r) : r;
            clipped = true;
        }
    }
    Walk(root, f, alpha, clipped, clip, out);
}

namespace {

// A fast 64-bit mix over whole words of plain values and strings (not for security: it only
// has to tell two frames apart).
struct Fingerprint {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    void Word(uint64_t w) {
        // The running value enters each step, so the order of the words matters as well as their
        // content.
        h ^= w + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 0xff51afd7ed558ccdull;
    }
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; size >= 8; size -= 8, p += 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            Word(w);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, p, size);
        // This last word is added even when no bytes are left, and mixes in their count (0 to 7).
        // So "a" and "a" followed by a zero byte differ, and one string's end is marked off from
        // the next one's start.
        Word(tail ^ (uint64_t{size} << 56));
    }
    void Add(float a, float b) {
        uint32_t x, y;
        std::memcpy(&x, &a, 4);
        std::memcpy(&y, &b, 4);
        Word((uint64_t{x} << 32) | y);
    }
    void Add(uint64_t w) { Word(w); }
    void Add(const void* p) { Word(reinterpret_cast<uintptr_t>(p)); }
    void Add(const std::string& text) { Bytes(text.data(), text.size()); }
    void Add(const Color& c) {
        Add(c.r, c.g);
        Add(c.b, c.a);
    }
    void Add(const Rect& r) {
        Add(r.x, r.y);
        Add(r.width, r.height);
    }
};

}  // namespace

namespace {

uint64_t HashOf(const DrawCmd& c) {
    Fingerprint f;
    // Packs the kind and three flags into one word, a byte each: kind 1 with sliced and clipped
    // set gives 1 + 256 + 16777216 = 16777473.
    f.Add(uint64_t{static_cast<uint8_t>(c.kind)} | uint64_t{c.sliced} << 8 |
          uint64_t{c.fillCenter} << 16 | uint64_t{c.clipped} << 24);
    for (const Vec2& v : c.corners) f.Add(v.x, v.y);
    f.Add(c.color);
    // Sprites and textures are immutable, so their address names their pixels.
    f.Add(c.sprite);
    f.Add(c.texture);
    f.Add(c.src);
    // Borders and clip count only when their flag is set, so leftover values in unused fields do
    // not make two otherwise equal commands differ.
    if (c.sliced) {
        f.Add(c.border[0], c.border[1]);
        f.Add(c.border[2], c.border[3]);
    }
    if (c.clipped) f.Add(c.clip);
    if (c.text) {
        f.Add(c.local);
        f.Add(c.text->fontKey);
        f.Add(c.text->fontSize, c.text->lineHeight);
        for (const PlacedRun& run : c.text->runs) {
            f.Add(run.text);
            f.Add(run.color);
            f.Add(run.pos.x, run.pos.y);
        }
    }
    return f.h;
}

}  // namespace

void DrawCmdHashes(const std::vector<DrawCmd>& cmds, std::vector<uint64_t>& out) {
    out.clear();
    out.reserve(cmds.size());
    for (const DrawCmd& c : cmds) out.push_back(HashOf(c));
}

uint64_t SignatureOfHashes(const std::vector<uint64_t>& hashes) {
    Fingerprint f;
    // The commands' hashes follow in list order, so drawing the same commands in another order
    // changes the signature.
    f.Add(uint64_t{hashes.size()});
    for (uint64_t h : hashes) f.Add(h);
    return f.h;
}

uint64_t DrawListSignature(const std::vector<DrawCmd>& cmds) {
    std::vector<uint64_t> hashes;
    DrawCmdHashes(cmds, hashes);
    return SignatureOfHashes(hashes);
}

// Measures the full extent without regard to the clip, and takes in the text runs, which may reach
// outside the corners.
Rect DrawCmdBounds(const DrawCmd& cmd) {
    float x0 = cmd.corners[0].x, x1 = x0, y0 = cmd.corners[0].y, y1 = y0;
    const auto include = [&](Vec2 p) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    };
    for (const Vec2& v : cmd.corners) include(v);
    if (cmd.text) {
        const float h = cmd.text->lineHeight > 0 ? cmd.text->lineHeight : cmd.text->fontSize;
        for (const PlacedRun& run : cmd.text->runs) {
            // pos is the run's top-left corner; a line reaches down by its height.
            include(cmd.world.Apply(run.pos));
            // All four corners are mapped, since under a rotation any of them may be the extreme
            // one. A run at (10, 50) with width 30 and height 20 spans x 10 to 40 and y 30 to 50
            // before mapping.
            include(cmd.world.Apply({run.pos.x + run.width, run.pos.y}));
            include(cmd.world.Apply({run.pos.x, run.pos.y - h}));
            include(cmd.world.Apply({run.pos.x + run.width, run.pos.y - h}));
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Returns how many entries of out were filled, at most 9, or 8 without the centre; the entries
// after those are left as they were.
int SliceQuads(const DrawCmd& cmd, std::array<SliceQuad, 9>& out) {
    if (!cmd.sliced || !cmd.sprite) {
        out[0] = {cmd.local, cmd.src};
        return 1;
    }
    const Rect& l = cmd.local;
    const Rect& s = cmd.src;
    const auto& pb = cmd.sprite->border;  // pixels: left, bottom, right, top
    float bl = cmd.border[0], bb = cmd.border[1], br = cmd.border[2], bt = cmd.border[3];
    // Borders wider than the rectangle shrink in proportion, as they would on screen.
    if (bl + br > l.width && bl + br > 0) {
        // With width 30 and borders 20 and 40, k is 0.5 and they become 10 and 20. The source
        // pieces keep their full pixel size, so the border art is squeezed rather than cut.
        float k = l.width / (bl + br);
        bl *= k;
        br *= k;
    }
    if (bb + bt > l.height && bb + bt > 0) {
        float k = l.height / (bb + bt);
        bb *= k;
        bt *= k;
    }
    const float xs[4] = {l.x, l.x + bl, l.x + l.width - br, l.x + l.width};
    const float ys[4] = {l.y, l.y + bb, l.y + l.height - bt, l.y + l.height};
    // Source rows run y down: the bottom piece comes from the bottom of the atlas rectangle.
    const float sx[4] = {s.x, s.x + pb[0], s.x + s.width - pb[2], s.x + s.width};
    // These values fall as the row rises, so a piece's top edge is sy[row + 1]. For s.y 0, height
    // 64 and a bottom border of 16, the bottom row reads from y 48 with height 16.
    const float sy[4] = {s.y + s.height, s.y + s.height - pb[1], s.y + pb[3], s.y};
    int n = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !cmd.fillCenter) continue;
            Rect lr{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // Drops pieces without area, such as the middle column when the borders take up the
            // whole width.
            if (lr.width <= 0 || lr.height <= 0) continue;
            Rect sr{sx[col], sy[row + 1], sx[col + 1] - sx[col], sy[row] - sy[row + 1]};
            out[n++] = {lr, sr};
        }
    return n;
}

}  // namespace engine::ui
