// Pop-ups over the current top view: stacking, close buttons, jumps and destruction on close.
#include "game/dialogs/UIFloatDialog.h"

#include "engine/Log.h"
#include "sdk/views/CurrentTopDialog.h"

void UIFloatDialog::Awake() {
    engine::Handle<UIFloatDialog> self(this);
    for (auto& button : mCloseBtn) {
        SetBtnOnClick(button.Get(), [self] {
            if (UIFloatDialog* dialog = self.Get()) dialog->CloseForBtn();
        });
    }
}

void UIFloatDialog::SignInFloatParentDialog(Lumo::LumoView* parent) {
    floatParentDialog = parent;
}

void UIFloatDialog::MakeRelationship() {
    Lumo::LumoView* top = Lumo::CurrentTopDialog::Get();
    if (top != nullptr && top != this) {
        engine::Log("CurrentTopDialog.Instance.mCurrentTopDialog = " + top->ToString());
        top->SignInFloatSonDialog(this);
    }
    Lumo::CurrentTopDialog::Set(this);
}

void UIFloatDialog::DoAfterClose() {
    if (Lumo::LumoView* parent = floatParentDialog.Get()) {
        Lumo::CurrentTopDialog::Set(parent);
        parent->SignOutFloatSonDialog(this);
        // Dialogs still open over this one go over the parent, the last of them on top.
        HandFloatSonsTo(parent);
    }
    RunOnce(afterCloseCallback);
    AfterClose();
    ReleaseAfterClose();
}

void UIFloatDialog::ReleaseAfterClose() {
    engine::GameObject::Destroy(gameObject());
}

void UIFloatDialog::JumpTo(Lumo::LumoView* targetdialog) {
    Lumo::LumoView* parent = floatParentDialog.Get();
    if (parent == nullptr) return;
    engine::Handle<Lumo::LumoView> parentHandle(parent);
    engine::Handle<Lumo::LumoView> target(targetdialog);
    JumpToCallback = [parentHandle, target] {
        if (Lumo::LumoView* view = parentHandle.Get()) view->JumpTo(target.Get());
    };
    // A copy: each dialog signs itself out of the parent's list as it closes.
    const std::vector<engine::Handle<Lumo::LumoView>> sons = parent->GetFloatSonDialog();
    for (size_t i = sons.size(); i-- > 0;) {
        Lumo::LumoView* son = sons[i].Get();
        if (son == nullptr) continue;
        son->CloseToJump(son == this);
    }
}

void UIFloatDialog::DoCloseToJump() {
    if (Lumo::LumoView* parent = floatParentDialog.Get()) parent->SignOutFloatSonDialog(this);
    RunOnce(JumpToCallback);
    RunOnce(afterJumpToCallback);
    AfterClose();
    ReleaseAfterClose();
}

void UIFloatDialog::BindFields(engine::FieldBinder& binder) {
    UIDialog::BindFields(binder);
    binder.Bind("mCloseBtn", mCloseBtn);
}
