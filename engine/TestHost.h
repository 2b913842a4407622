// A headless host for tests and tools: a scene on a virtual clock, stepped by frames or seconds.
#pragma once

#include <functional>
#include <string_view>

#include "engine/Clock.h"
#include "engine/Scene.h"

namespace engine {

class TestHost {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    TestHost() : clock_(new VirtualClock()), scene_(std::unique_ptr<Clock>(clock_)) {}

    Scene& scene() { return scene_; }
    VirtualClock& clock() { return *clock_; }

    // Advances the clock by dt and runs one frame, n times.
    void Step(int frames = 1, double dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            clock_->Advance(dt);
            scene_.Tick();
        }
    }
    // Runs whole frames of dt until at least `seconds` of clock time have passed.
    void StepSeconds(double seconds, double dt = kFrame) {
        const double end = clock_->Now() + seconds - 1e-9;
        while (clock_->Now() < end) Step(1, dt);
    }
    // Steps frames until pred holds or maxSeconds pass; returns whether it held.
    bool StepUntil(const std::function<bool()>& pred, double maxSeconds = 10, double dt = kFrame) {
        const double end = clock_->Now() + maxSeconds;
        while (!pred()) {
            if (clock_->Now() >= end) return false;
            Step(1, dt);
        }
        return true;
    }

    void PressBack() { scene_.PressBackKey(); }
    void PressUndo() { scene_.PressUndoKey(); }
    void PressShortcut(char key) { scene_.PressShortcut(key); }
    void Pause(bool paused) { scene_.SetApplicationPaused(paused); }

    GameObject* Find(std::string_view path) const { return scene_.Find(path); }
    bool IsActive(std::string_view path) const {
        GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }

    // Pointer actions, provided by the UI layer when it is linked (see engine/ui).
    std::function<bool(GameObject*)> tapDriver;
    bool Tap(std::string_view path) {
        GameObject* go = Find(path);
        return go && tapDriver && tapDriver(go);
    }

private:
    VirtualClock* clock_;  // owned by the scene
    Scene scene_;
};

}  // namespace engine
