// LumoPrefs: typed values, flushing setters, JSON records and the list and map wrappers.
#include "sdk/core/LumoPrefs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/Log.h"
#include "sdk/core/LumoSerialization.h"

namespace {

namespace fs = std::filesystem;
using Lumo::LumoPrefs;

// Checks the typed preference calls over engine::PlayerPrefs, mostly with an in-memory store and
// once with a real file. Records declared with LUMO_JSON_RECORD are saved as JSON text under a key
// and loaded back as an optional value, which stays empty for missing, empty or damaged text. The
// fixture records the log lines, since a failed save or load shows itself there as a warning.
struct LevelSave {
    int id = 0;
    int star = 0;
    std::string state = "isLock";
    LUMO_JSON_RECORD(LevelSave, id, star, state)
};

// Fields named out of alphabetical order, to show declaration order is kept.
struct UserSave {
    int userCoins = 100;
    int userHints = 3;
    std::string lastLoginDate;
    // A default that is not empty lets the partial-load test tell "kept its default" from "was
    // reset to an empty list".
    std::vector<int> skinStates{1, 0, 0, 0, 0};
    std::vector<LevelSave> levels;
    bool musicOn = true;
    double volume = 0.5;
    LUMO_JSON_RECORD(UserSave, userCoins, userHints, lastLoginDate, skinStates, levels, musicOn,
                     volume)
};

// Gives each test an empty in-memory store and its own log record.
class LumoPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::OpenInMemory();
        // The sink captures this fixture, so it has to be removed in TearDown before the fixture
        // is destroyed.
        sink_ = engine::AddLogSink([this](engine::LogLevel level, const std::string& line) {
            logs_.push_back({level, line});
        });
    }
    void TearDown() override {
        engine::RemoveLogSink(sink_);
        engine::PlayerPrefs::OpenInMemory();
    }
    // Compares only the end of a line, so whatever the logger puts in front of the message does
    // not matter.
    bool Logged(engine::LogLevel level, const std::string& tail) const {
        for (const auto& [l, line] : logs_)
            if (l == level && line.ends_with(tail)) return true;
        return false;
    }
    int sink_ = 0;
    std::vector<std::pair<engine::LogLevel, std::string>> logs_;
};

TEST_F(LumoPrefsTest, BoolIsTrueOnlyForStoredOne) {
    // In each row the default is the opposite of the expected value, so a getter that returned the
    // default by mistake would fail.
    const std::vector<std::tuple<int, bool, bool>> cases = {
        // stored int, default, expected
        {1, false, true},
        {0, true, false},
        {2, true, false},
        {-1, true, false},
    };
    for (const auto& [stored, def, expected] : cases) {
        LumoPrefs::SetInt("flag", stored);
        EXPECT_EQ(LumoPrefs::GetBool("flag", def), expected) << "stored " << stored;
    }
    EXPECT_TRUE(LumoPrefs::GetBool("missing", true));
    EXPECT_FALSE(LumoPrefs::GetBool("missing", false));
    LumoPrefs::SetBool("flag", true);
    // The default of -1 differs from both stored forms, which proves that 1 or 0 was really
    // written.
    EXPECT_EQ(LumoPrefs::GetInt("flag", -1), 1);
    LumoPrefs::SetBool("flag", false);
    EXPECT_EQ(LumoPrefs::GetInt("flag", -1), 0);
}

TEST_F(LumoPrefsTest, SaveOperationsReachTheFileAtOnce) {
    const fs::path dir = fs::temp_directory_path() / ("jl-lumoprefs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string path = (dir / "prefs.db").string();
    ASSERT_TRUE(engine::PlayerPrefs::Open(path));
    // Reads the keys from the file itself, not from the open store, so it sees what has been
    // flushed. A file that cannot be read counts as having no keys.
    const auto onDisk = [&] {
        std::string keys;
        const auto entries = engine::PlayerPrefs::ReadFile(path);
        if (!entries) return keys;
        for (const auto& entry : *entries) keys += entry.first + "\n";
        return keys;
    };

    // SetInt changes the store without flushing, so the key is not yet on disk. The Save calls
    // that follow write the file, and "plain" goes out with them.
    LumoPrefs::SetInt("plain", 7);
    EXPECT_EQ(onDisk().find("plain"), std::string::npos);
    LumoPrefs::SaveBool("GDPRConfirm", true);
    LumoPrefs::SaveString("RateCtrlSaveDate", "2024-01-02");
    LumoPrefs::SaveJsonData("DataGameUserSave", UserSave{});
    const std::string text = onDisk();
    for (const char* key : {"plain", "GDPRConfirm", "RateCtrlSaveDate", "DataGameUserSave"}) {
        EXPECT_NE(text.find(key), std::string::npos) << key;
    }
    // Leaves the file-backed store before its folder is deleted.
    engine::PlayerPrefs::OpenInMemory();
    fs::remove_all(dir);
}

TEST_F(LumoPrefsTest, JsonRecordIsCompactInDeclarationOrder) {
    UserSave save;
    save.userCoins = 250;
    save.lastLoginDate = "2024-03-01";
    save.levels = {{0, 3, "isFinish"}, {1, 0, "unLock"}};
    LumoPrefs::SaveJsonData("DataGameUserSave", save);

    // The whole string is compared, so a change in spacing, field order or number format fails
    // here. Saved texts depend on the field names too: renaming a field makes older records fall
    // back to its default.
    const std::string expected =
        R"({"userCoins":250,"userHints":3,"lastLoginDate":"2024-03-01","skinStates":[1,0,0,0,0],)"
        R"("levels":[{"id":0,"star":3,"state":"isFinish"},{"id":1,"star":0,"state":"unLock"}],)"
        R"("musicOn":true,"volume":0.5})";
    EXPECT_EQ(LumoPrefs::GetString("DataGameUserSave", ""), expected);
    EXPECT_TRUE(
        Logged(engine::LogLevel::Info, "Save name: DataGameUserSave , value : " + expected));

    const auto loaded = LumoPrefs::LoadFromJson<UserSave>("DataGameUserSave");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->userCoins, 250);
    ASSERT_EQ(loaded->levels.size(), 2u);
    EXPECT_EQ(loaded->levels[0].state, "isFinish");
}

