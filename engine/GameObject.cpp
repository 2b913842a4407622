// Scene objects: hierarchy, activation, transform and component attachment.
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ScreenActivity.h"

namespace engine {

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {}

// Children go before this object's own components. Back pointers are cleared first so that a
// component's destructor, such as Behaviour's, cannot reach a half-destroyed object.
GameObject::~GameObject() {
    MarkDead();
    children_.clear();
    for (auto& c : components_) c->gameObject_ = nullptr;
    components_.clear();
}

// A parent's scene wins over the current one; with neither, the result is null.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
    Scene* scene = parent ? parent->scene_ : Scene::Current();
    if (!scene) {
        LogError("GameObject::Create: no current scene");
        return nullptr;
    }
    return scene->NewObject(std::move(name), parent);
}

void GameObject::Destroy(GameObject* obj) {
    if (obj && obj->scene_) obj->scene_->QueueDestroy(obj);
    NoteScreenActivity();
}

void GameObject::Destroy(Component* component) {
    if (component && component->gameObject() && component->gameObject()->scene_)
        component->gameObject()->scene_->QueueDestroy(component);
}

GameObject* GameObject::Find(std::string_view path) {
    Scene* scene = Scene::Current();
    return scene ? scene->Find(path) : nullptr;
}

// Under an inactive parent only activeSelf_ changes; the walk then finds the same hierarchy state
// and runs no hooks.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    NoteScreenActivity();
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    UpdateActiveInHierarchy(parentActive);
}

// Walks the subtree whose hierarchy activation may have changed and runs the hooks. Awake and
// OnEnable run parent first; OnDisable runs the same way.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroying_;
    // An unchanged result ends the walk here, because the children depend on this object only
    // through activeInHierarchy_.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Hooks may add components or children; iterate by index over what exists now.
    for (size_t i = 0; i < components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components_[i].get());
        if (!b) continue;
        if (now) {
            if (!b->awoken_) {
                // Set before the call, so an Awake that toggles activation does not run Awake a
                // second time.
                b->awoken_ = true;
                b->Awake();
            }
            // Tested again after Awake, which may have disabled the behaviour, deactivated the
            // object or already listed the behaviour through SetEnabled.
            if (b->enabled_ && activeInHierarchy_ && !b->listed_) {
                scene_->ListBehaviour(b);
                b->OnEnable();
            }
        } else if (b->listed_) {
            scene_->UnlistBehaviour(b);
            scene_->StopRoutinesOf(b);
            b->OnDisable();
        }
        if (activeInHierarchy_ != now) return;  // a hook changed activation; it handled the rest
    }
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
}

// Takes ownership and returns a borrowed pointer. On an inactive object no hook runs yet; Awake
// waits for the first activation in UpdateActiveInHierarchy.
Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    BumpStructureRevision();
    if (auto* b = dynamic_cast<Behaviour*>(raw); b && activeInHierarchy_) {
        b->awoken_ = true;
        b->Awake();
        if (b->enabled_ && activeInHierarchy_ && !b->listed_ && raw->IsAlive()) {
            scene_->ListBehaviour(b);
            b->OnEnable();
        }
    }
    return raw;
}

// Hooks run while the component is still attached, so OnDisable and OnDestroy can use
// gameObject(). OnDestroy is skipped if Awake never ran.
void GameObject::RemoveComponentNow(Component* c) {
    auto it =
        std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
    if (it == components_.end()) return;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (b->listed_) {
            scene_->UnlistBehaviour(b);
            b->OnDisable();
        }
        scene_->StopRoutinesOf(b);
        if (b->awoken_) b->OnDestroy();
    }
    // Hooks may have changed the list; find it again.
    it =
        std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
    if (it != components_.end()) components_.erase(it);
    BumpStructureRevision();
}

