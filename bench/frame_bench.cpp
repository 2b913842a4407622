// The frame loop's own cost: one frame with 1,000 components and 100 waiting routines.
#include <benchmark/benchmark.h>

#include "engine/Behaviour.h"
#include "engine/TestHost.h"

namespace {

// Times one frame step over a tree of 100 groups of ten Spinner components, where the first
// component of each group also owns an endless Waiter routine. The routines count into one integer
// by reference, so it has to stay alive while they can still resume.
class Spinner : public engine::Behaviour {
public:
    float angle = 0;
    void Update() override { angle += engine::Time::deltaTime(); }
    void FixedUpdate() override { angle -= 0.001f; }
};

engine::Routine Waiter(int& resumes) {
    for (;;) {
        co_await engine::NextFrame{};
        ++resumes;
        co_await engine::Seconds{0.05f};
        ++resumes;
    }
}

void BM_FrameWithThousandComponents(benchmark::State& state) {
    engine::TestHost host;
    int resumes = 0;
    engine::GameObject* root = engine::GameObject::Create("Root");
    for (int i = 0; i < 100; ++i) {
        engine::GameObject* group = engine::GameObject::Create(std::to_string(i), root);
        for (int j = 0; j < 10; ++j) {
            auto* s = engine::GameObject::Create("S", group)->AddComponent<Spinner>();
            // One component in ten starts a routine, which gives 1,000 spinners and 100 routines.
            if (j == 0) s->StartRoutine(Waiter(resumes));
        }
    }
    // Each component's Start, which comes before its first Update, is over before timing begins.
    host.Step(2);
    for (auto _ : state) {
        host.Step(1);
        benchmark::DoNotOptimize(resumes);
    }
    state.counters["routines"] = static_cast<double>(host.scene().RoutineCount());
}
BENCHMARK(BM_FrameWithThousandComponents)->Unit(benchmark::kMicrosecond);

}  // namespace
