// Registers the shell's prefab classes: the dialog framework, the controller, the loading
// screen and the dialogs the controller opens. Idempotent.
#pragma once

void RegisterShellComponents();
