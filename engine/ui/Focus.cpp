// Keyboard focus: candidates by reach, the reading order and the arrows' nearest rule, Enter and
// Space, and the focus ring.
#include "engine/ui/Focus.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_set>
#include <utility>

#include "engine/Prefab.h"
#include "engine/ScreenActivity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Frame.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {
namespace {

constexpr int kKeyboardPointerId = -2000;
constexpr size_t kHistory = 12;

Vec2 Centre(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

Rect BoundsOf(const GameObject& go) {
    Frame f = FrameOf(go);
    return TransformedBounds(f.world, f.LocalRect());
}

bool Related(GameObject* hit, GameObject* target) {
    return hit && (hit == target || hit->IsChildOf(target) || target->IsChildOf(hit));
}

bool HitsObject(GameObject* target, Vec2 point) {
    return Related(Raycast(*target->scene(), point), target);
}

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The part of go's bounds on the screen and inside every mask above it (empty: none).
Rect ShownBounds(const GameObject& go) {
    const Vec2 screen = go.scene()->screenSize;
    Rect shown = Intersect(BoundsOf(go), {-screen.x / 2, -screen.y / 2, screen.x, screen.y});
    for (const GameObject* p = go.parent(); p && shown.width > 0 && shown.height > 0;
         p = p->parent())
        if (auto* mask = p->GetComponent<RectMask>(); mask && mask->enabled())
            shown = Intersect(shown, BoundsOf(*p));
    return shown;
}

// Whether a pointer could reach go: at the centre of its shown part, else at a point of a grid
// over that part. Off the screen or masked away, no ray is cast at all.
bool Reachable(GameObject* go) {
    const Rect shown = ShownBounds(*go);
    if (shown.width < 1 || shown.height < 1) return false;
    GameObject* hit = Raycast(*go->scene(), Centre(shown));
    if (Related(hit, go)) return true;
    // Under something that covers all of it (a dialog's dimming): no other point can reach it.
    if (hit != nullptr && hit->rect().localRotation == 0 && Contains(ShownBounds(*hit), shown))
        return false;
    constexpr int kSteps = 6;
    for (int y = 1; y < kSteps; ++y)
        for (int x = 1; x < kSteps; ++x) {
            const Vec2 point{shown.x + shown.width * static_cast<float>(x) / kSteps,
                             shown.y + shown.height * static_cast<float>(y) / kSteps};
            if (HitsObject(go, point)) return true;
        }
    return false;
}

bool IsDefault(GameObject* go) {
    if (auto* s = go->GetComponent<Selectable>(); s && s->defaultFocus) return true;
    if (auto* f = go->GetComponent<Focusable>(); f && f->enabled() && f->defaultFocus) return true;
    return false;
}

// The key handlers on go and its ancestors, nearest first, get the key until one uses it.
bool OfferKey(GameObject* go, const KeyPress& key) {
    for (GameObject* p = go; p; p = p->parent()) {
        if (!p->activeInHierarchy()) continue;
        for (size_t i = 0; i < p->Components().size(); ++i) {
            Component* c = p->Components()[i].get();
            auto* handler = dynamic_cast<IKeyHandler*>(c);
            auto* b = dynamic_cast<Behaviour*>(c);
            if (handler && (!b || b->enabled()) && handler->OnKey(key)) return true;
        }
    }
    return false;
}

}  // namespace

std::vector<size_t> ReadingOrder(const std::vector<Rect>& rects) {
    std::vector<size_t> byTop(rects.size());
    std::iota(byTop.begin(), byTop.end(), 0);
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&](size_t a, size_t b) { return Centre(rects[a]).y > Centre(rects[b]).y; });
    std::vector<size_t> out;
    out.reserve(rects.size());
    for (size_t i = 0; i < byTop.size();) {
        // A row: the next rectangles whose centres lie within half a height of this one's.
        size_t end = i + 1;
        const Vec2 first = Centre(rects[byTop[i]]);
        while (end < byTop.size()) {
            const Rect& r = rects[byTop[end]];
            const float tolerance = 0.5f * std::min(rects[byTop[i]].height, r.height);
            if (first.y - Centre(r).y >= tolerance) break;
            ++end;
        }
        std::stable_sort(
            byTop.begin() + static_cast<long>(i), byTop.begin() + static_cast<long>(end),
            [&](size_t a, size_t b) { return Centre(rects[a]).x < Centre(rects[b]).x; });
        out.insert(out.end(), byTop.begin() + static_cast<long>(i),
                   byTop.begin() + static_cast<long>(end));
        i = end;
    }
    return out;
}

