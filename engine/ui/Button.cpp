// Buttons, toggles and toggle groups.
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/Prefab.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

// --- Selectable ---

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    const uint64_t revision = GameObject::StructureRevision();
    // The ancestor walk is repeated only after the global structure revision has moved. The
    // object's own flag is read fresh on each call, so writing that public field needs no revision
    // bump.
    if (groupsRevision_ != revision) {
        groupsAllow_ = GroupsAllowInteraction(gameObject());
        groupsRevision_ = revision;
    }
    return groupsAllow_;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
    ApplyTransition();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without asking IsInteractable, so a control that was disabled while held still lets
    // go of its press.
    pressed_ = false;
    ApplyTransition();
}

void Selectable::OnDisable() {
    pressed_ = false;
    ApplyTransition();
}

void Selectable::LateUpdate() {
    // Interactable may change through a canvas group above; follow it.
    ApplyTransition();
}

void Selectable::ApplyTransition() {
    bool usable = IsInteractable();
    // 0 is normal, 1 pressed, 2 disabled; disabled wins over pressed. lastState_ starts at -1, so
    // the first call always applies a state.
    int state = !usable ? 2 : (pressed_ ? 1 : 0);
    if (state == lastState_) return;
    lastState_ = state;
    if (transition == Transition::ColorTint) {
        if (Graphic* g = targetGraphic.Get())
            g->tint = state == 2 ? disabledColor : (state == 1 ? pressedColor : normalColor);
    } else if (transition == Transition::Scale) {
        GameObject* go = gameObject();
        // scaled_ makes the rest scale be captured once per press. A rest scale of 2 with
        // pressedScale 0.92 shows 1.84 while held, then returns to exactly 2.
        if (state == 1 && !scaled_) {
            restScale_ = go->rect().localScale;
            go->rect().localScale = restScale_ * pressedScale;
            scaled_ = true;
        } else if (state != 1 && scaled_) {
            go->rect().localScale = restScale_;
            scaled_ = false;
        }
    }
}

void Selectable::BindFields(FieldBinder& binder) {
    binder.Bind("interactable", interactable);
    binder.BindEnum("transition", transition,
                    {{"None", Transition::None},
                     {"ColorTint", Transition::ColorTint},
                     {"Scale", Transition::Scale}});
    binder.Bind("targetGraphic", targetGraphic);
    binder.Bind("normalColor", normalColor);
    binder.Bind("pressedColor", pressedColor);
    binder.Bind("disabledColor", disabledColor);
    binder.Bind("pressedScale", pressedScale);
    binder.Bind("defaultFocus", defaultFocus);
}

// --- Button ---

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    // Press checks again because code can call it directly; this check keeps an override from
    // acting before it reaches the base.
    if (IsInteractable()) Press();
}

// --- Toggle ---

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    // Ends the call when nothing changes, so listeners hear real changes only.
    if (isOn_ == on) return;
    isOn_ = on;
    // isOn_ is already set here, and the others go off before this toggle's own event. With A on
    // and B clicked, A reports false first, then B reports true.
    if (on && group_) group_->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    if (GameObject* g = graphic.Get()) g->SetActive(isOn_);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (group_.Get() == g) return;
    if (ToggleGroup* old = group_.Get()) old->Unregister(this);
    group_ = g;
    if (g) {
        g->Register(this);
        // A toggle that joins while on takes over: the members that were on go off, with
        // notification.
        if (isOn_) g->NotifyToggleOn(this, true);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    // Only clicks are held back here; SetIsOn(false) from code can still leave the group with none
    // on.
    if (isOn_ && group_ && !group_->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    // Registering again is harmless, since Register skips a toggle it already holds.
    if (ToggleGroup* g = group_.Get()) g->Register(this);
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) g->Unregister(this);
}

void Toggle::BindFields(FieldBinder& binder) {
    Selectable::BindFields(binder);
    binder.Bind("graphic", graphic);
    binder.Bind("isOn", isOn_);
    // Bound through a local so that joining goes through SetGroup. isOn is bound earlier because
    // SetGroup reads it to decide whether the other members go off.
    ToggleGroup* g = nullptr;
    binder.Bind("group", g);
    if (g) SetGroup(g);
}

// --- ToggleGroup ---

void ToggleGroup::Register(Toggle* t) {
    std::erase_if(toggles_, [](auto& h) { return !h; });
    for (auto& h : toggles_)
        if (h.Get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase_if(toggles_, [t](auto& h) { return !h || h.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // Set can run listeners that register or unregister toggles, so the loop walks a copy and
    // resolves each handle only when its turn comes.
    auto copy = toggles_;
    for (auto& h : copy)
        if (Toggle* t = h.Get(); t && t != on && t->isOn()) t->Set(false, notify);
}

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (auto& h : toggles_)
        if (Toggle* t = h.Get(); t && t->isOn()) return t;
    return nullptr;
}

// Works regardless of allowSwitchOff, which only limits clicks.
void ToggleGroup::SetAllTogglesOff(bool notify) {
    auto copy = toggles_;
    for (auto& h : copy)
        if (Toggle* t = h.Get()) t->Set(false, notify);
}

void ToggleGroup::BindFields(FieldBinder& binder) {
    binder.Bind("allowSwitchOff", allowSwitchOff);
}

}  // namespace engine::ui
