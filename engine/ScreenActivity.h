// A counter that moves when something starts to change the screen by itself: an object shown,
// hidden or destroyed, a tween, an animation clip or a particle emitter started. The window loop
// looks at a still screen only now and then, and at once when this counter moved. Main thread.
#pragma once

#include <cstdint>

namespace engine {

inline std::uint64_t gScreenActivity = 0;

inline std::uint64_t ScreenActivity() {
    return gScreenActivity;
}
inline void NoteScreenActivity() {
    ++gScreenActivity;
}

}  // namespace engine
