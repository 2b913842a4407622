// Level progress: the first start, the carry-over of a pack-only save, FixId and recording wins.
#include "game/records/DataGameProgress.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/records/RecordFixture.h"

namespace {

using Define::LevelState;

class DataGameProgressTest : public RecordTest {
protected:
    // A fresh holder over whatever the store holds, as at an application start.
    DataGameProgress& Start() {
        progress_ = std::make_unique<DataGameProgress>();
        progress_->InitData();
        return *progress_;
    }
    static std::vector<DataGameLevelSave> StoredLevels() {
        return *GameSaveData::Instance()->Load<std::vector<DataGameLevelSave>>(
            DataGameProgress::NormalDataGameLevelSaveName);
    }
    // States written as one letter per level (L locked, U open, F finished) for the first n.
    static std::string States(const std::vector<DataGameLevelSave>& levels, size_t n) {
        std::string out;
        for (size_t i = 0; i < n && i < levels.size(); ++i)
            out += "LUF"[static_cast<int>(levels[i].levelState)];
        return out;
    }
    // An old save: the twenty packs with the given states in their levels, and no level list.
    static void StoreOldPacks(const std::string& states) {
        auto packs = DataGameProgress::NewPacks();
        for (size_t i = 0; i < states.size(); ++i) {
            auto& level = packs[i / 60].levels[i % 60];
            level.levelState = states[i] == 'F'   ? LevelState::isFinish
                               : states[i] == 'U' ? LevelState::unLock
                                                  : LevelState::isLock;
            level.rank = states[i] == 'F' ? 1 : 0;
            level.timeRecord = states[i] == 'F' ? 77 : 0;
        }
        GameSaveData::Instance()->Save(DataGameProgress::NormalDataGameModeSaveName, packs);
    }

