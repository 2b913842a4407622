// Prefabs: JSON object trees, the component registry and field binding by path.
#include "engine/Prefab.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/Behaviour.h"
#include "engine/JsonLimits.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/TweenComponent.h"
#include "engine/ui/Ui.h"

namespace engine {
using json = nlohmann::json;

namespace {

// What one registered type name stands for. The factory puts the component on an object while the
// tree is built; the binder, which may be empty, fills its fields later in BindAll. With no
// binder, RunBinder falls back to the component's own BindFields.
struct TypeEntry {
    ComponentFactory factory;
    ComponentBinder binder;
    // Copied from RegistryState::registeringEngine at registration; BindAll uses it to bind these
    // types ahead of the others.
    bool engineType = false;
};

// The map's nodes keep their address when other types are added, and registering a name again
// assigns into the same node, so the TypeEntry pointers held by PendingBind stay valid during a
// build.
struct RegistryState {
    std::map<std::string, TypeEntry, std::less<>> types;
    bool engineDone = false;
    bool registeringEngine = false;
};
// Built on first call, so a registration made from another file's static initialiser works
// whatever order those files are initialised in.
RegistryState& Registry() {
    static RegistryState r;
    return r;
}

// Parsed prefab files by path; a file that failed to load is remembered as null, so a screen
// that asks for it every frame gets its log line once, not every frame.
std::map<std::string, std::shared_ptr<const json>, std::less<>>& DocCache() {
    static std::map<std::string, std::shared_ptr<const json>, std::less<>> cache;
    return cache;
}

// Paths whose problems were logged by an earlier build: the same file built again (a list
// cell, a dialog opened again) is not reported again until the cache is cleared.
std::set<std::string, std::less<>>& ReportedPaths() {
    static std::set<std::string, std::less<>> paths;
    return paths;
}
// While true, LogProblem drops its messages. Instantiate turns it on for a path it has built
// before and puts the earlier value back afterwards; InstantiateFromText and Clone leave it as
// they find it.
bool gQuietBuild = false;
// Paths whose missing root component was logged.
std::set<std::string, std::less<>>& MissingReported() {
    static std::set<std::string, std::less<>> paths;
    return paths;
}

// Takes the messages about a prefab's content, which repeat on each build of the same file. Load
// and syntax errors go straight to LogError and are not affected by gQuietBuild.
void LogProblem(LogLevel level, const std::string& line) {
    if (gQuietBuild) return;
    if (level == LogLevel::Error)
        LogError(line);
    else
        LogWarning(line);
}

// Names a spot in a document for the log: source "menu" with pointer "/children/0" gives "menu:
// /children/0", and the empty pointer, which means the document's root, is shown as "/".
std::string Place(std::string_view source, const std::string& pointer) {
    return std::string(source) + ": " + (pointer.empty() ? std::string("/") : pointer);
}

void Report(std::string_view source, const std::string& pointer, const std::string& what) {
    LogProblem(LogLevel::Error, Place(source, pointer) + ": " + what);
}

// Words for the "expected X, found Y" messages. Signed, unsigned and floating-point numbers are
// separate kinds in the JSON library and all reach the default case.
const char* Describe(const json& v) {
    switch (v.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "a list";
        case json::value_t::string:
            return "a string";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::discarded:
            return "nothing";
        default:
            return "a number";
    }
}

// Returns the shared parsed document, or null after a failure. The caller's reference keeps the
// document alive even if ClearCache runs while objects still point into it.
std::shared_ptr<const json> LoadDoc(std::string_view path) {
    // The hit may itself be null: that file was found malformed earlier and already has its log
    // line, so it fails again here in silence.
    if (auto it = DocCache().find(path); it != DocCache().end()) return it->second;
    std::optional<std::string> text = Resources::LoadText(path);
    if (!text) {
        LogError(std::string(path) + ": no such prefab");
        return nullptr;
    }
    std::string reason;
    // Depth is checked on the raw text, before anything is parsed, because BuildNode later
    // recurses once per level of children and needs a bounded depth.
    if (!JsonDepthWithin(*text, &reason)) {
        LogError(std::string(path) + ": malformed JSON: " + reason);
        DocCache().emplace(std::string(path), nullptr);
        return nullptr;
    }
    try {
        auto doc = std::make_shared<const json>(json::parse(*text));
        DocCache().emplace(std::string(path), doc);
        return doc;
    } catch (const json::exception& e) {
        // A syntax error, or a number out of range ("-1e999").
        LogError(std::string(path) + ": malformed JSON: " + e.what());
        DocCache().emplace(std::string(path), nullptr);
        return nullptr;
    }
}

using DocRef = std::shared_ptr<const json>;

// Remembers the JSON an object was built from, so Prefab::Clone can build it again.
class PrefabNode : public Component {
public:
    // Shares ownership of the document so that node, a plain pointer into it, stays valid after
    // the cache is cleared.
    DocRef doc;
    const json* node = nullptr;
    std::string source;
    // Where node sits in its document; a clone starts its own error places from here, so they
    // match those of the first build.
    std::string pointer;
    Handle<GameObject> bindRoot;  // empty when the object is its own binding root
};

// Overwrites an earlier record instead of adding a second one. A nested prefab's root passes here
// twice: first with the inner file's root node, then with the outer node that refers to it, and
// the last one wins.
void Remember(GameObject* go, const DocRef& doc, const json& node, std::string_view source,
              const std::string& pointer, GameObject* bindRoot) {
    auto* pn = go->GetComponent<PrefabNode>();
    if (!pn) pn = go->AddComponent<PrefabNode>();
    pn->doc = doc;
    pn->node = &node;
    pn->source = std::string(source);
    pn->pointer = pointer;
    // An object that is its own binding root is stored as null. Passed back to BuildNode by Clone,
    // null makes the copy its own root; storing the object itself would tie the copy's paths to
    // the original.
    pn->bindRoot = bindRoot == go ? nullptr : bindRoot;
}

// A component that exists but has no fields bound yet. AddComponents queues these and BindAll
// works through them once the whole tree stands, so a field may name an object that comes later in
// the file.
struct PendingBind {
    Handle<Component> component;
    // Points into a parsed document, which Builder::docs or the caller must keep alive until
    // BindAll is done.
    const json* entry;
    std::string source;
    std::string pointer;
    // The object that the entry's paths start from: the root of the prefab file the entry was
    // written in, not the root of the whole build.
    GameObject* root;
    const TypeEntry* type;
    std::string typeName;
    Handle<GameObject> remapFrom, remapTo;
};

// State of a single build, passed by reference through the recursion: BuildNode and its helpers
// fill it, then BindAll and the final activation use it up. It must not be reused for a second
// build.
struct Builder {
    std::vector<std::string> stack;                 // prefab resources being built, for cycles
    std::vector<std::shared_ptr<const json>> docs;  // kept alive while binding
    std::vector<PendingBind> binds;
    // The active flag the top object should end up with. It is only noted during the build, since
    // the object itself stays inactive until its fields are bound.
    bool rootActive = true;
    Handle<GameObject> remapFrom, remapTo;  // set while copying
};

// Catches misspelt keys. It only warns, and the rest of the node is still used.
void WarnUnknownKeys(const json& obj, std::initializer_list<const char*> known,
                     std::string_view source, const std::string& pointer) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok =
            std::any_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; });
        if (!ok)
            LogProblem(LogLevel::Warning,
                       Place(source, pointer + "/" + it.key()) + ": unknown key, ignored");
    }
}

