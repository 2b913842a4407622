// Tweens and tween components: timing, easing, callbacks, chaining and target lifetime.
#include "engine/Tween.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/TestHost.h"
#include "engine/TweenComponent.h"

using namespace engine;

namespace {

// Easing curves are checked against their formulas first, then running tweens and tween components
// are advanced in fixed frames of 0.05 s. Durations are multiples of that frame, so the value
// after each Step can be worked out by hand: a 0.2 s tween is a quarter done after one frame. A
// tween is made by a static call and moves only when the host steps. A component stays on its
// object and can be replayed, reversed or looped.
constexpr float kPi = 3.14159265f;

TEST(EaseTest, CurvesMatchTheirFormulas) {
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        EXPECT_NEAR(Evaluate(Ease::Linear, t), t, 1e-6f);
        EXPECT_NEAR(Evaluate(Ease::InSine, t), 1 - std::cos(t * kPi / 2), 1e-5f);
        EXPECT_NEAR(Evaluate(Ease::OutSine, t), std::sin(t * kPi / 2), 1e-5f);
        EXPECT_NEAR(Evaluate(Ease::InCirc, t), 1 - std::sqrt(1 - t * t), 1e-5f);
    }
    // For 2 the formula would take the square root of 1 - 4 = -3, which is not a number, so input
    // past the end has to give the end value.
    EXPECT_EQ(Evaluate(Ease::InCirc, 2.0f), 1.0f);
}

class TweenTest : public ::testing::Test {
protected:
    TestHost host;
    // Frames of 0.05 s keep the arithmetic exact enough to reason about.
    static constexpr double kDt = 0.05;
};

TEST_F(TweenTest, MoveOnOneAxisEasesAndCallsBackOnce) {
    auto* go = GameObject::Create("T");
    go->SetLocalPosition({10, 20});
    int done = 0;
    Tween::MoveLocalX(go, 110, 0.2f, Ease::InSine).OnComplete([&] { ++done; });
    host.Step(1, kDt);  // the tween's first frame
    EXPECT_NEAR(go->LocalPosition().x, 10 + 100 * Evaluate(Ease::InSine, 0.25f), 1e-3f);
    EXPECT_FLOAT_EQ(go->LocalPosition().y, 20);
    host.Step(2, kDt);
    // Three frames make 0.15 s of 0.2 s, so the callback must still be waiting. The fourth frame
    // lands on the target and fires it.
    EXPECT_EQ(done, 0);
    host.Step(1, kDt);
    EXPECT_FLOAT_EQ(go->LocalPosition().x, 110);
    EXPECT_EQ(done, 1);
    host.Step(3, kDt);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::RunningCount(), 0u);
}

TEST_F(TweenTest, AxesAndScaleRunSideBySide) {
    auto* go = GameObject::Create("T");
    Tween::MoveLocalX(go, 100, 0.1f);
    Tween::MoveLocalY(go, -50, 0.2f);
    Tween::Scale(go, {2, 2}, 0.2f);
    host.Step(4, kDt);
    // The x tween ends after two frames and its value must hold while y and scale run on, so a
    // tween for one axis may not write the other.
    EXPECT_EQ(go->LocalPosition(), Vec2(100, -50));
    EXPECT_EQ(go->rect().localScale, Vec2(2, 2));
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenFirstAdvances) {
    auto* go = GameObject::Create("T");
    Tween::MoveLocal(go, {100, 100}, 0.1f);
    go->SetLocalPosition({50, 50});  // set after the tween was made, in the same frame
    host.Step(1, kDt);
    // Halfway from 50 to 100 is 75. A start value taken when the tween was made would be 0 and
    // give 50.
    EXPECT_EQ(go->LocalPosition(), Vec2(75, 75));
}

TEST_F(TweenTest, CompletionCanChainAnotherTweenWhichStartsNextFrame) {
    auto* go = GameObject::Create("T");
    bool second = false;
    Tween::MoveLocalX(go, 10, 0.05f).OnComplete([&] {
        Tween::MoveLocalX(go, 20, 0.1f).OnComplete([&] { second = true; });
    });
    host.Step(1, kDt);
    EXPECT_FLOAT_EQ(go->LocalPosition().x, 10);
    host.Step(1, kDt);
    // The second tween starts from 10 and covers half of its 0.1 s in this frame, giving 15. Had
    // it also advanced in the frame that created it, x would have passed 10 one Step earlier.
    EXPECT_FLOAT_EQ(go->LocalPosition().x, 15);
    host.Step(1, kDt);
    EXPECT_TRUE(second);
}

TEST_F(TweenTest, DelayHoldsTheStart) {
    auto* go = GameObject::Create("T");
    Tween::MoveLocalX(go, 100, 0.1f).SetDelay(0.1f);
    host.Step(2, kDt);
    // Two frames use up the 0.1 s delay exactly, so the third is the first to move the object, by
    // half the distance.
    EXPECT_FLOAT_EQ(go->LocalPosition().x, 0);
    host.Step(1, kDt);
    EXPECT_FLOAT_EQ(go->LocalPosition().x, 50);
}

