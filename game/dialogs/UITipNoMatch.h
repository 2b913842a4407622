// The no-match offer: watch a rewarded video for a re-deal of the dead board, or give up.
#pragma once

#include "game/dialogs/UIFloatDialog.h"
#include "sdk/core/Callback.h"

class UITipNoMatch : public UIFloatDialog {
public:
    Callback<> mContinueCallback;
    Callback<> mGiveUpCallback;
    engine::Handle<UIButton> mContinueBtn;
    engine::Handle<UIButton> mGiveUpBtn;

    void Awake() override;

    void SetContinueCallback(Callback<> cb) { mContinueCallback = std::move(cb); }
    void SetGiveUpCallback(Callback<> cb) { mGiveUpCallback = std::move(cb); }
    // Asks for a rewarded video; once watched, closes and then runs the continue action. A video
    // that is not watched leaves the dialog open.
    void Continue();
    // Leaves for the daily challenge screen or level select; then runs the give-up action.
    void GiveUp();

    const char* TypeName() const override { return "UITipNoMatch"; }
    void BindFields(engine::FieldBinder& binder) override;
};
