// Buttons with a click sound.
#include "game/dialogs/UIButton.h"

#include "engine/Prefab.h"
#include "game/sound/AudioSourcePool.h"

// Falls back to the default effect when the name is empty at wake-up, and plays the sound, if a
// pool exists, before the base button handles the click.
void UIButton::Awake() {
    if (mAudioName.empty()) mAudioName = "btn_click.mp3";
    engine::ui::Button::Awake();
}

void UIButton::OnPointerClick(engine::ui::PointerEventData& eventData) {
    if (AudioSourcePool* pool = AudioSourcePool::Instance()) pool->PlaySound(mAudioName);
    engine::ui::Button::OnPointerClick(eventData);
}

void UIButton::BindFields(engine::FieldBinder& binder) {
    engine::ui::Button::BindFields(binder);
    binder.Bind("mAudioName", mAudioName);
}
