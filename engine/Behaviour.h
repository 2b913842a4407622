// Behaviours: components with lifecycle hooks that the scene calls, and owners of routines.
#pragma once

#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace engine {

// Lifecycle, as the scene drives it:
//  - Awake once, when the object is (or first becomes) active in the hierarchy;
//  - OnEnable each time it becomes active and enabled, OnDisable each time it stops being so;
//  - Start once, before its first Update;
//  - Update every frame, FixedUpdate every fixed step (50 per second), while active and enabled;
//  - OnApplicationPause(true/false) when the application goes to the background and returns;
//  - OnDestroy when it is destroyed (only if Awake ran).
class Behaviour : public Component {
public:
    ~Behaviour() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    // Fields a prefab may set, bound by name (engine/Prefab.h); called before Awake.
    virtual void BindFields(class FieldBinder&) {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Active in the hierarchy and enabled.
    bool isActiveAndEnabled() const;

    // Starts a routine owned by this behaviour. It runs at once to its first wait. Refused (with a
    // log line) when the object is not active in the hierarchy.
    RoutineRef StartRoutine(Routine routine);
    void StopRoutine(RoutineRef& ref) { ref.Stop(); }
    void StopAllRoutines();

    Handle<Behaviour> GetHandle() { return Handle<Behaviour>(this); }

private:
    friend class GameObject;
    friend class Scene;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool listed_ = false;  // in the scene's update list (OnEnable ran, OnDisable not yet)
    int listIndex_ = -1;
};

}  // namespace engine
