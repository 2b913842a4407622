// The singleton base's log lines and the registry that test fixtures reset.
#include "sdk/core/Singleton.h"

#include <vector>

#include "engine/Log.h"

namespace Lumo {
namespace {
// Keeps the reset callbacks that singleton types hand over and writes the singleton base's log
// lines. A callback enters through RegisterSingletonReset under the registry's mutex, and
// ResetSingletonsForTest later runs the collected ones. The logging functions share no state with
// the registry.
struct Resets {
    std::mutex mutex;
    std::vector<std::function<void()>> all;
};
// A function-local static, so the registry exists as soon as a singleton type registers, whatever
// order the program's statics are initialised in.
Resets& TheResets() {
    static Resets resets;
    return resets;
}
}  // namespace

namespace detail {

void SingletonQuitWarning(const std::string& typeName) {
    engine::LogWarning("[Singleton] Instance '" + typeName +
                       "' already destroyed on application quit. Won't create again - returning "
                       "null.");
}

void SingletonNoSceneError(const std::string& typeName) {
    engine::LogError("[Singleton] No scene to hold an instance of '" + typeName +
                     "' - returning null.");
}

void SingletonDuplicateError() {
    engine::LogError(
        "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
        "Reopenning the scene might fix it.");
}

void SingletonCreated(const std::string& typeName, const std::string& objectName) {
    engine::Log("[Singleton] An instance of " + typeName + " is needed in the scene, so '" +
                objectName + "' was created with DontDestroyOnLoad.");
}

void SingletonFound(const std::string& objectName) {
    engine::Log("[Singleton] Using instance already created: " + objectName);
}

void RegisterSingletonReset(std::function<void()> reset) {
    std::lock_guard lock(TheResets().mutex);
    TheResets().all.push_back(std::move(reset));
}

}  // namespace detail

void ResetSingletonsForTest() {
    std::vector<std::function<void()>> all;
    {
        // The callbacks are copied under the mutex and run after it is released. They take a
        // type's own lock, and code holding that lock may be registering another type here.
        std::lock_guard lock(TheResets().mutex);
        all = TheResets().all;
    }
    for (auto& reset : all) reset();
}

}  // namespace Lumo
