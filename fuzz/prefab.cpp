// Prefab files: JSON object trees with widgets, engine components and bound fields, built under a
// canvas on a headless scene and run for a frame.
#include "engine/Prefab.h"
#include "engine/GameObject.h"
#include "engine/TestHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Ui.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLogs();
    static engine::TestHost host;
    static engine::GameObject* canvas = [] {
        engine::GameObject* c = engine::GameObject::Create("Canvas");
        c->AddComponent<engine::ui::Canvas>();
        engine::ui::InstallTestDriver(host);
        return c;
    }();
    engine::GameObject* go =
        engine::Prefab::InstantiateFromText(fuzz::AsText(data, size), "Prefabs/Fuzz", canvas);
    host.Step(1);
    if (go) engine::GameObject::Destroy(go);
    host.Step(1);
    return 0;
}
