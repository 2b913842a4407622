// Scene objects: a named node with a rectangle transform, children in sibling order and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Scene;
class GameObject;
class Behaviour;

// The rectangle transform every scene object carries. Positions are in the parent's units with y
// pointing up. The pivot sits at anchoredPosition measured from the anchor reference point
// (the anchors' box interpolated by the pivot).
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 localScale{1, 1};
    float localRotation = 0;  // degrees, counter-clockwise
    float z = 0;              // carried for callers that keep a depth; not used for drawing
};

class Component : public Object {
public:
    ~Component() override = default;
    GameObject* gameObject() const { return gameObject_; }
    // Name of the concrete class, as registered for prefabs; "" when unknown.
    virtual const char* TypeName() const { return ""; }

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

class GameObject : public Object {
public:
    // Creates an active object under parent (or as a scene root when parent is null) in the
    // current scene. The scene owns it; Destroy removes it at the end of the frame.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Defers destruction of obj and its subtree to the end of the frame. Null is ignored.
    static void Destroy(GameObject* obj);
    static void Destroy(Component* component);
    // Finds an object (active or not) by path from the current scene's roots
    // ("Canvas/UIGame/Board").
    static GameObject* Find(std::string_view path);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroying() const { return destroying_; }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    void SetParent(GameObject* newParent);
    // A counter that moves whenever any object's parent, components or a behaviour's enabled
    // flag change anywhere: answers derived from the hierarchy (the canvas groups above a
    // button) may be cached against it.
    static uint64_t StructureRevision() { return structureRevision_; }
    static void BumpStructureRevision() { ++structureRevision_; }
    size_t ChildCount() const { return children_.size(); }
    GameObject* Child(size_t index) const { return children_[index].get(); }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A descendant by "a/b/c" relative path (inactive ones included), or null.
    GameObject* FindChild(std::string_view path) const;
    // Full path from the root, for logs and tests.
    std::string Path() const;
    bool IsChildOf(const GameObject* ancestor) const;

    // Transform.
    RectTransform& rect() { return rect_; }
    const RectTransform& rect() const { return rect_; }
    // The pivot's position in the parent's space (the parent's pivot is the origin).
    Vec2 LocalPosition() const;
    void SetLocalPosition(Vec2 p);
    // The rectangle's size and its box relative to its own pivot.
    Vec2 Size() const;
    Rect LocalRect() const;
    // From this object's space (pivot at origin) to the scene root's space.
    Affine LocalToWorld() const;
    Vec2 WorldPosition() const { return LocalToWorld().Apply({0, 0}); }
    void SetWorldPosition(Vec2 p);
    // The whole-scene size of the parent's rectangle (the root's parent is the screen).
    Vec2 ParentSize() const;
    void StretchToParent();

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AttachComponent(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !pendingRemoval(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    Component* AttachComponent(std::unique_ptr<Component> component);

    // Kept across scene reloads; recorded only, since the game has one scene.
    void DontDestroyOnLoad() { keepOnLoad_ = true; }
    bool KeptOnLoad() const { return keepOnLoad_; }

private:
    friend class Scene;
    GameObject(Scene* scene, std::string name);
    bool pendingRemoval(Component*) const { return false; }
    void UpdateActiveInHierarchy(bool parentActive);
    void RemoveComponentNow(Component* c);

    Scene* scene_;
    std::string name_;
    static inline uint64_t structureRevision_ = 1;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool keepOnLoad_ = false;
    GameObject* parent_ = nullptr;
    RectTransform rect_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
