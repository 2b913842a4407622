// The pause dialog.
#include "game/screens/UIPause.h"

#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "game/dialogs/ScreenContracts.h"
#include "game/records/DataSetting.h"
#include "game/screens/UILevel.h"
#include "game/sound/Speaker.h"
#include "sdk/core/LumoLog.h"
#include "sdk/views/CurrentTopDialog.h"

// Runs the pause dialog: its switches, its two buttons and the key that closes it again. Awake
// wires the buttons, Start the switches, and Update watches for the key from the frame after the
// one it first ran in. Retry and quit do not touch the board at once: each leaves a callback for
// the dialog to run after it has closed or jumped.
void UIPause::Awake() {
    UIFloatDialog::Awake();
    engine::Handle<UIPause> self(this);
    SetBtnOnClick(mRetryBtn.Get(), [self] {
        if (self) self->GameRetry();
    });
    SetBtnOnClick(mQuitBtn.Get(), [self] {
        if (self) self->GameQuit();
    });
}

// Without a settings record the switches are still wired but keep the state they already had.
void UIPause::Start() {
    const DataSetting* setting = DataSetting::Instance();
    engine::Handle<UIPause> self(this);
    if (ToggleMusic != nullptr) {
        ToggleMusic->onValueChanged.AddListener([self](bool isOn) {
            if (self) self->ClickToggleMusic(isOn);
        });
        if (setting != nullptr) ToggleMusic->SetIsOn(setting->GetGameMusic());
    }
    if (ToggleSound != nullptr) {
        ToggleSound->onValueChanged.AddListener([self](bool isOn) {
            if (self) self->ClickToggleSound(isOn);
        });
        if (setting != nullptr) ToggleSound->SetIsOn(setting->GetGameSound());
    }
}

void UIPause::Update() {
    UIFloatDialog::Update();
    engine::Scene* scene = gameObject()->scene();
    if (scene == nullptr) return;
    // The key that opened the dialog is not also the one that closes it.
    if (mOpenedFrame < 0) mOpenedFrame = scene->frameCount();
    // If the first Update after enabling runs in frame 120, that frame is recorded and skipped;
    // the key counts from frame 121.
    if (scene->frameCount() <= mOpenedFrame) return;
    // With another dialog on top, or this one not showing, the key is not for this dialog.
    if (Lumo::CurrentTopDialog::Get() != this || !IsShow()) return;
    if (scene->ShortcutDown('p')) BackKey();
}

void UIPause::OnEnable() {
    UIFloatDialog::OnEnable();
    // -1 means no frame recorded yet. Without the reset, a reopened dialog would compare with its
    // earlier opening and the opening key could close it at once.
    mOpenedFrame = -1;
}

void UIPause::ClickToggleMusic(bool isOn) {
    if (IScreenHost* host = ScreenHost()) host->ControlGameMusic(isOn);
}

void UIPause::ClickToggleSound(bool isOn) {
    if (Speaker* speaker = Speaker::Instance()) speaker->SetGameSound(isOn);
}

void UIPause::GameRetry() {
    IScreenHost* host = ScreenHost();
    if (host == nullptr) return;
    // Added before Close so that it is in place when closing ends; += keeps callbacks already
    // there. It captures the host, not the dialog, and looks the board up only when it runs.
    afterCloseCallback += [host] {
        if (IBoardScreen* board = host->Board()) board->ReStartGame();
    };
    Close(true);
}

void UIPause::GameQuit() {
    Lumo::LumoLog::Debug("GameQuit");
    IScreenHost* host = ScreenHost();
    if (host == nullptr) return;
    // Set before JumpTo, which leads to it. Plain assignment replaces an earlier callback, unlike
    // the += in GameRetry.
    afterJumpToCallback = [host] {
        if (IBoardScreen* board = host->Board()) board->GiveUpGame();
    };
    JumpTo(host->ListScreen());
}

void UIPause::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("ToggleMusic", ToggleMusic);
    binder.Bind("ToggleSound", ToggleSound);
    binder.Bind("mRetryBtn", mRetryBtn);
    binder.Bind("mQuitBtn", mQuitBtn);
}