int NearestInDirection(const std::vector<Rect>& rects, const Rect& from, Vec2 dir,
                       const std::vector<bool>& skip) {
    const Vec2 c = Centre(from);
    int best = -1;
    float bestScore = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        if (i < skip.size() && skip[i]) continue;
        const Vec2 d = Centre(rects[i]) - c;
        const float ahead = d.x * dir.x + d.y * dir.y;
        if (ahead < 1.0f) continue;  // beside or behind (1 unit: a neighbour's rounding)
        const float aside = std::fabs(d.x * dir.y - d.y * dir.x);
        const float score = ahead + 2 * aside;
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

void Focusable::BindFields(FieldBinder& binder) {
    binder.Bind("defaultFocus", defaultFocus);
}

void FocusGroup::BindFields(FieldBinder& binder) {
    binder.Bind("defaultFocus", defaultFocus);
}

FocusNavigator* FocusNavigator::Find(Scene& scene) {
    for (auto& root : scene.Roots())
        if (!root->IsDestroying())
            if (auto* nav = root->GetComponent<FocusNavigator>()) return nav;
    return nullptr;
}

FocusNavigator* FocusNavigator::Get(Scene& scene) {
    if (FocusNavigator* nav = Find(scene)) return nav;
    if (Scene::Current() != &scene) return nullptr;
    GameObject* go = GameObject::Create("FocusNavigator");
    return go ? go->AddComponent<FocusNavigator>() : nullptr;
}

void FocusNavigator::OnEnable() {
    systemId_ = gameObject()->scene()->AddSystem(SystemPhase::Input, [this] { TakeQueuedKeys(); });
    if (!ring_) {
        // Two outlines, dark outside and light inside, so the ring shows on any picture.
        GameObject* ring = GameObject::Create("FocusRing");
        ring->rect().sizeDelta = {0, 0};
        const struct {
            const char* name;
            Color color;
            float inset;
        } lines[] = {{"Outer", Color{0.05f, 0.05f, 0.08f, 0.9f}, 0},
                     {"Inner", Color{1.0f, 0.86f, 0.2f, 1}, kRingLine}};
        for (const auto& line : lines) {
            GameObject* outline = GameObject::Create(line.name, ring);
            outline->StretchToParent();
            outline->rect().sizeDelta = {-2 * line.inset, -2 * line.inset};
            for (int side = 0; side < 4; ++side) {
                GameObject* bar = GameObject::Create("Side", outline);
                auto& r = bar->rect();
                // bottom, top, left, right
                r.anchorMin = side == 1 ? Vec2{0, 1} : side == 3 ? Vec2{1, 0} : Vec2{0, 0};
                r.anchorMax = side == 0 ? Vec2{1, 0} : side == 2 ? Vec2{0, 1} : Vec2{1, 1};
                r.pivot = side == 1   ? Vec2{0.5f, 1}
                          : side == 3 ? Vec2{1, 0.5f}
                          : side == 0 ? Vec2{0.5f, 0}
                                      : Vec2{0, 0.5f};
                r.anchoredPosition = {0, 0};
                r.sizeDelta = side < 2 ? Vec2{0, kRingLine} : Vec2{kRingLine, 0};
                auto* image = bar->AddComponent<Image>();
                image->color = line.color;
                image->raycastTarget = false;
            }
        }
        ring->SetActive(false);
        ring_ = ring;
    }
}

void FocusNavigator::OnDisable() {
    if (systemId_) gameObject()->scene()->RemoveSystem(systemId_);
    systemId_ = 0;
}

int FocusNavigator::AddFilter(std::function<bool(GameObject*)> filter) {
    filters_.push_back({nextFilter_, std::move(filter)});
    return nextFilter_++;
}

void FocusNavigator::RemoveFilter(int id) {
    std::erase_if(filters_, [id](const Filter& f) { return f.id == id; });
}

GameObject* FocusNavigator::GroupOf(GameObject* go) const {
    for (GameObject* p = go; p; p = p->parent())
        if (auto* g = p->GetComponent<FocusGroup>(); g && g->enabled()) return p;
    return nullptr;
}

bool FocusNavigator::CanFocus(GameObject* go, bool checkReach) const {
    if (go == nullptr || go->IsDestroying() || !go->activeInHierarchy()) return false;
    bool control = false;
    if (auto* s = go->GetComponent<Selectable>()) {
        if (!s->enabled() || !s->IsInteractable()) return false;
        control = true;
    }
    if (auto* f = go->GetComponent<Focusable>(); f && f->enabled()) control = true;
    if (!control) return false;
    for (const Filter& f : filters_)
        if (f.fn && !f.fn(go)) return false;
    return !checkReach || Reachable(go);
}

std::vector<FocusItem> FocusNavigator::Candidates() {
    Scene* scene = gameObject()->scene();
    // In the scene's order (ties of place keep it, so a run replays alike), each object once.
    std::vector<GameObject*> objects;
    std::unordered_set<GameObject*> seen;
    for (Selectable* s : scene->FindObjectsOfType<Selectable>())
        if (seen.insert(s->gameObject()).second) objects.push_back(s->gameObject());
    for (Focusable* f : scene->FindObjectsOfType<Focusable>())
        if (seen.insert(f->gameObject()).second) objects.push_back(f->gameObject());
    std::vector<FocusItem> items;
    std::vector<Rect> rects;
    for (GameObject* go : objects) {
        if (!CanFocus(go)) continue;
        items.push_back({go, BoundsOf(*go), GroupOf(go), IsDefault(go)});
        rects.push_back(items.back().bounds);
    }
    // Reading order; a group's members then gather at the place of its first member.
    std::vector<FocusItem> ordered;
    for (size_t i : ReadingOrder(rects)) ordered.push_back(items[i]);
    std::vector<FocusItem> out;
    out.reserve(ordered.size());
    std::vector<bool> taken(ordered.size(), false);
    for (size_t i = 0; i < ordered.size(); ++i) {
        if (taken[i]) continue;
        out.push_back(ordered[i]);
        if (GameObject* g = ordered[i].group) {
            for (size_t j = i + 1; j < ordered.size(); ++j)
                if (!taken[j] && ordered[j].group == g) {
                    out.push_back(ordered[j]);
                    taken[j] = true;
                }
        }
    }
    return out;
}

void FocusNavigator::SetFocus(GameObject* go) {
    GameObject* old = focused_.Get();
    if (old == go) return;
    if (old != nullptr) {
        std::erase_if(history_,
                      [old](const Handle<GameObject>& h) { return !h || h.Get() == old; });
        history_.emplace_back(old);
        if (history_.size() > kHistory) history_.erase(history_.begin());
    }
    focused_ = go;
    fallback_ = false;
    if (go != nullptr) {
        GameObject* g = GroupOf(go);
        if (g != nullptr)
            if (auto* group = g->GetComponent<FocusGroup>()) group->last_ = go;
        lastGroup_ = g;
        lastBounds_ = BoundsOf(*go);
        ScrollIntoView(go);
        lastBounds_ = BoundsOf(*go);
    } else {
        lastGroup_ = nullptr;
    }
    onFocusChanged.Invoke(go);
}

GameObject* FocusNavigator::ResolveFocus() {
    const bool reconsidering = std::exchange(reconsider_, false);
    GameObject* current = focused_.Get();
    const bool valid = CanFocus(current);
    if (valid && !reconsidering) {
        lastBounds_ = BoundsOf(*current);
        lastGroup_ = GroupOf(current);
        return current;
    }
    std::vector<FocusItem> items = Candidates();
    if (!valid) {
        // Lost inside a group that still has controls: the nearest of them.
        if (GameObject* group = lastGroup_.Get(); group != nullptr && group->activeInHierarchy()) {
            const Vec2 was = Centre(lastBounds_);
            GameObject* nearest = nullptr;
            float best = 0;
            for (const FocusItem& item : items) {
                if (item.group != group) continue;
                const Vec2 d = Centre(item.bounds) - was;
                const float distance = d.x * d.x + d.y * d.y;
                if (nearest == nullptr || distance < best) {
                    nearest = item.object;
                    best = distance;
                }
            }
            if (nearest != nullptr) {
                SetFocus(nearest);
                return nearest;
            }
        }
        // A control still there but covered (a dialog opened over it) is remembered, and the
        // focus goes to what opened. Else, when a dialog went, back to the control it covered.
        // Only a covered control is gone back to: an earlier control that nothing covered (an
        // advert banner over every screen) is no way back, and a new screen starts on its default.
        // A group that is still shown but has no control for the moment (a board between two
        // deals) takes the focus back once it has.
        GameObject* group = lastGroup_.Get();
        const bool groupComesBack = group != nullptr && group->activeInHierarchy();
        if (CanFocus(current, false)) {
            std::erase_if(covered_, [current](const Handle<GameObject>& h) {
                return !h || h.Get() == current;
            });
            covered_.emplace_back(current);
            if (covered_.size() > kHistory) covered_.erase(covered_.begin());
        } else {
            for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
                GameObject* go = it->Get();
                const bool wasCovered =
                    std::any_of(covered_.begin(), covered_.end(),
                                [go](const Handle<GameObject>& h) { return h.Get() == go; });
                if (go && wasCovered && CanFocus(go)) {
                    std::erase_if(covered_, [go](const Handle<GameObject>& h) {
                        return !h || h.Get() == go;
                    });
                    SetFocus(go);
                    fallback_ = groupComesBack;
                    return go;
                }
            }
        }
    }
    // The screen's default: a control marked so, else a group marked so.
    for (const FocusItem& item : items) {
        if (item.isDefault) {
            SetFocus(item.object);
            return item.object;
        }
    }
    for (const FocusItem& item : items) {
        auto* group = item.group ? item.group->GetComponent<FocusGroup>() : nullptr;
        if (group != nullptr && group->defaultFocus) {
            SetFocus(item.object);
            return item.object;
        }
    }
    if (valid) {  // reconsidered, and still no default: it stays where it was
        fallback_ = true;
        return current;
    }
    GameObject* first = items.empty() ? nullptr : items.front().object;
    for (GameObject* p = first; p; p = p->parent())
        if (auto* no = p->GetComponent<FocusNoPreselect>(); no && no->enabled()) first = nullptr;
    if (focused_.Get() != first) SetFocus(first);
    // No default was shown: one may come (a board dealing its tiles), and then takes over.
    fallback_ = first != nullptr;
    return first;
}

