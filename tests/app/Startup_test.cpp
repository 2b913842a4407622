// The demo screen (the fallback when the game's layout cannot be built): its layout loads, and its
// button counts presses and plays the click effect.
#include "app/Startup.h"

#include <gtest/gtest.h>

#include "app/DemoScreen.h"
#include "engine/Audio.h"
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
