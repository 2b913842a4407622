// The frame loop: order of work inside a frame, lifecycle hooks, fixed steps and deferred destroy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Scene.h"
#include "engine/TestHost.h"

using namespace engine;

namespace {

// These tests drive a TestHost one Step at a time and compare what the scene did with an exact
// list of expected events. Probe and the FrameOrder routine report through Trace, which appends to
// whichever vector gTrace points at, so hooks and routine marks land in one shared order. The
// fixture points gTrace at its own vector before each test, and a test clears it to look at a
// single phase. Later tests check handles, the object tree and the rect transform directly,
// without the trace.
std::vector<std::string>* gTrace = nullptr;
void Trace(std::string s) {
    if (gTrace) gTrace->push_back(std::move(s));
}

// The tag is read when a hook runs, not when the component is made, so a changed tag shows only in
// later entries. The counters go up even while gTrace is null, which lets long runs count steps
// without filling the trace.
class Probe : public Behaviour {
public:
    std::string tag = "p";
    int updates = 0, fixed = 0;
    void Awake() override { Trace(tag + ".Awake"); }
    void OnEnable() override { Trace(tag + ".OnEnable"); }
    void Start() override { Trace(tag + ".Start"); }
    void Update() override {
        ++updates;
        Trace(tag + ".Update");
    }
    void FixedUpdate() override {
        ++fixed;
        Trace(tag + ".Fixed");
    }
    void OnDisable() override { Trace(tag + ".OnDisable"); }
    void OnDestroy() override { Trace(tag + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { Trace(tag + (p ? ".Pause" : ".Resume")); }
};

// Each mark is written after the wait above it has ended, so its place in the trace shows when
// that kind of wait resumes. The loop has no exit of its own.
Routine FrameOrder() {
    for (;;) {
        co_await NextFrame{};
        Trace("routine.frame");
        co_await FixedStep{};
        Trace("routine.fixed");
        co_await EndOfFrame{};
        Trace("routine.eof");
    }
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { gTrace = &trace; }
    // The trace and the host are destroyed after TearDown, so a hook that runs while the host goes
    // away finds a null pointer and records nothing.
    void TearDown() override { gTrace = nullptr; }
    std::vector<std::string> trace;
    TestHost host;
};

TEST_F(SceneTest, LifecycleRunsInOrderAndStartPrecedesFirstUpdate) {
    auto* go = GameObject::Create("A");
    auto* p = go->AddComponent<Probe>();
    EXPECT_EQ(trace, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    trace.clear();
    host.Step(1, 0.001);  // no fixed step yet
    EXPECT_EQ(trace, (std::vector<std::string>{"p.Start", "p.Update"}));
    trace.clear();
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"p.OnDisable", "p.OnEnable"}));
    trace.clear();
    // Destroy only marks the object here. It still gets its Update in the next Step, and OnDisable
    // and OnDestroy follow at the end of that frame.
    GameObject::Destroy(go);
    EXPECT_TRUE(Handle<Probe>(p));  // still there until the end of the frame
    host.Step(1, 0.001);
    EXPECT_EQ(trace, (std::vector<std::string>{"p.Update", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(SceneTest, AwakeWaitsForActivationOfTheHierarchy) {
    auto* parent = GameObject::Create("P");
    parent->SetActive(false);
    auto* child = GameObject::Create("C", parent);
    // The tag can be set after AddComponent because Awake is held back under an inactive parent.
    // On an active object Awake would already have been traced as "p".
    child->AddComponent<Probe>()->tag = "c";
    EXPECT_TRUE(trace.empty());
    parent->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    EXPECT_EQ(host.Find("P/C"), child);
}

TEST_F(SceneTest, OrderOfWorkInsideOneFrame) {
    auto* go = GameObject::Create("A");
    auto* p = go->AddComponent<Probe>();
    p->StartRoutine(FrameOrder());
    host.Step(1, 0.001);  // Start, Update, then the routine's frame wait ends
    trace.clear();
    host.Step(1, 0.02);   // exactly one fixed step
    host.Step(1, 0.001);  // none
    // The 0.02 s frame runs Update first, then the fixed step, and resumes the routine twice: once
    // after the fixed step and once at the end of the frame. The routine then waits for a new
    // frame, so "routine.frame" shows up only in the second Step, after Update.
    EXPECT_EQ(trace, (std::vector<std::string>{"p.Update", "p.Fixed", "routine.fixed",
                                               "routine.eof", "p.Update", "routine.frame"}));
}

TEST_F(SceneTest, FixedStepsCountFiftyPerSecondAcrossFrameLengths) {
    auto* p = GameObject::Create("A")->AddComponent<Probe>();
    gTrace = nullptr;
    struct Case {
        double frame;
        int frames;
    };
    // 1 s of 60 Hz, 1 s of 144 Hz, 1 s of 7 Hz, 1 s of 30 Hz frames.
    for (Case c : {Case{1.0 / 60, 60}, Case{1.0 / 144, 144}, Case{1.0 / 7, 7}, Case{1.0 / 30, 30}})
        host.Step(c.frames, c.frame);
    // Four runs of one second at 50 steps per second make 200. One step either way is allowed
    // because the frame lengths are not exact in binary and the last step may fall just past the
    // end.
    EXPECT_NEAR(p->fixed, 200, 1);
    EXPECT_NEAR(host.scene().time(), 4.0, 1e-4);
}

TEST_F(SceneTest, ALongFrameIsCappedSoGameTimeSlowsInsteadOfBursting) {
    auto* p = GameObject::Create("A")->AddComponent<Probe>();
    gTrace = nullptr;
    host.Step(1, 5.0);
    // Uncapped, 5 s would need 250 fixed steps. Seventeen steps cover 0.34 s.
    EXPECT_LE(p->fixed, 17);
    EXPECT_NEAR(host.scene().deltaTime(), host.scene().maximumDeltaTime, 1e-6);
}

TEST_F(SceneTest, PausedApplicationStopsGameTimeAndNotifiesBehaviours) {
    auto* p = GameObject::Create("A")->AddComponent<Probe>();
    host.Step(1);
    trace.clear();
    double before = host.scene().time();
    host.Pause(true);
    // At the default frame of 1/60 s this is 2 s, or 100 fixed steps that would show up after
    // resuming if paused time were saved.
    host.Step(120);
    EXPECT_EQ(host.scene().time(), before);
    int fixedWhilePaused = p->fixed;
    host.Pause(false);
    host.Step(1);
    EXPECT_LE(p->fixed - fixedWhilePaused, 1);  // the paused seconds are not caught up
    EXPECT_EQ(trace.front(), "p.Pause");
    EXPECT_NE(std::find(trace.begin(), trace.end(), "p.Resume"), trace.end());
}

TEST_F(SceneTest, DestroyedObjectReadsAsNoneThroughItsHandle) {
    auto* go = GameObject::Create("Dialog");
    auto* child = GameObject::Create("Button", go);
    Handle<GameObject> h(go), hc(child);
    // Only the parent is destroyed, yet the child's handle must read as null too.
    GameObject::Destroy(go);
    host.Step();
    EXPECT_TRUE(h == nullptr);
    EXPECT_TRUE(hc == nullptr);
    EXPECT_EQ(host.Find("Dialog"), nullptr);
}

TEST_F(SceneTest, BackKeyIsSeenDuringExactlyOneFrame) {
    host.PressBack();
    EXPECT_FALSE(host.scene().BackKeyDown());
    host.Step();
    EXPECT_TRUE(host.scene().BackKeyDown());
    host.Step();
    EXPECT_FALSE(host.scene().BackKeyDown());
}

TEST_F(SceneTest, SiblingOrderAndReparenting) {
    auto* root = GameObject::Create("R");
    auto* a = GameObject::Create("a", root);
    auto* b = GameObject::Create("b", root);
    auto* c = GameObject::Create("c", root);
    a->SetAsLastSibling();
    EXPECT_EQ(root->Child(0), b);
    EXPECT_EQ(root->Child(2), a);
    c->SetParent(b);
    EXPECT_EQ(host.Find("R/b/c"), c);
    // c sits at R/b/c, so root would become its own descendant.
    root->SetParent(c);  // would be a cycle: refused
    EXPECT_EQ(root->parent(), nullptr);
}

TEST_F(SceneTest, TransformPlacesChildrenByAnchorsAndPivot) {
    host.scene().screenSize = {720, 1280};
    auto* panel = GameObject::Create("Panel");
    panel->StretchToParent();
    auto* tile = GameObject::Create("Tile", panel);
    tile->rect().anchorMin = tile->rect().anchorMax = {0, 1};  // top-left corner
    tile->rect().pivot = {0, 1};
    tile->rect().sizeDelta = {80, 114};
    // The tile's anchor is the panel's top-left corner, (-360, 640) with the origin at the screen
    // centre. The offset is (200, -114), and because the pivot is also top-left, the world
    // position is that corner of the tile: (-160, 526).
    tile->rect().anchoredPosition = {5 * 40.0f, 2 * -57.0f};
    EXPECT_EQ(tile->WorldPosition(), Vec2(-360 + 200, 640 - 114));
    tile->SetWorldPosition({0, 0});
    EXPECT_EQ(tile->WorldPosition(), Vec2(0, 0));
    panel->rect().localScale = {0.5f, 0.5f};
    EXPECT_EQ(tile->WorldPosition(), Vec2(0, 0));  // the world point scales about the centre
}

}  // namespace
