// The preference store: persistence, crash safety of flushes, writes of changed rows only,
// damaged and hostile files, migration of the JSON store, concurrent writers, unwritable folders.
#include "engine/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"

using engine::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

// Reads the bytes unchanged, zeros included. A file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Runs SQL on the file directly, as another program would.
void RunSql(const std::string& path, const std::string& sql) {
    // Opens a connection of its own beside PlayerPrefs, which lets a test write rows that the Set
    // methods cannot produce.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Runs body in a child process that sees folder read-only (a bind mount of its own, in user and
// mount namespaces of its own, so that not even root may write there). The child's exit code:
// body's, or 77 when the system offers no such namespaces.
int InReadOnlyFolder(const fs::path& folder, const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(77);
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        const std::string at = folder.string();
        if (::mount(at.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            ::_exit(77);
        if (::access(at.c_str(), W_OK) == 0) ::_exit(77);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// A store as a player leaves it after a while: 120 levels won, 365 coins, and other records.
void WriteProgress(const std::string& path) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetString("DataGameUserSave", R"({"coins":365,"Hints":9})");
    PlayerPrefs::SetString("NormalDataGameLevelSaveName", std::string(120, 'W'));
    PlayerPrefs::SetInt("GDPRConfirm", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
}

// Gives each test a store path of its own and collects the log lines. PlayerPrefs is static and
// outlives the fixture, so TearDown has to undo whatever a test left in it.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("jl-prefs-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run with the same process id would bring old values along.
        // Neither dir_ nor "data" is created here, so Open has to make both.
        fs::remove_all(dir_);
        path_ = (dir_ / "data" / "prefs.db").string();
        // The sink captures the fixture, so it has to be removed before the fixture is destroyed.
        sink_ = engine::AddLogSink([this](engine::LogLevel level, const std::string& line) {
            logs_.push_back({level, line});
        });
        // Many tests provoke errors on purpose; their lines go to logs_ and not into the test
        // output.
        engine::SetLogToStderr(false);
    }
    void TearDown() override {
        // The hook and the observer may refer to locals of the test that has just ended, so they
        // go before the store is switched. The store then leaves its file before the folder is
        // removed.
        PlayerPrefs::SetFlushHookForTest(nullptr);
        PlayerPrefs::SetSavedObserver(nullptr);
        PlayerPrefs::OpenInMemory();
        engine::SetLogToStderr(true);
        engine::RemoveLogSink(sink_);
        fs::remove_all(dir_);
    }

    fs::path Folder() const { return fs::path(path_).parent_path(); }
    // Matches the start of the file name, because copies set aside carry a suffix after
    // "damaged-". The folder must exist, or the iterator throws.
    std::vector<fs::path> FilesLike(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(Folder())) {
            if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
        }
        return found;
    }
    // Counts lines of exactly this level that contain the text, so a test can tell "logged once"
    // from "logged on each save".
    int Logged(engine::LogLevel level, const std::string& part) const {
        int count = 0;
        for (const auto& [l, line] : logs_) {
            if (l == level && line.find(part) != std::string::npos) ++count;
        }
        return count;
    }
    // Reads the file apart from the open store, so it shows what was really saved while the
    // getters show what is in memory.
    PlayerPrefs::Entries OnDisk() const {
        auto entries = PlayerPrefs::ReadFile(path_);
        EXPECT_TRUE(entries.has_value());
        return entries.value_or(PlayerPrefs::Entries{});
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
    // The explicit length of 3 keeps the zero byte, which must survive the round trip as well.
    PlayerPrefs::SetString("embedded", std::string("a\0b", 3));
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
    EXPECT_EQ(PlayerPrefs::GetString("embedded"), std::string("a\0b", 3));
    EXPECT_EQ(PlayerPrefs::GetInt("unsaved-but-closed", 0), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    // A key read as the other type answers the default.
    EXPECT_EQ(PlayerPrefs::GetInt("DataGameUserSave", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("coins", "def"), "def");

    // The clearing and the new key go into the same save, so the deletion must not take the key
    // set after it.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("after-clear", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    EXPECT_EQ(PlayerPrefs::GetInt("after-clear"), 2);
}

TEST_F(PlayerPrefsTest, InMemoryModeNeverWritesAFile) {
    PlayerPrefs::OpenInMemory();
    PlayerPrefs::SetInt("a", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::Path(), "");
    // SetUp removed the folder and the memory store has no reason to make it.
    EXPECT_FALSE(fs::exists(dir_));
}

// A child process dies at a stage of its flush; the file then holds the old or the new value.
TEST_F(PlayerPrefsTest, CrashDuringFlushLeavesOldOrNewValue) {
    struct Case {
        PlayerPrefs::FlushStage stage;
        const char* expected;
    };
    // At Written the transaction is not yet committed, so the old value must come back. At
    // Committed the new one must be there.
    for (const Case& c : {Case{PlayerPrefs::FlushStage::Written, "old"},
                          Case{PlayerPrefs::FlushStage::Committed, "new"}}) {
        SCOPED_TRACE(c.expected);
        fs::remove_all(dir_);
        ASSERT_TRUE(PlayerPrefs::Open(path_));
        PlayerPrefs::SetString("record", "old");
        PlayerPrefs::SetInt("other", 1);
        ASSERT_TRUE(PlayerPrefs::Save());
        // An SQLite connection must not be carried across a fork, so the parent leaves the file
        // first and the child opens its own.
        PlayerPrefs::OpenInMemory();

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PlayerPrefs::Open(path_);
            PlayerPrefs::SetFlushHookForTest([&c](PlayerPrefs::FlushStage stage) {
                // _exit runs no destructors and no exit handlers, so nothing closes or rolls back
                // the database, much as in a real crash.
                if (stage == c.stage) ::_exit(42);
                return true;
            });
            PlayerPrefs::SetString("record", "new");
            PlayerPrefs::Save();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // 42 comes from the hook alone. An exit status of 0 would mean that Save ran through
        // without reaching the stage.
        ASSERT_EQ(WEXITSTATUS(status), 42) << "the child did not reach the fault point";

        ASSERT_TRUE(PlayerPrefs::Open(path_));
        EXPECT_EQ(PlayerPrefs::GetString("record"), c.expected);
        EXPECT_EQ(PlayerPrefs::GetInt("other"), 1);
        // An interrupted flush is an ordinary state for the database and must not be treated as
        // damage.
        EXPECT_TRUE(FilesLike("prefs.db.damaged-").empty());
        PlayerPrefs::OpenInMemory();
    }
}

// A full disk or a read-only folder: the changes stay in memory and are retried; the player is
// told once, and the log says it once, not once per save.
TEST_F(PlayerPrefsTest, FailedFlushesAreReportedOnceAndRetried) {
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    PlayerPrefs::SetInt("level", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::TakeSaveFailureNotice());

    // Returning false at Written makes the flush fail there, standing in for a full disk.
    PlayerPrefs::SetFlushHookForTest(
        [](PlayerPrefs::FlushStage stage) { return stage != PlayerPrefs::FlushStage::Written; });
    for (int level = 2; level <= 5; ++level) {
        PlayerPrefs::SetInt("level", level);
        EXPECT_FALSE(PlayerPrefs::Save());
    }
    EXPECT_EQ(Logged(engine::LogLevel::Error, "cannot save to"), 1);
    // Taking the notice clears it, so the second call answers false.
    EXPECT_TRUE(PlayerPrefs::TakeSaveFailureNotice());
    EXPECT_FALSE(PlayerPrefs::TakeSaveFailureNotice());
    // The file still holds the last good save while memory has the newest value.
    EXPECT_EQ(std::get<int>(OnDisk().at("level")), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 5);

    PlayerPrefs::SetFlushHookForTest(nullptr);
    // Nothing was set since the last failure, so this save succeeds with the changes kept from the
    // failed ones.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(Logged(engine::LogLevel::Info, "works again"), 1);
    EXPECT_EQ(std::get<int>(OnDisk().at("level")), 5);
}

// The saved observer hears of each save that reached the file, and of nothing else: not a save
// with nothing to write, not a failed one.
TEST_F(PlayerPrefsTest, TheSavedObserverHearsOnlyOfSavesThatReachedTheFile) {
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    int saved = 0;
    PlayerPrefs::SetSavedObserver([&saved] { ++saved; });
    PlayerPrefs::SetInt("level", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Nothing changed since the save before. It still returns true, but the observer is not
    // called.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(saved, 1);

    PlayerPrefs::SetFlushHookForTest(
        [](PlayerPrefs::FlushStage stage) { return stage != PlayerPrefs::FlushStage::Written; });
    PlayerPrefs::SetInt("level", 2);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(saved, 1);
    PlayerPrefs::SetFlushHookForTest(nullptr);
    // The value kept from the failed save reaches the file now, and that counts as a save.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(saved, 2);
}

TEST_F(PlayerPrefsTest, UnwritableFolderPlaysOnAndTellsOnce) {
    // A folder that can never be created, even by root: its parent is a regular file.
    fs::create_directories(dir_);
    WriteText(dir_ / "blocker", "x");
    // Replaces the path from SetUp, so that OnDisk() later looks in the same place.
    path_ = (dir_ / "blocker" / "data" / "prefs.db").string();

    // Open reports the failure, yet the store keeps working from memory: the getters answer and
    // each Save tries the file again.
    EXPECT_FALSE(PlayerPrefs::Open(path_));
    for (int coins = 1; coins <= 20; ++coins) {
        PlayerPrefs::SetInt("coins", coins);
        EXPECT_FALSE(PlayerPrefs::Save());
    }
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 20);
    EXPECT_EQ(Logged(engine::LogLevel::Error, "cannot save to"), 1);
    EXPECT_LE(logs_.size(), 2u) << "one line at open, one at the first failed save";
    EXPECT_TRUE(PlayerPrefs::TakeSaveFailureNotice());
    EXPECT_FALSE(PlayerPrefs::TakeSaveFailureNotice());

    // The folder becomes usable: every value reaches the file.
    fs::remove(dir_ / "blocker");
    // This save has to create the folder and the database itself, since Open could not.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(std::get<int>(OnDisk().at("coins")), 20);
}

// Regression: a store that could not be opened at start (a full disk: "disk I/O error") was
// replaced by a new player's records at the first save that worked. A store that cannot even be
// read is never written in that run; one that can be read shows what it holds, and saving
// resumes into it, on top of what it held, once it can be opened.
TEST_F(PlayerPrefsTest, FullDiskAtStartNeverWritesOverTheStore) {
    WriteProgress(path_);
    const std::string before = ReadText(path_);

    // Neither opened nor read: play goes on in memory, the player is told, the file stays.
    bool full = true;
    PlayerPrefs::SetFlushHookForTest([&full](PlayerPrefs::FlushStage stage) {
        return !full || (stage != PlayerPrefs::FlushStage::Opening &&
                         stage != PlayerPrefs::FlushStage::ReadingOnly);
    });
    EXPECT_FALSE(PlayerPrefs::Open(path_));
    EXPECT_FALSE(PlayerPrefs::HasKey("DataGameUserSave"));
    EXPECT_TRUE(PlayerPrefs::TakeSaveFailureNotice());
    PlayerPrefs::SetString("DataGameUserSave", R"({"coins":80,"Hints":5})");
    EXPECT_FALSE(PlayerPrefs::Save());
    full = false;  // space comes back
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    EXPECT_EQ(ReadText(path_), before);
    EXPECT_FALSE(PlayerPrefs::TakeSaveFailureNotice()) << "told once";

    // Read, but not opened for writing: what it holds is shown and kept.
    full = true;
    PlayerPrefs::SetFlushHookForTest([&full](PlayerPrefs::FlushStage stage) {
        return !full || stage != PlayerPrefs::FlushStage::Opening;
    });
    logs_.clear();
    EXPECT_FALSE(PlayerPrefs::Open(path_));
    EXPECT_EQ(PlayerPrefs::GetString("DataGameUserSave"), R"({"coins":365,"Hints":9})");
    EXPECT_EQ(PlayerPrefs::GetInt("GDPRConfirm"), 1);
    EXPECT_TRUE(PlayerPrefs::TakeSaveFailureNotice());
    EXPECT_EQ(Logged(engine::LogLevel::Error, "cannot save to"), 1);
    PlayerPrefs::SetString("DataGameUserSave", R"({"coins":370,"Hints":9})");
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(ReadText(path_), before);
    // Meanwhile another program adds a record; it is kept when saving resumes.
    RunSql(path_, "INSERT INTO prefs VALUES('other', 'kept')");
    full = false;
    EXPECT_TRUE(PlayerPrefs::Save());
    const auto disk = OnDisk();
    EXPECT_EQ(std::get<std::string>(disk.at("DataGameUserSave")), R"({"coins":370,"Hints":9})");
    EXPECT_EQ(std::get<std::string>(disk.at("NormalDataGameLevelSaveName")), std::string(120, 'W'));
    EXPECT_EQ(std::get<std::string>(disk.at("other")), "kept");
}

// Regression: a readable store in a folder that cannot be written opened as nothing (no coins,
// consent asked again). It opens read-only, shows what it holds and says progress is not saved.
TEST_F(PlayerPrefsTest, ReadOnlyDataFolderShowsTheStoreItHolds) {
    WriteProgress(path_);
    const std::string before = ReadText(path_);
    const int code = InReadOnlyFolder(Folder(), [this] {
        const bool opened = PlayerPrefs::Open(path_);
        int fails = 0;
        if (opened) fails |= 1;
        if (PlayerPrefs::GetString("DataGameUserSave") != R"({"coins":365,"Hints":9})") fails |= 2;
        if (PlayerPrefs::GetInt("GDPRConfirm") != 1) fails |= 4;
        PlayerPrefs::SetInt("GDPRConfirm", 2);
        if (PlayerPrefs::Save()) fails |= 8;
        if (!PlayerPrefs::TakeSaveFailureNotice()) fails |= 16;
        if (PlayerPrefs::GetInt("GDPRConfirm") != 2) fails |= 32;
        PlayerPrefs::Close();
        return fails;
    });
    if (code == 77) GTEST_SKIP() << "no user and mount namespaces here";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadText(path_), before);
    EXPECT_TRUE(FilesLike("prefs.db.damaged-").empty());
}

// Regression: one header byte made the store unusable for good: byte 47 = 7 ("unsupported file
// format": the game started at level 1 with 0 coins) and byte 18 = 3 (every save failed: "attempt
// to write a readonly database"). A store whose pages can be read is salvaged into a new one.
TEST_F(PlayerPrefsTest, DamagedHeaderByteIsSalvagedIntoAFreshStore) {
    WriteProgress(path_);
    const std::string good = ReadText(path_);
    struct Case {
        size_t at;
        char value;
    };
    for (const Case c : {Case{47, 7}, Case{18, 3}, Case{19, 3}, Case{21, 0}, Case{16, 3},
                         Case{59, 9}, Case{0, 'X'}}) {
        SCOPED_TRACE("byte " + std::to_string(c.at) + " = " + std::to_string(c.value));
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        std::string bad = good;
        bad[c.at] = c.value;
        WriteText(path_, bad);
        logs_.clear();

        EXPECT_FALSE(PlayerPrefs::Open(path_));
        EXPECT_EQ(Logged(engine::LogLevel::Error, "damaged store"), 1);
        EXPECT_EQ(PlayerPrefs::GetString("DataGameUserSave"), R"({"coins":365,"Hints":9})");
        EXPECT_EQ(PlayerPrefs::GetInt("GDPRConfirm"), 1);
        const auto aside = FilesLike("prefs.db.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadText(aside[0]), bad);
        // Saving works into the new store, which opens cleanly.
        PlayerPrefs::SetInt("GDPRConfirm", 2);
        EXPECT_TRUE(PlayerPrefs::Save());
        EXPECT_FALSE(PlayerPrefs::TakeSaveFailureNotice());
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(path_));
        EXPECT_EQ(PlayerPrefs::GetInt("GDPRConfirm"), 2);
        EXPECT_EQ(std::get<std::string>(OnDisk().at("NormalDataGameLevelSaveName")),
                  std::string(120, 'W'));
        PlayerPrefs::OpenInMemory();
    }
}

// Found by the store-file fuzz target: a store cut short inside a page (its header sound) failed
// to open without an error code, was never set aside, and no save could ever reach it. A file
// that fails to open for any reason but the machine's (space, permission, I/O, a lock) is
// damage: set aside, salvaged, and a new store takes the saves.
TEST_F(PlayerPrefsTest, StoreCutShortIsSetAsideAndSavedToAgain) {
    WriteProgress(path_);
    const std::string good = ReadText(path_);
    std::vector<std::string> stores{
        ReadText(fs::path(JL_TEST_DATA_DIR) / "../fuzz/corpus/store_file/found-page-cut-short")};
    ASSERT_EQ(stores[0].size(), 1130u);
    for (size_t keep : {size_t{1130}, size_t{4095}, size_t{4096 + 1000}, good.size() - 100})
        stores.push_back(good.substr(0, keep));
    for (const std::string& store : stores) {
        SCOPED_TRACE(store.size());
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        WriteText(path_, store);
        PlayerPrefs::Open(path_);
        PlayerPrefs::SetInt("saved", 1);
        EXPECT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Close();
        EXPECT_TRUE(PlayerPrefs::Open(path_));
        EXPECT_EQ(PlayerPrefs::GetInt("saved"), 1);
        PlayerPrefs::OpenInMemory();
    }
}

// Regression: a write lock held by another program stalled the main thread five seconds per
// save. A save waits no longer than a frame for the lock; a busy store keeps the changes and
// writes them off the main thread once the lock is free, and nothing is lost.
TEST_F(PlayerPrefsTest, WriteLockHeldByAnotherProgramStallsNoSave) {
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    PlayerPrefs::SetInt("coins", 1);
    ASSERT_TRUE(PlayerPrefs::Save());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto start = std::chrono::steady_clock::now();
    for (int coins = 2; coins <= 6; ++coins) {
        PlayerPrefs::SetInt("coins", coins);
        PlayerPrefs::Save();
    }
    const auto took = std::chrono::steady_clock::now() - start;
    // Five saves that each waited for the lock would take 25 s.
    EXPECT_LT(took, std::chrono::seconds(1));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 6);
    EXPECT_FALSE(PlayerPrefs::TakeSaveFailureNotice()) << "a busy store is not a failed one";
    EXPECT_EQ(Logged(engine::LogLevel::Warning, "is locked by another program"), 1);
    EXPECT_EQ(std::get<int>(OnDisk().at("coins")), 1);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    for (int wait = 0; wait < 200 && std::get<int>(OnDisk().at("coins")) != 6; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(std::get<int>(OnDisk().at("coins")), 6) << "written without another save";

    // A lock still held when the game closes: the closing save waits for it.
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    PlayerPrefs::SetInt("coins", 7);
    PlayerPrefs::Save();
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    PlayerPrefs::Close();
    release.join();
    EXPECT_EQ(std::get<int>(OnDisk().at("coins")), 7);
}

// A save rewrites only its own row: a small change next to a large record adds a few pages to
// the log, not the whole store.
TEST_F(PlayerPrefsTest, SavingOneKeyWritesOnlyItsRow) {
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    // A record of 300000 bytes fills more than 70 pages of 4096 bytes, so rewriting it would show
    // clearly in the log size.
    PlayerPrefs::SetString("NormalDataGameLevelSaveName", std::string(300000, 'L'));
    for (int i = 0; i < 50; ++i) PlayerPrefs::SetString("key" + std::to_string(i), "value");
    ASSERT_TRUE(PlayerPrefs::Save());
    // SQLite appends changed pages to the "-wal" file, so its growth measures what a save wrote.
    const auto walSize = [&] { return fs::file_size(path_ + "-wal"); };
    const auto before = walSize();
    for (int coins = 0; coins < 10; ++coins) {
        PlayerPrefs::SetInt("coins", coins);
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    const auto perSave = (walSize() - before) / 10;
    // A log frame is a page of 4096 bytes plus a header of 24. Three frames make 12360 bytes, the
    // most a one-key save may add on average.
    EXPECT_LE(perSave, 3u * (4096 + 24)) << "bytes logged per one-key save";
}

TEST_F(PlayerPrefsTest, FileThatIsNoDatabaseIsSetAside) {
    // A JSON text cut short, a few binary bytes with a leading zero, and filler longer than one
    // database page.
    const std::vector<std::string> damaged = {
        R"({"coins": {"i": 12)",
        std::string("\x00\x01garbage", 9),
        std::string(5000, '\xff'),
    };
    for (const auto& contents : damaged) {
        SCOPED_TRACE(contents.substr(0, 20));
        fs::remove_all(dir_);
        fs::create_directories(Folder());
        WriteText(path_, contents);
        // Cleared for each case, so that the count below covers this Open alone.
        logs_.clear();

        // False tells the caller that the old content was damaged; the store is usable all the
        // same, as the saves below show.
        EXPECT_FALSE(PlayerPrefs::Open(path_));
        EXPECT_EQ(Logged(engine::LogLevel::Error, "damaged store"), 1);
        const auto aside = FilesLike("prefs.db.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadText(aside[0]), contents);

        // The store works again and writes a fresh file.
        PlayerPrefs::SetInt("coins", 3);
        ASSERT_TRUE(PlayerPrefs::Save());
        ASSERT_TRUE(PlayerPrefs::Open(path_));
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3);
        // Reading the fresh file back must not set aside another copy.
        EXPECT_EQ(FilesLike("prefs.db.damaged-").size(), 1u);
        PlayerPrefs::OpenInMemory();
    }
}

// One damaged byte anywhere in the file costs at most the records that byte lies in: the rest
// is read back from the pages, and the damaged file is kept aside.
TEST_F(PlayerPrefsTest, OneDamagedByteKeepsEveryOtherRecord) {
    PlayerPrefs::Entries written;
    for (int i = 0; i < 40; ++i)
        written["Record" + std::to_string(i)] = R"({"value":)" + std::to_string(i * 7) + "}";
    for (int i = 0; i < 10; ++i) written["Count" + std::to_string(i)] = i * 1000 - 3;
    written["NormalDataGameLevelSaveName"] = std::string(20000, 'L');
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    for (const auto& [key, value] : written) {
        if (const int* i = std::get_if<int>(&value)) {
            PlayerPrefs::SetInt(key, *i);
        } else {
            PlayerPrefs::SetString(key, std::get<std::string>(value));
        }
    }
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    const std::string good = ReadText(path_);
    ASSERT_GE(good.size(), 4096u * 3);

    std::vector<size_t> positions;
    for (size_t at = 0; at < 100; at += 3) positions.push_back(at);  // the file header
    for (size_t page = 4096; page < good.size(); page += 4096) {
        for (size_t at = 0; at < 12; ++at) positions.push_back(page + at);  // page headers
    }
    for (size_t at = 100; at < good.size(); at += 307) positions.push_back(at);
    int damagedSeen = 0;
    for (size_t at : positions) {
        SCOPED_TRACE("byte " + std::to_string(at));
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        std::string bad = good;
        bad[at] = static_cast<char>(bad[at] ^ 0x5a);
        WriteText(path_, bad);

        if (!PlayerPrefs::Open(path_)) {
            ++damagedSeen;
            EXPECT_EQ(FilesLike("prefs.db.damaged-").size(), 1u);
        }
        int lost = 0;
        for (const auto& [key, value] : written) {
            const bool same =
                std::holds_alternative<int>(value)
                    ? PlayerPrefs::HasKey(key) &&
                          PlayerPrefs::GetInt(key, -99999) == std::get<int>(value)
                    : PlayerPrefs::GetString(key, "\x01") == std::get<std::string>(value);
            if (!same) ++lost;
        }
        EXPECT_LE(lost, 2) << "records lost to one byte";
        // Whatever was recovered is in the new file.
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(path_));
        EXPECT_GE(PlayerPrefs::HasKey("Record0") + PlayerPrefs::HasKey("Record39"), 1);
        PlayerPrefs::OpenInMemory();
    }
    EXPECT_GT(damagedSeen, 10) << "the damage should have been noticed";
}

TEST_F(PlayerPrefsTest, EachDamageKeepsItsOwnCopy) {
    fs::create_directories(Folder());
    // The rounds follow each other at once, so the names of the copies must differ even within the
    // same moment.
    for (int round = 0; round < 3; ++round) {
        WriteText(path_, "damage " + std::to_string(round));
        EXPECT_FALSE(PlayerPrefs::Open(path_));
        PlayerPrefs::OpenInMemory();
    }
    // Compares contents, not names: a copy that overwrote an earlier one would be missing from the
    // set.
    std::set<std::string> copies;
    for (const auto& aside : FilesLike("prefs.db.damaged-")) copies.insert(ReadText(aside));
    EXPECT_EQ(copies, (std::set<std::string>{"damage 0", "damage 1", "damage 2"}));
}

TEST_F(PlayerPrefsTest, RowsOfAnUnknownFormAreDroppedButKeptAside) {
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    PlayerPrefs::SetInt("good", 5);
    PlayerPrefs::SetString("text", "x");
    PlayerPrefs::Close();
    // Four values that are neither text nor an integer of int size: 99999999999 is an integer but
    // does not fit into 32 bits.
    RunSql(path_,
           "INSERT INTO prefs VALUES('float', 1.5), ('huge', 99999999999), ('blob', x'00ff'), "
           "('null', NULL)");

    // True this time: the database itself is sound, and only single rows are dropped.
    EXPECT_TRUE(PlayerPrefs::Open(path_));
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 5);
    EXPECT_EQ(PlayerPrefs::GetString("text"), "x");
    for (const char* key : {"float", "huge", "blob", "null"}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
        // The text stops before the closing quote, so the rest of the line may say whatever it
        // likes.
        EXPECT_EQ(Logged(engine::LogLevel::Warning, std::string("dropped entry \"") + key), 1);
    }
    // One copy holds the file as it was, however many rows were dropped.
    EXPECT_EQ(FilesLike("prefs.db.damaged-").size(), 1u);
}

// Store files that are not regular files: a FIFO would block a reader forever, and a link to an
// endless device would be read until memory runs out. Neither is opened.
TEST_F(PlayerPrefsTest, StoreFilesThatAreNotRegularFilesAreRefused) {
    struct Case {
        const char* name;
        const char* file;  // which file is hostile
        bool fifo;         // else a link to /dev/zero
    };
    // Covers the database, the journal that SQLite would open beside it, and the JSON file read
    // for migration.
    const Case cases[] = {
        {"store fifo", "prefs.db", true},       {"store device", "prefs.db", false},
        {"journal fifo", "prefs.db-wal", true}, {"json fifo", "prefs.json", true},
        {"json device", "prefs.json", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(Folder());
        const fs::path hostile = Folder() / c.file;
        if (c.fifo) {
            ASSERT_EQ(::mkfifo(hostile.c_str(), 0644), 0);
        } else {
            fs::create_symlink("/dev/zero", hostile);
        }
        const auto started = std::chrono::steady_clock::now();
        // The result is left open, because the cases may differ in it. What counts is that the
        // store can save afterwards.
        PlayerPrefs::Open(path_);
        PlayerPrefs::SetInt("coins", 4);
        EXPECT_TRUE(PlayerPrefs::Save());
        // Reading the device would take far longer than the few small file operations needed here.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        // The value is read back from path_, so a regular database must have taken the place of a
        // refused store file.
        EXPECT_EQ(std::get<int>(OnDisk().at("coins")), 4);
        PlayerPrefs::OpenInMemory();
    }
}

TEST_F(PlayerPrefsTest, TheJsonStoreIsMigratedOnce) {
    fs::create_directories(Folder());
    // Each entry wraps its value in an object whose key gives the type: "s" for text, "i" for an
    // integer. "odd" uses "f", which has no counterpart in the store and is left out.
    const std::string json =
        "{\n\t\"DataGameUserSave\": {\n\t\t\"s\": \"{\\\"coins\\\":17}\"\n\t},\n\t\"FixId\": "
        "{\n\t\t\"i\": 1\n\t},\n\t\"odd\": {\n\t\t\"f\": 2.5\n\t}\n}\n";
    WriteText(Folder() / "prefs.json", json);

    ASSERT_TRUE(PlayerPrefs::Open(path_));
    EXPECT_EQ(PlayerPrefs::GetString("DataGameUserSave"), R"({"coins":17})");
    EXPECT_EQ(PlayerPrefs::GetInt("FixId"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("odd"));
    // The JSON file is gone after a successful migration, so the next start cannot import it
    // again.
    EXPECT_FALSE(fs::exists(Folder() / "prefs.json"));
    EXPECT_EQ(OnDisk().size(), 2u);

    // A JSON file that shows up again later is not read over the database.
    PlayerPrefs::SetInt("FixId", 0);
    PlayerPrefs::Close();
    WriteText(Folder() / "prefs.json", json);
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    // The JSON file says 1 and the database 0. The database wins, or old values would undo later
    // progress.
    EXPECT_EQ(PlayerPrefs::GetInt("FixId"), 0);
}

// One damaged byte in the JSON store costs only the entries it lies in.
TEST_F(PlayerPrefsTest, ADamagedJsonStoreKeepsItsReadableEntries) {
    std::string json = "{";
    for (int i = 0; i < 30; ++i) {
        json += std::string(i ? "," : "") + "\n\t\"key" + std::to_string(i) +
                "\": {\n\t\t\"i\": " + std::to_string(i) + "\n\t}";
    }
    json += "\n}\n";
    for (size_t at : {size_t{0}, json.size() / 3, json.size() / 2, json.size() - 2}) {
        SCOPED_TRACE(at);
        fs::remove_all(dir_);
        fs::create_directories(Folder());
        std::string bad = json;
        bad[at] = '#';
        WriteText(Folder() / "prefs.json", bad);

        PlayerPrefs::Open(path_);
        int kept = 0;
        for (int i = 0; i < 30; ++i)
            kept += PlayerPrefs::GetInt("key" + std::to_string(i), -1) == i;
        EXPECT_GE(kept, 29);
        EXPECT_EQ(Logged(engine::LogLevel::Error, "was damaged"), 1);
        const auto aside = FilesLike("prefs.json.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadText(aside[0]), bad);
        PlayerPrefs::OpenInMemory();
        logs_.clear();
    }
}

// Several processes flushing the same store: the file stays readable and no process's keys are
// lost, because each flush applies only its own rows.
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
                // A save that finds another writer's lock waits in memory and is retried.
                PlayerPrefs::Save();
            }
            PlayerPrefs::Close();
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    ASSERT_TRUE(PlayerPrefs::Open(path_));
    EXPECT_TRUE(FilesLike("prefs.db.damaged-").empty());
    EXPECT_EQ(PlayerPrefs::GetString("before"), "kept");
    for (int w = 0; w < kWriters; ++w) {
        EXPECT_EQ(PlayerPrefs::GetInt("writer" + std::to_string(w), -1), kRounds - 1);
    }
    const std::string shared = PlayerPrefs::GetString("shared");
    ASSERT_EQ(shared.size(), 200u + kRounds - 1);
    EXPECT_EQ(shared.find_first_not_of(shared[0]), std::string::npos);
}

}  // namespace
