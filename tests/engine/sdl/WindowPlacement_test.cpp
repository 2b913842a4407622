// The window's remembered place: its file form, damaged files, and where it opens on the displays
// there are now.
#include "engine/sdl/WindowPlacement.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/HostileFiles.h"

namespace {

using engine::sdl::DisplayBounds;
using engine::sdl::WindowPlacement;

// Walks one placement through the disk and back. The process id in the directory name keeps test
// runs going on at the same time out of each other's files.
TEST(WindowPlacement, RoundTripsThroughItsFile) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("jl-placement-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "window.json").string();
    EXPECT_FALSE(engine::sdl::LoadPlacement(path)) << "no file yet";
    // The negative x stands for a window hanging over the left edge, which the file must keep as
    // it is; fullScreen is true so that a dropped field could not pass as the default.
    const WindowPlacement p{-30, 44, 900, 700, true};
    ASSERT_TRUE(engine::sdl::SavePlacement(path, p));
    EXPECT_EQ(engine::sdl::LoadPlacement(path), p);
    // A save must leave no temporary file beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    std::filesystem::remove_all(dir);
}

// A FIFO at window.json (or at its temporary name) used to hold the start-up for ever.
TEST(WindowPlacement, AFifoOrADeviceAtWindowJsonBlocksStartUp) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("jl-placement-fifo-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "window.json").string();
    // Opening a FIFO to read normally waits for a writer, and /dev/zero never reaches an end, so a
    // plain read would hang on either one. The load must come back within five seconds with no
    // placement.
    for (const char* kind : {"fifo", "/dev/zero"}) {
        SCOPED_TRACE(kind);
        // The second pass finds the first one's FIFO still at this path; on the first pass there
        // is nothing to remove, which is not an error.
        std::filesystem::remove(path);
        if (std::string(kind) == "fifo")
            hostile::MakeFifo(path);
        else
            hostile::LinkToDevZero(path);
        std::optional<WindowPlacement> loaded;
        ASSERT_TRUE(
            hostile::FinishesWithin(5, [&] { loaded = engine::sdl::LoadPlacement(path); }, {path}));
        EXPECT_FALSE(loaded);
    }
    std::filesystem::remove(path);
    // Now the obstacle sits at the temporary name. The save has to finish and succeed despite it,
    // and the load then proves that the real file was written.
    hostile::MakeFifo(path + ".tmp");
    const WindowPlacement p{10, 20, 900, 700, false};
    bool saved = false;
    ASSERT_TRUE(hostile::FinishesWithin(5, [&] { saved = engine::sdl::SavePlacement(path, p); },
                                        {path + ".tmp"}));
    EXPECT_TRUE(saved);
    EXPECT_EQ(engine::sdl::LoadPlacement(path), p);
    std::filesystem::remove_all(dir);
}

TEST(WindowPlacement, DamagedTextIsRefusedWithTheReason) {
    // Each row breaks one rule and expects the exact message. A missing height gets the same
    // message as a fractional x, and the range check refuses both too small (50) and too large
    // (99999).
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "not a JSON object"},
        {"[1,2]", "not a JSON object"},
        {R"({"x":1,"y":2,"width":540})", "\"height\" is not a whole number"},
        {R"({"x":1,"y":2,"width":50,"height":960})", "\"width\" is out of range"},
        {R"({"x":1,"y":2,"width":540,"height":99999})", "\"height\" is out of range"},
        {R"({"x":1.5,"y":2,"width":540,"height":960})", "\"x\" is not a whole number"},
        {R"({"x":1,"y":2,"width":540,"height":960,"fullScreen":"yes"})",
         "\"fullScreen\" is not true or false"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::sdl::PlacementFromJson(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    // Leaving out fullScreen is allowed and reads as false, unlike the four numbers.
    std::string error;
    const auto ok =
        engine::sdl::PlacementFromJson(R"({"x":1,"y":2,"width":540,"height":960})", error);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(ok->fullScreen);
}

TEST(WindowPlacement, OpensWhereItWasOnlyWhenThatIsStillOnADisplay) {
    const std::vector<DisplayBounds> one{{0, 0, 1920, 1080}};
    // The second display covers x from 1920 up to 3200, so a window at 2000 lies on it and on no
    // part of the first.
    const std::vector<DisplayBounds> two{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    // Where it was, on the second display.
    auto open = engine::sdl::PlacementOnDisplays({2000, 100, 540, 960, false}, two);
    EXPECT_EQ(open.x, 2000);
    EXPECT_EQ(open.y, 100);
    // That display is gone: centred instead.
    open = engine::sdl::PlacementOnDisplays({2000, 100, 540, 960, false}, one);
    // An empty coordinate means that no position is given.
    EXPECT_FALSE(open.x);
    EXPECT_FALSE(open.y);
    // Bigger than any display: shrunk to the largest.
    open = engine::sdl::PlacementOnDisplays({0, 0, 2560, 1440, false}, one);
    EXPECT_EQ(open.width, 1920);
    EXPECT_EQ(open.height, 1080);
    // Above the top edge: its title bar would be out of reach.
    open = engine::sdl::PlacementOnDisplays({100, -400, 540, 960, false}, one);
    // The window would span y from -400 to 560 and so still overlap the display; overlap alone is
    // not enough to keep its y.
    EXPECT_FALSE(open.y);
}

}  // namespace
