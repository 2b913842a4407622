// Registers the prefab classes of the controller, the screens and the dialogs: the dialog
// framework, the controller, the loading screen and the dialogs the controller opens. Idempotent.
#pragma once

void RegisterShellComponents();

// Registers the prefab classes of home, options, rating, level select and level win. Idempotent.
void RegisterNormalModeComponents();
