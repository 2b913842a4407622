// Tweens: timed moves and scales of scene objects with easing curves and completion callbacks.
//
//   engine::Tween::MoveLocalX(tile, 136, 0.3f, engine::Ease::InSine)
//       .OnComplete([tile] { ... });
//
// Tweens of the current scene advance once per frame in the scene's Update systems, by the
// frame's game time. A tween made during frame f first advances in frame f + 1. Its start value
// is read when it first advances (after its delay), so a position set in the same frame counts.
// A tween whose target object is destroyed ends silently; its callback is not called.
#pragma once

#include <functional>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

enum class Ease { Linear, InSine, InCirc, OutSine };

// The eased fraction for a linear fraction t in [0, 1].
float Evaluate(Ease ease, float t);

struct TweenState;

// A reference to a started tween; reads as finished once the tween has ended or been killed.
class TweenRef {
public:
    TweenRef() = default;
    explicit TweenRef(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

    bool Running() const;
    // Stops the tween where it is; its callback is not called.
    void Kill();
    // Sets the completion callback (called once, when the tween reaches its end value).
    TweenRef& OnComplete(std::function<void()> callback);
    TweenRef& SetDelay(float seconds);

private:
    std::weak_ptr<TweenState> state_;
};

struct Tween {
    // Local position (the pivot's position in the parent), both axes or one.
    static TweenRef MoveLocal(GameObject* target, Vec2 to, float duration,
                              Ease ease = Ease::Linear);
    static TweenRef MoveLocalX(GameObject* target, float to, float duration,
                               Ease ease = Ease::Linear);
    static TweenRef MoveLocalY(GameObject* target, float to, float duration,
                               Ease ease = Ease::Linear);
    // Local scale on both axes.
    static TweenRef Scale(GameObject* target, Vec2 to, float duration, Ease ease = Ease::Linear);
    // A value from `from` to `to`, handed to apply every frame; ends with the target (when set).
    static TweenRef Value(GameObject* target, float from, float to, float duration, Ease ease,
                          std::function<void(float)> apply);

    // Kills every tween of target (none of their callbacks run).
    static void KillAll(GameObject* target);
    // Tweens still running in the current scene.
    static size_t RunningCount();
};

}  // namespace engine
