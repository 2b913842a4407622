// The frame request flag and the loop's wake hook.
#include "engine/FrameRequest.h"

#include <atomic>
#include <mutex>

namespace engine {
namespace {
std::atomic<bool> gRequested{false};
std::mutex gHookLock;
std::function<void()>& Hook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

// The flag is set before the hook runs, so a loop woken by the hook finds it. The hook runs under
// gHookLock, which is not recursive, so it must not call RequestFrames or SetFrameRequestHook.
void RequestFrames() {
    gRequested.store(true, std::memory_order_release);
    std::lock_guard lock(gHookLock);
    if (Hook()) Hook()();
}

bool TakeFrameRequest() {
    // Reads and clears in one step, so several requests between two calls count as one and none is
    // lost.
    return gRequested.exchange(false, std::memory_order_acq_rel);
}

void SetFrameRequestHook(std::function<void()> hook) {
    std::lock_guard lock(gHookLock);
    Hook() = std::move(hook);
}

}  // namespace engine
