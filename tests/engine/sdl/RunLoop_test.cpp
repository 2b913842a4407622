// The frame loops: the window loop on the offscreen driver writes a screenshot of what it drew;
// the headless loop steps game time by whole frames and stops on request.
#include "engine/sdl/RunLoop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/FrameRequest.h"
#include "engine/Platform.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/sdl/Offscreen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace fs = std::filesystem;
using engine::GameObject;

namespace {

class Counter : public engine::Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// A canvas with a full-screen orange panel and a blue square in the middle.
void BuildPanel() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::CanvasScaler>();
    GameObject* bg = GameObject::Create("Background", canvas);
    bg->StretchToParent();
    bg->AddComponent<engine::ui::Image>()->color = engine::Color(1, 0.5f, 0);
    GameObject* square = GameObject::Create("Square", canvas);
    square->rect().sizeDelta = {200, 200};
    square->AddComponent<engine::ui::Image>()->color = engine::Color(0, 0, 1);
}

// Reads back a PNG through a raw image drawn 1:1 into an offscreen target.
engine::sdl::Rgba PixelOf(const std::string& png, int width, int height, int x, int y) {
    auto tex = engine::ui::LoadTexture(png);
    if (!tex) return {};
    engine::ui::DrawCmd cmd;
    cmd.kind = engine::ui::DrawKind::Texture;
    cmd.texture = tex.get();
    cmd.src = {0, 0, 1, 1};
    float hw = width / 2.0f, hh = height / 2.0f;
    cmd.corners = {engine::Vec2{-hw, -hh}, engine::Vec2{hw, -hh}, engine::Vec2{hw, hh},
                   engine::Vec2{-hw, hh}};
    engine::sdl::OffscreenTarget target(width, height);
    engine::ui::ScreenMapping mapping;
    mapping.pixelSize = {static_cast<float>(width), static_cast<float>(height)};
    target.Draw({cmd}, mapping);
    return target.At(x, y);
}

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("jl_runloop_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        engine::Platform::SetScreenSize(720, 1280);
        engine::Platform::SetSafeArea({});
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

}  // namespace

TEST_F(RunLoopTest, WindowScreenshotShowsTheDrawnFrame) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Scene scene(std::make_unique<engine::RealClock>());
    engine::sdl::RunConfig config;
    config.width = 270;
    config.height = 480;
    config.screenshotPath = (dir_ / "shot.png").string();
    config.screenshotAfter = 0.05;
    config.maxFrames = 600;  // a bound in case the screenshot never comes
    engine::sdl::RunControl control;
    bool built = false;
    int code = engine::sdl::RunWindowed(scene, config, control, [&] {
        // The back ends are ready before the game builds: the screen has the window's size.
        EXPECT_EQ(engine::Platform::ScreenWidth(), 270);
        EXPECT_EQ(engine::Platform::ScreenHeight(), 480);
        BuildPanel();
        built = true;
    });
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(built);
    ASSERT_TRUE(fs::exists(config.screenshotPath));
    auto corner = PixelOf(config.screenshotPath, 270, 480, 5, 5);
    auto middle = PixelOf(config.screenshotPath, 270, 480, 135, 240);
    EXPECT_EQ(corner, (engine::sdl::Rgba{255, 128, 0, 255}));
    EXPECT_EQ(middle, (engine::sdl::Rgba{0, 0, 255, 255}));
    // The window installed its back ends only for its run.
    EXPECT_NE(dynamic_cast<engine::NullAudio*>(&engine::Audio::Get()), nullptr);
}

