// Loading a local picture into a raw image through the web loader.
#include "sdk/views/UIUtils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/TestHost.h"
#include "engine/ui/Graphic.h"

namespace {

namespace fs = std::filesystem;

class SetTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name separates test runs that go on at the same time.
        dir_ = fs::temp_directory_path() / ("jl-settexture-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        engine::SetLogToStderr(false);
        sink_ = engine::AddLogSink(
            [this](engine::LogLevel, const std::string& line) { logs_.push_back(line); });
        image_ = engine::GameObject::Create("Icon")->AddComponent<engine::ui::RawImage>();
    }
    void TearDown() override {
        engine::RemoveLogSink(sink_);
        engine::SetLogToStderr(true);
        fs::remove_all(dir_);
    }
    // A file that starts like a PNG of the given size, which is all the texture loader reads.
    std::string WritePng(const std::string& name, int w, int h) {
        const std::string path = (dir_ / name).string();
        // The 8-byte PNG signature, then the IHDR chunk: its length of 13, its name, and the width
        // at bytes 16 to 19 and height at 20 to 23. Bytes not listed start as zero.
        unsigned char head[24] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                  0,    0,   0,   13,  'I',  'H',  'D',  'R'};
        // PNG stores numbers with the highest byte first. The shifts are 24, 16, 8 and 0, so a
        // width of 64 is written as 0, 0, 0, 64.
        for (int i = 0; i < 4; ++i) {
            head[16 + i] = static_cast<unsigned char>(w >> (24 - 8 * i));
            head[20 + i] = static_cast<unsigned char>(h >> (24 - 8 * i));
        }
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<char*>(head), sizeof head);
        return path;
    }
    // Steps frames, in real time too since the file is read on a worker, until done holds.
    bool StepUntil(const std::function<bool()>& done) {
        // An upper limit, so a load that never finishes ends in false and not in an endless loop.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            host_.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Runs SetTexture to its end; returns how often the completion ran.
    int Load(const std::string& path) {
        int finished = 0;
        host_.scene().StartRoutine(Lumo::UIUtils::SetTexture(image_, path, [&] { ++finished; }));
        // The result is not checked here: after a timeout the count is still 0, and callers that
        // expect 1 fail on that.
        StepUntil([&] { return finished > 0; });
        // Two further frames give a wrongly repeated completion time to show up as a count of 2.
        host_.Step(2);
        return finished;
    }
    bool Logged(const std::string& part) const {
        for (const auto& line : logs_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    engine::TestHost host_;
    fs::path dir_;
    engine::ui::RawImage* image_ = nullptr;
    std::vector<std::string> logs_;
    int sink_ = 0;
};

TEST(FileUrlTest, PrefixesOnlyWhatLacksIt) {
    // An absolute path already brings the third slash; a relative one gets it added, so both end
    // up with three.
    EXPECT_EQ(Lumo::UIUtils::FileUrl("/data/pic/a.png"), "file:///data/pic/a.png");
    EXPECT_EQ(Lumo::UIUtils::FileUrl("data/a.png"), "file:///data/a.png");
    EXPECT_EQ(Lumo::UIUtils::FileUrl("file:///data/a.png"), "file:///data/a.png");
}

TEST_F(SetTextureTest, ShowsTheLoadedPictureThenCallsBack) {
    const std::string path = WritePng("a.png", 64, 32);
    EXPECT_EQ(Load(path), 1);
    ASSERT_NE(image_->texture, nullptr);
    EXPECT_EQ(image_->texture->width, 64);
    EXPECT_EQ(image_->texture->path, path);
    EXPECT_TRUE(Logged("path: file://" + path));
}

TEST_F(SetTextureTest, FailuresKeepTheOldPictureAndStillCallBack) {
    ASSERT_EQ(Load(WritePng("old.png", 8, 8)), 1);
    // Kept for comparison: after each failure the image must still hold this same texture.
    const auto old = image_->texture;
    // This file can be read but is not a picture, so the loop covers a failed decode as well as a
    // failed read. Each must leave the texture alone and still complete once.
    std::ofstream((dir_ / "text.png").string()) << "not a picture";
    for (const std::string& bad : {(dir_ / "missing.png").string(), (dir_ / "text.png").string()}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Load(bad), 1);
        EXPECT_EQ(image_->texture, old);
    }
    EXPECT_TRUE(Logged("SetTexture error: file not found"));
}

TEST_F(SetTextureTest, ImageDestroyedWhileLoadingIsLeftAlone) {
    const std::string path = WritePng("b.png", 4, 4);
    int finished = 0;
    host_.scene().StartRoutine(Lumo::UIUtils::SetTexture(image_, path, [&] { ++finished; }));
    // Destroyed after the routine has started but before the frames that finish it, which is why
    // this test does not use Load. The completion must run even though there is no image left to
    // receive the picture.
    engine::GameObject::Destroy(image_->gameObject());
    EXPECT_TRUE(StepUntil([&] { return finished > 0; }));
}

}  // namespace
