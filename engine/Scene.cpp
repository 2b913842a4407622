// The scene's object store, frame loop and routine scheduler.
#include "engine/Scene.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>

#include "engine/Log.h"

namespace engine {
namespace {
// The scene that Scene::Current and the Time functions answer for. Tick, Resume and the destructor
// set it for their duration and then put a saved value back.
Scene* gCurrent = nullptr;
}

namespace {
std::atomic<std::thread::id> gMainThread{};
}  // namespace

// A default id means that no scene has been constructed yet; until then every thread counts as the
// main one. Afterwards it is the thread that constructed the latest scene.
bool Scene::IsMainThread() {
    const std::thread::id main = gMainThread.load();
    return main == std::thread::id{} || main == std::this_thread::get_id();
}

Scene::Scene(std::unique_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : std::make_unique<RealClock>()) {
    gMainThread.store(std::this_thread::get_id());
    // Remembers the scene that was current, so that destroying this one can hand the role back.
    previous_ = gCurrent;
    gCurrent = this;
    // Time counts from here, so the first Tick measures the gap since construction and not since
    // the clock's own zero.
    lastNow_ = clock_->Now();
}

Scene::~Scene() {
    quitting = true;
    Scene* saved = gCurrent;
    gCurrent = this;  // hooks that run during teardown still see this scene
    Clear();
    // Only root frames are destroyed by hand. A routine awaited inside another is held by a
    // Routine object in the outer frame and goes with it.
    for (auto& s : routines_)
        if (s->root) s->root.destroy();
    routines_.clear();
    // If another scene was current when teardown began, it stays current; otherwise the role
    // returns to the previous scene.
    gCurrent = saved == this ? previous_ : saved;
}

Scene* Scene::Current() {
    return gCurrent;
}

// The parent's children_ or the scene's roots_ takes ownership; the returned pointer is only
// borrowed. A new object under an inactive parent starts out inactive in the hierarchy.
GameObject* Scene::NewObject(std::string name, GameObject* parent) {
    // The engine's object store: the only place scene objects are allocated.
    std::unique_ptr<GameObject> obj(new GameObject(this, std::move(name)));
    GameObject* raw = obj.get();
    raw->parent_ = parent;
    raw->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    (parent ? parent->children_ : roots_).push_back(std::move(obj));
    return raw;
}

// "A/B/C" looks for a root named "A" and asks it for "B/C". Several roots may share a name: when
// one lacks the rest of the path, the search moves on to the next. Roots already marked for
// destruction are skipped.
GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name() != head || r->IsDestroying()) continue;
        if (slash == std::string_view::npos) return r.get();
        if (auto* found = r->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::QueueDestroy(GameObject* obj) {
    // The flag makes repeated requests harmless: an object enters the queue once.
    if (obj->destroying_) return;
    obj->destroying_ = true;
    destroyQueue_.emplace_back(obj);
}

void Scene::QueueDestroy(Component* c) {
    componentDestroyQueue_.emplace_back(c);
}

void Scene::DestroyNow(GameObject* obj) {
    obj->destroying_ = true;
    // OnDisable and routine stops for the whole subtree, then OnDestroy.
    obj->UpdateActiveInHierarchy(false);
    // Collected once and walked twice, so every behaviour is off the lists and its routines are
    // cancelled before the first OnDestroy runs.
    std::vector<Behaviour*> all;
    obj->GetComponentsInChildren<Behaviour>(all, true);
    for (Behaviour* b : all) {
        if (b->listed_) UnlistBehaviour(b);
        StopRoutinesOf(b);
    }
    // A behaviour that never awoke gets no OnDestroy.
    for (Behaviour* b : all)
        if (b->awoken_) b->OnDestroy();
    // The object is looked up only after the hooks have run, because they may have changed the
    // list.
    auto& list = obj->parent_ ? obj->parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [obj](auto& p) { return p.get() == obj; });
    if (it != list.end()) {
        // Moved out before the erase, so the object dies at the end of this block, when the list
        // no longer contains it and the revision has been bumped.
        std::unique_ptr<GameObject> dying = std::move(*it);
        list.erase(it);
        // Answers cached against the structure may hold pointers into what goes now.
        GameObject::BumpStructureRevision();
    }
}