// Binds the keys straight into the object's rect, so a key that is absent or of the wrong type
// leaves that value as it was. For a nested prefab this is what lets the outer file override only
// the parts it names.
void ApplyRect(const json& r, GameObject* go, std::string_view source, const std::string& pointer) {
    if (!r.is_object()) {
        Report(source, pointer, std::string("expected an object, found ") + Describe(r));
        return;
    }
    FieldBinder fb(r, go, Place(source, pointer));
    bool stretch = false;
    fb.Bind("stretch", stretch);
    // Done before the other keys are read, so that explicit anchors, position or size in the same
    // object override what stretching has set.
    if (stretch) go->StretchToParent();
    RectTransform& rt = go->rect();
    fb.Bind("anchorMin", rt.anchorMin);
    fb.Bind("anchorMax", rt.anchorMax);
    fb.Bind("pivot", rt.pivot);
    fb.Bind("pos", rt.anchoredPosition);
    fb.Bind("size", rt.sizeDelta);
    // A single number scales both axes alike: 2 gives {2, 2}. Any other kind of value is read
    // directly into localScale, which reports it if the form is wrong.
    fb.BindWith("scale", [&](const json& v, const std::string& where) {
        float s = 1;
        if (v.is_number() && fb.Read(v, where, s))
            rt.localScale = {s, s};
        else if (!v.is_number())
            fb.Read(v, where, rt.localScale);
    });
    fb.Bind("rotation", rt.localRotation);
    fb.Bind("z", rt.z);
    for (auto& name : fb.Unclaimed())
        LogProblem(LogLevel::Warning,
                   Place(source, pointer + "/" + name) + ": unknown rect field, ignored");
}

// Declared ahead because AddChildren and BuildNested call it and it calls both of them.
GameObject* BuildNode(const json& node, const std::string& pointer, GameObject* parent,
                      GameObject* bindRoot, bool top, Builder& b, std::string_view source,
                      const DocRef& doc);

