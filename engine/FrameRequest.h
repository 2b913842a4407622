// Wakes a sleeping frame loop: work finished on another thread (a download, an advert's event, a
// link opened) whose result the main thread takes in its next frames. Any thread may ask.
#pragma once

#include <functional>

namespace engine {

// Asks for frames at once; the loop runs a few ticks before it sleeps again.
void RequestFrames();
// The loop's side: whether frames were asked for since the last call.
bool TakeFrameRequest();
// Set by the loop that sleeps (it wakes its wait from here); empty to remove. Called on the
// asking thread, so it must be thread-safe itself.
void SetFrameRequestHook(std::function<void()> hook);

}  // namespace engine
