// Prefabs: object trees described in JSON under resources/Prefabs/, instantiated with their
// widgets, behaviours and behaviour fields bound by path (format: engine/ui/README.md).
//
//   auto* game = engine::Prefab::Instantiate<UIGame>("Prefabs/UIGame", canvas);
//
// The tree is built inactive, every component's fields are bound, and then the root is activated
// as the JSON says, so Awake sees bound fields. Errors never throw: a malformed prefab, an unknown
// component type or a path that names no object is a log line naming the file and the JSON pointer
// of the place ("Prefabs/UIGame: /children/2/components/0/type: ..."), and that part is skipped.
#pragma once

#include <concepts>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

namespace ui {
struct AnimationClip;
}

// Hands a component the values its prefab entry gives for its fields. Behaviours declare their
// fields in BindFields; each Bind sets the field only when the prefab names it.
//
// Values: numbers, booleans and strings as JSON; Color as "#RRGGBB" / "#RRGGBBAA" or [r, g, b(, a)]
// in 0..1; Vec2 as [x, y]; a sprite as "SpriteSet:name" or "SpriteSet#index"; an object as a path
// from the prefab's root ("" or "." is the root itself, "Top/TimeText" a descendant; when nothing
// is there, the path is tried from the component's own object; "./On" starts there at once); a
// component pointer or handle as the path of an object carrying it; lists as JSON arrays of these.
class FieldBinder {
public:
    // self: the object of the component being bound (for paths from it); may be null.
    FieldBinder(const nlohmann::json& fields, GameObject* root, std::string where,
                GameObject* self = nullptr);

    template <class T>
    void Bind(std::string_view name, T& field) {
        if (const nlohmann::json* v = Take(name)) Read(*v, Where(name), field);
    }
    // An enumeration given by name: binder.BindEnum("type", type, {{"Simple", ImageType::Simple}}).
    template <class E>
    void BindEnum(std::string_view name, E& field,
                  std::initializer_list<std::pair<const char*, E>> names) {
        const nlohmann::json* v = Take(name);
        std::string text;
        if (!v || !Read(*v, Where(name), text)) return;
        for (auto& [n, e] : names)
            if (text == n) {
                field = e;
                return;
            }
        Error(Where(name), "unknown value \"" + text + "\"");
    }
    // A field with its own JSON form; fn gets the value and its location for messages.
    void BindWith(std::string_view name,
                  const std::function<void(const nlohmann::json&, const std::string&)>& fn);
    bool Has(std::string_view name) const;

    // Readers, also for custom binders. Each returns false (after logging) when v does not fit.
    bool Read(const nlohmann::json& v, const std::string& where, int& out);
    bool Read(const nlohmann::json& v, const std::string& where, float& out);
    bool Read(const nlohmann::json& v, const std::string& where, bool& out);
    bool Read(const nlohmann::json& v, const std::string& where, std::string& out);
    bool Read(const nlohmann::json& v, const std::string& where, Color& out);
    bool Read(const nlohmann::json& v, const std::string& where, Vec2& out);
    // [x, y, width, height]
    bool Read(const nlohmann::json& v, const std::string& where, Rect& out);
    bool Read(const nlohmann::json& v, const std::string& where, Sprite& out);
    bool Read(const nlohmann::json& v, const std::string& where, GameObject*& out);
    bool Read(const nlohmann::json& v, const std::string& where, Handle<GameObject>& out);
    // An animation clip: an inline clip object, or "path:clipName" naming a clip of the animation
    // player on the object at path.
    bool Read(const nlohmann::json& v, const std::string& where,
              std::shared_ptr<const ui::AnimationClip>& out);
    template <class T>
    requires std::derived_from<T, Component>
    bool Read(const nlohmann::json& v, const std::string& where, T*& out) {
        GameObject* go = nullptr;
        if (!Read(v, where, go)) return false;
        T* c = go ? go->GetComponent<T>() : nullptr;
        if (go && !c) {
            Error(where, "object \"" + go->name() + "\" has no component of the field's type");
            return false;
        }
        out = c;
        return true;
    }
    template <class T>
    requires std::derived_from<T, Component>
    bool Read(const nlohmann::json& v, const std::string& where, Handle<T>& out) {
        T* c = nullptr;
        if (!Read(v, where, c)) return false;
        out = Handle<T>(c);
        return true;
    }
    template <class T>
    bool Read(const nlohmann::json& v, const std::string& where, std::vector<T>& out) {
        size_t n = ArraySize(v, where);
        if (n == kNotArray) return false;
        out.clear();
        for (size_t i = 0; i < n; ++i) {
            T item{};
            if (Read(ArrayItem(v, i), where + "/" + std::to_string(i), item)) out.push_back(item);
        }
        return true;
    }

