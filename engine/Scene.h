// The scene: owner of every object, and the frame loop that drives behaviours and routines.
//
// One frame, in order:
//   1. input (the Input systems, then the back key and pointer state for this frame)
//   2. Start of behaviours enabled since the last frame, then Update, then the Update systems
//      (tweens, ...), then LateUpdate
//   3. routines waiting for the next frame, for seconds, or for a condition
//   4. fixed steps: FixedUpdate of every behaviour, then routines waiting for a fixed step, as
//      many times as the accumulator holds 1/50 s (the frame's time is capped first)
//   5. routines waiting for the end of the frame
//   6. deferred destroys
//   7. the Draw systems
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace engine {

enum class SystemPhase { Input, Update, LateUpdate, Draw };

// The keys that move and use the keyboard focus, and the list's paging keys.
enum class Key : unsigned char {
    Up,
    Down,
    Left,
    Right,
    Tab,
    Enter,
    Space,
    PageUp,
    PageDown,
    Home,
    End
};
struct KeyPress {
    Key key = Key::Enter;
    bool shift = false;
};

class Scene {
public:
    // The scene becomes the current one (the one GameObject::Create and Time read) when made;
    // the previous current scene comes back when this one is destroyed.
    explicit Scene(std::unique_ptr<Clock> clock = nullptr);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* Current();
    // Whether the caller runs on the main thread: the thread that made the latest scene.
    static bool IsMainThread();

    // Runs one frame (see the order above).
    void Tick();

    // --- Time ---
    Clock& clock() { return *clock_; }
    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    long long frameCount() const { return frameCount_; }
    long long fixedStepCount() const { return fixedStepCount_; }
    static constexpr float kFixedDeltaTime = 0.02f;  // 50 steps per second
    // The longest time one frame may account for; slower frames slow game time down.
    float maximumDeltaTime = 1.0f / 3.0f;
    int targetFrameRate = 60;
    // The size of the rectangle the root objects sit in (the canvas sets it from the window).
    Vec2 screenSize{720, 1280};

    // --- Application events ---
    // Going to the background pauses game time and calls OnApplicationPause(true) on every active
    // behaviour; returning calls OnApplicationPause(false).
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    // The back key went down (Escape, Backspace, the Android back key): seen as BackKeyDown()
    // during the next frame.
    void PressBackKey() { backKeyQueued_ = true; }
    bool BackKeyDown() const { return backKeyDown_; }
    // Takes a back key that is waiting for the coming frame, so no behaviour sees it: an Input
    // system of something drawn over the game (a full-screen ad) owns the key while it is up.
    // Returns whether a key was waiting.
    bool TakeBackKey() { return std::exchange(backKeyQueued_, false); }
    // The undo shortcut went down (Ctrl+Z, or Cmd+Z): seen as UndoKeyDown() during the next frame.
    void PressUndoKey() { undoKeyQueued_ = true; }
    bool UndoKeyDown() const { return undoKeyDown_; }
    // A shortcut key went down: 'p' (pause: P or the Pause key), 'h' (hint: H or Ctrl+H), '+' and
    // '-' (zoom), 'q' (Ctrl+Q: quit), 'n' (Ctrl+N: restart the level), '?' (F1: help), 'Z' (redo,
    // Ctrl+Shift+Z), 't' (T: say the time). Seen as ShortcutDown(key) during the next frame.
    void PressShortcut(char key) { shortcutsQueued_.push_back(key); }
    bool ShortcutDown(char key) const { return shortcutsDown_.find(key) != std::string::npos; }
    // A focus or paging key went down. Input systems take the queued keys (TakeKeys: the
    // keyboard focus); what they leave is seen as KeyDown(key) during the next frame.
    void PressKey(Key key, bool shift = false) { keysQueued_.push_back({key, shift}); }
    std::vector<KeyPress> TakeKeys() { return std::exchange(keysQueued_, {}); }
    // Puts keys an input system took but did not use back, for behaviours to see this frame.
    void LeaveKeys(const std::vector<KeyPress>& keys) {
        keysLeft_.insert(keysLeft_.end(), keys.begin(), keys.end());
    }
    bool KeyDown(Key key) const {
        for (const KeyPress& k : keysDown_)
            if (k.key == key) return true;
        return false;
    }
    // Quitting: set before the scene tears down, so singletons stop creating themselves.
    bool quitting = false;

    // --- Objects ---
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    // An object by path from the roots ("Canvas/UIGame/Board"), active or not; null when absent.
    GameObject* Find(std::string_view path) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& r : roots_) r->GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    // Every object's destroy that is still pending, done now (also run at the end of each frame).
    void FlushDestroys();
    // Destroys every object now (OnDisable/OnDestroy run).
    void Clear();

    // --- Systems: per-frame hooks of engine services (tweens, UI input, the renderer) ---
    using System = std::function<void()>;
    int AddSystem(SystemPhase phase, System fn);
    void RemoveSystem(int id);

    // --- Routines ---
    // A routine that belongs to no behaviour; it runs until it ends or the scene is destroyed.
    RoutineRef StartRoutine(Routine routine) {
        return StartRoutineOwned(std::move(routine), nullptr);
    }
    size_t RoutineCount() const { return routines_.size(); }

    // What the scene has scheduled, for a loop that sleeps while the screen is still: whether a
    // routine waits frame by frame (the next frame, a condition, a fixed step, the end of a
    // frame), and the earliest game time that a routine's Seconds wait or a WakeAt falls due
    // (infinity when none). Asked wakes already passed are forgotten.
    struct Due {
        bool everyFrame = false;
        double at = 0;
    };
    Due NextDue();
    // Asks for a frame at game time t at the latest, though nothing on screen moves before it
    // (a change made by a field, such as a clock's text at its next second).
    void WakeAt(double t);

private:
    friend class GameObject;
    friend class Behaviour;
    friend struct NextFrame;
    friend struct EndOfFrame;
    friend struct Seconds;
    friend struct FixedStep;
    friend struct WaitUntil;

    GameObject* NewObject(std::string name, GameObject* parent);
    void QueueDestroy(GameObject* obj);
    void QueueDestroy(Component* c);
    void DestroyNow(GameObject* obj);
    void ListBehaviour(Behaviour* b);
    void UnlistBehaviour(Behaviour* b);
    void CompactLists();
    RoutineRef StartRoutineOwned(Routine routine, Behaviour* owner);
    void StopRoutinesOf(Behaviour* owner);
    void ResumeWaiting(WaitKind kind);
    void Resume(const std::shared_ptr<RoutineState>& s);
    void SweepRoutines();
    void RunSystems(SystemPhase phase);
    void Suspend(std::coroutine_handle<Routine::promise_type> h, WaitKind kind);

    std::unique_ptr<Clock> clock_;
    Scene* previous_ = nullptr;
    double lastNow_ = 0;
    double time_ = 0;
    float deltaTime_ = 0;
    double accumulator_ = 0;
    long long frameCount_ = 0;
    long long fixedStepCount_ = 0;
    bool paused_ = false;
    bool backKeyQueued_ = false;
    bool backKeyDown_ = false;
    bool undoKeyQueued_ = false;
    bool undoKeyDown_ = false;
    std::string shortcutsQueued_, shortcutsDown_;
    std::vector<KeyPress> keysQueued_, keysLeft_, keysDown_;
    bool clearing_ = false;
    unsigned long long waitSerial_ = 0;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Behaviour*> behaviours_;  // listed behaviours; null entries are compacted later
    std::vector<Handle<Behaviour>> pendingStart_;
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    bool listsDirty_ = false;

    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<double> wakes_;  // asked wakes (game time), not yet passed

    struct SystemEntry {
        int id;
        SystemPhase phase;
        System fn;
    };
    std::vector<SystemEntry> systems_;
    int nextSystemId_ = 1;
};

// Game-time accessors for behaviours, read from the current scene.
struct Time {
    static float deltaTime();
    static double time();
    static long long frameCount();
    static constexpr float fixedDeltaTime = Scene::kFixedDeltaTime;
};

}  // namespace engine
