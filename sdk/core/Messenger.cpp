// The message bus table and its keeper object.
#include "sdk/core/Messenger.h"

#include <algorithm>

#include "engine/Scene.h"

namespace Lumo {
namespace {
engine::Handle<MessengerHelper> gHelper;
}

std::vector<std::string> Messenger::permanentMessages;

Messenger::Table& Messenger::eventTable() {
    static Table table;
    return table;
}

// The keeper lives in the current scene; without one (plain unit tests) the bus works alone.
void Messenger::EnsureHelper() {
    if (gHelper) return;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene || scene->quitting) return;
    engine::GameObject* go = engine::GameObject::Create("MessengerHelper");
    go->DontDestroyOnLoad();
    gHelper = go->AddComponent<MessengerHelper>();
}

void Messenger::Cleanup() {
    auto& table = eventTable();
    for (auto it = table.begin(); it != table.end();) {
        const bool keep = std::find(permanentMessages.begin(), permanentMessages.end(),
                                    it->first) != permanentMessages.end();
        it = keep ? std::next(it) : table.erase(it);
    }
}

bool Messenger::HasEvent(const std::string& eventType) {
    return eventTable().count(eventType) != 0;
}

void MessengerHelper::OnDisable() {
    Messenger::Cleanup();
}

}  // namespace Lumo
