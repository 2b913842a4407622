// Tweens: one running set per scene, advanced by a system the scene owns.
#include "engine/Tween.h"

#include <tweeny.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/Motion.h"
#include "engine/Scene.h"
#include "engine/ScreenActivity.h"

namespace engine {

// Runs timed changes of position, scale or a plain number. The Tween functions pass their
// arguments to Start, which adds a TweenState to the TweenSet of the target's scene, or of the
// current scene when there is no target. SetOf makes that set on first use and hooks it into the
// scene's Update systems, where Advance steps the tweens through delay, easing and completion. The
// set owns the states and a TweenRef only observes one, so dropping the reference leaves the tween
// running.
float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::InSine:
            return tweeny::easing::sinusoidalInEasing::run(t, 0.0f, 1.0f);
        case Ease::InCirc:
            return tweeny::easing::circularInEasing::run(t, 0.0f, 1.0f);
        case Ease::OutSine:
            return tweeny::easing::sinusoidalOutEasing::run(t, 0.0f, 1.0f);
        case Ease::Linear:
            break;
    }
    return t;
}

enum class TweenKind { Move, MoveX, MoveY, Scale, Value };

struct TweenState {
    TweenKind kind = TweenKind::Value;
    Handle<GameObject> target;
    // Tells a tween that never had a target, which runs on, from one whose target has gone, which
    // must end; the handle reads null in both cases.
    bool hasTarget = false;
    Vec2 from;
    Vec2 to;
    float duration = 0;
    float delay = 0;
    // Counts from the first advance and includes the delay.
    float elapsed = 0;
    Ease ease = Ease::Linear;
    long long madeFrame = 0;
    bool started = false;
    bool done = false;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
};

namespace {

struct TweenSet {
    std::vector<std::shared_ptr<TweenState>> tweens;

    void Advance(float dt, long long frame) {
        // Tweens added by callbacks land at the end and wait for the next frame.
        for (size_t i = 0; i < tweens.size(); ++i) {
            // A callback may start a tween and make the vector reallocate, so the loop goes by
            // index and holds its own pointer rather than a reference into the vector.
            std::shared_ptr<TweenState> s = tweens[i];
            if (s->done || s->madeFrame >= frame) continue;
            Step(*s, dt);
        }
        // Ended tweens leave only after the loop; erasing one from a callback would shift the
        // entries that i still has to visit.
        std::erase_if(tweens, [](const auto& s) { return s->done; });
    }

    // Called once, by the first step past the delay. A Value tween keeps the start given to Start,
    // and its obj may be null.
    static void Begin(TweenState& s, GameObject* obj) {
        s.started = true;
        switch (s.kind) {
            case TweenKind::Move:
            case TweenKind::MoveX:
            case TweenKind::MoveY:
                s.from = obj->LocalPosition();
                break;
            case TweenKind::Scale:
                s.from = obj->rect().localScale;
                break;
            case TweenKind::Value:
                break;
        }
    }

    static void Apply(TweenState& s, GameObject* obj, float f) {
        const Vec2 v = s.from + (s.to - s.from) * f;
        switch (s.kind) {
            case TweenKind::Move:
                obj->SetLocalPosition(v);
                break;
            case TweenKind::MoveX:
                // Takes y as it stands now, so an X and a Y tween can share an object. From (10,
                // 50) with to = (136, 0), v is (73, 25) halfway: 73 is applied and 25 ignored.
                obj->SetLocalPosition({v.x, obj->LocalPosition().y});
                break;
            case TweenKind::MoveY:
                obj->SetLocalPosition({obj->LocalPosition().x, v.y});
                break;
            case TweenKind::Scale:
                obj->rect().localScale = v;
                break;
            case TweenKind::Value:
                if (s.apply) s.apply(v.x);
                break;
        }
    }

