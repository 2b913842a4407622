// Behaviours: enabling and routine ownership.
#include "engine/Behaviour.h"

#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

// The owning GameObject's destructor clears the back pointer before it frees its components, so on
// that path gameObject() is null and the scene is not touched.
Behaviour::~Behaviour() {
    if (listed_ && gameObject() && gameObject()->scene())
        gameObject()->scene()->UnlistBehaviour(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

// While the object is inactive only the flag changes, and GameObject::UpdateActiveInHierarchy
// reads it on activation. Unlike deactivation, this path makes no StopRoutinesOf call.
void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    GameObject::BumpStructureRevision();
    GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy()) return;
    Scene* scene = go->scene();
    // listed_ pairs the hooks: OnEnable is skipped for a behaviour already listed, OnDisable for
    // one that is not.
    if (on && !listed_) {
        scene->ListBehaviour(this);
        OnEnable();
    } else if (!on && listed_) {
        scene->UnlistBehaviour(this);
        OnDisable();
    }
}

RoutineRef Behaviour::StartRoutine(Routine routine) {
    GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy() || go->IsDestroying()) {
        Log("StartRoutine refused: '" + (go ? go->Path() : std::string("?")) + "' is inactive");
        // The caller gets an empty ref, and the routine is dropped without having been handed to
        // the scene.
        return {};
    }
    return go->scene()->StartRoutineOwned(std::move(routine), this);
}

void Behaviour::StopAllRoutines() {
    if (gameObject() && gameObject()->scene()) gameObject()->scene()->StopRoutinesOf(this);
}

}  // namespace engine