TEST_F(TweenTest, DestroyedTargetOrKilledTweenEndsWithoutCallback) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    bool calledA = false, calledB = false;
    Tween::MoveLocalX(a, 100, 0.1f).OnComplete([&] { calledA = true; });
    TweenRef refB = Tween::MoveLocalX(b, 100, 0.1f).OnComplete([&] { calledB = true; });
    host.Step(1, kDt);
    GameObject::Destroy(a);
    refB.Kill();
    // Kill takes effect at once, without waiting for a frame.
    EXPECT_FALSE(refB.Running());
    host.Step(4, kDt);
    EXPECT_FALSE(calledA);
    EXPECT_FALSE(calledB);
    // One frame had moved b halfway before the kill. It stays at 50, neither jumping to the end
    // nor going back to the start.
    EXPECT_FLOAT_EQ(b->LocalPosition().x, 50);
}

TEST_F(TweenTest, KillAllStopsOnlyThatObjectsTweens) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    Tween::MoveLocalX(a, 100, 0.1f);
    Tween::Scale(a, {3, 3}, 0.1f);
    Tween::MoveLocalX(b, 100, 0.1f);
    Tween::KillAll(a);
    host.Step(3, kDt);
    EXPECT_FLOAT_EQ(a->LocalPosition().x, 0);
    EXPECT_FLOAT_EQ(b->LocalPosition().x, 100);
}

TEST_F(TweenTest, ValueTweenFeedsItsSetter) {
    float seen = -1;
    // The target is null, so this tween belongs to no object and its only output is the setter:
    // halfway from 2 to 4 is 3.
    Tween::Value(nullptr, 2, 4, 0.1f, Ease::Linear, [&](float v) { seen = v; });
    host.Step(1, kDt);
    EXPECT_FLOAT_EQ(seen, 3);
}

TEST(TweenSceneTest, EachSceneAdvancesItsOwnTweens) {
    auto first = std::make_unique<TestHost>();
    auto* go = GameObject::Create("T");
    Tween::MoveLocalX(go, 100, 10.0f);
    // The first scene must be gone before the second host is made. Its 10 s tween is still running
    // then, and go may not be used after this line.
    first.reset();  // the scene and its tweens go away together
    TestHost second;
    auto* other = GameObject::Create("U");
    Tween::MoveLocalX(other, 100, 0.05f);
    second.Step(1, 0.05);
    EXPECT_FLOAT_EQ(other->LocalPosition().x, 100);
}

class TweenComponentTest : public TweenTest {
protected:
    // The end points are set before the frame that runs Start. That frame does not begin playback,
    // so each test starts with the object at y = 0 and calls PlayForward itself. Linear motion
    // then covers 25 units a frame.
    void SetUp() override {
        go = GameObject::Create("Panel");
        tween = go->AddComponent<TweenPosition>();
        tween->from = {0, 0};
        tween->to = {0, 100};
        tween->duration = 0.2f;
        host.Step(1, kDt);  // Start runs
    }
    GameObject* go = nullptr;
    TweenPosition* tween = nullptr;
};

TEST_F(TweenComponentTest, ForwardThenBackwardsWithFinishCallbacks) {
    int finished = 0;
    tween->onFinished = [&] { ++finished; };
    tween->PlayForward();
    host.Step(2, kDt);
    EXPECT_NEAR(go->LocalPosition().y, 50, 1e-3f);
    host.Step(2, kDt);
    EXPECT_FLOAT_EQ(go->LocalPosition().y, 100);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tween->playing());
    tween->PlayReverse();
    host.Step(4, kDt);
    EXPECT_FLOAT_EQ(go->LocalPosition().y, 0);
    // Arriving back at the start counts as a finish as well, so the same callback runs a second
    // time.
    EXPECT_EQ(finished, 2);
}

TEST_F(TweenComponentTest, ReversingMidwayTakesTheRemainingPart) {
    tween->PlayForward();
    host.Step(2, kDt);
    tween->PlayReverse();
    // Two frames forward reach 50, so two frames back are enough. A reverse that began from the
    // far end would need four.
    host.Step(2, kDt);
    EXPECT_FLOAT_EQ(go->LocalPosition().y, 0);
    EXPECT_FALSE(tween->playing());
}

TEST_F(TweenComponentTest, DelayAndEasing) {
    tween->delay = 0.1f;
    tween->ease = Ease::OutSine;
    tween->PlayForward();
    host.Step(2, kDt);
    EXPECT_FLOAT_EQ(go->LocalPosition().y, 0);
    host.Step(1, kDt);
    // The delay takes two frames, and the third is a quarter of the duration: 100 * sin(pi / 8),
    // about 38.3.
    EXPECT_NEAR(go->LocalPosition().y, 100 * Evaluate(Ease::OutSine, 0.25f), 1e-3f);
}

TEST_F(TweenComponentTest, LoopAndPingPongKeepPlaying) {
    tween->style = TweenComponent::Style::PingPong;
    tween->PlayForward();
    host.Step(5, kDt);  // 0.25 s: up to the end and 0.05 s back
    EXPECT_NEAR(go->LocalPosition().y, 75, 1e-3f);
    EXPECT_TRUE(tween->playing());
    tween->style = TweenComponent::Style::Loop;
    // The ping-pong run stopped at 75 on its way back. Without the reset the loop would not start
    // from zero, and the expected number below would not hold.
    tween->ResetToBeginning();
    tween->PlayForward();
    host.Step(5, kDt);
    // 0.25 s wraps round the 0.2 s duration, leaving 0.05 s, or a quarter of the way.
    EXPECT_NEAR(go->LocalPosition().y, 25, 1e-3f);
}

}  // namespace