// Creates the components in list order and queues their fields. A bad entry is reported and
// skipped while the others are still made. The index in each message counts all entries, so it
// matches the position in the file.
void AddComponents(const json& list, const std::string& pointer, GameObject* go,
                   GameObject* bindRoot, Builder& b, std::string_view source) {
    if (!list.is_array()) {
        Report(source, pointer, std::string("expected a list, found ") + Describe(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& c = list[i];
        std::string at = pointer + "/" + std::to_string(i);
        if (!c.is_object()) {
            Report(source, at, std::string("expected an object, found ") + Describe(c));
            continue;
        }
        auto t = c.find("type");
        if (t == c.end() || !t->is_string()) {
            Report(source, at + "/type", "missing component type");
            continue;
        }
        const std::string typeName = t->get<std::string>();
        auto entry = Registry().types.find(typeName);
        if (entry == Registry().types.end()) {
            Report(source, at + "/type", "unknown component type \"" + typeName + "\", skipped");
            continue;
        }
        Component* comp = entry->second.factory(*go);
        if (!comp) {
            Report(source, at + "/type", "could not make a \"" + typeName + "\"");
            continue;
        }
        // Applied at once and not queued with the fields, so a component's enabled flag is already
        // set when its binder runs. It affects only components derived from Behaviour.
        if (auto e = c.find("enabled"); e != c.end()) {
            if (!e->is_boolean())
                Report(source, at + "/enabled", "expected true or false");
            else if (auto* beh = dynamic_cast<Behaviour*>(comp))
                beh->SetEnabled(e->get<bool>());
        }
        b.binds.push_back({Handle<Component>(comp), &c, std::string(source), at, bindRoot,
                           &entry->second, typeName, b.remapFrom, b.remapTo});
    }
}

// The children share their parent's binding root. A child that cannot be built has been reported
// already; its result is ignored and its siblings go on.
void AddChildren(const json& list, const std::string& pointer, GameObject* go, GameObject* bindRoot,
                 Builder& b, std::string_view source, const DocRef& doc) {
    if (!list.is_array()) {
        Report(source, pointer, std::string("expected a list, found ") + Describe(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i)
        BuildNode(list[i], pointer + "/" + std::to_string(i), go, bindRoot, false, b, source, doc);
}

// Returns true only when a valid flag was read; otherwise out is untouched. BuildNested needs the
// difference: without a flag of its own, the setting from the inner file must stand.
bool ReadActive(const json& node, const std::string& pointer, std::string_view source, bool& out) {
    auto a = node.find("active");
    if (a == node.end()) return false;
    if (!a->is_boolean()) {
        Report(source, pointer + "/active", "expected true or false");
        return false;
    }
    out = a->get<bool>();
    return true;
}

// Builds the referenced file first, as a prefab with its own binding root, then lays this node's
// name, rect, active flag, components and children over the result. Returns null when the
// reference cannot be followed, and then nothing from this node is built.
GameObject* BuildNested(const json& node, const std::string& pointer, GameObject* parent,
                        GameObject* bindRoot, bool top, Builder& b, std::string_view source,
                        const DocRef& outerDoc) {
    // The key must exist, since reading a missing key from a const JSON object is undefined;
    // BuildNode has checked that before calling.
    const json& ref = node["prefab"];
    if (!ref.is_string()) {
        Report(source, pointer + "/prefab", "expected a resource path");
        return nullptr;
    }
    std::string path = ref.get<std::string>();
    // The stack holds only the files being built at this moment, so the same prefab may appear
    // many times side by side. A refused case is A containing B containing A.
    if (std::find(b.stack.begin(), b.stack.end(), path) != b.stack.end()) {
        Report(source, pointer + "/prefab", "\"" + path + "\" contains itself, skipped");
        return nullptr;
    }
    // Prefabs placed inside prefabs: a handful of levels in practice; a long chain of files is
    // refused before it can exhaust the stack.
    constexpr size_t kMaxNestedPrefabs = 16;
    // The stack already counts the outermost source, so with a limit of 16 the top prefab can have
    // at most 15 further files open beneath it.
    if (b.stack.size() >= kMaxNestedPrefabs) {
        Report(source, pointer + "/prefab",
               "\"" + path + "\" is nested deeper than " + std::to_string(kMaxNestedPrefabs) +
                   " prefabs, skipped");
        return nullptr;
    }
    auto doc = LoadDoc(path);
    if (!doc) {
        Report(source, pointer + "/prefab", "could not load \"" + path + "\", skipped");
        return nullptr;
    }
    // Queued entries point into this document until BindAll runs. The record on its root is about
    // to be replaced by one for the outer document, so this reference is the one that surely
    // lasts.
    b.docs.push_back(doc);
    b.stack.push_back(path);
    // The nested prefab binds its own fields from its own root.
    GameObject* go = BuildNode(*doc, "", parent, nullptr, top, b, path, doc);
    // The inner file is finished here. Popping it before the additions below lets a child added by
    // the outer file use the same prefab again without being taken for a cycle.
    b.stack.pop_back();
    if (!go) return nullptr;
    // A copy of this object rebuilds the reference with its overrides, not the bare prefab.
    Remember(go, outerDoc, node, source, pointer, bindRoot ? bindRoot : go);
    WarnUnknownKeys(node, {"prefab", "name", "active", "rect", "components", "children"}, source,
                    pointer);
    if (auto n = node.find("name"); n != node.end()) {
        if (n->is_string())
            go->SetName(n->get<std::string>());
        else
            Report(source, pointer + "/name", "expected a string");
    }
    if (auto r = node.find("rect"); r != node.end()) ApplyRect(*r, go, source, pointer + "/rect");
    bool active = true;
    // Runs after the inner file set its own flag, so the outer one wins when present. For the top
    // object only rootActive changes, because the object must stay inactive until binding is over.
    if (ReadActive(node, pointer, source, active)) {
        if (top)
            b.rootActive = active;
        else
            go->SetActive(active);
    }
    // Components and children added here belong to the outer prefab and bind from its root.
    GameObject* outerRoot = bindRoot ? bindRoot : go;
    if (auto c = node.find("components"); c != node.end())
        AddComponents(*c, pointer + "/components", go, outerRoot, b, source);
    if (auto c = node.find("children"); c != node.end())
        AddChildren(*c, pointer + "/children", go, outerRoot, b, source, outerDoc);
    return go;
}

// Builds one object and, through AddComponents and AddChildren, everything below it. A null
// bindRoot means the new object starts a binding scope of its own; top marks the single object
// whose activation is put off. A wrong type in one key is reported and the object keeps its
// default for it.
GameObject* BuildNode(const json& node, const std::string& pointer, GameObject* parent,
                      GameObject* bindRoot, bool top, Builder& b, std::string_view source,
                      const DocRef& doc) {
    if (!node.is_object()) {
        Report(source, pointer, std::string("expected an object, found ") + Describe(node));
        return nullptr;
    }
    if (node.contains("prefab"))
        return BuildNested(node, pointer, parent, bindRoot, top, b, source, doc);
    WarnUnknownKeys(node, {"name", "active", "rect", "components", "children"}, source, pointer);
    std::string name = "GameObject";
    if (auto n = node.find("name"); n != node.end()) {
        if (n->is_string())
            name = n->get<std::string>();
        else
            Report(source, pointer + "/name", "expected a string");
    }
    GameObject* go = GameObject::Create(std::move(name), parent);
    if (!go) return nullptr;
    bool active = true;
    ReadActive(node, pointer, source, active);
    if (top) {
        // Built inactive; the caller activates the root once every field is bound.
        go->SetActive(false);
        b.rootActive = active;
    } else {
        // Children can take their own flag straight away, since the top object above them is still
        // inactive.
        go->SetActive(active);
    }
    // From here on the value passed down is never null, so all descendants bind from this object
    // unless a nested prefab starts a new scope.
    if (!bindRoot) bindRoot = go;
    Remember(go, doc, node, source, pointer, bindRoot);
    if (auto r = node.find("rect"); r != node.end()) ApplyRect(*r, go, source, pointer + "/rect");
    if (auto c = node.find("components"); c != node.end())
        AddComponents(*c, pointer + "/components", go, bindRoot, b, source);
    if (auto c = node.find("children"); c != node.end())
        AddChildren(*c, pointer + "/children", go, bindRoot, b, source, doc);
    return go;
}

// A registered binder takes precedence over BindFields. A component with neither binds nothing,
// and all its keys then show up as unclaimed.
void RunBinder(Component& comp, const PendingBind& p, FieldBinder& fb) {
    if (p.type->binder)
        p.type->binder(comp, fb);
    else if (auto* beh = dynamic_cast<Behaviour*>(&comp))
        beh->BindFields(fb);
}

// Runs only after the whole tree is built. Engine types and the others each keep their creation
// order, because the partition is stable.
void BindAll(Builder& b) {
    // Engine widgets first, so a behaviour's field may name (say) a clip a player holds.
    std::stable_partition(b.binds.begin(), b.binds.end(),
                          [](const PendingBind& p) { return p.type->engineType; });
    for (auto& p : b.binds) {
        // Binding runs component code, so a component queued earlier may be gone by its turn; the
        // handle shows that and the entry is skipped.
        Component* comp = p.component.Get();
        if (!comp) continue;
        // Fields may sit beside "type" or inside "fields"; both are bound, "fields" last.
        json direct = json::object();
        for (auto it = p.entry->begin(); it != p.entry->end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                direct[it.key()] = it.value();
        std::vector<std::pair<const json*, std::string>> passes;
        passes.emplace_back(&direct, p.pointer);
        if (auto f = p.entry->find("fields"); f != p.entry->end()) {
            if (f->is_object())
                passes.emplace_back(&*f, p.pointer + "/fields");
            else
                Report(p.source, p.pointer + "/fields", "expected an object");
        }
        for (auto& [fields, pointer] : passes) {
            // The binder runs once per non-empty group of fields: twice when an entry uses both
            // forms, and not at all when it has only a type. A component must not count on
            // BindFields being called exactly once.
            if (fields->empty()) continue;
            // The queued root serves ordinary paths, while the component's own object serves paths
            // that begin with "./".
            FieldBinder fb(*fields, p.root, Place(p.source, pointer), comp->gameObject());
            fb.SetRemap(p.remapFrom.Get(), p.remapTo.Get());
            RunBinder(*comp, p, fb);
            // Checked after the binder has run, when each key it asked for has been marked. What
            // is left matches no field of the component.
            for (auto& name : fb.Unclaimed())
                LogProblem(LogLevel::Warning, Place(p.source, pointer + "/" + name) + ": " +
                                                  p.typeName + " has no field \"" + name +
                                                  "\", ignored");
        }
    }
}

// The order matters: register the types, build the tree with an inactive root, bind all fields,
// then activate. Activating earlier would let components start with fields still unset. Returns
// null when the root itself could not be built.
GameObject* Build(const DocRef& doc, std::string_view source, GameObject* parent) {
    RegisterEngineComponents();
    Builder b;
    b.docs.push_back(doc);
    b.stack.emplace_back(source);
    GameObject* root = BuildNode(*doc, "", parent, nullptr, true, b, source, doc);
    if (!root) return nullptr;
    BindAll(b);
    root->SetActive(b.rootActive);
    return root;
}

}  // namespace

// --- FieldBinder ---

FieldBinder::FieldBinder(const json& fields, GameObject* root, std::string where, GameObject* self)
    : fields_(fields), root_(root), self_(self), where_(std::move(where)) {}

// Looks a key up and marks it as claimed. The mark is set before the value is read, so a value of
// the wrong type gives its own error and is not reported a second time as an unknown field.
const json* FieldBinder::Take(std::string_view name) {
    if (!fields_.is_object()) return nullptr;
    auto it = fields_.find(name);
    if (it == fields_.end()) return nullptr;
    taken_.emplace_back(name);
    return &*it;
}

// Only asks; the key is not claimed and still counts as unknown unless something binds it.
bool FieldBinder::Has(std::string_view name) const {
    return fields_.is_object() && fields_.contains(name);
}

// The callback is not called for a missing key, so whatever the target held before stays as the
// default.
void FieldBinder::BindWith(std::string_view name,
                           const std::function<void(const json&, const std::string&)>& fn) {
    if (const json* v = Take(name)) fn(*v, Where(name));
}

// Meaningful only after the binder has finished: it compares the object's keys with those taken so
// far.
std::vector<std::string> FieldBinder::Unclaimed() const {
    std::vector<std::string> out;
    if (!fields_.is_object()) return out;
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        if (std::find(taken_.begin(), taken_.end(), it.key()) == taken_.end())
            out.push_back(it.key());
    return out;
}

void FieldBinder::Error(const std::string& where, const std::string& what) const {
    LogProblem(LogLevel::Error, where + ": " + what);
}

// Returns kNotArray, after reporting, for a value of the wrong type, so the caller can tell that
// from an empty list, which gives 0.
size_t FieldBinder::ArraySize(const json& v, const std::string& where) const {
    if (!v.is_array()) {
        Error(where, std::string("expected a list, found ") + Describe(v));
        return kNotArray;
    }
    return v.size();
}

// No bounds check is made: v must be an array and i below the size that ArraySize returned.
const json& FieldBinder::ArrayItem(const json& v, size_t i) {
    return v[i];
}

// Finds an object by path. "./Icon" searches only below the component's own object; "Icon"
// searches below the root and then, if that fails, below the component's object; "" and "." mean
// the root. Null is returned when nothing matches, with an error logged if there is a root to
// search.
GameObject* FieldBinder::Resolve(std::string_view path, const std::string& where) const {
    if (!root_) return nullptr;
    GameObject* go = nullptr;
    if (path.starts_with("./") && self_) {
        while (path.starts_with("./")) path.remove_prefix(2);
        go = path.empty() ? self_ : self_->FindChild(path);
    } else {
        while (path.starts_with("./")) path.remove_prefix(2);
        if (path.empty() || path == ".") return root_;
        go = root_->FindChild(path);
        if (!go && self_ && self_ != root_) go = self_->FindChild(path);
    }
    if (!go) {
        Error(where, "no object at \"" + std::string(path) + "\" under " + root_->name());
        return nullptr;
    }
    // Needed when a part of a prefab is cloned: its paths start at a root outside the copy and so
    // lead back into the original. Cloning "Row" with a field "Row/Icon" first finds the
    // original's Icon; the chain {Icon} is then followed down from the copy to the copy's Icon.
    if (remapFrom_ && remapTo_ && go->IsChildOf(remapFrom_)) {
        // Same relative path under the copy.
        std::vector<const GameObject*> chain;
        for (const GameObject* p = go; p != remapFrom_; p = p->parent()) chain.push_back(p);
        GameObject* mapped = remapTo_;
        for (auto it = chain.rbegin(); it != chain.rend() && mapped; ++it)
            mapped = mapped->FindChild((*it)->name());
        // When a name on the way is missing in the copy, the object found in the original is
        // returned instead.
        if (mapped) return mapped;
    }
    return go;
}

bool FieldBinder::Read(const json& v, const std::string& where, int& out) {
    // Whole numbers only, within int's range (2.0 is accepted, 2.5 and 1e30 are not).
    if (v.is_number()) {
        // Every int is exact as a double, so the range test loses nothing. It must come before the
        // cast, because converting an out-of-range double to int is undefined.
        double d = v.get<double>();
        if (d >= static_cast<double>(std::numeric_limits<int>::min()) &&
            d <= static_cast<double>(std::numeric_limits<int>::max()) && std::floor(d) == d) {
            out = static_cast<int>(d);
            return true;
        }
    }
    Error(where, std::string("expected a whole number, found ") + Describe(v));
    return false;
}

// Whole numbers are accepted too. On a wrong type the error is reported and out keeps its value,
// so a default set in code survives a bad entry.
bool FieldBinder::Read(const json& v, const std::string& where, float& out) {
    if (!v.is_number()) {
        Error(where, std::string("expected a number, found ") + Describe(v));
        return false;
    }
    out = v.get<float>();
    return true;
}

bool FieldBinder::Read(const json& v, const std::string& where, bool& out) {
    if (!v.is_boolean()) {
        Error(where, std::string("expected true or false, found ") + Describe(v));
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool FieldBinder::Read(const json& v, const std::string& where, std::string& out) {
    if (!v.is_string()) {
        Error(where, std::string("expected a string, found ") + Describe(v));
        return false;
    }
    out = v.get<std::string>();
    return true;
}

bool FieldBinder::Read(const json& v, const std::string& where, Color& out) {
    if (v.is_string()) {
        if (ui::ParseHtmlColor(v.get<std::string>(), out)) return true;
        Error(where, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" +
                         v.get<std::string>() + "\"");
        return false;
    }
    // Three or four numbers, used without clamping. With three, alpha becomes 1: [1, 0.5, 0] gives
    // {1, 0.5, 0, 1}.
    if (v.is_array() && (v.size() == 3 || v.size() == 4) &&
        std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); })) {
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
               v.size() == 4 ? v[3].get<float>() : 1.0f};
        return true;
    }
    Error(where, std::string("expected a colour, found ") + Describe(v));
    return false;
}

bool FieldBinder::Read(const json& v, const std::string& where, Vec2& out) {
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        out = {v[0].get<float>(), v[1].get<float>()};
        return true;
    }
    Error(where, std::string("expected [x, y], found ") + Describe(v));
    return false;
}

bool FieldBinder::Read(const json& v, const std::string& where, Rect& out) {
    if (v.is_array() && v.size() == 4 &&
        std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); })) {
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
        return true;
    }
    Error(where, std::string("expected [x, y, width, height], found ") + Describe(v));
    return false;
}

