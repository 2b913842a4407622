// A button that plays its click sound before it reports the click.
#pragma once

#include <string>

#include "engine/ui/Button.h"

class UIButton : public engine::ui::Button {
public:
    // The effect played on every click; "btn_click.mp3" when left empty.
    std::string mAudioName;

    void Awake() override;
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

    const char* TypeName() const override { return "UIButton"; }
    void BindFields(engine::FieldBinder& binder) override;
};