void FocusNavigator::TakeQueuedKeys() {
    Scene* scene = gameObject()->scene();
    std::vector<KeyPress> keys = scene->TakeKeys();
    std::vector<KeyPress> left;
    for (const KeyPress& key : keys)
        if (!HandleKey(key)) left.push_back(key);
    if (!left.empty()) scene->LeaveKeys(left);
    // While the ring shows, it follows what can take the focus: a dialog that opens takes it,
    // and it comes back where it was when the dialog goes.
    if (keyboard_) {
        const uint64_t revision = GameObject::StructureRevision();
        GameObject* focused = focused_.Get();
        // With nothing focused, what is shown is looked at again now and then: a dialog's
        // buttons may become reachable without the hierarchy changing (a fade ending).
        const long long since = scene->frameCount() - scannedFrame_;
        const bool stale = focused == nullptr
                               ? since >= 15 || (revision != scannedRevision_ && since >= 3)
                               : !CanFocus(focused);
        if (!stale && fallback_ && (since >= 30 || (revision != scannedRevision_ && since >= 3)))
            reconsider_ = true;
        if (stale || reconsider_) {
            scannedRevision_ = revision;
            scannedFrame_ = scene->frameCount();
            ResolveFocus();
        }
    }
}

bool FocusNavigator::HandleKey(const KeyPress& key) {
    ++keysHandled;
    const bool wasKeyboard = keyboard_;
    keyboard_ = true;
    GameObject* focused = ResolveFocus();
    if (focused != nullptr && OfferKey(focused, key)) return true;
    switch (key.key) {
        case Key::Enter:
        case Key::Space:
            if (focused == nullptr) return false;
            Submit(focused);
            return true;
        case Key::Tab:
            // The first key shows where the focus is before it moves it.
            if (!wasKeyboard && focused != nullptr) return true;
            return Tab(key.shift);
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right: {
            if (!wasKeyboard && focused != nullptr) return true;
            if (focused == nullptr) return Tab(false);
            const Vec2 dir = key.key == Key::Up     ? Vec2{0, 1}
                             : key.key == Key::Down ? Vec2{0, -1}
                             : key.key == Key::Left ? Vec2{-1, 0}
                                                    : Vec2{1, 0};
            return Move(dir);
        }
        default:
            return false;
    }
}

