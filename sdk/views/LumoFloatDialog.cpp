// Floating dialogs: registration over the top view, showing on top, destruction on close.
#include "sdk/views/LumoFloatDialog.h"

#include "sdk/core/LumoLog.h"
#include "sdk/views/CurrentTopDialog.h"

namespace Lumo {

void LumoFloatDialog::SignInFloatParentDialog(LumoView* parent) {
    floatParentDialog = parent;
}

void LumoFloatDialog::MakeRelationship() {
    LumoView* top = CurrentTopDialog::Get();
    // A dialog shown again while it is itself on top must not float over itself.
    if (top && top != this) {
        LumoLog::Debug("CurrentTopDialog.Instance.mCurrentTopDialog = " + top->ToString());
        top->SignInFloatSonDialog(this);
    }
    CurrentTopDialog::Set(this);
}

void LumoFloatDialog::Show(bool playAnim) {
    (void)playAnim;
    gameObject()->SetActive(true);
    gameObject()->SetAsLastSibling();
    sonDialog.Reset();
    floatSonDialog.clear();
    MakeRelationship();
    StartShowRoutines();
}

void LumoFloatDialog::Close(bool playAnim) {
    (void)playAnim;
    // A second close in the frame of the first (a click and the back key) finds it going.
    if (gameObject()->IsDestroying()) return;
    DoAfterClose();
}

void LumoFloatDialog::DoAfterClose() {
    if (LumoView* parent = floatParentDialog.Get()) {
        CurrentTopDialog::Set(parent);
        parent->SignOutFloatSonDialog(this);
        // Dialogs opened over this one while it was up (a win over an advert) stay registered,
        // over the parent now, and the last of them stays the top view.
        HandFloatSonsTo(parent);
    }
    RunOnce(afterCloseCallback);
    AfterClose();
    engine::GameObject::Destroy(gameObject());
}

void LumoFloatDialog::Place(engine::GameObject* go) {
    go->StretchToParent();
    go->rect().localScale = {1, 1};
}

std::string LumoFloatDialog::UnqualifiedName(std::string typeName) {
    if (auto pos = typeName.rfind("::"); pos != std::string::npos) typeName.erase(0, pos + 2);
    return typeName;
}

}  // namespace Lumo
