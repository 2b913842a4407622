// Pop-ups: shown over the current top view, closed by their close buttons, destroyed on close.
#pragma once

#include <vector>

#include "engine/Object.h"
#include "game/dialogs/UIButton.h"
#include "game/dialogs/UIDialog.h"

class UIFloatDialog : public UIDialog {
public:
    // Each of these closes the dialog with its animation.
    std::vector<engine::Handle<UIButton>> mCloseBtn;
    // The view this dialog was opened over.
    engine::Handle<Lumo::LumoView> floatParentDialog;

    void Awake() override;
    void CloseForBtn() { Close(true); }

    void SignInFloatParentDialog(Lumo::LumoView* parent) override;
    // Only with a float parent: closes every float son of the parent (this one with its
    // animation, the others at once) and then has the parent jump to targetdialog.
    void JumpTo(Lumo::LumoView* targetdialog) override;

    void BindFields(engine::FieldBinder& binder) override;

protected:
    // Registers over the current top view, then becomes the top view.
    void MakeRelationship() override;
    // A float dialog keeps its own layout; it is not fitted to the safe area.
    void AdaptiveScreen() override {}
    bool HidesWhenCovered() const override { return true; }
    void DoAfterClose() override;
    void DoCloseToJump() override;
    // The last step of closing: destroys the dialog. A dialog that lives in the scene for the
    // whole run overrides it to deactivate itself instead.
    virtual void ReleaseAfterClose();
};
