// Every shipped layout made unbuildable in turn: an automatic headless run of three levels still
// ends, with an error when the game cannot go on without that layout.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/Startup.h"
#include "engine/Audio.h"
#include "engine/PlayerPrefs.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/TestHost.h"
#include "engine/ui/EventSystem.h"
#include "game/GameFolder.h"
#include "sdk/core/Singleton.h"

namespace {

namespace fs = std::filesystem;

TEST(BrokenPrefabE2E, AShippedPrefabThatCannotBeBuiltLeavesTheRunRunningForEver) {
    const fs::path shipped = engine::Resources::ShippedRoot();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(shipped / "Prefabs"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    ASSERT_GT(names.size(), 40u);
    const fs::path root = fs::temp_directory_path() / ("jl_broken_" + std::to_string(::getpid()));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        e2e::GameFolder folder("broken");
        fs::remove_all(root);
        fs::copy(shipped, root, fs::copy_options::recursive);
        std::ofstream(root / "Prefabs" / (name + ".json")) << "{\"name\": 5, \"children\": [";
        engine::Resources::SetRoots(root.string(), JL_GENERATED_DIR);
        engine::Resources::ClearCache();
        engine::Prefab::ClearCache();
        engine::ScopedNullAudio audio;
        Lumo::ResetSingletonsForTest();
        ASSERT_TRUE(engine::PlayerPrefs::OpenDefault());
        int code = -1;
        {
            engine::TestHost host;
            engine::ui::InstallTestDriver(host);
            app::Options options;
            options.headless = true;
            options.autoplay = 3;
            options.seed = 1;
            app::BuildScene(host.scene(), app::StartContext{options, [&](int c) { code = c; }});
            // Three levels take about half a minute; a stalled run gives up after ten minutes.
            host.StepUntil([&] { return code >= 0; }, 1200, 0.1);
            host.scene().quitting = true;
            host.scene().Clear();
        }
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::OpenInMemory();
        Lumo::ResetSingletonsForTest();
        EXPECT_GE(code, 0) << "the run did not end";
        // The level list cannot show a level without its cells: nothing to play.
        if (name == "UILevelItem" || name == "UIGame" || name == "UIRoot") {
            EXPECT_EQ(code, 1);
        }
    }
    engine::Resources::SetRoots(shipped.string(), JL_GENERATED_DIR);
    engine::Resources::ClearCache();
    engine::Prefab::ClearCache();
    fs::remove_all(root);
}

}  // namespace