void Scene::FlushDestroys() {
    // Hooks may queue further destroys while these run, so the loop repeats until both queues are
    // empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // The queue is moved out before the walk, since a hook that appends to it would otherwise
        // invalidate the iteration. Handles are resolved one by one because an earlier removal may
        // have taken a later target with it.
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& h : comps)
            if (Component* c = h.Get(); c && c->gameObject())
                c->gameObject()->RemoveComponentNow(c);
        // Taken after the components are done, so objects queued by their removal are handled in
        // this same round.
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& h : objs)
            if (GameObject* o = h.Get()) DestroyNow(o);
    }
}

void Scene::Clear() {
    clearing_ = true;
    FlushDestroys();
    // The condition is tested afresh each round, so root objects that teardown hooks create are
    // destroyed as well.
    while (!roots_.empty()) {
        DestroyNow(roots_.back().get());
        FlushDestroys();
    }
    clearing_ = false;
}

void Scene::ListBehaviour(Behaviour* b) {
    b->listed_ = true;
    b->listIndex_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(b);
    // Start is owed only once: a behaviour that is disabled and enabled again after starting is
    // listed but not queued.
    if (!b->started_) pendingStart_.emplace_back(b);
}

// Leaves a null hole instead of erasing, because a Tick loop may be walking behaviours_ by index.
// CompactLists closes the holes later.
void Scene::UnlistBehaviour(Behaviour* b) {
    if (!b->listed_) return;
    if (b->listIndex_ >= 0 && b->listIndex_ < static_cast<int>(behaviours_.size()) &&
        behaviours_[b->listIndex_] == b)
        behaviours_[b->listIndex_] = nullptr;
    b->listed_ = false;
    b->listIndex_ = -1;
    listsDirty_ = true;
}

// Closes the holes while keeping the order: [A, null, C] becomes [A, C] and C's listIndex_ goes
// from 2 to 1. It must not run inside a loop over behaviours_, since entries would shift under the
// index.
void Scene::CompactLists() {
    if (!listsDirty_) return;
    size_t w = 0;
    for (size_t r = 0; r < behaviours_.size(); ++r) {
        if (!behaviours_[r]) continue;
        behaviours_[w] = behaviours_[r];
        behaviours_[w]->listIndex_ = static_cast<int>(w);
        ++w;
    }
    behaviours_.resize(w);
    listsDirty_ = false;
}

int Scene::AddSystem(SystemPhase phase, System fn) {
    int id = nextSystemId_++;
    systems_.push_back({id, phase, std::move(fn)});
    return id;
}

// Only empties the function; RunSystems erases the entry after its pass, so removal from within a
// running system does not shift the others.
void Scene::RemoveSystem(int id) {
    for (auto& s : systems_)
        if (s.id == id) s.fn = nullptr;
}

void Scene::RunSystems(SystemPhase phase) {
    // Walks by index and reads the size anew each time, because a system may add another and
    // reallocate the vector. One added for this same phase still runs in this pass.
    for (size_t i = 0; i < systems_.size(); ++i)
        if (systems_[i].phase == phase && systems_[i].fn) {
            auto fn = systems_[i].fn;  // the system may remove itself
            fn();
        }
    std::erase_if(systems_, [](const SystemEntry& s) { return !s.fn; });
}

void Scene::SetApplicationPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    if (!paused) lastNow_ = clock_->Now();  // the time spent in the background does not count
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (Behaviour* b = behaviours_[i]) b->OnApplicationPause(paused);
}

// --- Routines ---

RoutineRef Scene::StartRoutineOwned(Routine routine, Behaviour* owner) {
    // Takes the frame out of the Routine, whose destructor would otherwise destroy it on return.
    // From here SweepRoutines or the scene's destructor destroys it.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto state = std::make_shared<RoutineState>();
    state->root = h;
    state->leaf = h;
    state->owner = owner;
    if (owner) state->ownerLife = owner->Life();
    // Must be set before the first Resume: Suspend finds the state through the promise and refuses
    // to record a wait without it.
    h.promise().state = state.get();
    routines_.push_back(state);
    Resume(state);
    return RoutineRef(state);
}

void Scene::Suspend(std::coroutine_handle<Routine::promise_type> h, WaitKind kind) {
    RoutineState* s = h.promise().state;
    if (!s) {
        LogError("a routine waited without being started; it will never resume");
        return;
    }
    // h may be a nested routine's frame. Storing it as the leaf lets Resume continue the innermost
    // wait directly instead of going through the root.
    s->leaf = h;
    s->kind = kind;
    s->suspendFrame = frameCount_;
    s->waitSerial = ++waitSerial_;
}

