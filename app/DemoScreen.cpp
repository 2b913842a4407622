// The demo screen: wires its button to a press counter, the click effect and a particle burst.
#include "app/DemoScreen.h"

#include <string>

#include "engine/Audio.h"
#include "engine/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Particles.h"
#include "engine/ui/Text.h"

namespace app {

void DemoScreen::Start() {
    if (playButton) playButton->onClick.AddListener([this] { OnPlay(); });
}

void DemoScreen::OnPlay() {
    ++presses;
    engine::Audio::Get().PlayEffect("btn_click.mp3");
    if (countText)
        countText->text = "Pressed <color=#FFD54AFF>" + std::to_string(presses) + "</color> times";
    if (sparkle) sparkle->Play();
}

void DemoScreen::BindFields(engine::FieldBinder& binder) {
    binder.Bind("playButton", playButton);
    binder.Bind("countText", countText);
    binder.Bind("sparkle", sparkle);
}

void DemoScreen::Register() {
    if (!engine::PrefabRegistry::IsRegistered("DemoScreen"))
        engine::PrefabRegistry::Register<DemoScreen>("DemoScreen");
}

}  // namespace app
