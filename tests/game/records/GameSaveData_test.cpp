// The save store: write-through with flush, the readings of missing and bad text, and set-aside.
#include "game/records/GameSaveData.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/records/DataSetting.h"
#include "tests/game/records/RecordFixture.h"

namespace {

namespace fs = std::filesystem;

using Setting = DataSetting::DataSettingSave;

// Checks the record store from a single write up to the repair of damaged text. Save writes
// compact JSON to PlayerPrefs, which reaches the file at once or when the outermost OneFlush ends.
// Load gives no value for missing, empty or null text and throws on text it cannot read.
// LoadOrSetAside catches such damage, logs it, keeps the text under a ".bad" key and returns what
// can still be read. PlayerPrefs is shared state, so a test that opens a file goes back to memory
// afterwards.
class GameSaveDataTest : public RecordTest {};

TEST_F(GameSaveDataTest, SaveReachesTheFileAtOnceOrWithItsOneFlush) {
    // The process id keeps test processes that run at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("jl-save-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string path = (dir / "prefs.db").string();
    ASSERT_TRUE(engine::PlayerPrefs::Open(path));

    GameSaveData::Instance()->Save("DataThemeName", std::vector<int32_t>{2, 0, 1});

    // Reads the file itself, not the values PlayerPrefs holds, so it shows what was really
    // written.
    const auto onDisk = engine::PlayerPrefs::ReadFile(path);
    ASSERT_TRUE(onDisk && onDisk->count("DataThemeName"));
    EXPECT_EQ(std::get<std::string>(onDisk->at("DataThemeName")), "[2,0,1]");

    // Saves made under OneFlush (nested or not) reach the file together when the outermost ends.
    auto stored = [&path](const std::string& key) {
        // A missing file or key gives an empty string, so at() is not reached without the key.
        const auto rows = engine::PlayerPrefs::ReadFile(path);
        return rows && rows->count(key) ? std::get<std::string>(rows->at(key)) : std::string();
    };
    {
        GameSaveData::OneFlush outer;
        GameSaveData::Instance()->Save("DataThemeName", std::vector<int32_t>{1, 2, 1});
        {
            GameSaveData::OneFlush inner;
            GameSaveData::Instance()->Save("FixId", true);
        }
        // The inner scope has ended but the outer one is still open, so the file must hold the old
        // list and no FixId yet.
        EXPECT_EQ(stored("DataThemeName"), "[2,0,1]");
        EXPECT_EQ(stored("FixId"), "");
    }
    EXPECT_EQ(stored("DataThemeName"), "[1,2,1]");
    EXPECT_EQ(stored("FixId"), "true");
    // Leaves the file before its directory is deleted, so later tests do not write to it.
    engine::PlayerPrefs::OpenInMemory();
    fs::remove_all(dir);
}

TEST_F(GameSaveDataTest, WritesCompactJsonAndReadsItBack) {
    auto* store = GameSaveData::Instance();
    store->Save("FixId", true);
    store->Save("DataSettingSave", Setting{false, true});
    EXPECT_EQ(Stored("FixId"), "true");
    EXPECT_EQ(Stored("DataSettingSave"), R"({"sound":false,"music":true})");
    EXPECT_EQ(store->Load<bool>("FixId"), true);
    EXPECT_EQ(store->Load<Setting>("DataSettingSave"), (Setting{false, true}));
}

TEST_F(GameSaveDataTest, MissingEmptyAndNullTextAreNoRecord) {
    auto* store = GameSaveData::Instance();
    EXPECT_FALSE(store->Exist("DataSettingSave"));
    EXPECT_EQ(store->GetData("DataSettingSave"), "");
    EXPECT_FALSE(store->Load<Setting>("DataSettingSave"));
    Store("DataSettingSave", "");
    // Exist only tells whether the key is there; with empty text it is true while Load still gives
    // no record.
    EXPECT_TRUE(store->Exist("DataSettingSave"));
    EXPECT_FALSE(store->Load<Setting>("DataSettingSave"));
    Store("DataSettingSave", "null");
    EXPECT_FALSE(store->Load<Setting>("DataSettingSave"));
    EXPECT_FALSE(store->Load<bool>("FixId").value_or(false));
}

TEST_F(GameSaveDataTest, LoadLetsParseAndShapeErrorsThrough) {
    auto* store = GameSaveData::Instance();
    Store("DataSettingSave", "{not json");
    // Broken syntax surfaces as the JSON library's own exception. The texts after it parse well
    // but have the wrong shape, which is a RecordFormatError.
    EXPECT_THROW(store->Load<Setting>("DataSettingSave"), nlohmann::json::exception);
    Store("DataSettingSave", R"({"sound":1})");
    EXPECT_THROW(store->Load<Setting>("DataSettingSave"), RecordFormatError);
    Store("DataSettingSave", R"([true,false])");
    EXPECT_THROW(store->Load<Setting>("DataSettingSave"), RecordFormatError);
    Store("DataThemeName", R"([2,"1"])");
    EXPECT_THROW(store->Load<std::vector<int32_t>>("DataThemeName"), RecordFormatError);
    // 4294967296 is 2 to the power 32, one past the unsigned 32-bit range; cut down to int32_t it
    // would silently become 0.
    Store("DataThemeName", R"([2,4294967296])");
    EXPECT_THROW(store->Load<std::vector<int32_t>>("DataThemeName"), RecordFormatError);
}

TEST_F(GameSaveDataTest, UnreadableTextIsKeptAsideAndReadsAsNoRecord) {
    // A cut-off word, an array, and a JSON string that merely contains "{}": none of them is an
    // object, so no member can be saved.
    for (const std::string text : {"tru", "[\"sound\"]", "\"{}\""}) {
        SCOPED_TRACE(text);
        logs_.clear();
        Store("DataSettingSave", text);
        auto loaded = GameSaveData::Instance()->LoadOrSetAside<Setting>("DataSettingSave");
        EXPECT_FALSE(loaded);
        // The store is not emptied between rounds, so each copy goes under a new key and the
        // latest one has to be looked up.
        EXPECT_EQ(LatestBackup("DataSettingSave"), text);
        EXPECT_TRUE(Logged("InitData exception = "));
    }
    // Every copy is kept: the first damage is not replaced by the next.
    EXPECT_EQ(Stored("DataSettingSave.bad"), "tru");
    EXPECT_EQ(Stored("DataSettingSave.bad2"), "[\"sound\"]");
}

// One bad value (a wrong type, a damaged byte, a value nested 100,000 levels deep) costs only
// that value: the rest of the record is read, the record is stored back whole, and the damaged
// text is kept aside.
TEST_F(GameSaveDataTest, DamagedRecordsKeepEveryValueThatCanStillBeRead) {
    // Code that recursed once per level could run out of stack on this value.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        std::string text;
        std::string stored;
    };
    // A value that cannot be read takes its missing-key reading, true for sound and false for
    // music. The values beside it are kept, even when the closing brace is missing or other text
    // follows.
    const std::vector<Case> cases{
        {R"({"sound":false,"music":"yes"})", R"({"sound":false,"music":false})"},
        {R"({"sound":false,"music":tr#e})", R"({"sound":false,"music":false})"},
        {R"({"music":true,"sound":)" + deep + "}", R"({"sound":true,"music":true})"},
        {R"({"music":true,"sound":false)", R"({"sound":false,"music":true})"},  // cut short
        {R"({"music":true} trailing)", R"({"sound":true,"music":true})"},
    };
    for (const auto& c : cases) {
        // Shortened, because the nested case alone is more than 200,000 characters long.
        SCOPED_TRACE(engine::Excerpt(c.text, 60));
        // An empty store for each case makes the copy land under ".bad" and not under a numbered
        // key.
        engine::PlayerPrefs::OpenInMemory();
        logs_.clear();
        Store("DataSettingSave", c.text);
        auto loaded = GameSaveData::Instance()->LoadOrSetAside<Setting>("DataSettingSave");
        ASSERT_TRUE(loaded);
        EXPECT_EQ(Stored("DataSettingSave"), c.stored);
        EXPECT_EQ(Stored("DataSettingSave.bad"), c.text);
        EXPECT_TRUE(Logged("InitData exception = "));
        EXPECT_TRUE(Logged("could not be read and start anew, the rest is kept"));
    }
}