void Scene::Resume(const std::shared_ptr<RoutineState>& s) {
    if (s->cancelled || s->done) return;
    if (s->owner) {
        // The life token is tested first because owner may already point to a destroyed behaviour.
        // A routine whose object is inactive is cancelled for good, not paused.
        if (!s->ownerLife->alive || !s->owner->gameObject() ||
            !s->owner->gameObject()->activeInHierarchy()) {
            s->cancelled = true;
            return;
        }
    }
    Scene* saved = gCurrent;
    gCurrent = this;
    // The old wait is cleared before resuming, since the coroutine records its next wait from
    // inside resume(); clearing afterwards would wipe that out.
    s->kind = WaitKind::None;
    s->until = nullptr;
    // While this is set, SweepRoutines will not destroy the frame and ResumeWaiting will not pick
    // it, even if the routine's own code cancels it or triggers either call.
    s->running = true;
    s->leaf.resume();
    s->running = false;
    gCurrent = saved;
}

// Only marks them. A routine may be stopping its own owner at this moment, so its frame has to
// survive until SweepRoutines.
void Scene::StopRoutinesOf(Behaviour* owner) {
    for (auto& s : routines_)
        if (s->owner == owner) s->cancelled = true;
}

void Scene::ResumeWaiting(WaitKind kind) {
    const unsigned long long phaseStart = waitSerial_;
    // Snapshot: routines started or re-suspended during this phase wait for the next one.
    std::vector<std::shared_ptr<RoutineState>> due;
    for (auto& s : routines_) {
        if (s->cancelled || s->done || s->running || s->waitSerial > phaseStart) continue;
        bool match = false;
        switch (kind) {
            case WaitKind::NextFrame:
                // One phase resumes frame, seconds and condition waits alike.
                if (s->suspendFrame >= frameCount_) break;
                // The frame check above has already passed: a wait recorded in frame 5 is skipped
                // in frame 5's phase and resumed in frame 6's at the earliest.
                if (s->kind == WaitKind::NextFrame) match = true;
                if (s->kind == WaitKind::Seconds) match = time_ >= s->wakeTime;
                if (s->kind == WaitKind::Until) match = true;  // predicate tested below, in order
                break;
            case WaitKind::FixedStep:
            case WaitKind::EndOfFrame:
                match = s->kind == kind;
                break;
            default:
                break;
        }
        if (match) due.push_back(s);
    }
    for (auto& s : due) {
        if (s->kind == WaitKind::Until) {
            bool ready = true;
            try {
                // A condition that is not set counts as met. An exception ends only this routine;
                // the rest of the snapshot still runs.
                ready = !s->until || s->until();
            } catch (...) {
                LogError("a routine's wait condition failed; the routine is stopped");
                s->cancelled = true;
                continue;
            }
            // Nothing is changed on the way out, so the same condition is tested again in the next
            // frame's phase.
            if (!ready) continue;
        }
        Resume(s);
    }
}

void Scene::SweepRoutines() {
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) {
        if ((s->done || s->cancelled) && !s->running) {
            // Destroying a suspended frame runs the destructors of its locals, including any
            // nested routines it holds.
            if (s->root) s->root.destroy();
            s->root = {};
            return true;
        }
        return false;
    });
}

// Tells when the scene next has something to do. With a routine due at 3.5 and a wake at 2.0, at
// is 2.0; with neither it is infinity. everyFrame is set when a wait has no known time.
Scene::Due Scene::NextDue() {
    Due due;
    due.at = std::numeric_limits<double>::infinity();
    for (const auto& s : routines_) {
        if (s->cancelled || s->done) continue;
        switch (s->kind) {
            case WaitKind::Seconds:
                due.at = std::min(due.at, s->wakeTime);
                break;
            case WaitKind::NextFrame:
            case WaitKind::FixedStep:
            case WaitKind::EndOfFrame:
            case WaitKind::Until:
                due.everyFrame = true;
                break;
            default:
                break;
        }
    }
    std::erase_if(wakes_, [this](double t) { return t <= time_; });
    for (const double t : wakes_) due.at = std::min(due.at, t);
    return due;
}

void Scene::WakeAt(double t) {
    // A time already reached needs no wake, and an exact repeat is dropped. Entries only shape the
    // answer of NextDue; they run nothing themselves.
    if (t <= time_) return;
    for (const double w : wakes_)
        if (w == t) return;
    wakes_.push_back(t);
}

