// Tween components: a tween set up on an object (as a prefab would) that plays forwards or back.
//
// The component keeps a factor in [0, 1]: forward play runs it towards 1, backwards towards 0,
// each over `duration` seconds after `delay` seconds, through the easing curve. Playing from
// where it stands takes the remaining part of the run. It advances in the behaviour's Update.
#pragma once

#include <functional>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {

class TweenComponent : public Behaviour {
public:
    enum class Style { Once, Loop, PingPong };

    float duration = 0.3f;  // one cycle, seconds
    float delay = 0.0f;     // seconds before each play starts moving
    Ease ease = Ease::Linear;
    Style style = Style::Once;
    // Called each time a Once play reaches its end (either end).
    std::function<void()> onFinished;

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // Jumps to the start (factor 0) or the end (factor 1) and stops.
    void ResetToBeginning();
    void Sample(float factor);
    void Stop() { mPlaying = false; }

    float factor() const { return mFactor; }
    bool playing() const { return mPlaying; }
    bool forward() const { return mForward; }

    void Update() override;

protected:
    // Applies the eased value for `eased` (0 = from, 1 = to).
    virtual void OnSample(float eased) = 0;
    // Whether it moves or scales (shortened by reduced motion, engine/Motion.h).
    virtual bool IsMotion() const { return false; }

private:
    float mFactor = 0;
    float mDelayLeft = 0;
    bool mPlaying = false;
    bool mForward = true;
};

// Local position from `from` to `to`.
class TweenPosition : public TweenComponent {
public:
    Vec2 from;
    Vec2 to;
    const char* TypeName() const override { return "TweenPosition"; }

protected:
    void OnSample(float eased) override;
    bool IsMotion() const override { return true; }
};

// Local scale from `from` to `to`.
class TweenScale : public TweenComponent {
public:
    Vec2 from{1, 1};
    Vec2 to{1, 1};
    const char* TypeName() const override { return "TweenScale"; }

protected:
    void OnSample(float eased) override;
    bool IsMotion() const override { return true; }
};

// Any float, applied through `apply` (alpha of a widget, a fill amount, ...).
class TweenValue : public TweenComponent {
public:
    float from = 0;
    float to = 1;
    std::function<void(float)> apply;
    const char* TypeName() const override { return "TweenValue"; }

protected:
    void OnSample(float eased) override;
};

}  // namespace engine
