// The reduced-motion setting: with it on, tweens that move or scale (a tile's flight, a dialog's
// entry, a layer coming in) last no longer than a short fade; fades and the game's timing are as
// they are. Main thread.
#pragma once

#include <algorithm>

namespace engine {

inline bool gReducedMotion = false;
// The longest a moving or scaling tween lasts with reduced motion on, in seconds.
inline constexpr float kReducedMotionSeconds = 0.1f;

inline void SetReducedMotion(bool on) {
    gReducedMotion = on;
}
inline bool ReducedMotion() {
    return gReducedMotion;
}
// The length a moving or scaling tween of `seconds` plays for.
inline float MotionSeconds(float seconds) {
    return gReducedMotion ? std::min(seconds, kReducedMotionSeconds) : seconds;
}

}  // namespace engine
