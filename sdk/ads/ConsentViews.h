// The privacy dialogs: the consent dialog ("UIGDPRConfirmDialog") and the age gate
// ("LumoAgeGate") with its slider; and the bridge for the platform's tracking request.
#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "sdk/core/Callback.h"
#include "sdk/views/LumoFloatDialog.h"

namespace Lumo {

class UIGDPRConfirmDialog : public LumoFloatDialog {
public:
    static constexpr const char* PREFAB = "UIGDPRConfirmDialog";

    engine::ui::ScrollRect* mScrollRect = nullptr;
    engine::ui::Button* mDisagreeBtn = nullptr;
    engine::ui::Button* mAgreeBtn = nullptr;

    void Awake() override;
    void Agree() { Answer(true); }
    void Disagree() { Answer(false); }
    // The back key answers nothing: the player chooses one of the two buttons.
    void BackKey() override {}

    const char* TypeName() const override { return "UIGDPRConfirmDialog"; }
    void BindFields(engine::FieldBinder& binder) override;

protected:
    void AfterShow() override;

private:
    void Answer(bool agree);
};

// A horizontal slider: a tap or a drag on its track sets the value 0..1 from the pointer's place;
// the fill and the knob follow. Focused, Left and Right move it by keyStep.
class LumoSlider : public engine::Behaviour,
                   public engine::ui::IPointerDownHandler,
                   public engine::ui::IDragHandler,
                   public engine::ui::IKeyHandler {
public:
    float keyStep = 0.01f;
    engine::ui::Image* fill = nullptr;   // a filled image showing the value
    engine::GameObject* knob = nullptr;  // moved along the track
    Callback<float> onValueChanged;

    float value() const { return mValue; }
    // Clamps to 0..1, moves fill and knob, calls onValueChanged when the value changed (or
    // when notify is forced).
    void SetValue(float v, bool forceNotify = false);
    // The value for a point in the track's local coordinates.
    float ValueAt(engine::Vec2 local) const;

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    bool OnKey(const engine::KeyPress& key) override;

    const char* TypeName() const override { return "LumoSlider"; }
    void BindFields(engine::FieldBinder& binder) override;

private:
    void FromScreen(engine::Vec2 position);
    float mValue = 0;
};

class LumoAgeGate : public LumoFloatDialog {
public:
    static constexpr const char* PREFAB = "LumoAgeGate";
    // Half the width of the tap area that moves the slider, in the dialog's units.
    static constexpr float TAP_HALF_WIDTH = 250;

    LumoSlider* uiSlider = nullptr;
    engine::ui::Button* uiConfirmBtn = nullptr;
    engine::ui::Button* uiPriacyBtn = nullptr;
    engine::ui::Text* uiAgeText = nullptr;
    engine::ui::AnimationPlayer* uiShakeAni = nullptr;
    std::string priacyUrl;
    int age = 0;

    // With no age stored: makes the dialog under parentTrans and shows it; the confirm callback
    // runs when it closes. With an age stored: the callback at once.
    static LumoAgeGate* ShowAgeGate(engine::GameObject* parentTrans, const std::string& priacyUrl,
                                    Callback<> confirmCallback);

    void Awake() override;
    void OnSliderChanged(float value);
    // A tap on the dialog's background at x (its local units) moves the slider there.
    void TapAt(float localX);
    void Confirm();
    void BackKey() override {}

    const char* TypeName() const override { return "LumoAgeGate"; }
    void BindFields(engine::FieldBinder& binder) override;

protected:
    void BeforeShow() override;
};

// The background of the age gate: taps are handed to the dialog.
class LumoAgeGateTapArea : public engine::Behaviour, public engine::ui::IPointerClickHandler {
public:
    void OnPointerClick(engine::ui::PointerEventData& e) override;
    const char* TypeName() const override { return "LumoAgeGateTapArea"; }
};

class LumoTrackingAuthorizationBrigde {
public:
    static inline Callback<int> OnReqIDFACallback;
    // Stores the callback for the platform side to call with the authorisation status.
    static void ReqIDFA(Callback<int> callback) { OnReqIDFACallback = std::move(callback); }
};

void RegisterConsentViews();

}  // namespace Lumo