    std::unique_ptr<DataGameProgress> progress_;
};

TEST_F(DataGameProgressTest, FirstStartBuildsBothListsAndMarksFixId) {
    auto& progress = Start();
    const auto& levels = progress.GetAllLevels();
    ASSERT_EQ(levels.size(), 1200u);
    for (size_t i = 0; i < levels.size(); ++i) {
        ASSERT_EQ(levels[i].id, static_cast<int>(i));
        ASSERT_EQ(levels[i].levelState, i == 0 ? LevelState::unLock : LevelState::isLock) << i;
    }
    EXPECT_EQ(Stored("FixId"), "true");
    EXPECT_EQ(StoredLevels(), levels);
    EXPECT_TRUE(Stored("NormalDataGameLevelSaveName")
                    .starts_with(R"([{"id":0,"levelState":1,"rank":0,"timeRecord":0},)"
                                 R"({"id":1,"levelState":0,"rank":0,"timeRecord":0},)"));

    auto packs = progress.GetAllDataGameModeList();
    ASSERT_EQ(packs.size(), 20u);
    EXPECT_EQ(packs[0]->levels[0].levelState, LevelState::unLock);
    const std::vector<std::pair<int, const char*>> spots{
        {0, "Adorable"}, {2, "Cute"}, {3, "Delightful"}, {12, "Mysterious"}, {19, "Titanic"}};
    for (auto [index, name] : spots) {
        EXPECT_EQ(packs[index]->id, index + 1);
        EXPECT_EQ(packs[index]->gameModeName, name);
        EXPECT_EQ(packs[index]->gameToUnLock, index < 3 ? 0 : (index - 2) * 50);
        EXPECT_EQ(packs[index]->isLock, index >= 3);
        EXPECT_EQ(packs[index]->levelNum, 60);
        EXPECT_EQ(packs[index]->levels.back().id, index * 60 + 59);
    }
    EXPECT_TRUE(Stored("NormalDataGameModeSaveName")
                    .starts_with(R"([{"id":1,"gameModeName":"Adorable","gameToUnLock":0,)"
                                 R"("isLock":false,"levels":[{"id":0,"levelState":1,)"));
}

TEST_F(DataGameProgressTest, ProgressSurvivesARestart) {
    Start().FinishLevel(0, 3, 40);
    auto& again = Start();
    EXPECT_EQ(again.GetLevel(0)->levelState, LevelState::isFinish);
    EXPECT_EQ(again.GetLevelTimeRecord(0), 40);
    EXPECT_EQ(again.GetLevel(1)->levelState, LevelState::unLock);
}

TEST_F(DataGameProgressTest, FinishLevelRecordsStarsBestTimeAndOpensTheNext) {
    auto& progress = Start();
    progress.FinishLevel(59, 2, 130);
    EXPECT_EQ(progress.GetLevel(59)->levelState, LevelState::isFinish);
    EXPECT_EQ(progress.GetLevel(59)->rank, 2);
    EXPECT_EQ(progress.GetLevelTimeRecord(59), 130);
    EXPECT_EQ(progress.GetLevel(60)->levelState, LevelState::unLock);

    // A slower replay with fewer stars keeps the time and takes the stars.
    progress.FinishLevel(59, 1, 200);
    EXPECT_EQ(progress.GetLevel(59)->rank, 1);
    EXPECT_EQ(progress.GetLevelTimeRecord(59), 130);
    progress.FinishLevel(59, 3, 90);
    EXPECT_EQ(progress.GetLevelTimeRecord(59), 90);

    // An open or finished next level keeps its state.
    progress.FinishLevel(58, 3, 10);
    EXPECT_EQ(progress.GetLevel(59)->levelState, LevelState::isFinish);
    EXPECT_EQ(StoredLevels(), progress.GetAllLevels());
}

TEST_F(DataGameProgressTest, ZeroTimeStillReadsAsNoTime) {
    auto& progress = Start();
    progress.FinishLevel(5, 3, 0);
    EXPECT_EQ(progress.GetLevelTimeRecord(5), 0);
    progress.FinishLevel(5, 3, 70);
    EXPECT_EQ(progress.GetLevelTimeRecord(5), 70);
}

TEST_F(DataGameProgressTest, LastLevelAndIdsOutsideTheList) {
    auto& progress = Start();
    progress.FinishLevel(1199, 3, 50);
    EXPECT_EQ(progress.GetLevel(1199)->levelState, LevelState::isFinish);
    EXPECT_EQ(progress.GetLevel(1200), nullptr);
    EXPECT_EQ(progress.GetLevel(-1), nullptr);
    EXPECT_EQ(progress.GetLevelTimeRecord(1200), 0);
    const auto before = progress.GetAllLevels();
    progress.FinishLevel(1200, 3, 50);
    progress.FinishLevel(-1, 3, 50);
    EXPECT_EQ(progress.GetAllLevels(), before);
}

TEST_F(DataGameProgressTest, CarryOverOfAPackOnlySave) {
    struct Case {
        std::string oldStates;
        std::string expected;  // the first levels after the carry-over; the rest locked
    };
    const std::vector<Case> cases{
        {"FFFFU", "FFFFUL"},
        {"FFUL"
         "LF",
         "FFFFFFUL"},
        {"", "UL"},
        {"ULLF", "FFFFUL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oldStates);
        engine::PlayerPrefs::OpenInMemory();
        StoreOldPacks(c.oldStates);
        auto& progress = Start();
        const auto& levels = progress.GetAllLevels();
        ASSERT_EQ(levels.size(), 1200u);
        EXPECT_EQ(States(levels, c.expected.size()), c.expected);
        for (size_t i = 0; i < levels.size(); ++i) {
            ASSERT_EQ(levels[i].id, static_cast<int>(i));
            ASSERT_EQ(levels[i].timeRecord, 0);
            ASSERT_EQ(levels[i].rank, levels[i].levelState == LevelState::isFinish ? 3 : 0);
            if (i >= c.expected.size()) {
                ASSERT_EQ(levels[i].levelState, LevelState::isLock) << i;
            }
        }
        EXPECT_EQ(StoredLevels(), levels);
        EXPECT_EQ(Stored("FixId"), "true");
    }
}

TEST_F(DataGameProgressTest, CarryOverWithTheLastLevelFinished) {
    std::vector<DataGameLevelSave> levels(3);
    levels[2].levelState = LevelState::isFinish;
    DataGameProgress::CarryOverProgress(levels);
    EXPECT_EQ(States(levels, 3), "FFF");
}

TEST_F(DataGameProgressTest, IdsAreMadePositionsWhenFixIdIsMissing) {
    Start();
    auto levels = StoredLevels();
    levels[3].id = 77;
    levels[4].levelState = LevelState::isFinish;
    GameSaveData::Instance()->Save(DataGameProgress::NormalDataGameLevelSaveName, levels);
    engine::PlayerPrefs::DeleteKey("FixId");

    auto& progress = Start();
    EXPECT_EQ(progress.GetLevel(3)->id, 3);
    EXPECT_EQ(progress.GetLevel(4)->levelState, LevelState::isFinish);  // progress untouched
    EXPECT_EQ(StoredLevels()[3].id, 3);
    EXPECT_EQ(Stored("FixId"), "true");
}

// Regression: with the marker stored, garbage ids were left as they were (the level select then
// started levels that do not exist) and nothing was logged. They are damage now: logged, kept
// aside, and each entry takes the id of its position.
TEST_F(DataGameProgressTest, GarbageIdsInTheLevelListAreLoggedAndMadePositions) {
    Start().FinishLevel(0, 3, 40);
    auto levels = StoredLevels();
    levels[0].id = 99999;
    levels[1].id = -4;
    levels[2].id = 0;
    GameSaveData::Instance()->Save(DataGameProgress::NormalDataGameLevelSaveName, levels);
    const std::string stored = Stored(DataGameProgress::NormalDataGameLevelSaveName);
    logs_.clear();
    auto& progress = Start();
    for (int id : {0, 1, 2, 3}) EXPECT_EQ(progress.GetLevel(id)->id, id);
    EXPECT_EQ(States(progress.GetAllLevels(), 4), "FULL");
    EXPECT_EQ(progress.GetLevel(0)->rank, 3);
    EXPECT_EQ(progress.GetLevel(0)->timeRecord, 40);
    EXPECT_TRUE(Logged("level entry 0 has the id 99999"));
    EXPECT_EQ(Stored("NormalDataGameLevelSaveName.bad"), stored);
    EXPECT_EQ(StoredLevels(), progress.GetAllLevels());
}

TEST_F(DataGameProgressTest, LevelListWithoutPackListKeepsItsProgress) {
    Start().FinishLevel(0, 2, 33);
    engine::PlayerPrefs::DeleteKey(DataGameProgress::NormalDataGameModeSaveName);
    auto& progress = Start();
    EXPECT_EQ(progress.GetLevel(0)->rank, 2);
    EXPECT_EQ(progress.GetLevel(1)->levelState, LevelState::unLock);
    EXPECT_EQ(progress.GetAllDataGameModeList().size(), 20u);
}

TEST_F(DataGameProgressTest, DamagedLevelListIsKeptAsideAndRebuiltFromThePacks) {
    StoreOldPacks("FFU");
    for (const std::string bad : {"[{\"id\":0,\"levelState\":7}]", "[]", "[{"}) {
        SCOPED_TRACE(bad);
        Store(DataGameProgress::NormalDataGameLevelSaveName, bad);
        auto& progress = Start();
        EXPECT_EQ(LatestBackup("NormalDataGameLevelSaveName"), bad);
        EXPECT_EQ(States(progress.GetAllLevels(), 4), "FFUL");
        EXPECT_TRUE(Logged("InitData exception = "));
    }
}

// One bad entry among the 1,200 (a wrong value, or a damaged byte that breaks the JSON) costs
// that entry only: every other level keeps its stars and time, the entry takes the pack list's
// copy, and the damaged text is kept aside.
TEST_F(DataGameProgressTest, OneBadEntryAmongTheLevelsCostsOnlyThatEntry) {
    for (const std::string damage : {R"("levelState":"x")", R"("levelState":2#)"}) {
        SCOPED_TRACE(damage);
        engine::PlayerPrefs::OpenInMemory();
        auto& first = Start();
        for (int id = 0; id < 700; ++id) first.FinishLevel(id, 1 + id % 3, 30 + id % 50);
        std::string text = Stored(DataGameProgress::NormalDataGameLevelSaveName);
        const std::string entry = R"({"id":500,"levelState":2,)";
        const size_t at = text.find(entry);
        ASSERT_NE(at, std::string::npos);
        text.replace(at + 10, 14, damage);
        Store(DataGameProgress::NormalDataGameLevelSaveName, text);
        logs_.clear();

        auto& progress = Start();
        const auto& levels = progress.GetAllLevels();
        ASSERT_EQ(levels.size(), 1200u);
        EXPECT_EQ(levels[499].rank, 1 + 499 % 3);
        EXPECT_EQ(levels[501].timeRecord, 30 + 501 % 50);
        EXPECT_EQ(levels[500].levelState, LevelState::isFinish);  // from the pack list
        EXPECT_EQ(levels[500].id, 500);
        EXPECT_EQ(levels[700].levelState, LevelState::unLock);
        EXPECT_EQ(Stored("NormalDataGameLevelSaveName.bad"), text);
        EXPECT_EQ(StoredLevels(), levels);
        EXPECT_TRUE(Logged("every level that could be read is kept"));
    }
}

// The stored list of a player with levels 0 to 119 won (stars and times of their own), 120 open.
std::vector<DataGameLevelSave> ProgressOf120() {
    std::vector<DataGameLevelSave> levels =
        DataGameProgress::LevelsOfPacks(DataGameProgress::NewPacks());
    for (int id = 0; id < 120; ++id) {
        levels[id].levelState = LevelState::isFinish;
        levels[id].rank = 1 + id % 3;
        levels[id].timeRecord = 40 + id;
    }
    levels[120].levelState = LevelState::unLock;
    return levels;
}

// Regression: one byte of bad JSON syntax in the level list kept entry 0 and rebuilt every
// later entry as id 0, locked: no level was open and the game said every level was won. Every
// entry that still reads is kept, each lost one is rebuilt from the levels around it, and the
// player always has the open level they had.
TEST_F(DataGameProgressTest, OneBadJsonByteInTheLevelListKeepsEveryReadableEntry) {
    const std::vector<DataGameLevelSave> good = ProgressOf120();
    GameSaveData::Instance()->Save(DataGameProgress::NormalDataGameLevelSaveName, good);
    const std::string text = Stored(DataGameProgress::NormalDataGameLevelSaveName);
    int flips = 0;
    for (size_t at = 0; at < text.size() && flips < 150; at += text.size() / 200 + 1) {
        for (const char bad : {'x', '{', '}', ',', '"'}) {
            std::string damaged = text;
            damaged[at] = bad;
            if (!RecordJson::parse(damaged, nullptr, false).is_discarded()) continue;
            ++flips;
            SCOPED_TRACE("byte " + std::to_string(at) + " of " + std::to_string(text.size()) +
                         " set to " + std::string(1, bad));
            engine::PlayerPrefs::OpenInMemory();
            Store(DataGameProgress::NormalDataGameLevelSaveName, damaged);
            Store(DataGameProgress::FixIdName, "true");
            logs_.clear();
            const auto& levels = Start().GetAllLevels();
            ASSERT_EQ(levels.size(), 1200u);
            int changed = 0;
            for (size_t i = 0; i < levels.size(); ++i) {
                EXPECT_EQ(levels[i].id, static_cast<int>(i));
                EXPECT_EQ(levels[i].levelState, good[i].levelState) << "level " << i;
                changed += !(levels[i] == good[i]);
            }
            EXPECT_LE(changed, 2) << "entries lost to one damaged byte";
            EXPECT_EQ(Stored("NormalDataGameLevelSaveName.bad"), damaged);
            EXPECT_EQ(StoredLevels(), levels);
            break;
        }
    }
    EXPECT_GE(flips, 150);
}

// A list cut short, and one whose every entry is gone, still leaves the player the level they
// were at: the levels after the last one read follow from it.
TEST_F(DataGameProgressTest, ShortLevelListKeepsTheOpenLevel) {
    const std::vector<DataGameLevelSave> good = ProgressOf120();
    const std::string text = RecordJson(good).dump();
    for (size_t keep : {121u, 120u, 60u}) {
        SCOPED_TRACE(keep);
        engine::PlayerPrefs::OpenInMemory();
        const std::vector<DataGameLevelSave> cut(good.begin(), good.begin() + keep);
        Store(DataGameProgress::NormalDataGameLevelSaveName, RecordJson(cut).dump());
        Store(DataGameProgress::FixIdName, "true");
        const auto& levels = Start().GetAllLevels();
        ASSERT_EQ(levels.size(), 1200u);
        // Kept whole as far as it goes; the level after the last one read as won is open.
        for (size_t i = 0; i < keep; ++i) EXPECT_EQ(levels[i], good[i]) << i;
        EXPECT_EQ(States(levels, 122).substr(std::min<size_t>(keep, 120), 2), "UL");
        EXPECT_EQ(std::count_if(levels.begin(), levels.end(),
                                [](const auto& l) { return l.levelState == LevelState::unLock; }),
                  1);
    }
    // A text cut inside an entry: the entries before the cut are kept.
    engine::PlayerPrefs::OpenInMemory();
    Store(DataGameProgress::NormalDataGameLevelSaveName,
          text.substr(0, text.find("\"id\":90,") + 12));
    Store(DataGameProgress::FixIdName, "true");
    const auto& levels = Start().GetAllLevels();
    for (size_t i = 0; i < 90; ++i) EXPECT_EQ(levels[i], good[i]) << i;
    EXPECT_EQ(States(levels, 92).substr(90), "UL");
}

// Regression: a level list damaged inside the earlier JSON store ("prefs.json") was dropped
// whole when the store was migrated. What can be read of its text is migrated, and the level
// list keeps every entry that reads.
TEST_F(DataGameProgressTest, DamagedLevelListInTheEarlierJsonStoreIsMigratedAndSalvaged) {
    const std::vector<DataGameLevelSave> good = ProgressOf120();
    const std::string levels = RecordJson(good).dump();
    const std::string escaped = RecordJson(levels).dump();
    std::string json = "{\n\t\"DataGameUserSave\": {\n\t\t\"s\": " +
                       RecordJson(std::string(R"({"coins":365,"Hints":9})")).dump() +
                       "\n\t},\n\t\"NormalDataGameLevelSaveName\": {\n\t\t\"s\": " + escaped +
                       "\n\t},\n\t\"FixId\": {\n\t\t\"s\": \"true\"\n\t}\n}\n";
    // The backslash before a quote inside entry 50: the JSON store no longer parses.
    const size_t entry = json.find(R"({\"id\":50,)");
    ASSERT_NE(entry, std::string::npos);
    json[entry + 1] = 'x';
    ASSERT_TRUE(RecordJson::parse(json, nullptr, false).is_discarded());
    const auto dir =
        std::filesystem::temp_directory_path() / ("jl-migrate-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "prefs.json", std::ios::binary) << json;

    engine::PlayerPrefs::Open((dir / "prefs.db").string());
    EXPECT_EQ(Stored("DataGameUserSave"), R"({"coins":365,"Hints":9})");
    const auto& read = Start().GetAllLevels();
    ASSERT_EQ(read.size(), 1200u);
    int changed = 0;
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].levelState, good[i].levelState) << "level " << i;
        changed += !(read[i] == good[i]);
    }
    EXPECT_LE(changed, 1);
    engine::PlayerPrefs::OpenInMemory();
    std::filesystem::remove_all(dir);
}

