// Base of program-wide scene objects: one per type, found in the scene or created on first use.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Scene.h"
#include "sdk/core/TypeName.h"

namespace Lumo {

namespace detail {
void SingletonQuitWarning(const std::string& typeName);
void SingletonNoSceneError(const std::string& typeName);
void SingletonDuplicateError();
void SingletonCreated(const std::string& typeName, const std::string& objectName);
void SingletonFound(const std::string& objectName);
void RegisterSingletonReset(std::function<void()> reset);
}  // namespace detail

// Forgets every singleton type's instance and clears its applicationIsQuitting flag. For test
// fixtures, which tear a scene down after each case: without it, destroying the last scene's
// instances makes Instance() answer none for those types for the rest of the run.
void ResetSingletonsForTest();

// Use as: class DataGameUser : public Lumo::Singleton<DataGameUser> { ... };
// T must be default-constructible with a public constructor (it is added as a component).
template <class T>
class Singleton : public engine::Behaviour {
public:
    // The instance, or none once the application is quitting (an instance of T was destroyed,
    // or the scene is tearing down) or when there is no scene to hold one.
    static T* Instance() {
        TypeState& s = State();
        if (s.applicationIsQuitting) {
            detail::SingletonQuitWarning(TypeNameOf<T>());
            return nullptr;
        }
        std::lock_guard lock(s.lock);
        if (T* known = s.instance.Get()) return known;

        engine::Scene* scene = engine::Scene::Current();
        if (!scene) {
            detail::SingletonNoSceneError(TypeNameOf<T>());
            return nullptr;
        }
        if (scene->quitting) {
            detail::SingletonQuitWarning(TypeNameOf<T>());
            return nullptr;
        }

        std::vector<T*> found;
        for (T* candidate : scene->template FindObjectsOfType<T>(true)) {
            if (candidate->IsAlive() && !candidate->gameObject()->IsDestroying()) {
                found.push_back(candidate);
            }
        }
        if (found.size() > 1) {
            s.instance = found.front();
            detail::SingletonDuplicateError();
            return found.front();
        }
        if (found.size() == 1) {
            s.instance = found.front();
            detail::SingletonFound(found.front()->gameObject()->name());
            return found.front();
        }

        // Created inactive and activated only once the instance is known, so that T's Awake and
        // OnEnable already get this object from Instance() (the lock is recursive).
        const std::string typeName = TypeNameOf<T>();
        engine::GameObject* go = engine::GameObject::Create("(singleton) " + typeName);
        go->SetActive(false);
        T* created = go->template AddComponent<T>();
        s.instance = created;
        go->DontDestroyOnLoad();
        go->SetActive(true);
        detail::SingletonCreated(typeName, go->name());
        return s.instance.Get();
    }

    // Whether Instance() now answers none for T because an instance was destroyed.
    static bool IsApplicationQuitting() { return State().applicationIsQuitting; }

protected:
    Singleton() { State(); }
    ~Singleton() override { State().applicationIsQuitting = true; }

private:
    struct TypeState {
        TypeState() {
            detail::RegisterSingletonReset([this] {
                std::lock_guard guard(lock);
                instance.Reset();
                applicationIsQuitting = false;
            });
        }
        std::recursive_mutex lock;
        engine::Handle<T> instance;
        std::atomic<bool> applicationIsQuitting{false};
    };
    static TypeState& State() {
        static TypeState state;
        return state;
    }
};

}  // namespace Lumo
