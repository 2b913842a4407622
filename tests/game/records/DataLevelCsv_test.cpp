// Tests of the level tables: file reading, level ids, the time table and the loading frames.
#include "game/records/DataLevelCsv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TestHost.h"

namespace {

namespace fs = std::filesystem;

// Checks the level tables against small files written into a temporary directory, so the expected
// layouts are known exactly. SetUp points the resource roots at that directory and collects log
// lines. The tests then write files, load them with InitData, InitLevelTimeData or InitLevelData,
// and read back through GetLevelData and GetLevelTime. The roots and the log sink live outside the
// fixture, so TearDown has to put them back before the next test.
class DataLevelCsvTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name in the path keeps the tests of this fixture out of each other's files;
        // remove_all clears anything an aborted run left under the same path.
        root = fs::temp_directory_path() /
               ("jl_levels_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "Level/normal");
        fs::create_directories(root / "Level/daily");
        fs::create_directories(root / "Level/time");
        // Read before SetRoots replaces them, since TearDown needs the old values.
        savedShipped = engine::Resources::ShippedRoot();
        savedGenerated = engine::Resources::GeneratedRoot();
        engine::Resources::SetRoots(root.string(), "");
        data.Clear();
        engine::SetLogToStderr(false);
        // The sink captures this, so it must be removed before the fixture is destroyed.
        sink = engine::AddLogSink(
            [this](engine::LogLevel, const std::string& s) { logs.push_back(s); });
    }
    void TearDown() override {
        engine::RemoveLogSink(sink);
        engine::SetLogToStderr(true);
        engine::Resources::SetRoots(savedShipped, savedGenerated);
        fs::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) {
        // Binary mode keeps "\r\n" and "\n" exactly as given on any platform. The temporary stream
        // closes at the end of the statement, so the file is complete before a load reads it.
        std::ofstream(root / path, std::ios::binary) << text;
    }
    // A pack of n levels; level i (1-based) is the one-row line "<pack>,<i>".
    void WritePack(int pack, int n, const std::string& eol = "\n") {
        std::string text;
        for (int i = 1; i <= n; ++i) text += std::to_string(pack) + "," + std::to_string(i) + eol;
        // Packs count from 1 and nConfigs from 0. WritePack(3, 2) writes "3,1" and "3,2" to the
        // file named by nConfigs[2].
        Write("Level/normal/" + data.nConfigs[pack - 1], text);
    }
    // The digits of a level's rows joined, e.g. "3|12".
    static std::string Flat(const board::LevelRows& rows) {
        std::string s;
        for (size_t r = 0; r < rows.size(); ++r) {
            if (r > 0) s += '|';
            // Cells are joined without a separator, so a row {1, 2} shows as "12"; only rows are
            // kept apart.
            for (int d : rows[r]) s += std::to_string(d);
        }
        return s;
    }

    fs::path root;
    std::string savedShipped, savedGenerated;
    DataLevelCsv data;
    std::vector<std::string> logs;
    int sink = 0;
};

TEST_F(DataLevelCsvTest, BlankLinesAndCrLfDoNotShiftLevels) {
    Write("Level/normal/1.Novice", "0101\r\n\r\n11\r\n");
    Write("Level/normal/2.Intermediate", "\n0101\n\n\n11");
    data.InitData("normal", "1.Novice");
    data.InitData("normal", "2.Intermediate");
    for (int chapter : {1, 2}) {
        EXPECT_EQ(Flat(data.GetLevelData("normal", chapter, 1)), "0101");
        EXPECT_EQ(Flat(data.GetLevelData("normal", chapter, 2)), "11");
    }
    // Comparing the whole tables also catches an extra empty level at the end, which the lookups
    // above would miss.
    EXPECT_EQ(data.normalLevelData[0], data.normalLevelData[1]);
}

TEST_F(DataLevelCsvTest, LevelIdsMapToPackAndLine) {
    for (int pack = 1; pack <= 20; ++pack) WritePack(pack, 60);
    for (const auto& name : data.nConfigs) data.InitData("normal", name);
    // The ids sit on the pack borders: 0 is pack 1 level 1, 59 is pack 1 level 60, 60 is pack 2
    // level 1, and 1199 is pack 20 level 60.
    for (int id : {0, 59, 60, 1199}) {
        const auto rows = data.GetLevelData("normal", id / 60 + 1, id % 60 + 1);
        EXPECT_EQ(Flat(rows), std::to_string(id / 60 + 1) + "|" + std::to_string(id % 60 + 1))
            << id;
    }
}

