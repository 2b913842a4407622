// The canvas and its scaler, canvas groups (alpha, interactable, raycast blocking) and rect masks.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine::ui {

// Marks a root object as the screen's canvas: it is stretched over the screen and makes sure the
// scene has an event system and a keyboard focus.
class Canvas : public Behaviour {
public:
    const char* TypeName() const override { return "Canvas"; }
    void Awake() override;
};

// Scales the canvas from the reference portrait (720 x 1280) to the window:
//     scaleFactor = 2 ^ lerp(log2(W / refW), log2(H / refH), matchWidthOrHeight)
// with W x H the window's pixel size (Platform::ScreenWidth/Height). It sets Scene::screenSize to
// the window's size in canvas units (W / scaleFactor, H / scaleFactor) and publishes the mapping
// (CurrentScreenMapping) the renderer and input use. Reapplied every frame and on change.
class CanvasScaler : public Behaviour {
public:
    Vec2 referenceResolution{720, 1280};

    // 0 matches the width, 1 the height.
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);
    float scaleFactor() const { return scaleFactor_; }

    // Recomputes from the current window size now.
    void Apply();
    // The scale for a window size, without side effects.
    static float ScaleFor(Vec2 windowPixels, Vec2 reference, float match);

    const char* TypeName() const override { return "CanvasScaler"; }
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }
    void BindFields(FieldBinder& binder) override;

private:
    float match_ = 0;
    float scaleFactor_ = 1;
};

// Applies to its object and everything beneath: alpha multiplies into the drawn colours,
// interactable false makes the selectables beneath non-interactable, blocksRaycasts false lets
// pointer ray casts pass through the subtree.
// interactable and ignoreParentGroups are set through setters, because the answers of
// GroupsAllowInteraction are cached until the hierarchy or a group changes.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool blocksRaycasts = true;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // When set, groups above this one do not apply to its subtree.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on);

    const char* TypeName() const override { return "CanvasGroup"; }
    void BindFields(FieldBinder& binder) override;

private:
    bool interactable_ = true;
    bool ignoreParentGroups_ = false;
};

// Clips the drawing of its children (not of its own graphic) to its rectangle, and makes ray casts
// outside the rectangle miss everything beneath it. With a rotated mask the clip is the rectangle's
// axis-aligned bounds.
class RectMask : public Behaviour {
public:
    const char* TypeName() const override { return "RectMask"; }
};

// Whether selectables on go are interactable as far as the canvas groups above allow. Walks the
// ancestors; Selectable keeps the answer until GameObject::StructureRevision() moves.
bool GroupsAllowInteraction(const GameObject* go);

}  // namespace engine::ui
