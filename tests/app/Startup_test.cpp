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
#include "engine/Prefab.h"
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

namespace {

// A copy of the shipped resources with one layout broken, used as the shipped root while alive.
class BrokenLayout {
public:
    explicit BrokenLayout(const std::string& prefab)
        : root_(std::filesystem::temp_directory_path() /
                ("jl_startup_" + std::to_string(::getpid()) + "_" + prefab)),
          shipped_(engine::Resources::ShippedRoot()) {
        std::filesystem::remove_all(root_);
        std::filesystem::copy(shipped_, root_, std::filesystem::copy_options::recursive);
        std::ofstream(root_ / "Prefabs" / (prefab + ".json")) << "{\"name\": 5, \"children\": [";
        engine::Resources::SetRoots(root_.string(), engine::Resources::GeneratedRoot());
        engine::Resources::ClearCache();
        engine::Prefab::ClearCache();
    }
    ~BrokenLayout() {
        engine::Resources::SetRoots(shipped_, engine::Resources::GeneratedRoot());
        engine::Resources::ClearCache();
        engine::Prefab::ClearCache();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::filesystem::path root_;
    std::string shipped_;
};

}  // namespace

// The game's layout, or one of the screens it cannot go on without, made unbuildable: an
// automatic or headless run has nothing to play and stops with an error instead of running for
// ever; a windowed run shows the demo screen.
TEST(StartupTest, AShippedPrefabThatCannotBeBuiltLeavesAHeadlessRunRunningForEver) {
    struct Case {
        bool headless;
        int autoplay;
        bool stops;
    } cases[] = {{true, 5, true}, {true, 0, true}, {false, 5, true}, {false, 0, false}};
    for (const char* prefab : {"UIRoot", "UIHome", "UILevel", "UIGame"}) {
        BrokenLayout broken(prefab);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(prefab) + (c.headless ? " headless" : " windowed") +
                         " autoplay " + std::to_string(c.autoplay));
            engine::ScopedNullAudio audio;
            engine::LogCapture log;
            engine::TestHost host;
            app::Options options;
            options.headless = c.headless;
            options.autoplay = c.autoplay;
            int code = -1;
            app::BuildScene(host.scene(),
                            app::StartContext{options, [&code](int exit) { code = exit; }});
            host.Step();
            EXPECT_EQ(code, c.stops ? 1 : -1);
            EXPECT_TRUE(log.Has(std::string("Prefabs/") + prefab + " could not be built"));
            EXPECT_EQ(host.scene().FindObjectsOfType<app::DemoScreen>().size(), c.stops ? 0u : 1u);
            host.scene().quitting = true;
            host.scene().Clear();
        }
    }
}