// A record key holding a number (the wrong entry type) is no record: logged, kept, rebuilt.
TEST_F(GameSaveDataTest, RecordStoredAsANumberIsLoggedAndKept) {
    engine::PlayerPrefs::SetInt("DataSettingSave", 42);
    auto loaded = GameSaveData::Instance()->LoadOrSetAside<Setting>("DataSettingSave");
    EXPECT_FALSE(loaded);
    EXPECT_EQ(Stored("DataSettingSave.bad"), "42");
    // The entry is removed after its copy is made, so the next save starts from a free key.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("DataSettingSave"));
    EXPECT_TRUE(Logged("InitData exception = \"DataSettingSave\" is stored as the number 42"));
}

TEST_F(GameSaveDataTest, ValidatorRejectionCountsAsUnreadable) {
    Store("DataThemeName", "[]");
    // The validator runs on the parsed value. "[]" is a well-formed list, so only the exception
    // thrown here makes it unreadable, and its message ends up in the log.
    auto loaded = GameSaveData::Instance()->LoadOrSetAside<std::vector<int32_t>>(
        "DataThemeName", [](const std::vector<int32_t>& v) {
            if (v.empty()) throw RecordFormatError("empty");
        });
    EXPECT_FALSE(loaded);
    EXPECT_EQ(Stored("DataThemeName.bad"), "[]");
    EXPECT_TRUE(Logged("InitData exception = empty"));
}

TEST_F(GameSaveDataTest, TodayFollowsThePinnedSource) {
    PinDate({2025, 2, 28});
    EXPECT_EQ(Today().year, 2025);
    EXPECT_EQ(Today().month, 2);
    EXPECT_EQ(Today().day, 28);
    SetDateSource(nullptr);
    // With the pin lifted the date is no longer fixed, so only a lower bound can be checked.
    EXPECT_GE(Today().year, 2024);
}

}  // namespace