TEST_F(DataLevelCsvTest, BadRequestsLogAndGiveAnEmptyLayout) {
    WritePack(1, 3);
    data.InitData("normal", "1.Novice");
    Write("Level/daily/1.DailyChallenge", "1\n");
    data.InitData("daily", "1.DailyChallenge");
    struct Case {
        const char* type;
        int chapter, level;
        const char* log;
    };
    // One case for each way to miss: a chapter not loaded, a level past the end, level 0 although
    // levels count from 1, a daily level past the end, and an unknown type.
    const Case cases[] = {{"normal", 2, 1, "GetLevelData chapter = 2, level = 1"},
                          {"normal", 1, 4, "GetLevelData chapter = 1, level = 4"},
                          {"normal", 1, 0, "GetLevelData chapter = 1, level = 0"},
                          {"daily", 1, 2, "GetLevelData chapter = 1, level = 2"},
                          {"weekly", 1, 1, "GetLevelData chapter = 1, level = 1"}};
    for (const Case& c : cases) {
        logs.clear();
        EXPECT_TRUE(data.GetLevelData(c.type, c.chapter, c.level).empty());
        // ASSERT stops here when nothing was logged, because logs[0] would then read past the end.
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0], c.log);
    }
    EXPECT_EQ(Flat(data.GetLevelData("daily", 1, 1)), "1");
}

TEST_F(DataLevelCsvTest, MissingPackKeepsLaterPacksInPlace) {
    WritePack(2, 1);
    data.InitData("normal", "1.Novice");  // not there
    data.InitData("normal", "2.Intermediate");
    // The missing pack still takes a slot, so chapter 2 stays at index 1.
    ASSERT_EQ(data.normalLevelData.size(), 2u);
    EXPECT_TRUE(data.normalLevelData[0].empty());
    EXPECT_EQ(Flat(data.GetLevelData("normal", 2, 1)), "2|1");
    EXPECT_FALSE(logs.empty());
}

TEST_F(DataLevelCsvTest, TimeTable) {
    Write("Level/time/NormalLevelTime", "100,200\r\n\r\n90,x\n120\n7,8,9");
    data.InitLevelTimeData();
    ASSERT_EQ(data.normalLevelTime.size(), 5u);
    EXPECT_TRUE(data.normalLevelTime[1].empty());  // a blank line is its own level
    EXPECT_EQ(data.GetLevelTime(0), (std::vector<int>{100, 200}));
    // Missing or unreadable numbers are filled by position from 150 and 240: the blank line gets
    // both, "90,x" and "120" keep their first number and get 240. Extra numbers, as in "7,8,9",
    // are kept.
    EXPECT_EQ(data.GetLevelTime(1), (std::vector<int>{150, 240}));
    EXPECT_EQ(data.GetLevelTime(2), (std::vector<int>{90, 240}));
    EXPECT_EQ(data.GetLevelTime(3), (std::vector<int>{120, 240}));
    EXPECT_EQ(data.GetLevelTime(4), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(data.GetLevelTime(5), (std::vector<int>{150, 240}));
    EXPECT_EQ(data.GetLevelTime(1199), (std::vector<int>{150, 240}));
}

TEST_F(DataLevelCsvTest, MissingTimeTableGivesDefaults) {
    data.InitLevelTimeData();
    EXPECT_TRUE(data.normalLevelTime.empty());
    EXPECT_EQ(data.GetLevelTime(0), (std::vector<int>{150, 240}));
    EXPECT_EQ(logs.size(), 1u);
}

TEST_F(DataLevelCsvTest, InitLevelDataLoadsTenPacksPerFrame) {
    for (int pack = 1; pack <= 20; ++pack) WritePack(pack, 2);
    Write("Level/daily/1.DailyChallenge", "1\n1\n1\n");
    Write("Level/time/NormalLevelTime", "1,2\n");
    engine::TestHost host;
    bool done = false;
    // The coroutine reaches data and done through the captures held in run itself, so run must
    // outlive it.
    auto run = [&]() -> engine::Routine {
        co_await data.InitLevelData();
        done = true;
    };
    host.scene().StartRoutine(run());
    // Started: the first ten packs load at once, then it waits a frame.
    EXPECT_EQ(data.normalLevelData.size(), 10u);
    host.Step();
    EXPECT_EQ(data.normalLevelData.size(), 20u);
    EXPECT_TRUE(data.dailyLevelData.empty());
    host.Step();
    EXPECT_EQ(data.dailyLevelData.size(), 1u);
    EXPECT_EQ(data.dailyLevelData[0].size(), 3u);
    // The newline after "1,2" opens a second, empty entry here, while the three daily lines above
    // give exactly three levels.
    EXPECT_EQ(data.normalLevelTime.size(), 2u);
    EXPECT_TRUE(done);
}

}  // namespace