bool FocusNavigator::Tab(bool back) {
    std::vector<FocusItem> items = Candidates();
    if (items.empty()) return false;
    GameObject* focused = focused_.Get();
    // Stops: the controls outside groups, and each group once.
    std::vector<size_t> stops;
    std::vector<GameObject*> groupsSeen;
    int current = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        GameObject* g = items[i].group;
        if (g != nullptr) {
            if (std::find(groupsSeen.begin(), groupsSeen.end(), g) != groupsSeen.end()) {
                if (items[i].object == focused) current = static_cast<int>(stops.size()) - 1;
                continue;
            }
            groupsSeen.push_back(g);
        }
        stops.push_back(i);
        if (items[i].object == focused) current = static_cast<int>(stops.size()) - 1;
    }
    const int n = static_cast<int>(stops.size());
    int next = current < 0 ? (back ? n - 1 : 0) : (current + (back ? n - 1 : 1)) % n;
    const FocusItem& stop = items[stops[static_cast<size_t>(next)]];
    GameObject* target = stop.object;
    if (stop.group != nullptr) {
        // A group is entered where it was left, else at its default, else at its first control.
        auto* group = stop.group->GetComponent<FocusGroup>();
        GameObject* last = group ? group->last_.Get() : nullptr;
        GameObject* byDefault = nullptr;
        bool lastIsCandidate = false;
        for (const FocusItem& item : items) {
            if (item.group != stop.group) continue;
            lastIsCandidate |= item.object == last;
            if (item.isDefault && byDefault == nullptr) byDefault = item.object;
        }
        target = lastIsCandidate ? last : byDefault ? byDefault : stop.object;
    }
    SetFocus(target);
    return true;
}