// --- The frame ---

void Scene::Tick() {
    Scene* saved = gCurrent;
    gCurrent = this;

    double now = clock_->Now();
    // A clock that steps backwards gives a delta of zero, never a negative one.
    double raw = std::max(0.0, now - lastNow_);
    lastNow_ = now;
    if (paused_) raw = 0;
    // Time beyond the cap is lost, not caught up later: with a maximum of 0.1, a two-second stall
    // moves game time by 0.1.
    deltaTime_ = static_cast<float>(std::min<double>(raw, maximumDeltaTime));
    time_ += deltaTime_;
    ++frameCount_;

    // 1. Input.
    RunSystems(SystemPhase::Input);
    // A queued key is down for exactly one frame. The hand-over follows the input systems, so a
    // key they queue counts in this same frame.
    backKeyDown_ = backKeyQueued_;
    backKeyQueued_ = false;
    undoKeyDown_ = undoKeyQueued_;
    undoKeyQueued_ = false;
    // After the swap the queue holds last frame's shortcuts, which the clear then drops.
    shortcutsDown_.swap(shortcutsQueued_);
    shortcutsQueued_.clear();
    // Keys no input system took, and those one left, are down for this frame.
    keysDown_ = std::move(keysLeft_);
    keysLeft_.clear();
    keysDown_.insert(keysDown_.end(), keysQueued_.begin(), keysQueued_.end());
    keysQueued_.clear();

    // 2. Start, Update, LateUpdate.
    if (!pendingStart_.empty()) {
        // Moved out first, so a behaviour enabled by someone's Start lands in a fresh queue and
        // starts in the next frame.
        auto starting = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& h : starting) {
            Behaviour* b = h.Get();
            // A behaviour disabled and enabled before its first frame is queued twice; the second
            // entry is skipped here.
            if (!b || b->started_) continue;
            if (!b->listed_) continue;  // re-queued when it is enabled again
            b->started_ = true;
            b->Start();
        }
    }
    // The count is fixed at the start of the pass and the index survives a reallocation when
    // behaviours are added. Holes left by UnlistBehaviour are skipped.
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i)
        if (Behaviour* b = behaviours_[i]; b && b->started_) b->Update();
    RunSystems(SystemPhase::Update);
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i)
        if (Behaviour* b = behaviours_[i]; b && b->started_) b->LateUpdate();
    RunSystems(SystemPhase::LateUpdate);

    // 3. Routines waiting for the frame.
    ResumeWaiting(WaitKind::NextFrame);

    // 4. Fixed steps.
    accumulator_ += deltaTime_;
    // A small tolerance keeps 1/50 s frames from losing steps to rounding.
    constexpr double kEpsilon = 1e-9;
    // With a step of 0.02 and 0.05 accumulated, two steps run and about 0.01 carries over to the
    // next frame.
    while (accumulator_ + kEpsilon >= kFixedDeltaTime) {
        accumulator_ -= kFixedDeltaTime;
        ++fixedStepCount_;
        for (size_t i = 0, n = behaviours_.size(); i < n; ++i)
            if (Behaviour* b = behaviours_[i]; b && b->started_) b->FixedUpdate();
        ResumeWaiting(WaitKind::FixedStep);
    }
    // The tolerance can let a step run slightly early and leave a tiny negative remainder, which
    // is dropped here.
    if (accumulator_ < 0) accumulator_ = 0;

    // 5. End of frame.
    ResumeWaiting(WaitKind::EndOfFrame);
    SweepRoutines();

    // 6. Deferred destroys.
    FlushDestroys();
    // The first sweep frees routines that ended during the frame; this one frees those cancelled
    // by the destroys just made.
    SweepRoutines();
    CompactLists();

    // 7. Draw.
    RunSystems(SystemPhase::Draw);
    std::erase_if(wakes_, [this](double t) { return t <= time_; });

    gCurrent = saved;
}

// Without a current scene, these functions answer zero instead of failing.
float Time::deltaTime() {
    return Scene::Current() ? Scene::Current()->deltaTime() : 0.0f;
}
double Time::time() {
    return Scene::Current() ? Scene::Current()->time() : 0.0;
}
long long Time::frameCount() {
    return Scene::Current() ? Scene::Current()->frameCount() : 0;
}

}  // namespace engine
