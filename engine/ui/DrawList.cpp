// The draw-list walk: sibling order, canvas-group alpha and rect-mask clipping.
#include "engine/ui/DrawList.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Frame.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Kinds.h"

namespace engine::ui {
namespace {

ScreenMapping gMapping;

void Walk(GameObject& go, const Frame& parent, float alpha, bool clipped, Rect clip,
          std::vector<DrawCmd>& out) {
    if (!go.activeSelf() || go.IsDestroying()) return;
    Frame f = ChildFrame(parent, go);
    Graphic* graphic = nullptr;
    bool mask = false;
    for (auto& c : go.Components()) {
        Component* comp = c.get();
        switch (KindOf(comp)) {
            case UiKind::Graphic:
                if (auto* g = static_cast<Graphic*>(comp); !graphic && g->enabled()) graphic = g;
                break;
            case UiKind::Group:
                if (auto* group = static_cast<CanvasGroup*>(comp); group->enabled())
                    alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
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
        for (size_t i = before; i < out.size(); ++i) out[i].source = &go;
    }
    if (mask) {
        Rect r = TransformedBounds(f.world, f.LocalRect());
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
    if (!root.activeInHierarchy()) return;
    // The ancestors' frame, alpha and clip, top down.
    std::vector<GameObject*> chain;
    for (GameObject* p = root.parent(); p; p = p->parent()) chain.push_back(p);
    Frame f = ScreenFrame(root.scene()->screenSize);
    float alpha = 1;
    bool clipped = false;
    Rect clip;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        f = ChildFrame(f, **it);
        if (auto* g = (*it)->GetComponent<CanvasGroup>(); g && g->enabled())
            alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
        if (auto* m = (*it)->GetComponent<RectMask>(); m && m->enabled()) {
            Rect r = TransformedBounds(f.world, f.LocalRect());
            clip = clipped ? Intersect(clip, r) : r;
            clipped = true;
        }
    }
    Walk(root, f, alpha, clipped, clip, out);
}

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
    const float sy[4] = {s.y + s.height, s.y + s.height - pb[1], s.y + pb[3], s.y};
    int n = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !cmd.fillCenter) continue;
            Rect lr{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            if (lr.width <= 0 || lr.height <= 0) continue;
            Rect sr{sx[col], sy[row + 1], sx[col + 1] - sx[col], sy[row] - sy[row + 1]};
            out[n++] = {lr, sr};
        }
    return n;
}

}  // namespace engine::ui