// A level list cut short (a save from a build with fewer levels, or a truncated record), with its
// pack list or without one: every stored level keeps its stars and time, the missing levels come
// back locked, and the whole list is stored again.
TEST_F(DataGameProgressTest, ALevelListCutShortKeepsItsLevelsAndGetsTheMissingOnesLocked) {
    for (const bool withPacks : {true, false}) {
        SCOPED_TRACE(withPacks ? "with the pack list" : "without the pack list");
        engine::PlayerPrefs::OpenInMemory();
        auto& first = Start();
        first.FinishLevel(0, 3, 20);
        first.FinishLevel(1, 2, 41);
        first.FinishLevel(2, 1, 55);
        auto levels = StoredLevels();
        levels.resize(5);
        GameSaveData::Instance()->Save(DataGameProgress::NormalDataGameLevelSaveName, levels);
        if (!withPacks)
            engine::PlayerPrefs::DeleteKey(DataGameProgress::NormalDataGameModeSaveName);

        const auto& loaded = Start().GetAllLevels();
        ASSERT_EQ(loaded.size(), 1200u);
        EXPECT_EQ(States(loaded, 8), "FFFULLLL");
        EXPECT_EQ(loaded[0].rank, 3);
        EXPECT_EQ(loaded[0].timeRecord, 20);
        EXPECT_EQ(loaded[1].rank, 2);
        EXPECT_EQ(loaded[1].timeRecord, 41);
        EXPECT_EQ(loaded[2].rank, 1);
        EXPECT_EQ(loaded[2].timeRecord, 55);
        EXPECT_EQ(loaded[1199].id, 1199);
        EXPECT_EQ(loaded[1199].levelState, LevelState::isLock);
        EXPECT_EQ(StoredLevels(), loaded);
    }
}

