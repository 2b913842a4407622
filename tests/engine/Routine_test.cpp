// Routines: waits, nesting, and stopping with their owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/TestHost.h"

using namespace engine;

namespace {

class Owner : public Behaviour {};

Routine CountFrames(int& n) {
    for (;;) {
        co_await NextFrame{};
        ++n;
    }
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child.begin");
    co_await NextFrame{};
    log.push_back("child.end");
}

Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent.begin");
    co_await Child(log);
    log.push_back("parent.after");
    co_await Seconds{1.0f};
    log.push_back("parent.done");
}

Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

struct RoutineTest : ::testing::Test {
    TestHost host;
    Owner* owner = GameObject::Create("O")->AddComponent<Owner>();
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenOncePerFrame) {
    int n = 0;
    owner->StartRoutine(CountFrames(n));
    EXPECT_EQ(n, 0);
    host.Step(3);
    EXPECT_EQ(n, 3);
}

TEST_F(RoutineTest, NestedRoutineContinuesItsParentWhenItEnds) {
    std::vector<std::string> log;
    auto ref = owner->StartRoutine(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent.begin", "child.begin"}));
    host.Step();
    EXPECT_EQ(log.back(), "parent.after");
    host.StepSeconds(0.9);
    EXPECT_EQ(log.back(), "parent.after");
    host.StepSeconds(0.2);
    EXPECT_EQ(log.back(), "parent.done");
    EXPECT_FALSE(ref.Running());
    EXPECT_EQ(host.scene().RoutineCount(), 0u);
}

TEST_F(RoutineTest, StopsWhenItsOwnerIsDeactivatedOrDestroyed) {
    int a = 0, b = 0;
    owner->StartRoutine(CountFrames(a));
    auto* other = GameObject::Create("X")->AddComponent<Owner>();
    other->StartRoutine(CountFrames(b));
    host.Step(2);
    owner->gameObject()->SetActive(false);
    GameObject::Destroy(other->gameObject());
    host.Step(3);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);  // destroyed at the end of the frame it was asked in: that frame still ran
    owner->gameObject()->SetActive(true);
    host.Step(3);
    EXPECT_EQ(a, 2);  // a stopped routine does not come back with its owner
    EXPECT_EQ(host.scene().RoutineCount(), 0u);
}

TEST_F(RoutineTest, RefusedOnAnInactiveOwnerAndStoppableByReference) {
    int n = 0;
    owner->gameObject()->SetActive(false);
    EXPECT_FALSE(owner->StartRoutine(CountFrames(n)).Running());
    owner->gameObject()->SetActive(true);
    auto ref = owner->StartRoutine(CountFrames(n));
    host.Step(2);
    ref.Stop();
    host.Step(2);
    EXPECT_EQ(n, 2);
}

TEST_F(RoutineTest, AFailingRoutineIsDroppedWithoutTakingTheFrameDown) {
    int n = 0;
    owner->StartRoutine(Throws());
    owner->StartRoutine(CountFrames(n));
    host.Step(3);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(host.scene().RoutineCount(), 1u);
}

TEST_F(RoutineTest, WaitUntilResumesOnTheFirstFrameTheConditionHolds) {
    bool ready = false, resumed = false;
    auto body = [](bool& r, bool& out) -> Routine {
        co_await WaitUntil{[&r] { return r; }};
        out = true;
    };
    owner->StartRoutine(body(ready, resumed));
    host.Step(5);
    EXPECT_FALSE(resumed);
    ready = true;
    host.Step();
    EXPECT_TRUE(resumed);
}

// GCC 12 keeps bitwise copies of awaiter temporaries in the frame; an owning member would be
// freed twice. The awaiter must come through with a predicate that owns a shared_ptr.
TEST_F(RoutineTest, WaitUntilWithAnOwningPredicateFreesItOnce) {
    auto flag = std::make_shared<bool>(false);
    int resumed = 0;
    auto body = [](std::shared_ptr<bool> f, int& out) -> Routine {
        auto ready = [f] { return *f; };
        co_await WaitUntil{ready};
        ++out;
        co_await WaitUntil{ready};  // already true: does not wait
        ++out;
    };
    owner->StartRoutine(body(flag, resumed));
    host.Step(3);
    *flag = true;
    host.Step();
    EXPECT_EQ(resumed, 2);
    host.Step();
    EXPECT_EQ(flag.use_count(), 1);
}

// A routine that ends inside the StartRoutine call made by another running routine (no wait, or a
// wait that already holds): it has run to its end when the call returns, reads as finished, and the
// caller goes on to look through and add to the scene's objects safely.
TEST_F(RoutineTest, ARoutineEndingInsideStartRoutineOfARunningRoutineLeavesTheSceneUsable) {
    std::vector<std::string> log;
    auto ends = [](std::vector<std::string>& l, bool wait) -> Routine {
        if (wait) co_await WaitUntil{[] { return true; }};
        for (int i = 0; i < 20; ++i) GameObject::Create("made")->AddComponent<Owner>();
        l.push_back("inner.end");
        co_return;
    };
    auto outer = [](Owner* on, decltype(ends) inner, std::vector<std::string>& l) -> Routine {
        co_await NextFrame{};
        for (bool wait : {false, true}) {
            RoutineRef ref = on->StartRoutine(inner(l, wait));
            l.push_back(ref.Running() ? "inner.running" : "inner.finished");
            auto* fresh = GameObject::Create("fresh")->AddComponent<Owner>();
            fresh->StartRoutine(inner(l, wait));
            l.push_back(std::to_string(Scene::Current()->FindObjectsOfType<Owner>(true).size()));
        }
        co_await NextFrame{};
        l.push_back("outer.end");
    };
    owner->StartRoutine(outer(owner, ends, log));
    host.Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"inner.end", "inner.finished", "inner.end", "42",
                                             "inner.end", "inner.finished", "inner.end", "83",
                                             "outer.end"}));
    EXPECT_EQ(host.scene().RoutineCount(), 0u);
}

}  // namespace