bool FieldBinder::Read(const json& v, const std::string& where, Sprite& out) {
    // An explicit null clears the sprite, unlike a missing key, which leaves the earlier one in
    // place.
    if (v.is_null()) {
        out = nullptr;
        return true;
    }
    if (!v.is_string()) {
        Error(where,
              std::string("expected a sprite \"Set:name\" or \"Set#index\", found ") + Describe(v));
        return false;
    }
    // The sprite is looked up into a local first, so a name that is not found does not wipe out
    // the sprite already set.
    Sprite s = FindSprite(v.get<std::string>());
    if (!s) {
        Error(where, "no sprite \"" + v.get<std::string>() + "\"");
        return false;
    }
    out = std::move(s);
    return true;
}

// Null clears the reference. A path that leads nowhere has been reported by Resolve and leaves out
// as it was.
bool FieldBinder::Read(const json& v, const std::string& where, GameObject*& out) {
    if (v.is_null()) {
        out = nullptr;
        return true;
    }
    if (!v.is_string()) {
        Error(where, std::string("expected an object path, found ") + Describe(v));
        return false;
    }
    GameObject* go = Resolve(v.get<std::string>(), where);
    if (!go) return false;
    out = go;
    return true;
}

// Goes through the plain pointer version, so paths, null and errors are treated the same for
// handles.
bool FieldBinder::Read(const json& v, const std::string& where, Handle<GameObject>& out) {
    GameObject* go = nullptr;
    if (!Read(v, where, go)) return false;
    out = go;
    return true;
}

