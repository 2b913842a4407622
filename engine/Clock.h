// Clocks the frame loop reads: real time in the game, virtual time in tests and tools.
#pragma once

#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary origin; never decreases.
    virtual double Now() const = 0;
};

class RealClock final : public Clock {
public:
    double Now() const override {
        using namespace std::chrono;
        if (pinned_) return pinnedAt_;
        return duration<double>(steady_clock::now() - start_).count();
    }
    // Until Unpin, Now() answers t (a time this clock has already shown): a loop that runs a
    // frame late gives it the time it was due.
    void Pin(double t) {
        pinned_ = true;
        pinnedAt_ = t;
    }
    void Unpin() { pinned_ = false; }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    bool pinned_ = false;
    double pinnedAt_ = 0;
};

class VirtualClock final : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
};

}  // namespace engine
