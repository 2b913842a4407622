// The pause dialog over the board: music and sound switches, retry and quit; closing resumes.
#pragma once

#include "engine/ui/Button.h"
#include "game/dialogs/UIFloatDialog.h"

class UIPause : public UIFloatDialog {
public:
    engine::ui::Toggle* ToggleMusic = nullptr;
    engine::ui::Toggle* ToggleSound = nullptr;
    engine::Handle<UIButton> mRetryBtn;
    engine::Handle<UIButton> mQuitBtn;

    void Awake() override;
    // Wires each switch that exists and sets it from the stored setting.
    void Start() override;
    // P or the Pause key again resumes, as the back key does.
    void Update() override;
    void OnEnable() override;

private:
    long long mOpenedFrame = -1;

public:
    void ClickToggleMusic(bool isOn);
    void ClickToggleSound(bool isOn);
    // Closes; once closed, the board restarts the level.
    void GameRetry();
    // Jumps to the daily challenge screen or level select; then the board gives up.
    void GameQuit();

    const char* TypeName() const override { return "UIPause"; }
    void BindFields(engine::FieldBinder& binder) override;
};
