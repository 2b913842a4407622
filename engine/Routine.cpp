// Frame-stepped routines: the awaitables' hand-off to the scene's scheduler.
#include "engine/Routine.h"

#include <exception>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

// Connects co_await to the current scene: a wait goes through Scene::Suspend, which records the
// innermost suspended frame for the scheduler to resume later. Awaiting another routine transfers
// control straight to the child; when it ends, final suspend returns the stored continuation, so
// the parent goes on within the same resume. A frame without a continuation is the root, and its
// end marks the state done.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) return p.continuation;
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        LogError(std::string("routine failed: ") + e.what());
    } catch (...) {
        LogError("routine failed with an unknown error");
    }
    // The whole chain is dropped; the scheduler destroys it.
    if (state) state->cancelled = true;
}

// Sharing the state lets a wait inside the child register as the chain's new leaf, so the
// scheduler keeps one entry however deep the nesting goes.
std::coroutine_handle<> Routine::Awaiter::await_suspend(
    std::coroutine_handle<promise_type> parent) noexcept {
    child.promise().state = parent.promise().state;
    child.promise().continuation = parent;
    return child;
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    Scene::Current()->Suspend(h, WaitKind::NextFrame);
}

void EndOfFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    Scene::Current()->Suspend(h, WaitKind::EndOfFrame);
}

void Seconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    Scene* scene = Scene::Current();
    scene->Suspend(h, WaitKind::Seconds);
    if (auto* s = h.promise().state) s->wakeTime = scene->time() + seconds;
}

void FixedStep::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    Scene::Current()->Suspend(h, WaitKind::FixedStep);
}

// A missing or empty predicate counts as ready. A wait that ends here must free the predicate
// itself, because await_suspend, which otherwise takes it over, will not run.
bool WaitUntil::await_ready() {
    bool ready = true;
    try {
        ready = !predicate_ || !*predicate_ || (*predicate_)();
    } catch (...) {
        LogError("a routine's wait condition failed; the wait ends at once");
    }
    if (ready) {
        delete predicate_;
        predicate_ = nullptr;
    }
    return ready;
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    Scene::Current()->Suspend(h, WaitKind::Until);
    if (auto* s = h.promise().state) s->until = std::move(*predicate_);
    delete predicate_;
    predicate_ = nullptr;
}

}  // namespace engine