    // Logs "<where>: <what>".
    void Error(const std::string& where, const std::string& what) const;
    GameObject* root() const { return root_; }
    // Names the prefab gave that no Bind asked for.
    std::vector<std::string> Unclaimed() const;
    // Resolves a path from the prefab's root; null (and a log line) when nothing is there.
    GameObject* Resolve(std::string_view path, const std::string& where) const;
    // While copying: objects resolved inside `from`'s subtree are replaced by their counterparts
    // under `to`.
    void SetRemap(GameObject* from, GameObject* to) {
        remapFrom_ = from;
        remapTo_ = to;
    }

private:
    static constexpr size_t kNotArray = static_cast<size_t>(-1);
    const nlohmann::json* Take(std::string_view name);
    std::string Where(std::string_view name) const { return where_ + "/" + std::string(name); }
    size_t ArraySize(const nlohmann::json& v, const std::string& where) const;
    static const nlohmann::json& ArrayItem(const nlohmann::json& v, size_t i);

    const nlohmann::json& fields_;
    GameObject* root_;
    GameObject* self_;
    std::string where_;
    std::vector<std::string> taken_;
    GameObject* remapFrom_ = nullptr;
    GameObject* remapTo_ = nullptr;
};

// Reads a sprite reference ("Set/Path:name" or "Set/Path#index"); null when it names nothing.
Sprite FindSprite(std::string_view reference);

// Component types a prefab may name, by class name. Registration is explicit (a function each
// library calls once at start-up), never a static initialiser.
using ComponentFactory = std::function<Component*(GameObject&)>;
// Binds a component's fields; when not given, the component's BindFields (a Behaviour's) is used.
using ComponentBinder = std::function<void(Component&, FieldBinder&)>;

class PrefabRegistry {
public:
    static void Register(std::string typeName, ComponentFactory factory,
                         ComponentBinder binder = nullptr);
    template <class T>
    static void Register(std::string typeName, ComponentBinder binder = nullptr) {
        Register(
            std::move(typeName), [](GameObject& go) -> Component* { return go.AddComponent<T>(); },
            std::move(binder));
    }
    static bool IsRegistered(std::string_view typeName);
};

// Registers the engine's own components (widgets, layout, tween components, ...). Idempotent;
// Prefab::Instantiate calls it.
void RegisterEngineComponents();

struct Prefab {
    // Builds the prefab at a resource path ("Prefabs/UIGame") under parent (a root when null).
    // Null, with a log line, when the resource is missing or its root is malformed.
    static GameObject* Instantiate(std::string_view resourcePath, GameObject* parent = nullptr);
    // The same, returning the root's component T (searched in the root's subtree when the root
    // has none); null when the prefab has none, and then the built tree is destroyed.
    template <class T>
    static T* Instantiate(std::string_view resourcePath, GameObject* parent = nullptr) {
        GameObject* go = Instantiate(resourcePath, parent);
        return go ? RootComponent<T>(go, resourcePath) : nullptr;
    }
    // Builds from JSON text; sourceName names it in log lines.
    static GameObject* InstantiateFromText(std::string_view jsonText, std::string_view sourceName,
                                           GameObject* parent = nullptr);
    // A copy of original (and its subtree) under parent, like placing the sample again: an
    // object built from a prefab is rebuilt from its JSON (fields bound the same way, references
    // into the copied subtree pointing at the copy), then takes the original's current name,
    // rectangle and active flag. An object made in code is copied as names, rectangles, active
    // flags and the engine's widgets (Image, RawImage, Text, CanvasGroup, RectMask, layout
    // components, Button and Toggle without their listeners); other components are left out, with
    // a log line. The copy is activated last, so its Awake sees bound fields.
    static GameObject* Clone(GameObject* original, GameObject* parent);
    // Forgets parsed prefabs (tests that rewrite files).
    static void ClearCache();

private:
    template <class T>
    static T* RootComponent(GameObject* go, std::string_view path) {
        T* c = go->GetComponent<T>();
        if (!c) c = go->GetComponentInChildren<T>(true);
        if (!c) {
            MissingComponent(go, path);
            return nullptr;
        }
        return c;
    }
    static void MissingComponent(GameObject* go, std::string_view path);
};

}  // namespace engine
