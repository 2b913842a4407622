// Canvas, canvas scaler and canvas groups.
#include "engine/ui/Canvas.h"

#include "engine/ui/Focus.h"

#include <algorithm>
#include <cmath>

#include "engine/Platform.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Kinds.h"

namespace engine::ui {

void Canvas::Awake() {
    if (!gameObject()->parent()) gameObject()->StretchToParent();
    // Only a canvas in the current scene asks for the event system and focus navigator.
    if (Scene* s = gameObject()->scene(); s && s == Scene::Current()) {
        EventSystem::Get(*s);
        FocusNavigator::Get(*s);
    }
}

float CanvasScaler::ScaleFor(Vec2 window, Vec2 reference, float match) {
    // The logarithms below need positive ratios, so an empty window or reference gives scale 1.
    if (window.x <= 0 || window.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    float m = std::clamp(match, 0.0f, 1.0f);
    float logW = std::log2(window.x / reference.x);
    float logH = std::log2(window.y / reference.y);
    // Blending logarithms treats doubling and halving alike. A 1440 x 1280 window against 720 x
    // 1280 gives logs 1 and 0; at match 0.5 the scale is 2^0.5, about 1.41, not the plain mean
    // 1.5.
    return std::exp2(logW + (logH - logW) * m);
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    match_ = std::clamp(match, 0.0f, 1.0f);
    // While inactive the value is only stored; OnEnable applies it later.
    if (gameObject() && gameObject()->activeInHierarchy()) Apply();
}

void CanvasScaler::Apply() {
    Vec2 window{static_cast<float>(Platform::ScreenWidth()),
                static_cast<float>(Platform::ScreenHeight())};
    scaleFactor_ = ScaleFor(window, referenceResolution, match_);
    // A window without a size leaves screenSize as it was. For 1080 x 2400 at match 0 the scale is
    // 1.5 and screenSize becomes 720 x 1600.
    if (window.x > 0 && window.y > 0) {
        if (Scene* s = gameObject() ? gameObject()->scene() : nullptr)
            s->screenSize = window / scaleFactor_;
    }
    SetScreenMapping({window, scaleFactor_});
}

void CanvasScaler::BindFields(FieldBinder& binder) {
    binder.Bind("referenceResolution", referenceResolution);
    float m = match_;
    binder.Bind("matchWidthOrHeight", m);
    match_ = std::clamp(m, 0.0f, 1.0f);
}

void CanvasGroup::BindFields(FieldBinder& binder) {
    binder.Bind("alpha", alpha);
    // Bound through locals so the setters see any change and bump the revision; writing the
    // members directly would leave selectables with stale cached answers.
    bool interactable = interactable_, ignore = ignoreParentGroups_;
    binder.Bind("interactable", interactable);
    binder.Bind("blocksRaycasts", blocksRaycasts);
    binder.Bind("ignoreParentGroups", ignore);
    SetInteractable(interactable);
    SetIgnoreParentGroups(ignore);
}

void CanvasGroup::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    GameObject::BumpStructureRevision();
}

void CanvasGroup::SetIgnoreParentGroups(bool on) {
    if (ignoreParentGroups_ == on) return;
    ignoreParentGroups_ = on;
    GameObject::BumpStructureRevision();
}

bool GroupsAllowInteraction(const GameObject* go) {
    // Starts at go itself and moves outwards, so the nearest group speaks first. One that forbids
    // interaction settles it; one that allows it and ignores its parents ends the walk before an
    // outer group can forbid it.
    for (const GameObject* p = go; p; p = p->parent()) {
        for (auto& c : p->Components()) {
            if (KindOf(c.get()) != UiKind::Group) continue;
            auto* g = static_cast<CanvasGroup*>(c.get());
            if (!g->enabled()) continue;
            if (!g->interactable()) return false;
            if (g->ignoreParentGroups()) return true;
        }
    }
    return true;
}

}  // namespace engine::ui
