// Reads and appends in the data folder: never blocked by a FIFO, never fed by a device, capped.
#include "engine/SafeFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/HostileFiles.h"

namespace fs = std::filesystem;
using engine::FileError;

namespace {

// Gives each test an empty folder of its own, since the tests leave FIFOs, links and large files
// there under plain names.
class SafeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test name keeps
        // tests in one program apart.
        dir_ = fs::temp_directory_path() /
               ("jl_safefile_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by a run that was cut short may already
        // exist.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Joins the name to the folder and creates nothing.
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

}  // namespace

TEST_F(SafeFileTest, ReadTakesRegularFilesUpToTheCapOnly) {
    std::ofstream(Path("small")) << "hello";
    hostile::MakeFifo(Path("fifo"));
    hostile::LinkToDevZero(Path("zero"));
    // 200 << 20 is 209715200 bytes, well over the 1 << 20 cap it is read with.
    hostile::MakeSparse(Path("huge"), 200 << 20);
    fs::create_directories(Path("folder"));
    fs::create_symlink(Path("small"), Path("link"));
    struct Case {
        const char* name;
        // The cap is inclusive: "small" holds 5 bytes, so 5 reads it and 4 gives TooLarge, with no
        // shortened text.
        std::size_t cap;
        std::optional<std::string> text;
        FileError error;
    } cases[] = {
        {"small", 5, "hello", FileError::None},
        {"link", 5, "hello", FileError::None},  // a link to a regular file is followed
        {"small", 4, std::nullopt, FileError::TooLarge},
        {"huge", 1 << 20, std::nullopt, FileError::TooLarge},
        {"fifo", 1 << 20, std::nullopt, FileError::NotRegular},
        {"zero", 1 << 20, std::nullopt, FileError::NotRegular},
        {"folder", 1 << 20, std::nullopt, FileError::NotRegular},
        {"missing", 1 << 20, std::nullopt, FileError::Missing},
    };
    for (const Case& c : cases) {
        // Failed is expected by none of the cases, so an error left unset by the call shows up.
        FileError error = FileError::Failed;
        std::optional<std::string> got;
        // A plain blocking open of a FIFO for reading waits for a writer, so the read runs under a
        // time limit.
        ASSERT_TRUE(hostile::FinishesWithin(
            5, [&] { got = engine::ReadRegularFile(Path(c.name), c.cap, &error); }, {Path("fifo")}))
            << c.name;
        EXPECT_EQ(got, c.text) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    EXPECT_EQ(engine::RegularFileSize(Path("small")), 5u);
    // No value, rather than 0, keeps a FIFO apart from an empty file.
    EXPECT_EQ(engine::RegularFileSize(Path("fifo")), std::nullopt);
    EXPECT_EQ(engine::RegularFileSize(Path("zero")), std::nullopt);
}

TEST_F(SafeFileTest, AppendNeverWaitsOnAFifoAndKeepsTheCap) {
    hostile::MakeFifo(Path("fifo"));
    FileError error = FileError::None;
    // A plain open for writing would wait here for a reader.
    ASSERT_TRUE(hostile::FinishesWithin(
        5, [&] { engine::AppendToRegularFile(Path("fifo"), "x\n", SIZE_MAX, &error); },
        {Path("fifo")}));
    EXPECT_EQ(error, FileError::NotRegular);
    // With a reader at the other end it is still not a file of ours.
    const int reader = ::open(Path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    // Now a non-blocking open for writing would succeed, so the refusal must come from checking
    // the file type.
    EXPECT_FALSE(engine::AppendToRegularFile(Path("fifo"), "x\n", SIZE_MAX, &error));
    EXPECT_EQ(error, FileError::NotRegular);
    ::close(reader);

    EXPECT_TRUE(engine::AppendToRegularFile(Path("log"), "ab\n", 6));
    EXPECT_TRUE(engine::AppendToRegularFile(Path("log"), "cd\n", 6));
    // The file holds 3 + 3 = 6 bytes, exactly the cap; two more would make 8.
    EXPECT_FALSE(engine::AppendToRegularFile(Path("log"), "e\n", 6, &error));
    EXPECT_EQ(error, FileError::TooLarge);
    // The refused append must leave no part of its text behind.
    EXPECT_EQ(engine::ReadRegularFile(Path("log"), 100), "ab\ncd\n");
}

TEST_F(SafeFileTest, AtomicWriteReplacesWhateverLiesAtItsTemporaryName) {
    // The write goes through the target's name plus ".tmp", so a FIFO there could block it.
    hostile::MakeFifo(Path("state.json.tmp"));
    bool ok = false;
    ASSERT_TRUE(hostile::FinishesWithin(
        5, [&] { ok = engine::WriteFileAtomically(Path("state.json"), "{}"); },
        {Path("state.json.tmp")}));
    EXPECT_TRUE(ok);
    EXPECT_EQ(engine::ReadRegularFile(Path("state.json"), 100), "{}");
    // symlink_status does not follow links, so even a dangling link left there would be noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Path("state.json.tmp"))));
}
