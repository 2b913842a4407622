// The privacy dialogs.
#include "sdk/ads/ConsentViews.h"

#include <algorithm>
#include <cmath>

#include "engine/Platform.h"
#include "engine/Prefab.h"
#include "sdk/ads/DataGDPRConfirm.h"
#include "sdk/core/LumoLog.h"

namespace Lumo {

// ---- UIGDPRConfirmDialog ----

void UIGDPRConfirmDialog::Awake() {
    // Scrolling stays off until AfterShow turns it back on, so the list cannot be moved while the
    // dialog is still opening.
    if (mScrollRect != nullptr) mScrollRect->SetEnabled(false);
    // The click handlers hold a handle instead of a raw pointer and test it on each click, so a
    // click that arrives after the dialog is gone does nothing.
    engine::Handle<UIGDPRConfirmDialog> self(this);
    SetBtnOnClick(mDisagreeBtn, [self] {
        if (auto* d = self.Get()) d->Disagree();
    });
    SetBtnOnClick(mAgreeBtn, [self] {
        if (auto* d = self.Get()) d->Agree();
    });
}

// The record counts as asked only once answered: a game closed while the question is on screen
// asks again at its next start, and nothing personal is allowed meanwhile.
void UIGDPRConfirmDialog::AfterShow() {
    if (mScrollRect != nullptr) mScrollRect->SetEnabled(true);
}

// Both buttons end here. The choice is recorded before Close, so whatever runs on closing already
// finds it. With no DataGDPRConfirm instance nothing is recorded, yet the dialog still closes.
void UIGDPRConfirmDialog::Answer(bool agree) {
    if (DataGDPRConfirm* consent = DataGDPRConfirm::Instance()) {
        consent->SetGDPRAgreeState(agree);
        consent->SetGDPRFirstShow(false);
    }
    LumoLog::IntegrationLog(std::string("GDPR consent answered: ") +
                            (agree ? "agree" : "disagree"));
    Close(true);
}

void UIGDPRConfirmDialog::BindFields(engine::FieldBinder& binder) {
    binder.Bind("mScrollRect", mScrollRect);
    binder.Bind("mDisagreeBtn", mDisagreeBtn);
    binder.Bind("mAgreeBtn", mAgreeBtn);
}

// ---- LumoSlider ----

void LumoSlider::SetValue(float v, bool forceNotify) {
    v = std::clamp(v, 0.0f, 1.0f);
    // Compared after clamping, so dragging on past an end notifies once: at 1.0, a request for 1.3
    // becomes 1.0 and counts as unchanged.
    const bool changed = v != mValue;
    mValue = v;
    if (fill != nullptr) fill->fillAmount = v;
    if (knob != nullptr) {
        const float width = gameObject()->rect().sizeDelta.x;
        // The track's origin is its centre: with a width of 500, a value of 0.25 puts the knob at
        // -125.
        knob->rect().anchoredPosition.x = (v - 0.5f) * width;
    }
    if (changed || forceNotify) onValueChanged.Invoke(v);
}

float LumoSlider::ValueAt(engine::Vec2 local) const {
    const float width = gameObject()->rect().sizeDelta.x;
    // A track without width cannot be divided by; keeping the current value leaves the slider
    // where it is.
    if (width <= 0) return mValue;
    return std::clamp(local.x / width + 0.5f, 0.0f, 1.0f);
}

void LumoSlider::FromScreen(engine::Vec2 position) {
    SetValue(ValueAt(gameObject()->LocalToWorld().Inverse().Apply(position)));
}

void LumoSlider::OnPointerDown(engine::ui::PointerEventData& e) {
    FromScreen(e.position);
}

void LumoSlider::OnDrag(engine::ui::PointerEventData& e) {
    FromScreen(e.position);
}

void LumoSlider::BindFields(engine::FieldBinder& binder) {
    binder.Bind("fill", fill);
    binder.Bind("knob", knob);
}

// ---- LumoAgeGate ----

LumoAgeGate* LumoAgeGate::ShowAgeGate(engine::GameObject* parentTrans, const std::string& priacyUrl,
                                      Callback<> confirmCallback) {
    // A null result does not mean that the flow stopped: on both early returns the callback has
    // already run, so the caller must not run it again.
    AgeGateController* controller = AgeGateController::Instance();
    if (controller == nullptr || !controller->AgeGateOn()) {
        confirmCallback.Invoke();
        return nullptr;
    }
    LumoAgeGate* gate = LumoFloatDialog::Create<LumoAgeGate>(parentTrans, PREFAB);
    if (gate == nullptr) {
        confirmCallback.Invoke();
        return nullptr;
    }
    // Set before Show so that the callback is in place however soon the dialog closes.
    gate->afterCloseCallback = confirmCallback;
    gate->priacyUrl = priacyUrl;
    gate->Show(true);
    return gate;
}

void LumoAgeGate::Awake() {
    engine::Handle<LumoAgeGate> self(this);
    if (uiSlider != nullptr)
        uiSlider->onValueChanged = [self](float v) {
            if (auto* g = self.Get()) g->OnSliderChanged(v);
        };
    SetBtnOnClick(uiPriacyBtn, [self] {
        LumoAgeGate* g = self.Get();
        if (g != nullptr && !g->priacyUrl.empty()) engine::Platform::OpenUrl(g->priacyUrl);
    });
    SetBtnOnClick(uiConfirmBtn, [self] {
        if (auto* g = self.Get()) g->Confirm();
    });
}

void LumoAgeGate::BeforeShow() {
    // The age starts at 0, which Confirm refuses, so the button stays disabled until
    // OnSliderChanged reports another age.
    if (uiConfirmBtn != nullptr) uiConfirmBtn->interactable = false;
    if (uiAgeText != nullptr) uiAgeText->text = "0";
}

bool LumoSlider::OnKey(const engine::KeyPress& key) {
    if (key.key != engine::Key::Left && key.key != engine::Key::Right) return false;
    // Written as a negation so that NaN is refused along with zero and negative steps, before the
    // division below.
    if (!(keyStep > 0)) return false;
    // Whole steps, a hair above the step so that a reader who rounds down sees the step.
    const float steps =
        std::round(mValue / keyStep) + (key.key == engine::Key::Right ? 1.0f : -1.0f);
    // With keyStep 0.01, Right at 0.30 gives 31 steps and a value of 0.3101, which OnSliderChanged
    // reads as 31. Left at 0 stops at zero steps, and SetValue clamps the upper end.
    SetValue(std::max(0.0f, steps) * keyStep + keyStep * 0.01f);
    return true;
}

void LumoAgeGate::OnSliderChanged(float value) {
    // Truncates, giving 0 to 100: 0.3101 becomes 31, and anything below 0.01 stays 0 and keeps the
    // button disabled.
    age = static_cast<int>(value * 100);
    if (uiAgeText != nullptr) uiAgeText->text = std::to_string(age);
    if (uiConfirmBtn != nullptr) uiConfirmBtn->interactable = age != 0;
}

void LumoAgeGate::TapAt(float localX) {
    const float x = std::clamp(localX, -TAP_HALF_WIDTH, TAP_HALF_WIDTH);
    LumoLog::Debug("LumoAgeGate tap at " + std::to_string(x));
    // Maps -250..250 onto 0..1: a tap at 125 gives 375 / 500 = 0.75, an age of 75.
    if (uiSlider != nullptr) uiSlider->SetValue((x + TAP_HALF_WIDTH) / (2 * TAP_HALF_WIDTH));
}

void LumoAgeGate::Confirm() {
    // The age is stored before Close because closing runs the callback given to ShowAgeGate, which
    // may depend on it. At 0 the dialog stays open and shakes, without restarting a shake already
    // playing.
    if (age != 0) {
        if (AgeGateController* controller = AgeGateController::Instance())
            controller->SetUserAge(age);
        Close(true);
        return;
    }
    if (uiShakeAni != nullptr && !uiShakeAni->IsPlaying("Shake")) uiShakeAni->Play("Shake");
}

void LumoAgeGate::BindFields(engine::FieldBinder& binder) {
    binder.Bind("uiSlider", uiSlider);
    binder.Bind("uiConfirmBtn", uiConfirmBtn);
    binder.Bind("uiPriacyBtn", uiPriacyBtn);
    binder.Bind("uiAgeText", uiAgeText);
    binder.Bind("uiShakeAni", uiShakeAni);
    // ShowAgeGate overwrites this bound value with its own argument, even an empty one, which
    // leaves the privacy button without effect.
    binder.Bind("priacyUrl", priacyUrl);
}

void LumoAgeGateTapArea::OnPointerClick(engine::ui::PointerEventData& e) {
    engine::GameObject* go = gameObject();
    LumoAgeGate* gate = nullptr;
    // The search starts at this object itself and stops at the nearest gate above it.
    for (engine::GameObject* p = go; p != nullptr && gate == nullptr; p = p->parent())
        gate = p->GetComponent<LumoAgeGate>();
    if (gate == nullptr) return;
    // Converted with the gate's transform, not this object's, because TAP_HALF_WIDTH is in the
    // dialog's units.
    gate->TapAt(gate->gameObject()->LocalToWorld().Inverse().Apply(e.position).x);
}

void RegisterConsentViews() {
    using engine::PrefabRegistry;
    // The dialogs' names must equal their PREFAB constants; ShowAgeGate creates its dialog by that
    // name.
    PrefabRegistry::Register<UIGDPRConfirmDialog>("UIGDPRConfirmDialog");
    PrefabRegistry::Register<LumoSlider>("LumoSlider");
    PrefabRegistry::Register<LumoAgeGate>("LumoAgeGate");
    PrefabRegistry::Register<LumoAgeGateTapArea>("LumoAgeGateTapArea");
}

}  // namespace Lumo