    static void Step(TweenState& s, float dt) {
        GameObject* obj = s.target.Get();
        if (s.hasTarget && (obj == nullptr || obj->IsDestroying())) {
            s.done = true;
            return;
        }
        s.elapsed += dt;
        if (s.elapsed < s.delay) return;
        if (!s.started) Begin(s, obj);
        // Time beyond the delay already counts towards the run: delay 0.5, duration 2 and elapsed
        // 1.5 give t = 0.5. A zero duration goes straight to the end value and avoids the
        // division.
        const float t = s.duration <= 0 ? 1.0f : std::min(1.0f, (s.elapsed - s.delay) / s.duration);
        Apply(s, obj, Evaluate(s.ease, t));
        if (t < 1.0f) return;
        s.done = true;
        // Moved out first, so a callback that sets a new OnComplete on its own tween does not
        // replace the function being run. It is empty if apply killed the tween during this last
        // step.
        if (auto cb = std::move(s.onComplete)) cb();
    }
};

// The set of each live scene. The scene's system holds the set, so the set dies with the
// scene and a stale entry reads as expired even when a new scene reuses the address.
std::unordered_map<Scene*, std::weak_ptr<TweenSet>>& Registry() {
    static std::unordered_map<Scene*, std::weak_ptr<TweenSet>> registry;
    return registry;
}

std::shared_ptr<TweenSet> SetOf(Scene* scene, bool create) {
    if (scene == nullptr) return nullptr;
    auto& registry = Registry();
    if (auto it = registry.find(scene); it != registry.end()) {
        if (auto set = it->second.lock()) return set;
        registry.erase(it);
    }
    // KillAll and RunningCount stop here, so asking about a scene without tweens adds no system to
    // it.
    if (!create) return nullptr;
    auto set = std::make_shared<TweenSet>();
    scene->AddSystem(SystemPhase::Update,
                     [set, scene] { set->Advance(scene->deltaTime(), scene->frameCount()); });
    registry[scene] = set;
    return set;
}

TweenRef Start(TweenKind kind, GameObject* target, Vec2 to, float duration, Ease ease,
               std::function<void(float)> apply = {}, Vec2 from = {}) {
    Scene* scene = target != nullptr ? target->scene() : Scene::Current();
    auto set = SetOf(scene, true);
    if (!set) {
        LogWarning("Tween started with no scene; ignored");
        return {};
    }
    auto s = std::make_shared<TweenState>();
    s->kind = kind;
    s->target = Handle<GameObject>(target);
    s->hasTarget = target != nullptr;
    s->to = to;
    s->from = from;
    // Reduced motion shortens what moves or scales; a value tween (a fade, a count) keeps its time.
    const bool motion = kind == TweenKind::Move || kind == TweenKind::MoveX ||
                        kind == TweenKind::MoveY || kind == TweenKind::Scale;
    s->duration = motion ? MotionSeconds(duration) : duration;
    s->ease = ease;
    s->madeFrame = scene->frameCount();
    s->apply = std::move(apply);
    set->tweens.push_back(s);
    NoteScreenActivity();
    return TweenRef(s);
}

}  // namespace

bool TweenRef::Running() const {
    auto s = state_.lock();
    return s && !s->done;
}

void TweenRef::Kill() {
    if (auto s = state_.lock()) {
        s->done = true;
        // Step looks at onComplete even after apply has killed the tween in its final step, so
        // setting done alone would not silence it.
        s->onComplete = nullptr;
    }
}

TweenRef& TweenRef::OnComplete(std::function<void()> callback) {
    // Even a zero-length tween waits for a later frame, so a callback chained onto the call that
    // made it is in time. On a tween that has already ended it is never called.
    if (auto s = state_.lock()) s->onComplete = std::move(callback);
    return *this;
}

TweenRef& TweenRef::SetDelay(float seconds) {
    // Changing the delay in mid-run shifts the progress: at elapsed 0.2 of duration 0.4, a new
    // delay of 0.1 takes t from 0.5 back to 0.25.
    if (auto s = state_.lock()) s->delay = std::max(0.0f, seconds);
    return *this;
}

TweenRef Tween::MoveLocal(GameObject* target, Vec2 to, float duration, Ease ease) {
    // Start accepts a null target for Value tweens, but a move would then read its start position
    // through a null object.
    if (target == nullptr) return {};
    return Start(TweenKind::Move, target, to, duration, ease);
}

TweenRef Tween::MoveLocalX(GameObject* target, float to, float duration, Ease ease) {
    if (target == nullptr) return {};
    return Start(TweenKind::MoveX, target, {to, 0}, duration, ease);
}

TweenRef Tween::MoveLocalY(GameObject* target, float to, float duration, Ease ease) {
    if (target == nullptr) return {};
    return Start(TweenKind::MoveY, target, {0, to}, duration, ease);
}

TweenRef Tween::Scale(GameObject* target, Vec2 to, float duration, Ease ease) {
    if (target == nullptr) return {};
    return Start(TweenKind::Scale, target, to, duration, ease);
}

TweenRef Tween::Value(GameObject* target, float from, float to, float duration, Ease ease,
                      std::function<void(float)> apply) {
    // The number travels in the x of both vectors. With a null target the tween belongs to the
    // current scene and runs until it completes or is killed.
    return Start(TweenKind::Value, target, {to, 0}, duration, ease, std::move(apply), {from, 0});
}

void Tween::KillAll(GameObject* target) {
    if (target == nullptr) return;
    auto set = SetOf(target->scene(), false);
    if (!set) return;
    // Only marks the tweens, because a callback may call this while Advance is walking the same
    // vector; Advance erases them afterwards.
    for (auto& s : set->tweens) {
        if (s->hasTarget && s->target.Get() == target) {
            s->done = true;
            s->onComplete = nullptr;
        }
    }
}

size_t Tween::RunningCount() {
    auto set = SetOf(Scene::Current(), false);
    if (!set) return 0;
    // Killed tweens stay in the set until the next Advance, so the size alone would count too
    // many. Tweens still in their delay are included.
    return static_cast<size_t>(
        std::count_if(set->tweens.begin(), set->tweens.end(), [](auto& s) { return !s->done; }));
}

}  // namespace engine
