// The demo screen's behaviour: a button that counts its presses, plays the click sound and
// sparkles.
#pragma once

#include "engine/Behaviour.h"

namespace engine::ui {
class Button;
class ParticleEmitter;
class Text;
}  // namespace engine::ui

namespace app {

class DemoScreen : public engine::Behaviour {
public:
    engine::ui::Button* playButton = nullptr;
    engine::ui::Text* countText = nullptr;
    engine::ui::ParticleEmitter* sparkle = nullptr;
    int presses = 0;

    const char* TypeName() const override { return "DemoScreen"; }
    void Start() override;
    void BindFields(engine::FieldBinder& binder) override;

    // Registers the class for prefabs (idempotent).
    static void Register();

private:
    void OnPlay();
};

}  // namespace app
