// Full screens: show and close through the entry and exit animation chains.
#include "game/dialogs/UIDialog.h"

// Takes a screen from show to close. Showing raises it over its siblings, resets its links to
// dialogs above it and runs the entry tweens before the after-show step; closing runs the tweens
// in reverse before the close or jump step. Without animation those last steps follow directly.
std::string UIDialog::ClassNameOf(const std::string& typeName) {
    const auto pos = typeName.rfind("::");
    return pos == std::string::npos ? typeName : typeName.substr(pos + 2);
}

void UIDialog::Place(engine::GameObject* go) {
    go->SetLocalPosition({0, 0});
    go->rect().localScale = {1, 1};
    go->rect().sizeDelta = {0, 0};
}

void UIDialog::Show(bool playAnim) {
    gameObject()->SetActive(true);
    gameObject()->SetAsLastSibling();
    AdaptiveScreen();
    sonDialog.Reset();
    floatSonDialog.clear();
    MakeRelationship();
    StartRoutine(DoBeforeShow());
    if (playAnim && !anims.empty()) {
        StartRoutine(DoEntryChain());
    } else {
        StartRoutine(DoAfterShow());
    }
}

void UIDialog::Close(bool playAnim) {
    if (playAnim && !anims.empty()) {
        StartRoutine(DoExitChain(false));
    } else {
        DoAfterClose();
    }
}

void UIDialog::CloseToJump(bool playAnim) {
    if (playAnim && !anims.empty()) {
        StartRoutine(DoExitChain(true));
    } else {
        DoCloseToJump();
    }
}

engine::Routine UIDialog::DoEntryChain() {
    for (auto& entry : anims) {
        engine::TweenComponent* tween = entry.Get();
        if (tween == nullptr) continue;
        const float wait = tween->delay + tween->duration;
        tween->ResetToBeginning();
        tween->PlayForward();
        // Waits out this tween before the next one starts: a delay of 0.1 s and a duration of 0.3
        // s hold the chain for 0.4 s.
        co_await engine::Seconds{wait};
    }
    StartRoutine(DoAfterShow());
}

engine::Routine UIDialog::DoExitChain(bool toJump) {
    // The test comes before the decrement, so the unsigned index runs from the last entry to 0
    // without wrapping.
    for (size_t i = anims.size(); i-- > 0;) {
        engine::TweenComponent* tween = anims[i].Get();
        if (tween == nullptr) continue;
        const float wait = tween->delay + tween->duration;
        tween->PlayReverse();
        co_await engine::Seconds{wait};
    }
    if (toJump) {
        DoCloseToJump();
    } else {
        DoAfterClose();
    }
}

void UIDialog::BindFields(engine::FieldBinder& binder) {
    binder.Bind("anims", anims);
}

// The nearest dialog decides, even when its own host is null.
IScreenHost* ScreenHostOf(const engine::GameObject* go) {
    for (; go != nullptr; go = go->parent())
        if (const UIDialog* dialog = go->GetComponent<UIDialog>()) return dialog->ScreenHost();
    return nullptr;
}
