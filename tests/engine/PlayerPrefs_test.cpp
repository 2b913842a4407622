// The preference store: persistence, crash safety of flushes, damaged files, concurrent writers.
#include "engine/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"

using engine::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("jl-prefs-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        path_ = (dir_ / "data" / "prefs.json").string();
        sink_ = engine::AddLogSink([this](engine::LogLevel level, const std::string& line) {
            logs_.push_back({level, line});
        });
    }
    void TearDown() override {
        PlayerPrefs::SetFlushHookForTest(nullptr);
        PlayerPrefs::OpenInMemory();
        engine::RemoveLogSink(sink_);
        fs::remove_all(dir_);
    }

    std::vector<fs::path> FilesLike(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(fs::path(path_).parent_path())) {
            if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
        }
        return found;
    }
    bool Logged(engine::LogLevel level, const std::string& part) const {
        for (const auto& [l, line] : logs_) {
            if (l == level && line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    fs::path dir_;
    std::string path_;
    int sink_ = 0;
    std::vector<std::pair<engine::LogLevel, std::string>> logs_;
};

TEST_F(PlayerPrefsTest, ValuesSurviveCloseAndReopen) {
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    PlayerPrefs::SetInt("coins", 120);
    PlayerPrefs::SetInt("negative", -7);
    PlayerPrefs::SetString("DataGameUserSave", R"({"coin":5,"name":"\u00e9"})");
    PlayerPrefs::SetString("gone", "x");
    PlayerPrefs::DeleteKey("gone");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("unsaved-but-closed", 1);  // Close flushes too
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));  // closed: back to an empty memory store

    ASSERT_TRUE(PlayerPrefs::Open(path_));
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), 120);
    EXPECT_EQ(PlayerPrefs::GetInt("negative", 0), -7);
    EXPECT_EQ(PlayerPrefs::GetString("DataGameUserSave"), R"({"coin":5,"name":"\u00e9"})");
    EXPECT_EQ(PlayerPrefs::GetInt("unsaved-but-closed", 0), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    // A key read as the other type answers the default.
    EXPECT_EQ(PlayerPrefs::GetInt("DataGameUserSave", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("coins", "def"), "def");

    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
}

TEST_F(PlayerPrefsTest, InMemoryModeNeverWritesAFile) {
    PlayerPrefs::OpenInMemory();
    PlayerPrefs::SetInt("a", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::Path(), "");
    EXPECT_FALSE(fs::exists(dir_));
}

// A crash after the temporary file is written but before it replaces the store.
TEST_F(PlayerPrefsTest, CrashBeforeRenameKeepsPreviousContents) {
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    PlayerPrefs::SetString("record", "old");
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = ReadText(path_);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PlayerPrefs::SetFlushHookForTest([](PlayerPrefs::FlushStage stage) {
            if (stage == PlayerPrefs::FlushStage::TempWritten) ::_exit(42);
            return true;
        });
        PlayerPrefs::SetString("record", "new");
        PlayerPrefs::Save();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 42) << "the child did not reach the fault point";

    EXPECT_EQ(ReadText(path_), before);
    EXPECT_EQ(FilesLike("prefs.json.tmp-").size(), 1u);
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    EXPECT_EQ(PlayerPrefs::GetString("record"), "old");
    EXPECT_TRUE(FilesLike("prefs.json.tmp-").empty()) << "the dead writer's temporary file stays";
}

TEST_F(PlayerPrefsTest, FailedFlushKeepsFileAndRetriesChanges) {
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    PlayerPrefs::SetInt("level", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = ReadText(path_);

    PlayerPrefs::SetFlushHookForTest([](PlayerPrefs::FlushStage stage) {
        return stage != PlayerPrefs::FlushStage::TempWritten;
    });
    PlayerPrefs::SetInt("level", 2);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(ReadText(path_), before);
    EXPECT_TRUE(FilesLike("prefs.json.tmp").empty()) << "temporary file left behind";
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);

    PlayerPrefs::SetFlushHookForTest(nullptr);
    EXPECT_TRUE(PlayerPrefs::Save());
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
}

TEST_F(PlayerPrefsTest, DamagedFileIsSetAsideAndStoreStartsEmpty) {
    const std::vector<std::string> damaged = {
        R"({"coins": {"i": 12)",  // cut short
        "",                       // empty
        "[1, 2, 3]",              // not an object
        "\x00\x01garbage",
    };
    for (const auto& contents : damaged) {
        SCOPED_TRACE(contents);
        fs::remove_all(dir_);
        fs::create_directories(fs::path(path_).parent_path());
        WriteText(path_, contents);
        logs_.clear();

        EXPECT_FALSE(PlayerPrefs::Open(path_));
        EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
        EXPECT_TRUE(Logged(engine::LogLevel::Error, "damaged store"));
        const auto aside = FilesLike("prefs.json.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadText(aside[0]), contents);
        EXPECT_FALSE(fs::exists(path_));

        // The store works again and writes a fresh file.
        PlayerPrefs::SetInt("coins", 3);
        ASSERT_TRUE(PlayerPrefs::Save());
        ASSERT_TRUE(PlayerPrefs::Open(path_));
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3);
        EXPECT_EQ(FilesLike("prefs.json.damaged-").size(), 1u);
    }
}

TEST_F(PlayerPrefsTest, EntriesOfUnknownFormAreDroppedButKeptAside) {
    fs::create_directories(fs::path(path_).parent_path());
    const std::string contents =
        R"({"good": {"i": 5}, "text": {"s": "x"}, "float": {"f": 1.5}, "huge": {"i": 99999999999}})";
    WriteText(path_, contents);

    EXPECT_TRUE(PlayerPrefs::Open(path_));
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 5);
    EXPECT_EQ(PlayerPrefs::GetString("text"), "x");
    EXPECT_FALSE(PlayerPrefs::HasKey("float"));
    EXPECT_FALSE(PlayerPrefs::HasKey("huge"));
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "dropped entry \"float\""));
    const auto aside = FilesLike("prefs.json.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(aside[0]), contents);
}

// Several processes flushing the same store: the file stays readable and no process's keys are
// lost, because each flush merges its changes into the file under the lock.
TEST_F(PlayerPrefsTest, ConcurrentWritersFromSeveralProcesses) {
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    PlayerPrefs::SetString("before", "kept");
    ASSERT_TRUE(PlayerPrefs::Save());

    constexpr int kWriters = 4;
    constexpr int kRounds = 30;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::SetLogEnabled(false);
            bool ok = PlayerPrefs::Open(path_);
            for (int round = 0; round < kRounds && ok; ++round) {
                PlayerPrefs::SetInt("writer" + std::to_string(w), round);
                PlayerPrefs::SetString("shared", std::string(200 + round, 'a' + w));
                ok = PlayerPrefs::Save();
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    logs_.clear();
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    EXPECT_TRUE(FilesLike("prefs.json.damaged-").empty());
    EXPECT_EQ(PlayerPrefs::GetString("before"), "kept");
    for (int w = 0; w < kWriters; ++w) {
        EXPECT_EQ(PlayerPrefs::GetInt("writer" + std::to_string(w), -1), kRounds - 1);
    }
    const std::string shared = PlayerPrefs::GetString("shared");
    ASSERT_EQ(shared.size(), 200u + kRounds - 1);
    EXPECT_EQ(shared.find_first_not_of(shared[0]), std::string::npos);
}

}  // namespace