bool FocusNavigator::Move(Vec2 dir) {
    std::vector<FocusItem> items = Candidates();
    if (items.empty()) return false;
    GameObject* focused = focused_.Get();
    if (focused == nullptr) {
        SetFocus(items.front().object);
        return true;
    }
    const Rect from = BoundsOf(*focused);
    GameObject* group = GroupOf(focused);
    std::vector<Rect> rects;
    std::vector<bool> outside, inside;
    for (const FocusItem& item : items) {
        rects.push_back(item.bounds);
        const bool self = item.object == focused;
        inside.push_back(self || item.group != group);  // skip: not of the group
        outside.push_back(self || (group != nullptr && item.group == group));
    }
    int best = group != nullptr ? NearestInDirection(rects, from, dir, inside) : -1;
    if (best < 0) best = NearestInDirection(rects, from, dir, outside);
    if (best < 0) return true;  // nothing that way: the focus stays
    SetFocus(items[static_cast<size_t>(best)].object);
    return true;
}

void FocusNavigator::Submit(GameObject* go) {
    // The control's own click, as a tap on it would give (its sound, a toggle's flip).
    PointerEventData data;
    data.pointerId = kKeyboardPointerId;
    data.position = Centre(BoundsOf(*go));
    data.pointerPress = go;
    data.pointerCurrentRaycast = go;
    for (size_t i = 0; i < go->Components().size(); ++i) {
        Component* c = go->Components()[i].get();
        auto* handler = dynamic_cast<IPointerClickHandler*>(c);
        auto* b = dynamic_cast<Behaviour*>(c);
        if (handler == nullptr || (b != nullptr && !b->enabled())) continue;
        data.currentHandler = c;
        handler->OnPointerClick(data);
        if (go->IsDestroying()) break;
    }
}