// A clip is either an object, parsed here into a new clip for this field alone, or a string naming
// a clip that an AnimationPlayer on another object already holds.
bool FieldBinder::Read(const json& v, const std::string& where, ui::ClipRef& out) {
    if (v.is_object()) {
        ui::AnimationClip clip;
        std::string error;
        if (!ui::ClipFromJson(v, clip, error)) {
            // When the error has the form "/keys/1: text", the part before the first ": " extends
            // the place and the rest becomes the message.
            size_t colon = error.find(": ");
            Error(where + error.substr(0, colon),
                  colon == std::string::npos ? error : error.substr(colon + 2));
            return false;
        }
        out = std::make_shared<const ui::AnimationClip>(std::move(clip));
        return true;
    }
    if (v.is_string()) {
        std::string ref = v.get<std::string>();
        // Split at the last colon: the object path may contain colons but the clip name may not.
        // ":Open" has an empty path and so looks on the root.
        size_t colon = ref.rfind(':');
        if (colon == std::string::npos) {
            Error(where, "expected \"path:clipName\", found \"" + ref + "\"");
            return false;
        }
        GameObject* go = Resolve(ref.substr(0, colon), where);
        if (!go) return false;
        // The player must have its clips by now. BindAll makes sure of that for players and
        // non-engine components of the same build by binding engine types first.
        auto* player = go->GetComponent<ui::AnimationPlayer>();
        ui::ClipRef clip = player ? player->FindClip(ref.substr(colon + 1)) : nullptr;
        if (!clip) {
            Error(where, "no clip \"" + ref.substr(colon + 1) + "\" on " + go->name());
            return false;
        }
        out = std::move(clip);
        return true;
    }
    Error(where, std::string("expected a clip, found ") + Describe(v));
    return false;
}

// "Icons:star" picks the sprite named star from the set Icons, and "Icons#2" the third one, as
// indices start at 0. The last ':' or '#' is the separator, so the set's path may contain either.
// Null means no such sprite; nothing is logged here.
Sprite FindSprite(std::string_view reference) {
    size_t at = reference.find_last_of(":#");
    if (at == std::string_view::npos || at == 0) return nullptr;
    std::vector<Sprite> set = Resources::LoadAllSprites(reference.substr(0, at));
    std::string_view key = reference.substr(at + 1);
    if (reference[at] == '#') {
        size_t index = 0;
        // The whole key must be a number: "2x" stops early and is refused, and so is "-1", since
        // the index is unsigned.
        auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
        if (key.empty() || ec != std::errc{} || end != key.data() + key.size()) return nullptr;
        return index < set.size() ? set[index] : nullptr;
    }
    for (auto& s : set)
        if (s && s->name == key) return s;
    return nullptr;
}

// --- Registry ---

void PrefabRegistry::Register(std::string typeName, ComponentFactory factory,
                              ComponentBinder binder) {
    // A second registration under the same name replaces the first. The engine registers its types
    // on the first build or clone, so a type of the same name registered before that is replaced
    // by the engine's.
    Registry().types[std::move(typeName)] = {std::move(factory), std::move(binder),
                                             Registry().registeringEngine};
}

