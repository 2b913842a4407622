// What the daily challenge's item classes share: making an item from its layout, and showing or
// hiding a part that a layout may leave out.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"

namespace daily::parts {

// Instantiates "Prefabs/" + name under parent at local position zero and scale one.
template <class T>
T* CreateItem(engine::GameObject* parent, const char* name) {
    T* item = engine::Prefab::Instantiate<T>(std::string("Prefabs/") + name, parent);
    if (item == nullptr) {
        engine::LogError(std::string("no ") + name + " made from Prefabs/" + name);
        return nullptr;
    }
    item->gameObject()->SetLocalPosition({0, 0});
    item->gameObject()->rect().localScale = {1, 1};
    return item;
}

inline void Show(engine::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}

}  // namespace daily::parts