// Null makes the object a root. It becomes the last sibling in its new list, and rect_ is left
// alone, so its world position may change with the new parent's rectangle.
void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_ || newParent == this) return;
    // IsChildOf walks up from newParent, so a hit means newParent lies inside this subtree.
    if (newParent && newParent->IsChildOf(this)) {
        LogError("GameObject::SetParent: would make a cycle for " + name_);
        return;
    }
    if (newParent && newParent->scene_ != scene_) {
        LogError("GameObject::SetParent: parent is in another scene");
        return;
    }
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    // Ownership is moved out before the erase; erasing the slot while it still held the pointer
    // would delete this object.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    BumpStructureRevision();
    auto& to = parent_ ? parent_->children_ : scene_->roots_;
    to.push_back(std::move(self));
    // Comes last so that hooks see the finished hierarchy; they run only if the move changed
    // activation.
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int from = SiblingIndex();
    if (from < 0) return;
    // The check above also ensures a non-empty list, which clamp needs for a valid range. With
    // four siblings, SetAsLastSibling's huge index becomes 3.
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    auto self = std::move(list[from]);
    list.erase(list.begin() + from);
    // The index is the final position, counted after the erase: moving A to 2 in A B C D leaves B
    // C D, then B C A D.
    list.insert(list.begin() + to, std::move(self));
}

void GameObject::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void GameObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Takes the first live child of each name and does not backtrack, so a later sibling with the same
// name is not searched. Empty parts are skipped: "a//b" equals "a/b", and an empty path returns
// this object.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name_ == part && !ch->destroying_) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

// An object counts as a child of itself, which callers such as SetParent must allow for.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = this; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

Vec2 GameObject::ParentSize() const {
    return parent_ ? parent_->Size() : scene_->screenSize;
}

namespace {
// The anchors' reference box in the parent's space.
void AnchorBox(const GameObject& go, Vec2& refMin, Vec2& refMax) {
    // Boxes are measured from the parent's pivot; a root uses the screen, centred on the origin.
    // On an 800 by 600 screen the box starts at (-400, -300), so anchors of 0.5 give (0, 0) and
    // anchors of 1 give (400, 300).
    Rect pr = go.parent() ? go.parent()->LocalRect()
                          : Rect{-go.scene()->screenSize.x / 2, -go.scene()->screenSize.y / 2,
                                 go.scene()->screenSize.x, go.scene()->screenSize.y};
    Vec2 psize{pr.width, pr.height};
    refMin = pr.Min() + go.rect().anchorMin.Scale(psize);
    refMax = pr.Min() + go.rect().anchorMax.Scale(psize);
}
}  // namespace

Vec2 GameObject::LocalPosition() const {
    Vec2 refMin, refMax;
    AnchorBox(*this, refMin, refMax);
    // With anchors 0 to 1 across a parent spanning -400 to 400, a pivot of 0.25 and an
    // anchoredPosition of 10, x is -400 + 800 * 0.25 + 10 = -190.
    return refMin + (refMax - refMin).Scale(rect_.pivot) + rect_.anchoredPosition;
}

// Inverse of LocalPosition: only anchoredPosition is solved for, so anchors, pivot and size stay
// as they were.
void GameObject::SetLocalPosition(Vec2 p) {
    Vec2 refMin, refMax;
    AnchorBox(*this, refMin, refMax);
    rect_.anchoredPosition = p - (refMin + (refMax - refMin).Scale(rect_.pivot));
}

Vec2 GameObject::Size() const {
    Vec2 psize = ParentSize();
    // sizeDelta is added to the anchors' span. Equal anchors make it the whole size; anchors 0 to
    // 1 in an 800-wide parent with a sizeDelta of -20 give 780. ParentSize calls back into Size,
    // so this recurses up to the root.
    return (rect_.anchorMax - rect_.anchorMin).Scale(psize) + rect_.sizeDelta;
}

Rect GameObject::LocalRect() const {
    Vec2 s = Size();
    return {-rect_.pivot.x * s.x, -rect_.pivot.y * s.y, s.x, s.y};
}

// Computed afresh up the parent chain on each call, so the cost grows with depth. The parent's
// matrix stands on the left because the local transform applies first.
Affine GameObject::LocalToWorld() const {
    Affine local = Affine::Trs(LocalPosition(), rect_.localRotation, rect_.localScale);
    return parent_ ? parent_->LocalToWorld() * local : local;
}

void GameObject::SetWorldPosition(Vec2 p) {
    // A root's parent space is already the world space, so p needs no conversion.
    Vec2 local = parent_ ? parent_->LocalToWorld().Inverse().Apply(p) : p;
    SetLocalPosition(local);
}

// Pivot, scale and rotation are kept, so the object covers its parent exactly only when it is
// unscaled and unrotated.
void GameObject::StretchToParent() {
    rect_.anchorMin = {0, 0};
    rect_.anchorMax = {1, 1};
    rect_.sizeDelta = {0, 0};
    rect_.anchoredPosition = {0, 0};
}

}  // namespace engine