// A pack list whose level list is missing: rebuilt from the packs as before, but no longer in
// silence: a line names the loss and the pack list is copied aside as it was.
TEST_F(DataGameProgressTest, MissingLevelListBesidePacksIsLoggedAndThePacksKept) {
    StoreOldPacks("FFU");
    const std::string packs = Stored(DataGameProgress::NormalDataGameModeSaveName);
    auto& progress = Start();
    EXPECT_EQ(States(progress.GetAllLevels(), 4), "FFUL");
    EXPECT_EQ(Stored("NormalDataGameModeSaveName.bad"), packs);
    EXPECT_TRUE(Logged("the level list \"NormalDataGameLevelSaveName\" is missing"));
}

TEST_F(DataGameProgressTest, PackOperationsStayInsideTheirPacks) {
    auto& progress = Start();
    EXPECT_EQ(progress.GetGameModeData("Nowhere"), nullptr);
    EXPECT_EQ(progress.GetGameLevelData("Cute", 0), nullptr);
    EXPECT_EQ(progress.GetGameLevelData("Cute", 61), nullptr);
    ASSERT_NE(progress.GetGameLevelData("Cute", 60), nullptr);
    EXPECT_EQ(progress.GetGameLevelData("Cute", 60)->id, 179);

    progress.OpenGameMode("Titanic");
    EXPECT_FALSE(progress.GetGameModeData("Titanic")->isLock);
    progress.SetGameModeLevelState("Cute", 2, LevelState::isFinish);
    EXPECT_EQ(progress.GetGameLevelData("Cute", 2)->levelState, LevelState::isFinish);
    progress.OpenNextLevel("Cute", 2);  // opens the third level (index 2)
    EXPECT_EQ(progress.GetGameLevelData("Cute", 3)->levelState, LevelState::unLock);
    progress.OpenNextLevel("Cute", 60);  // no level after the last: nothing, no crash

    auto stored = GameSaveData::Instance()->Load<std::vector<DataGameModeSave>>(
        DataGameProgress::NormalDataGameModeSaveName);
    EXPECT_FALSE((*stored)[19].isLock);
    EXPECT_EQ((*stored)[2].levels[2].levelState, LevelState::unLock);
    // The live level list is a separate record and does not follow the packs.
    EXPECT_EQ(progress.GetLevel(122)->levelState, LevelState::isLock);
}

}  // namespace
