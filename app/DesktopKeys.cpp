// Ctrl+Q and F1.
#include "app/DesktopKeys.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/controller/UIControl.h"
#include "game/dialogs/UIFloatDialog.h"
#include "sdk/ads/AdLogicManager.h"
#include "sdk/views/CurrentTopDialog.h"
#include "sdk/views/LumoFloatDialog.h"

// The result is null when the object could not be created.
DesktopKeys* DesktopKeys::Attach() {
    engine::GameObject* go = engine::GameObject::Create("DesktopKeys");
    return go != nullptr ? go->AddComponent<DesktopKeys>() : nullptr;
}

void DesktopKeys::Update() {
    engine::Scene* scene = gameObject()->scene();
    if (scene == nullptr) return;
    // Both shortcuts are read before the views, so a frame without either key ends here.
    const bool quit = scene->ShortcutDown('q');
    const bool help = scene->ShortcutDown('?');
    if (!quit && !help) return;
    Lumo::LumoView* top = Lumo::CurrentTopDialog::Get();
    // Dialogs come from two separate base classes, so both casts are needed; HasFloatSonDialog
    // covers a screen with a dialog open on it.
    if (top == nullptr || !top->IsShow() || top->HasFloatSonDialog() ||
        dynamic_cast<UIFloatDialog*>(top) != nullptr ||
        dynamic_cast<Lumo::LumoFloatDialog*>(top) != nullptr)
        return;
    // When both keys fall in the same frame, quitting wins and help is not opened.
    if (quit) {
        if (Lumo::AdLogicManager* manager = Lumo::AdLogicManager::Instance()) manager->ShowQuit();
        return;
    }
    if (UIControl* control = UIControl::gUIControl) control->ShowChallengeHelp();
}
