// The plain quit window.
#include "sdk/views/LumoQuitWindow.h"

#include "engine/Prefab.h"
#include "sdk/core/Utils.h"

namespace Lumo {

// Wires the exit and cancel buttons to closing the window, exit then also asking the application
// to quit.
void LumoQuitWindow::Awake() {
    // The listeners hold a handle, so a click after the window is destroyed does nothing.
    engine::Handle<LumoQuitWindow> self(this);
    SetBtnOnClick(exitButton, [self] {
        if (LumoQuitWindow* w = self.Get()) w->Exit();
    });
    SetBtnOnClick(cancelButton, [self] {
        if (LumoQuitWindow* w = self.Get()) w->Cancel();
    });
}

void LumoQuitWindow::Exit() {
    Close(true);
    Utils::QuitApplication();
}

void LumoQuitWindow::Cancel() {
    Close(true);
}

void LumoQuitWindow::BindFields(engine::FieldBinder& binder) {
    binder.Bind("exitButton", exitButton);
    binder.Bind("cancelButton", cancelButton);
}

}  // namespace Lumo