// The engine's own names are found only after RegisterEngineComponents has run.
bool PrefabRegistry::IsRegistered(std::string_view typeName) {
    return Registry().types.find(typeName) != Registry().types.end();
}

namespace {
// The fields shared by the position, scale and alpha tweens; each caller then binds its own from
// and to.
void BindTween(TweenComponent& t, FieldBinder& fb) {
    fb.Bind("duration", t.duration);
    fb.Bind("delay", t.delay);
    fb.BindEnum("ease", t.ease,
                {{"Linear", Ease::Linear},
                 {"InSine", Ease::InSine},
                 {"InCirc", Ease::InCirc},
                 {"OutSine", Ease::OutSine}});
    fb.BindEnum("style", t.style,
                {{"Once", TweenComponent::Style::Once},
                 {"Loop", TweenComponent::Style::Loop},
                 {"PingPong", TweenComponent::Style::PingPong}});
}
}  // namespace

// Called at the start of each build and clone, and does its work only the first time. The done
// flag is set before the registrations, so a nested call returns at once.
void RegisterEngineComponents() {
    RegistryState& r = Registry();
    if (r.engineDone) return;
    r.engineDone = true;
    // Each Register call up to the reset at the end marks its type as an engine type. Without the
    // reset, types registered later would be bound in the engine's group as well.
    r.registeringEngine = true;
    using namespace ui;
    PrefabRegistry::Register<Canvas>("Canvas");
    PrefabRegistry::Register<CanvasScaler>("CanvasScaler");
    PrefabRegistry::Register<CanvasGroup>("CanvasGroup");
    PrefabRegistry::Register<RectMask>("RectMask");
    PrefabRegistry::Register<Image>("Image");
    PrefabRegistry::Register<RawImage>("RawImage");
    PrefabRegistry::Register<Text>("Text");
    PrefabRegistry::Register<Button>("Button");
    PrefabRegistry::Register<Toggle>("Toggle");
    PrefabRegistry::Register<ToggleGroup>("ToggleGroup");
    PrefabRegistry::Register<Focusable>("Focusable");
    PrefabRegistry::Register<FocusGroup>("FocusGroup");
    PrefabRegistry::Register<FocusNoPreselect>("FocusNoPreselect");
    PrefabRegistry::Register<ScrollRect>("ScrollRect");
    PrefabRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    PrefabRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    PrefabRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
    PrefabRegistry::Register<LayoutElement>("LayoutElement");
    PrefabRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
    PrefabRegistry::Register<ParticleEmitter>("ParticleEmitter");
    PrefabRegistry::Register<AnimationPlayer>("AnimationPlayer");
    PrefabRegistry::Register<LoopGridView>("LoopGridView");
    PrefabRegistry::Register<TweenPosition>("TweenPosition", [](Component& c, FieldBinder& fb) {
        auto& t = static_cast<TweenPosition&>(c);
        BindTween(t, fb);
        fb.Bind("from", t.from);
        fb.Bind("to", t.to);
    });
    PrefabRegistry::Register<TweenScale>("TweenScale", [](Component& c, FieldBinder& fb) {
        auto& t = static_cast<TweenScale&>(c);
        BindTween(t, fb);
        fb.Bind("from", t.from);
        fb.Bind("to", t.to);
    });
    // A value tween on the alpha of the object's canvas group (or, without one, its graphic).
    PrefabRegistry::Register(
        "TweenAlpha",
        [](GameObject& go) -> Component* {
            // There is no class of its own behind this name: it is a general value tween whose
            // apply function writes alpha. The fields are bound later by the binder below.
            auto* t = go.AddComponent<TweenValue>();
            GameObject* target = &go;
            // The callback holds a handle, not the raw pointer, so a tween that is applied after
            // its target is gone does nothing.
            Handle<GameObject> h(target);
            t->apply = [h](float a) {
                GameObject* g = h.Get();
                if (!g) return;
                // Looked up at each step and not once at creation, so a canvas group listed after
                // the tween in the same component list is still found.
                if (auto* cg = g->GetComponent<CanvasGroup>())
                    cg->alpha = a;
                else if (auto* gr = g->GetComponent<Graphic>())
                    gr->color.a = a;
            };
            return t;
        },
        [](Component& c, FieldBinder& fb) {
            // The cast is valid because the factory above creates a TweenValue, and BindAll pairs
            // a binder only with a component from the same registry entry.
            auto& t = static_cast<TweenValue&>(c);
            BindTween(t, fb);
            fb.Bind("from", t.from);
            fb.Bind("to", t.to);
        });
    r.registeringEngine = false;
}

// --- Prefab ---

GameObject* Prefab::Instantiate(std::string_view resourcePath, GameObject* parent) {
    // The local reference keeps the document alive through the build, whatever happens to the
    // cache meanwhile.
    auto doc = LoadDoc(resourcePath);
    if (!doc) return nullptr;
    // emplace reports false when the path was already there, so the first build of a path logs its
    // problems and later ones are quiet.
    const bool quiet = !ReportedPaths().emplace(resourcePath).second;
    const bool wasQuiet = gQuietBuild;
    // A quiet outer build stays quiet when one of its components instantiates another prefab while
    // being bound, even if that path is new.
    gQuietBuild = wasQuiet || quiet;
    GameObject* go = Build(doc, resourcePath, parent);
    gQuietBuild = wasQuiet;
    return go;
}

// Parses the text on each call, with no cache and no memory of reported problems. The objects keep
// the document alive themselves, so they can still be cloned later. sourceName also opens the
// stack used for cycle checks.
GameObject* Prefab::InstantiateFromText(std::string_view jsonText, std::string_view sourceName,
                                        GameObject* parent) {
    DocRef doc;
    std::string reason;
    if (!JsonDepthWithin(jsonText, &reason)) {
        LogError(std::string(sourceName) + ": malformed JSON: " + reason);
        return nullptr;
    }
    try {
        doc = std::make_shared<const json>(json::parse(jsonText));
    } catch (const json::exception& e) {
        LogError(std::string(sourceName) + ": malformed JSON: " + e.what());
        return nullptr;
    }
    return Build(doc, sourceName, parent);
}

