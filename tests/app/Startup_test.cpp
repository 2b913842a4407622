// The demo screen (the fallback when the game's layout cannot be built): its layout loads, and its
// button counts presses and plays the click effect.
#include "app/Startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/DemoScreen.h"
#include "engine/Audio.h"
#include "engine/LogCapture.h"
#include "engine/Resources.h"
#include "engine/TestHost.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

TEST(StartupTest, DemoScreenButtonCountsAndClicks) {
    engine::ScopedNullAudio audio;
    engine::TestHost host;
    engine::ui::InstallTestDriver(host);
    app::BuildDemoScene(host.scene());
    host.Step();

    auto screens = host.scene().FindObjectsOfType<app::DemoScreen>();
    ASSERT_EQ(screens.size(), 1u);
    auto* screen = screens.front();
    ASSERT_NE(screen->playButton, nullptr);
    ASSERT_NE(screen->countText, nullptr);
    ASSERT_TRUE(host.IsActive("Canvas/DemoScreen/Card/Play"));
    ASSERT_TRUE(host.Tap("Canvas/DemoScreen/Card/Play"));
    host.Step();
    ASSERT_TRUE(host.Tap("Canvas/DemoScreen/Card/Play"));
    host.Step();
    EXPECT_EQ(screen->presses, 2);
    EXPECT_EQ(screen->countText->text, "Pressed <color=#FFD54AFF>2</color> times");
    EXPECT_EQ(audio.audio().Effects(),
              (std::vector<std::string>{"btn_click.mp3", "btn_click.mp3"}));
}

// The game's layout replaced by one that cannot be built: an automatic or headless run has
// nothing to play and stops with an error instead of running for ever.
TEST(StartupTest, AShippedPrefabThatCannotBeBuiltLeavesAHeadlessRunRunningForEver) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("jl_startup_" + std::to_string(::getpid()));
    fs::create_directories(root / "Prefabs");
    std::ofstream(root / "Prefabs" / "UIRoot.json") << "{\"name\": 5, \"children\": [";
    const std::string shipped = engine::Resources::ShippedRoot();
    const std::string generated = engine::Resources::GeneratedRoot();
    engine::Resources::SetRoots(root.string(), (root / "none").string());
    engine::Resources::ClearCache();
    struct Case {
        bool headless;
        int autoplay;
        bool stops;
    } cases[] = {{true, 5, true}, {true, 0, true}, {false, 5, true}, {false, 0, false}};
    for (const Case& c : cases) {
        engine::ScopedNullAudio audio;
        engine::LogCapture log;
        engine::TestHost host;
        app::Options options;
        options.headless = c.headless;
        options.autoplay = c.autoplay;
        int code = -1;
        app::BuildScene(host.scene(), app::StartContext{options, [&code](int exit) { code = exit; }});
        host.Step();
        EXPECT_EQ(code, c.stops ? 1 : -1) << c.headless << " " << c.autoplay;
        EXPECT_TRUE(log.Has("Prefabs/UIRoot could not be built"));
    }
    engine::Resources::SetRoots(shipped, generated);
    engine::Resources::ClearCache();
    fs::remove_all(root);
}
