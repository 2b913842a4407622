// The save store: write-through with flush, the readings of missing and bad text, and set-aside.
#include "game/shell/GameSaveData.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/shell/DataSetting.h"
#include "tests/game/shell/RecordFixture.h"

namespace {

namespace fs = std::filesystem;

using Setting = DataSetting::DataSettingSave;

// Checks the save store from both ends: records go in through Save or as raw text through Store,
// and come out through Load or as the text under their key. Load gives an empty optional for a
// missing, empty or null record and throws for text it cannot turn into the type. LoadOrSetAside
// turns such a failure into an empty result, logs it and copies the text under the key with ".bad"
// added. The last test covers the date source that Today reads.
class GameSaveDataTest : public RecordTest {};

TEST_F(GameSaveDataTest, SaveReachesTheFileAtOnce) {
    // The process id keeps test processes running side by side out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("jl-save-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string path = (dir / "prefs.db").string();
    ASSERT_TRUE(engine::PlayerPrefs::Open(path));

    GameSaveData::Instance()->Save("DataThemeName", std::vector<int32_t>{2, 0, 1});

    // Reads the file by its path while the store is still open, with no closing step in between,
    // so the value must have been written by Save itself.
    const auto onDisk = engine::PlayerPrefs::ReadFile(path);
    ASSERT_TRUE(onDisk && onDisk->count("DataThemeName"));
    EXPECT_EQ(std::get<std::string>(onDisk->at("DataThemeName")), "[2,0,1]");
    // Moves the preferences off the file before its directory is deleted.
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
    // Exist speaks of the key, not of a usable record: with empty text it is true although Load
    // finds nothing.
    EXPECT_TRUE(store->Exist("DataSettingSave"));
    EXPECT_FALSE(store->Load<Setting>("DataSettingSave"));
    Store("DataSettingSave", "null");
    EXPECT_FALSE(store->Load<Setting>("DataSettingSave"));
    EXPECT_FALSE(store->Load<bool>("FixId").value_or(false));
}

TEST_F(GameSaveDataTest, LoadLetsParseAndShapeErrorsThrough) {
    auto* store = GameSaveData::Instance();
    Store("DataSettingSave", "{not json");
    // Broken syntax surfaces as the JSON library's own exception, while valid JSON of the wrong
    // shape gives RecordFormatError, as in the cases below.
    EXPECT_THROW(store->Load<Setting>("DataSettingSave"), nlohmann::json::exception);
    Store("DataSettingSave", R"({"sound":1})");
    EXPECT_THROW(store->Load<Setting>("DataSettingSave"), RecordFormatError);
    Store("DataSettingSave", R"([true,false])");
    EXPECT_THROW(store->Load<Setting>("DataSettingSave"), RecordFormatError);
    Store("DataThemeName", R"([2,"1"])");
    EXPECT_THROW(store->Load<std::vector<int32_t>>("DataThemeName"), RecordFormatError);
    // 4294967296 is 2 to the 32nd and does not fit int32_t; plain narrowing would turn it into 0,
    // so the range has to be checked.
    Store("DataThemeName", R"([2,4294967296])");
    EXPECT_THROW(store->Load<std::vector<int32_t>>("DataThemeName"), RecordFormatError);
}

TEST_F(GameSaveDataTest, UnreadableTextIsKeptAsideAndReadsAsNoRecord) {
    Store("DataSettingSave", "{\"sound\":tru");
    auto loaded = GameSaveData::Instance()->LoadOrSetAside<Setting>("DataSettingSave");
    EXPECT_FALSE(loaded);
    // The copy is the original text unchanged, cut off where it was, so nothing of the player's
    // record is lost.
    EXPECT_EQ(Stored("DataSettingSave.bad"), "{\"sound\":tru");
    EXPECT_TRUE(Logged("InitData exception = "));
}

TEST_F(GameSaveDataTest, ValidatorRejectionCountsAsUnreadable) {
    // An empty array parses well as a vector; only the validator's exception makes it unreadable,
    // and its message "empty" ends up in the log.
    Store("DataThemeName", "[]");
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
    // A null source goes back from the pinned date to the real one, so only a lower bound for the
    // year can be checked.
    SetDateSource(nullptr);
    EXPECT_GE(Today().year, 2024);
}

}  // namespace
