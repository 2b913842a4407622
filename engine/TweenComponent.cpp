// Tween components: forward and backward play of a factor, applied by each kind of component.
#include "engine/TweenComponent.h"

#include <algorithm>
#include <cmath>

#include "engine/Motion.h"
#include "engine/Scene.h"
#include "engine/ScreenActivity.h"

namespace engine {

// Moves a factor between 0 and 1 and hands its eased value to the subclass through OnSample. Play
// sets direction and delay but leaves the factor alone, so a reversal midway carries on from the
// current point. Update spends the delay first, then steps the factor, applies the style and
// samples. With neither duration nor delay, Play runs Update itself, so the new value is in place
// before it returns.
void TweenComponent::Play(bool forward) {
    mForward = forward;
    mPlaying = true;
    NoteScreenActivity();
    mDelayLeft = std::max(0.0f, delay);
    if (duration <= 0 && mDelayLeft <= 0) Update();
}

void TweenComponent::ResetToBeginning() {
    mPlaying = false;
    Sample(0);
}

void TweenComponent::Sample(float factor) {
    mFactor = std::clamp(factor, 0.0f, 1.0f);
    OnSample(Evaluate(ease, mFactor));
}

void TweenComponent::Update() {
    if (!mPlaying) return;
    float dt = Time::deltaTime();
    if (mDelayLeft > 0) {
        const float used = std::min(mDelayLeft, dt);
        mDelayLeft -= used;
        dt -= used;
        if (mDelayLeft > 0) {
            // Nothing moves until the delay is over: a still screen that sleeps wakes for it.
            if (Scene* scene = Scene::Current()) scene->WakeAt(scene->time() + mDelayLeft);
            return;
        }
    }
    // Reduced motion: a move or scale that plays once is short, one that repeats stands still.
    if (IsMotion() && ReducedMotion() && style != Style::Once) return;
    const float length = IsMotion() ? MotionSeconds(duration) : duration;
    const float step = length <= 0 ? 1.0f : dt / length;
    float next = mFactor + (mForward ? step : -step);
    bool finished = false;
    switch (style) {
        case Style::Once:
            if (mForward ? next >= 1.0f : next <= 0.0f) {
                next = std::clamp(next, 0.0f, 1.0f);
                finished = true;
            }
            break;
        case Style::Loop:
            next = next - std::floor(next);
            break;
        case Style::PingPong:
            if (next > 1.0f) {
                next = 2.0f - next;
                mForward = false;
            } else if (next < 0.0f) {
                next = -next;
                mForward = true;
            }
            next = std::clamp(next, 0.0f, 1.0f);
            break;
    }
    Sample(next);
    if (finished) {
        mPlaying = false;
        if (onFinished) {
            auto cb = onFinished;  // the callback may replace itself
            cb();
        }
    }
}

void TweenPosition::OnSample(float eased) {
    if (gameObject() != nullptr) gameObject()->SetLocalPosition(from + (to - from) * eased);
}

void TweenScale::OnSample(float eased) {
    if (gameObject() != nullptr) gameObject()->rect().localScale = from + (to - from) * eased;
}

void TweenValue::OnSample(float eased) {
    if (apply) apply(from + (to - from) * eased);
}

}  // namespace engine