void FocusNavigator::ScrollIntoView(GameObject* go) {
    for (GameObject* p = go->parent(); p; p = p->parent()) {
        auto* scroll = p->GetComponent<ScrollRect>();
        if (scroll == nullptr || !scroll->enabled()) continue;
        GameObject* viewport = scroll->viewport.Get() ? scroll->viewport.Get() : p;
        GameObject* content = scroll->content.Get();
        if (content == nullptr) return;
        const Rect view = BoundsOf(*viewport);
        const Rect item = BoundsOf(*go);
        Vec2 shift{0, 0};
        if (scroll->vertical) {
            if (item.y + item.height > view.y + view.height)
                shift.y = view.y + view.height - (item.y + item.height);
            else if (item.y < view.y)
                shift.y = view.y - item.y;
        }
        if (scroll->horizontal) {
            if (item.x < view.x)
                shift.x = view.x - item.x;
            else if (item.x + item.width > view.x + view.width)
                shift.x = view.x + view.width - (item.x + item.width);
        }
        if (shift.x == 0 && shift.y == 0) return;
        // Root units to the content's parent's units.
        const Affine toParent = content->parent() ? content->parent()->LocalToWorld() : Affine{};
        const float sx = std::hypot(toParent.a, toParent.b),
                    sy = std::hypot(toParent.c, toParent.d);
        scroll->StopMovement();
        content->rect().anchoredPosition.x += sx > 0 ? shift.x / sx : 0;
        content->rect().anchoredPosition.y += sy > 0 ? shift.y / sy : 0;
        return;
    }
}

void FocusNavigator::LateUpdate() {
    PlaceRing();
}

void FocusNavigator::PlaceRing() {
    GameObject* ring = ring_.Get();
    if (ring == nullptr) return;
    GameObject* focused = focused_.Get();
    const bool show =
        keyboard_ && focused != nullptr && focused->activeInHierarchy() && !focused->IsDestroying();
    if (ring->activeSelf() != show) ring->SetActive(show);
    if (!show) return;
    // Over everything, adverts included.
    Scene* scene = ring->scene();
    if (!scene->Roots().empty() && scene->Roots().back().get() != ring) ring->SetAsLastSibling();
    Rect b = BoundsOf(*focused);
    b = {b.x - kRingMargin, b.y - kRingMargin, b.width + 2 * kRingMargin,
         b.height + 2 * kRingMargin};
    // A control at the screen's edge keeps its whole ring on the screen.
    const Vec2 screen = scene->screenSize;
    b = Intersect(b, {-screen.x / 2, -screen.y / 2, screen.x, screen.y});
    if (b.x == ringPlaced_.x && b.y == ringPlaced_.y && b.width == ringPlaced_.width &&
        b.height == ringPlaced_.height)
        return;
    ringPlaced_ = b;
    auto& r = ring->rect();
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = Centre(b);
    r.sizeDelta = {b.width, b.height};
    NoteScreenActivity();  // a moved ring is drawn at once, not at the next look
}

}  // namespace engine::ui
