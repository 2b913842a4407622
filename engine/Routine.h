// Frame-stepped routines: C++20 coroutines that wait for frames, seconds, fixed steps or each
// other.
//
//   engine::Routine Blink(Image* img) {
//       co_await engine::Seconds{0.5f};
//       img->SetActive(false);
//       co_await engine::NextFrame{};
//   }
//   behaviour->StartRoutine(Blink(img));
//
// A started routine runs at once up to its first wait. It belongs to the behaviour that started
// it and is dropped (its frame destroyed, never resumed) when that behaviour's object is
// deactivated or destroyed. Awaiting another Routine runs it inside this one and continues when
// it finishes.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Behaviour;
struct RoutineState;

enum class WaitKind { None, NextFrame, Seconds, FixedStep, EndOfFrame, Until };

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool Valid() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, {}); }

    // Awaiting a routine from another routine.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && noexcept { return Awaiter{h_}; }
    Awaiter operator co_await() & noexcept { return Awaiter{h_}; }

private:
    Handle h_;
};

// Shared by every frame of one started routine chain; the scheduler owns it.
struct RoutineState {
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost frame that is waiting
    WaitKind kind = WaitKind::None;
    double wakeTime = 0;
    long long suspendFrame = -1;
    unsigned long long waitSerial = 0;  // orders waits against the phase that resumes them
    std::function<bool()> until;
    Behaviour* owner = nullptr;  // null for routines started on the scene itself
    std::shared_ptr<struct LifeToken> ownerLife;
    bool done = false;
    bool cancelled = false;
    bool running = false;
};

// Waits until the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the end of the current frame (after the fixed steps, before deferred destroys).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits for the given game time (scaled, paused time excluded); at least one frame.
struct Seconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until just after the next fixed simulation step.
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits, a frame at a time, until the predicate holds (checked in the routine phase). This is the
// hook for asynchronous work such as web requests:
//
//   auto done = [req] { return req->Done(); };
//   co_await engine::WaitUntil{done};
//
// Name a lambda that captures anything with a destructor (a shared_ptr, a string) before awaiting:
// GCC 12 destroys a closure temporary that appears inside a co_await expression twice.
//
// The awaiter is deliberately trivially copyable and trivially destructible: GCC 12 may keep a
// bitwise copy of an awaiter temporary in the coroutine frame and destroy both, which would free
// an owning member twice. The predicate therefore lives on the heap behind a plain pointer, and
// ownership passes to the scheduler (or is released) before the awaiter can be copied or dropped.
struct WaitUntil {
    template <class F>
    explicit WaitUntil(F&& predicate)
        : predicate_(new std::function<bool()>(std::forward<F>(predicate))) {}
    bool await_ready();
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept;
    void await_resume() const noexcept {}

private:
    std::function<bool()>* predicate_;
};

// A reference to a started routine, to stop it early. Reads as finished once it is gone.
class RoutineRef {
public:
    RoutineRef() = default;
    explicit RoutineRef(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool Running() const {
        auto s = state_.lock();
        return s && !s->done && !s->cancelled;
    }
    void Stop() {
        if (auto s = state_.lock()) s->cancelled = true;
    }

private:
    std::weak_ptr<RoutineState> state_;
};

}  // namespace engine