TEST_F(LumoPrefsTest, LoadFromJsonOfMissingEmptyAndPartialText) {
    // A key that was never set and a key holding an empty string both give no record, so the
    // caller decides what to start with.
    EXPECT_FALSE(LumoPrefs::LoadFromJson<UserSave>("DataGameUserSave"));
    LumoPrefs::SetString("DataGameUserSave", "");
    EXPECT_FALSE(LumoPrefs::LoadFromJson<UserSave>("DataGameUserSave"));

    // A record saved by an older build: missing fields keep their defaults, unknown ones are
    // ignored.
    LumoPrefs::SetString("DataGameUserSave", R"({"userCoins":9,"oldField":"x"})");
    const auto loaded = LumoPrefs::LoadFromJson<UserSave>("DataGameUserSave");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->userCoins, 9);
    EXPECT_EQ(loaded->userHints, 3);
    EXPECT_EQ(loaded->skinStates, (std::vector<int>{1, 0, 0, 0, 0}));
}

// Each damaged text is kept, the first under name_damaged and later ones beside it, never over it.
TEST_F(LumoPrefsTest, DamagedRecordGivesNoneAndIsKeptAside) {
    // Three kinds of damage: text cut off in the middle, a string where a number belongs, and an
    // array where an object belongs.
    const std::vector<std::string> damaged{R"({"userCoins":)", R"({"userCoins":"many"})", "[1,2]"};
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(damaged[i]);
        // Without this, a warning from an earlier round could satisfy the log check.
        logs_.clear();
        // The first copy has no number and counting goes on from 2: index 0 gives _damaged, index
        // 1 gives _damaged2 and index 2 gives _damaged3.
        const std::string key =
            "DataGameUserSave_damaged" + (i == 0 ? std::string() : std::to_string(i + 1));
        LumoPrefs::SetString("DataGameUserSave", damaged[i]);
        EXPECT_FALSE(LumoPrefs::LoadFromJson<UserSave>("DataGameUserSave"));
        EXPECT_EQ(LumoPrefs::GetString(key, ""), damaged[i]);
        EXPECT_TRUE(
            Logged(engine::LogLevel::Warning,
                   "Load name: DataGameUserSave , FromJson error! Stored text kept as " + key));
    }
    // Looked up again after all rounds, to show that the later copies did not replace the first.
    EXPECT_EQ(LumoPrefs::GetString("DataGameUserSave_damaged", ""), damaged[0]);
}

TEST_F(LumoPrefsTest, UnwritableRecordIsNotStored) {
    LevelSave bad;
    // The bytes ff and fe cannot occur in valid UTF-8, so this record cannot be turned into JSON
    // text. The save must then leave the earlier value alone instead of storing something partial.
    bad.state = "\xff\xfe not utf-8";
    LumoPrefs::SetString("DataGameLevelSave", "previous");
    LumoPrefs::SaveJsonData("DataGameLevelSave", bad);
    EXPECT_EQ(LumoPrefs::GetString("DataGameLevelSave", ""), "previous");
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "Save name: DataGameLevelSave , ToJson error!"));
}

TEST_F(LumoPrefsTest, SerializationWrappersRoundTrip) {
    LumoPrefs::SaveJsonData("list", Lumo::LumoSerialization<int>({3, 1, 2}));
    EXPECT_EQ(LumoPrefs::GetString("list", ""), R"({"target":[3,1,2]})");
    const auto list = LumoPrefs::LoadFromJson<Lumo::LumoSerialization<int>>("list");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->ToList(), (std::vector<int>{3, 1, 2}));

    using Map = Lumo::LumoSerialization<std::string, int>;
    // A map is stored as two parallel lists, where the key and the value at the same position
    // belong together.
    LumoPrefs::SaveJsonData("map", Map({{"a", 1}, {"b", 2}}));
    EXPECT_EQ(LumoPrefs::GetString("map", ""), R"({"keys":["a","b"],"values":[1,2]})");
    const auto map = LumoPrefs::LoadFromJson<Map>("map");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->ToDictionary(), (std::map<std::string, int>{{"a", 1}, {"b", 2}}));

    // Unequal lists: only the first min(keys, values) pairs come back.
    LumoPrefs::SetString("map", R"({"keys":["a","b","c"],"values":[1,2]})");
    const auto uneven = LumoPrefs::LoadFromJson<Map>("map");
    ASSERT_TRUE(uneven);
    EXPECT_EQ(uneven->ToDictionary(), (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
}

}  // namespace
