// The not-enough-coins tip.
#include "game/dialogs/UITipNoStars.h"

#include "engine/Prefab.h"
#include "engine/ui/Text.h"

// Leads the watch button to a video that starts after the tip has closed, and words the tip by the
// number of missing coins.
void UITipNoStars::Awake() {
    UIFloatDialog::Awake();
    engine::Handle<UITipNoStars> self(this);
    SetBtnOnClick(mWatchBtn.Get(), [self] {
        if (self) self->WatchVideo();
    });
}

void UITipNoStars::WatchVideo() {
    // Captures the host rather than the dialog, because the action runs once this dialog has
    // closed.
    afterCloseCallback = [host = ScreenHost()] {
        if (host != nullptr) host->ShowVideoOpenIfReady();
    };
    Close(true);
}

// Chooses singular, plural or general wording: 1 gives "1 more coin.", 75 gives "75 more coins.",
// and 0 or less names no number.
std::string UITipNoStars::MissingText(int coins) {
    const std::string need = coins <= 0   ? "You need more coins."
                             : coins == 1 ? "You need 1 more coin."
                                          : "You need " + std::to_string(coins) + " more coins.";
    return need + "\nWatch a short video\nand get 10 coins!";
}

void UITipNoStars::SetMissing(int coins) {
    engine::GameObject* go = gameObject()->FindChild("Panel/Text");
    auto* text = go != nullptr ? go->GetComponent<engine::ui::Text>() : nullptr;
    if (text != nullptr) text->text = MissingText(coins);
}

void UITipNoStars::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("mWatchBtn", mWatchBtn);
}
