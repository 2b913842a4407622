// Selectables: buttons and toggles with a pressed transition on their target graphic.
#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/ui/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class Transition { None, ColorTint, Scale };

// Base of Button and Toggle: interactable state, press tracking and the visual transition. The
// tint goes to the target graphic's `tint` (never its `color`); the scale transition multiplies
// the object's local scale by pressedScale while held and restores it on release.
class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    // Defaults to the graphic on this object when left empty.
    Handle<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 0.92f;
    // The control a screen's keyboard focus starts on (engine/ui/Focus.h).
    bool defaultFocus = false;

    // interactable, and no canvas group above forbids it.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void BindFields(FieldBinder& binder) override;

protected:
    void ApplyTransition();

private:
    bool pressed_ = false;
    bool scaled_ = false;
    Vec2 restScale_{1, 1};
    int lastState_ = -1;
    // What the canvas groups above allowed, as of this structure revision (0: not yet asked).
    mutable uint64_t groupsRevision_ = 0;
    mutable bool groupsAllow_ = true;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    // Runs the click listeners in order (when interactable). Derived buttons (a button with a
    // sound) override this and call it.
    virtual void Press();

    void OnPointerClick(PointerEventData& eventData) override;
    const char* TypeName() const override { return "Button"; }
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    // Shown while on, hidden while off (the check mark).
    Handle<GameObject> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Changes the state and, when it changed, calls onValueChanged; a group may switch the others
    // off.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;
    const char* TypeName() const override { return "Toggle"; }
    void OnEnable() override;
    void OnDestroy() override;
    void BindFields(FieldBinder& binder) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Handle<ToggleGroup> group_;
};

// At most one toggle of the group is on; with allowSwitchOff false, the on toggle cannot be
// switched off by clicking it.
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);

    const char* TypeName() const override { return "ToggleGroup"; }
    void BindFields(FieldBinder& binder) override;

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* t, bool notify);
    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace engine::ui