TEST_F(RunLoopTest, HeadlessStepsWholeFramesAndRunsFastWhenUnpaced) {
    auto clock = std::make_unique<engine::VirtualClock>();
    auto* clockRef = clock.get();
    engine::Scene scene(std::move(clock));
    engine::sdl::RunConfig config;
    config.timeScale = 0;
    config.maxFrames = 600;  // ten seconds of game time
    engine::sdl::RunControl control;
    Counter* counter = nullptr;
    auto start = std::chrono::steady_clock::now();
    int code = engine::sdl::RunHeadless(scene, *clockRef, config, control, [&] {
        counter = GameObject::Create("Counter")->AddComponent<Counter>();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(counter->updates, 600);
    EXPECT_NEAR(scene.time(), 10.0, 1e-6);
    EXPECT_EQ(scene.fixedStepCount(), 500);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(RunLoopTest, HeadlessStopsWhenTheGameQuits) {
    auto clock = std::make_unique<engine::VirtualClock>();
    auto* clockRef = clock.get();
    engine::Scene scene(std::move(clock));
    engine::sdl::RunConfig config;
    config.timeScale = 0;
    config.maxFrames = 100000;
    engine::sdl::RunControl control;
    class Quitter : public engine::Behaviour {
    public:
        engine::sdl::RunControl* control = nullptr;
        void Update() override {
            if (engine::Time::frameCount() == 30) control->Quit(7);
        }
    };
    int code = engine::sdl::RunHeadless(scene, *clockRef, config, control, [&] {
        GameObject::Create("Quitter")->AddComponent<Quitter>()->control = &control;
    });
    EXPECT_EQ(code, 7);
    EXPECT_EQ(scene.frameCount(), 30);
}

TEST_F(RunLoopTest, HeadlessScreenshotDrawsOffscreen) {
    auto clock = std::make_unique<engine::VirtualClock>();
    auto* clockRef = clock.get();
    engine::Scene scene(std::move(clock));
    engine::sdl::RunConfig config;
    config.width = 180;
    config.height = 320;
    config.timeScale = 0;
    config.screenshotPath = (dir_ / "headless.png").string();
    config.screenshotAfter = 0.5;
    engine::sdl::RunControl control;
    int code = engine::sdl::RunHeadless(scene, *clockRef, config, control, BuildPanel);
    ASSERT_EQ(code, 0);
    EXPECT_GE(scene.time(), 0.5);
    EXPECT_LT(scene.time(), 0.5 + 1.0 / 60 + 1e-6);
    EXPECT_EQ(PixelOf(config.screenshotPath, 180, 320, 90, 160),
              (engine::sdl::Rgba{0, 0, 255, 255}));
}

// A still screen: the loop sleeps until the next thing due (here a routine's wait of a second
// and a half) and runs the ticks it slept through back to back on waking, each stepping the game
// by exactly one frame; the game time keeps up with the clock.
TEST_F(RunLoopTest, AStillScreenSleepsUntilARoutinesWaitAndRunsTheTicksItSleptThrough) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    class Recorder : public engine::Behaviour {
    public:
        std::vector<float> deltas;
        std::vector<std::chrono::steady_clock::time_point> at;
        void Update() override {
            deltas.push_back(engine::Time::deltaTime());
            at.push_back(std::chrono::steady_clock::now());
        }
    };
    engine::Scene scene(std::make_unique<engine::RealClock>());
    engine::sdl::RunConfig config;
    config.width = 180;
    config.height = 320;
    engine::sdl::RunControl control;
    Recorder* recorder = nullptr;
    const auto start = std::chrono::steady_clock::now();
    auto quitLater = [](engine::sdl::RunControl& c) -> engine::Routine {
        co_await engine::Seconds{1.5f};
        c.Quit(0);
    };
    ASSERT_EQ(engine::sdl::RunWindowed(
                  scene, config, control,
                  [&] {
                      BuildPanel();
                      recorder = GameObject::Create("Recorder")->AddComponent<Recorder>();
                      scene.StartRoutine(quitLater(control));
                  }),
              0);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A second and a half of game time is 90 ticks (give or take the first and the last).
    EXPECT_NEAR(static_cast<double>(recorder->deltas.size()), 90.0, 3.0);
    EXPECT_GE(scene.time(), 1.5);
    EXPECT_NEAR(scene.time(), wall, 0.35);
    // After the first frames every tick is one frame long (a stall of the machine may merge
    // a few: a tenth of them is allowed to differ).
    int whole = 0;
    for (size_t i = 10; i < recorder->deltas.size(); ++i)
        whole += std::abs(recorder->deltas[i] - 1.0f / 60) < 1e-4f ? 1 : 0;
    EXPECT_GE(whole, static_cast<int>(recorder->deltas.size()) * 8 / 10);
    // The ticks come in a few groups: the first frames until the screen settles, then one
    // sleep until the wait falls due.
    int wakes = 1;
    for (size_t i = 1; i < recorder->at.size(); ++i)
        wakes += recorder->at[i] - recorder->at[i - 1] > std::chrono::milliseconds(5) ? 1 : 0;
    EXPECT_LT(wakes, 20);
}

// Work finished on another thread wakes a still screen's sleep at once: the loop would
// otherwise sleep for half a minute with nothing due.
TEST_F(RunLoopTest, AFrameRequestFromAnotherThreadWakesAStillScreen) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    struct Shared {
        std::atomic<bool> finished{false};
        std::chrono::steady_clock::time_point finishedAt;
        std::chrono::steady_clock::time_point seenAt;
    };
    auto shared = std::make_shared<Shared>();
    class Watcher : public engine::Behaviour {
    public:
        std::shared_ptr<Shared> shared;
        engine::sdl::RunControl* control = nullptr;
        void Update() override {
            if (!shared->finished.load()) return;
            shared->seenAt = std::chrono::steady_clock::now();
            control->Quit(0);
        }
    };
    engine::Scene scene(std::make_unique<engine::RealClock>());
    engine::sdl::RunConfig config;
    config.width = 180;
    config.height = 320;
    engine::sdl::RunControl control;
    std::thread worker;
    ASSERT_EQ(engine::sdl::RunWindowed(
                  scene, config, control,
                  [&] {
                      BuildPanel();
                      auto* w = GameObject::Create("Watcher")->AddComponent<Watcher>();
                      w->shared = shared;
                      w->control = &control;
                      worker = std::thread([shared] {
                          // Long after the screen has settled.
                          std::this_thread::sleep_for(std::chrono::milliseconds(800));
                          shared->finishedAt = std::chrono::steady_clock::now();
                          shared->finished.store(true);
                          engine::RequestFrames();
                      });
                  }),
              0);
    worker.join();
    EXPECT_LT(shared->seenAt - shared->finishedAt, std::chrono::seconds(10));
}

TEST_F(RunLoopTest, AudioAskedForBeforeTheDeviceOpensCarriesOver) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    class Watcher : public engine::Behaviour {
    public:
        engine::sdl::RunControl* control = nullptr;
        bool tookOver = false;
        bool mutedAfter = false;
        void Update() override {
            if (tookOver) return;
            if (dynamic_cast<engine::NullAudio*>(&engine::Audio::Get()) == nullptr) {
                tookOver = true;
                mutedAfter = engine::Audio::Get().Muted();
                control->Quit(0);
            }
        }
    };
    engine::Scene scene(std::make_unique<engine::RealClock>());
    engine::sdl::RunConfig config;
    config.width = 180;
    config.height = 320;
    config.maxFrames = 120;
    engine::sdl::RunControl control;
    Watcher* watcher = nullptr;
    bool nullWhileBuilding = false;
    ASSERT_EQ(engine::sdl::RunWindowed(
                  scene, config, control,
                  [&] {
                      nullWhileBuilding =
                          dynamic_cast<engine::NullAudio*>(&engine::Audio::Get()) != nullptr;
                      engine::Audio::Get().SetMuted(true);
                      watcher = GameObject::Create("Watcher")->AddComponent<Watcher>();
                      watcher->control = &control;
                  }),
              0);
    EXPECT_TRUE(nullWhileBuilding);
    ASSERT_TRUE(watcher->tookOver);
    EXPECT_TRUE(watcher->mutedAfter);
    EXPECT_NE(dynamic_cast<engine::NullAudio*>(&engine::Audio::Get()), nullptr);
}