namespace {

// --- Copying objects made in code ---

using ObjectMap = std::vector<std::pair<GameObject*, GameObject*>>;

// Null comes back as null, because the map holds only real objects.
GameObject* Mapped(const ObjectMap& map, GameObject* original) {
    for (auto& [from, to] : map)
        if (from == original) return to;
    return original;  // outside the copied subtree: the copy refers to the same object
}

template <class T>
T* MappedComponent(const ObjectMap& map, T* original) {
    // A null reference, or a component without an object, has nothing to map and is returned as it
    // is.
    if (!original || !original->gameObject()) return original;
    GameObject* go = Mapped(map, original->gameObject());
    // For an object inside the copied subtree this finds the component on the copy, so that
    // component must have been added already; otherwise the result is null. Clone's two passes
    // provide for this.
    return go ? go->template GetComponent<T>() : nullptr;
}

void CopyGraphic(const ui::Graphic& s, ui::Graphic& d) {
    d.color = s.color;
    d.tint = s.tint;
    d.raycastTarget = s.raycastTarget;
}

// All settings are copied by value except the target graphic, which is redirected to the copy's
// graphic. Copied as it is, pressing the copy would recolour the original.
void CopySelectable(const ui::Selectable& s, ui::Selectable& d, const ObjectMap& map) {
    d.interactable = s.interactable;
    d.transition = s.transition;
    d.targetGraphic = MappedComponent(map, s.targetGraphic.Get());
    d.normalColor = s.normalColor;
    d.pressedColor = s.pressedColor;
    d.disabledColor = s.disabledColor;
    d.pressedScale = s.pressedScale;
}

void CopyTweenBase(const TweenComponent& s, TweenComponent& d) {
    d.duration = s.duration;
    d.delay = s.delay;
    d.ease = s.ease;
    d.style = s.style;
}

template <class T>
const T* Exactly(const Component& c) {
    // Compares the exact dynamic type. A dynamic_cast would also accept a derived class, and its
    // extra fields would be lost without a word; this way it is treated as unknown and reported.
    return typeid(c) == typeid(T) ? static_cast<const T*>(&c) : nullptr;
}

// Adds to dst a copy of c; false when the type is not one the engine knows how to copy.
bool CopyComponent(const Component& c, GameObject& dst, const ObjectMap& map) {
    using namespace ui;
    // Each branch adds the new component and copies fields one by one, so a field later added to
    // one of these types must be added here too or clones will lose it.
    if (auto* s = Exactly<Image>(c)) {
        auto* d = dst.AddComponent<Image>();
        CopyGraphic(*s, *d);
        d->sprite = s->sprite;
        d->type = s->type;
        d->preserveAspect = s->preserveAspect;
        d->fillCenter = s->fillCenter;
        d->fillMethod = s->fillMethod;
        d->fillOrigin = s->fillOrigin;
        d->fillAmount = s->fillAmount;
        d->pixelsPerUnit = s->pixelsPerUnit;
    } else if (auto* s = Exactly<RawImage>(c)) {
        auto* d = dst.AddComponent<RawImage>();
        CopyGraphic(*s, *d);
        d->texture = s->texture;
        d->uvRect = s->uvRect;
    } else if (auto* s = Exactly<Text>(c)) {
        auto* d = dst.AddComponent<Text>();
        CopyGraphic(*s, *d);
        d->text = s->text;
        d->fontKey = s->fontKey;
        d->fontSize = s->fontSize;
        d->alignment = s->alignment;
        d->richText = s->richText;
        d->horizontalOverflow = s->horizontalOverflow;
        d->verticalOverflow = s->verticalOverflow;
        d->lineSpacing = s->lineSpacing;
    } else if (auto* s = Exactly<CanvasGroup>(c)) {
        auto* d = dst.AddComponent<CanvasGroup>();
        d->alpha = s->alpha;
        d->SetInteractable(s->interactable());
        d->blocksRaycasts = s->blocksRaycasts;
        d->SetIgnoreParentGroups(s->ignoreParentGroups());
    } else if (Exactly<RectMask>(c)) {
        dst.AddComponent<RectMask>();
    } else if (auto* s = Exactly<LayoutElement>(c)) {
        auto* d = dst.AddComponent<LayoutElement>();
        d->ignoreLayout = s->ignoreLayout;
        d->preferredWidth = s->preferredWidth;
        d->preferredHeight = s->preferredHeight;
        d->flexibleWidth = s->flexibleWidth;
        d->flexibleHeight = s->flexibleHeight;
    } else if (Exactly<HorizontalLayoutGroup>(c) || Exactly<VerticalLayoutGroup>(c)) {
        // Both layouts keep all the fields copied here in their common base; only the choice of
        // class to create differs.
        auto* s = static_cast<const HorizontalOrVerticalLayoutGroup*>(&c);
        HorizontalOrVerticalLayoutGroup* d = nullptr;
        if (Exactly<HorizontalLayoutGroup>(c))
            d = dst.AddComponent<HorizontalLayoutGroup>();
        else
            d = dst.AddComponent<VerticalLayoutGroup>();
        d->padding = s->padding;
        d->childAlignment = s->childAlignment;
        d->spacing = s->spacing;
        d->childControlWidth = s->childControlWidth;
        d->childControlHeight = s->childControlHeight;
        d->childForceExpandWidth = s->childForceExpandWidth;
        d->childForceExpandHeight = s->childForceExpandHeight;
        d->reverseArrangement = s->reverseArrangement;
    } else if (auto* s = Exactly<GridLayoutGroup>(c)) {
        auto* d = dst.AddComponent<GridLayoutGroup>();
        d->padding = s->padding;
        d->childAlignment = s->childAlignment;
        d->cellSize = s->cellSize;
        d->spacing = s->spacing;
        d->startCorner = s->startCorner;
        d->startAxis = s->startAxis;
        d->constraint = s->constraint;
        d->constraintCount = s->constraintCount;
    } else if (auto* s = Exactly<ContentSizeFitter>(c)) {
        auto* d = dst.AddComponent<ContentSizeFitter>();
        d->horizontalFit = s->horizontalFit;
        d->verticalFit = s->verticalFit;
    } else if (auto* s = Exactly<Button>(c)) {
        // Only the selectable settings are carried over. Anything else attached to the button
        // stays with the original.
        CopySelectable(*s, *dst.AddComponent<Button>(), map);
    } else if (auto* s = Exactly<Toggle>(c)) {
        auto* d = dst.AddComponent<Toggle>();
        CopySelectable(*s, *d, map);
        d->graphic = Mapped(map, s->graphic.Get());
        d->SetIsOnWithoutNotify(s->isOn());
        // A group inside the copied subtree maps to the copy's own group, while one outside is
        // shared with the original. ToggleGroup is copied in Clone's first pass, so the mapped one
        // exists by now.
        d->SetGroup(MappedComponent(map, s->group()));
    } else if (auto* s = Exactly<ToggleGroup>(c)) {
        dst.AddComponent<ToggleGroup>()->allowSwitchOff = s->allowSwitchOff;
    } else if (auto* s = Exactly<ScrollRect>(c)) {
        auto* d = dst.AddComponent<ScrollRect>();
        // Both are mapped to the copy's objects; otherwise scrolling the copy would move the
        // original's content.
        d->content = Mapped(map, s->content.Get());
        d->viewport = Mapped(map, s->viewport.Get());
        d->horizontal = s->horizontal;
        d->vertical = s->vertical;
        d->movementType = s->movementType;
        d->elasticity = s->elasticity;
        d->inertia = s->inertia;
        d->decelerationRate = s->decelerationRate;
        d->scrollSensitivity = s->scrollSensitivity;
    } else if (auto* s = Exactly<AnimationPlayer>(c)) {
        auto* d = dst.AddComponent<AnimationPlayer>();
        for (auto& clip : s->Clips()) d->AddClip(clip);
        d->defaultClip = s->defaultClip;
        d->playOnAwake = s->playOnAwake;
    } else if (auto* s = Exactly<TweenPosition>(c)) {
        auto* d = dst.AddComponent<TweenPosition>();
        CopyTweenBase(*s, *d);
        d->from = s->from;
        d->to = s->to;
    } else if (auto* s = Exactly<TweenScale>(c)) {
        auto* d = dst.AddComponent<TweenScale>();
        CopyTweenBase(*s, *d);
        d->from = s->from;
        d->to = s->to;
    } else {
        return false;
    }
    // Only the disabled state needs carrying over. back() is the component just added, so a branch
    // above must add its component last if it ever adds more than one.
    if (auto* sb = dynamic_cast<const Behaviour*>(&c); sb && !sb->enabled())
        if (auto* db = dynamic_cast<Behaviour*>(dst.Components().back().get()))
            db->SetEnabled(false);
    return true;
}

// Copies names, flags and rects without components, parents before children, and notes each pair
// in map. The complete map is needed before any component is copied, since a reference may lead
// anywhere in the subtree.
GameObject* CopyStructure(GameObject* src, GameObject* parent, bool top, ObjectMap& map) {
    GameObject* go = GameObject::Create(src->name(), parent);
    if (!go) return nullptr;
    // The top copy is kept inactive until Clone has added the components; the objects below take
    // their own flag at once.
    go->SetActive(top ? false : src->activeSelf());
    go->rect() = src->rect();
    map.emplace_back(src, go);
    for (size_t i = 0; i < src->ChildCount(); ++i)
        if (!src->Child(i)->IsDestroying()) CopyStructure(src->Child(i), go, false, map);
    return go;
}

}  // namespace

