// The game's full screens: views with a chain of entry and exit animations, made from prefabs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Routine.h"
#include "engine/TweenComponent.h"
#include "game/dialogs/ScreenHost.h"
#include "sdk/core/TypeName.h"
#include "sdk/views/LumoView.h"

class UIDialog : public Lumo::LumoView {
public:
    // The entry animation: played forward one entry after another on show, backwards in reverse
    // order on close. Empty entries are skipped.
    std::vector<engine::Handle<engine::TweenComponent>> anims;

    // Loads "Prefabs/" + resourceName (T's class name when empty) under parent, at local position
    // zero and scale one with a zero size offset, and returns its T; null (logged) when the
    // resource is missing or carries no T.
    template <class T>
    static T* Create(engine::GameObject* parent, std::string_view resourceName = "") {
        const std::string name =
            resourceName.empty() ? ClassNameOf(Lumo::TypeNameOf<T>()) : std::string(resourceName);
        T* view = engine::Prefab::Instantiate<T>("Prefabs/" + name, parent);
        if (view == nullptr) {
            engine::LogError("UIDialog.Create: no " + name + " made from Prefabs/" + name);
            return nullptr;
        }
        Place(view->gameObject());
        return view;
    }

    void Show(bool playAnim) override;
    void Close(bool playAnim) override;
    void CloseToJump(bool playAnim) override;

    // What hosts this screen or dialog, handed to it when it is made (null: none).
    virtual void SetScreenHost(IScreenHost* host) { mScreenHost = host; }
    IScreenHost* ScreenHost() const { return mScreenHost; }

    void BindFields(engine::FieldBinder& binder) override;

protected:
    // Plays anims forward from entry 0, then starts the after-show step.
    engine::Routine DoEntryChain();
    // Plays anims backwards from the last entry, then closes (or, for a jump, jumps).
    engine::Routine DoExitChain(bool toJump);

private:
    IScreenHost* mScreenHost = nullptr;
    static std::string ClassNameOf(const std::string& typeName);
    static void Place(engine::GameObject* go);
};

// The host of the screen or dialog that holds go (the nearest one up its parents), or null.
IScreenHost* ScreenHostOf(const engine::GameObject* go);