// Works in two ways. An object built from a prefab is built again from its JSON, so changes made
// since then to fields or children are not carried over, only the top object's name, rect and
// active flag. Any other object is copied component by component from its present state.
GameObject* Prefab::Clone(GameObject* original, GameObject* parent) {
    if (!original) return nullptr;
    RegisterEngineComponents();
    if (auto* pn = original->GetComponent<PrefabNode>(); pn && pn->doc && pn->node) {
        Builder b;
        b.docs.push_back(pn->doc);
        b.stack.push_back(pn->source);
        // Passing the stored binding root lets a part of a larger prefab resolve its paths as it
        // did the first time; null makes the copy its own root.
        GameObject* copy = BuildNode(*pn->node, pn->pointer, parent, pn->bindRoot.Get(), true, b,
                                     pn->source, pn->doc);
        if (!copy) return nullptr;
        // The mapping can be set only now, because the copy did not exist while the entries were
        // queued.
        for (auto& p : b.binds) {
            p.remapFrom = original;
            p.remapTo = copy;
        }
        copy->SetName(original->name());
        copy->rect() = original->rect();
        BindAll(b);
        // The original's present flag is used, not the one in the JSON that the build noted in
        // rootActive.
        copy->SetActive(original->activeSelf());
        return copy;
    }
    ObjectMap map;
    GameObject* copy = CopyStructure(original, parent, true, map);
    if (!copy) return nullptr;
    // Components that refer to others (a button's graphic, a scroll view's content) come second,
    // once what they refer to exists in the copy.
    auto refers = [](const Component& c) {
        return Exactly<ui::Button>(c) || Exactly<ui::Toggle>(c) || Exactly<ui::ScrollRect>(c);
    };
    // Pass 0 copies the components without references and pass 1 the rest, so the order on an
    // object can change: a Button followed by an Image becomes an Image followed by a Button.
    for (int pass = 0; pass < 2; ++pass)
        for (auto& [src, dst] : map)
            for (auto& c : src->Components()) {
                // The record of a prefab's origin is skipped without a warning. A prefab object
                // inside a tree made in code therefore yields a plain copy, which is itself cloned
                // field by field.
                if (dynamic_cast<const PrefabNode*>(c.get()) || refers(*c) != (pass == 1)) continue;
                if (CopyComponent(*c, *dst, map)) continue;
                const char* name = c->TypeName();
                LogWarning("Prefab::Clone: " + src->Path() + ": a component " +
                           (name && *name ? std::string("\"") + name + "\" " : std::string()) +
                           "that cannot be copied was left out");
            }
    copy->SetActive(original->activeSelf());
    return copy;
}

// Objects already built hold their own reference to the document and can still be cloned. Later
// builds read the files again and report their problems afresh.
void Prefab::ClearCache() {
    DocCache().clear();
    ReportedPaths().clear();
    MissingReported().clear();
}

void Prefab::MissingComponent(GameObject* go, std::string_view path) {
    // Once per path until the cache is cleared, like the prefab's other problems.
    if (MissingReported().emplace(path).second)
        LogError(std::string(path) + ": the prefab has no component of the requested type");
    // The object is destroyed on each call, whether or not the message was logged this time, so
    // the caller must not use go afterwards.
    GameObject::Destroy(go);
}

}  // namespace engine
