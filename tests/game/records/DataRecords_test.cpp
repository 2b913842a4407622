// The player records: exact JSON forms, missing-key readings, the login-day rule, skins.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/TestHost.h"
#include "game/records/DataGameUser.h"
#include "game/records/DataSetting.h"
#include "game/records/DataStatistics.h"
#include "game/records/DataTheme.h"
#include "tests/game/records/RecordFixture.h"

namespace {

using Setting = DataSetting::DataSettingSave;
using Stats = DataStatistics::DataStatisticsSave;

// Checks the four player records through both their getters and the text they leave in the store.
// A test plants text with Store or starts from nothing, calls InitData on a holder, makes changes,
// and compares the result with Stored or a fresh Load. InitData comes before the other calls
// because it brings the stored record into the holder. Comparing raw text also pins the order of
// the keys and shows whether a load wrote anything back.
class DataRecordsTest : public RecordTest {};

TEST_F(DataRecordsTest, NewRecordsHaveTheirExactStoredForms) {
    DataGameUser user;
    user.InitData();
    DataStatistics stats;
    stats.InitData();
    DataSetting setting;
    setting.InitData();
    DataTheme theme;
    theme.InitData();
    EXPECT_EQ(Stored("DataGameUserSave"),
              R"({"loginTime":14,"shareTime":14,"continuousLoginTimes":0,"Hints":5,)"
              R"("Shuffle":0,"coins":0,"newUser":true})");
    EXPECT_EQ(Stored("DataStatistics"),
              R"({"isRated":false,"playtimes":0,"wintimes":0,"apptimes":0})");
    EXPECT_EQ(Stored("DataSettingSave"), R"({"sound":true,"music":false})");
    EXPECT_EQ(Stored("DataThemeName"), "[2,0,0,0,0]");
    EXPECT_TRUE(Logged("dataGameUserSave == null ? True"));
}

TEST_F(DataRecordsTest, HoldersLoadOnFirstAccessAndLiveForTheRun) {
    // Planted before the first Instance() call, because that call loads the record.
    Store("DataSettingSave", R"({"sound":false})");
    engine::TestHost host;
    DataSetting* setting = DataSetting::Instance();
    ASSERT_NE(setting, nullptr);
    EXPECT_FALSE(setting->GetGameSound());
    // The "music" key is still absent, which shows that loading did not write the completed record
    // back.
    EXPECT_EQ(Stored("DataSettingSave"), R"({"sound":false})");  // loaded, not rewritten
    host.Step(2);
    EXPECT_EQ(DataSetting::Instance(), setting);
    ASSERT_NE(DataGameUser::Instance(), nullptr);
    EXPECT_EQ(DataGameUser::Instance()->GetUserHints(), 5);
}

TEST_F(DataRecordsTest, MissingKeysReadAsZeroFalseOrSoundOn) {
    auto* store = GameSaveData::Instance();
    struct Case {
        std::string text;
        DataGameUserSave user;
    };
    // The values follow the order loginTime, shareTime, continuousLoginTimes, Hints, Shuffle,
    // coins, newUser, so the 12 is coins. A null reads like a missing key, and a missing newUser
    // reads false although a newly made record has true.
    const std::vector<Case> users{
        {"{}", {}},
        {R"({"coins":12,"unknown":[1,2]})", {0, 0, 0, 0, 0, 12, false}},
        {R"({"loginTime":3,"Hints":null,"newUser":true})", {3, 0, 0, 0, 0, 0, true}},
    };
    for (const auto& c : users) {
        Store("DataGameUserSave", c.text);
        EXPECT_EQ(store->Load<DataGameUserSave>("DataGameUserSave"), c.user) << c.text;
    }
    // Sound is the exception among the switches: without its key it reads true, while music reads
    // false.
    const std::vector<std::pair<std::string, Setting>> settings{
        {"{}", {true, false}},
        {R"({"music":true})", {true, true}},
        {R"({"sound":false})", {false, false}},
    };
    for (const auto& [text, expected] : settings) {
        Store("DataSettingSave", text);
        EXPECT_EQ(store->Load<Setting>("DataSettingSave"), expected) << text;
    }
    Store("DataStatistics", R"({"wintimes":4})");
    // The third value is wintimes; the keys that are not stored read as false and 0.
    EXPECT_EQ(store->Load<Stats>("DataStatistics"), (Stats{false, 0, 4, 0}));
}

TEST_F(DataRecordsTest, StoredUserWithoutNewUserKeyIsNotNewAndIsWrittenBack) {
    Store("DataGameUserSave", R"({"coins":30,"Hints":2,"extra":1})");
    DataGameUser user;
    user.InitData();
    EXPECT_FALSE(user.IsNewUser());
    EXPECT_EQ(user.GetUserCoins(), 30);
    EXPECT_EQ(user.GetUserHints(), 2);
    EXPECT_TRUE(Logged("dataGameUserSave == null ? False"));
    // Unlike the settings and statistics, the user record is written back by InitData: missing
    // keys are filled in and the unknown "extra" is dropped.
    EXPECT_EQ(Stored("DataGameUserSave"),
              R"({"loginTime":0,"shareTime":0,"continuousLoginTimes":0,"Hints":2,)"
              R"("Shuffle":0,"coins":30,"newUser":false})");
}

TEST_F(DataRecordsTest, WalletChangesAreSavedAndHaveNoLowerBound) {
    DataGameUser user;
    user.InitData();
    user.AddUserCoins(10);
    user.ReduceUserCoins(25);
    user.AddUserHints(3);
    user.ReduceUserHints(1);
    // Coins go 0 + 10 - 25 = -15, and hints go 5 + 3 - 1 = 7.
    EXPECT_EQ(user.GetUserCoins(), -15);
    EXPECT_EQ(user.GetUserHints(), 7);
    // Read through the store, not the holder, to show that the changes were saved without a
    // separate call.
    auto stored = GameSaveData::Instance()->Load<DataGameUserSave>("DataGameUserSave");
    EXPECT_EQ(stored->coins, -15);
    EXPECT_EQ(stored->Hints, 7);
}

// Coins, hints and the play, win and start counts held at the 32-bit limits, never wrapped.
TEST_F(DataRecordsTest, CountersAndWalletSaturateAtThe32BitLimits) {
    Store("DataGameUserSave", R"({"coins":2147483640,"Hints":-2147483640})");
    Store("DataStatistics",
          R"({"playtimes":2147483647,"wintimes":2147483647,"apptimes":2147483647})");
    DataGameUser user;
    user.InitData();
    // 2147483640 + 5 = 2147483645 still fits; the next addition would pass the limit and has to
    // stop at 2147483647.
    user.AddUserCoins(5);
    user.AddUserCoins(2147483647);
    EXPECT_EQ(user.GetUserCoins(), 2147483647);
    user.ReduceUserHints(100);
    // -2147483640 - 100 lies below the range, so the lowest int is expected. It is written as a
    // subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(user.GetUserHints(), -2147483647 - 1);
    // Negating the lowest int overflows an int, so a reduction done as "add the negated amount" in
    // 32 bits would be undefined here.
    user.ReduceUserCoins(-2147483647 - 1);  // reducing by the most negative amount adds
    EXPECT_EQ(user.GetUserCoins(), 2147483647);
    EXPECT_EQ(GameSaveData::Instance()->Load<DataGameUserSave>("DataGameUserSave")->coins,
              2147483647);
    DataStatistics stats;
    stats.InitData();
    stats.StartBattle();
    stats.WinBattle();
    stats.OpenApp();
    EXPECT_EQ(Stored("DataStatistics"),
              R"({"isRated":false,"playtimes":2147483647,"wintimes":2147483647,)"
              R"("apptimes":2147483647})");
}

TEST_F(DataRecordsTest, FirstStartOnTheFirstCountsAtOnce) {
    PinDate({2024, 3, 1});
    DataGameUser user;
    user.InitData();
    // A record made on day 1 holds loginTime 0, which is no day of any month, so the first
    // isNewDay sees a different day and counts it.
    EXPECT_EQ(user.GetDataGameUser().loginTime, 0);
    EXPECT_TRUE(user.isNewDay());
    EXPECT_EQ(user.GetDataGameUser().loginTime, 1);
    EXPECT_EQ(user.GetContinuouseLoginTimes(), 1);
    // The call above stored day 1, so asking again on the same day neither reports a new day nor
    // counts.
    EXPECT_FALSE(user.isNewDay());
    EXPECT_EQ(user.GetContinuouseLoginTimes(), 1);
}

TEST_F(DataRecordsTest, LoginDayComparesOnlyTheDayOfTheMonth) {
    Store("DataGameUserSave", R"({"loginTime":5,"continuousLoginTimes":3,"newUser":true})");
    PinDate({2024, 4, 5});  // last counted on 5 March
    DataGameUser user;
    user.InitData();
    // Stored day 5 equals today's day 5, so nothing is counted although a month has passed.
    EXPECT_FALSE(user.isNewDay());
    EXPECT_EQ(user.GetContinuouseLoginTimes(), 3);
    PinDate({2024, 4, 9});  // days need not be consecutive
    // Day 9 differs from the stored 5, so the count goes from 3 to 4 and 9 becomes the stored day,
    // gap or not.
    EXPECT_TRUE(user.isNewDay());
    EXPECT_EQ(user.GetContinuouseLoginTimes(), 4);
    EXPECT_EQ(GameSaveData::Instance()->Load<DataGameUserSave>("DataGameUserSave")->loginTime, 9);
}

TEST_F(DataRecordsTest, LoginCounterWrapsFromSevenToOne) {
    Store("DataGameUserSave", R"({"loginTime":5,"continuousLoginTimes":7})");
    PinDate({2024, 4, 6});
    DataGameUser user;
    user.InitData();
    EXPECT_TRUE(user.isNewDay());
    // After 7 the count starts again at 1; it becomes neither 8 nor 0.
    EXPECT_EQ(user.GetContinuouseLoginTimes(), 1);
}

TEST_F(DataRecordsTest, StatisticsCountAndALoadedRecordIsNotRewritten) {
    // The text lacks two keys and has an unknown one, so any rewrite during InitData would change
    // it and show up in the comparison.
    const std::string text = R"({"playtimes":2,"apptimes":9,"future":true})";
    Store("DataStatistics", text);
    DataStatistics stats;
    stats.InitData();
    EXPECT_EQ(Stored("DataStatistics"), text);
    EXPECT_EQ(stats.playTimes(), 2);
    EXPECT_EQ(stats.appTimes(), 9);
    EXPECT_FALSE(stats.IsFirstPlay());
    stats.StartBattle();
    stats.OpenApp();
    stats.WinBattle();
    // Asked after WinBattle: the first win is the state in which wintimes has just become 1.
    EXPECT_TRUE(stats.IsFirstWin());
    stats.SetRated();
    // The first change stores the whole record: playtimes 2 + 1, apptimes 9 + 1, the missing keys
    // added and "future" gone.
    EXPECT_EQ(Stored("DataStatistics"),
              R"({"isRated":true,"playtimes":3,"wintimes":1,"apptimes":10})");
}

// Every holder treats a stored text it cannot read as no record, and keeps the text aside.
TEST_F(DataRecordsTest, DamagedRecordsAreKeptAsideAndReplacedByNewOnes) {
    struct Case {
        const char* key;
        const char* bad;
        const char* fresh;
        // A plain function pointer is enough, because the lambdas below capture nothing. Each
        // builds a temporary holder, so no state passes from one case to the next.
        void (*init)();
    };
    // The damage differs by case: text that is not JSON, an array where an object belongs, an
    // object cut short whose only value has the wrong type, and an object where a list belongs.
    // None leaves a value worth keeping.
    const std::vector<Case> cases{
        {"DataStatistics", "garbage{",
         R"({"isRated":false,"playtimes":0,"wintimes":0,"apptimes":0})",
         [] { DataStatistics().InitData(); }},
        {"DataGameUserSave", R"(["coins","lots"])",
         R"({"loginTime":14,"shareTime":14,"continuousLoginTimes":0,"Hints":5,"Shuffle":0,)"
         R"("coins":0,"newUser":true})",
         [] { DataGameUser().InitData(); }},
        {"DataSettingSave", R"({"sound":"yes")", R"({"sound":true,"music":false})",
         [] { DataSetting().InitData(); }},
        {"DataThemeName", R"({"0":2})", "[2,0,0,0,0]", [] { DataTheme().InitData(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Cleared for each case, or the log line of an earlier case would satisfy the check below.
        logs_.clear();
        Store(c.key, c.bad);
        c.init();
        EXPECT_EQ(Stored(c.key), c.fresh);
        EXPECT_EQ(Stored(std::string(c.key) + ".bad"), c.bad);
        EXPECT_TRUE(Logged("InitData exception = "));
    }
}

TEST_F(DataRecordsTest, SettingsSwitchesAreStored) {
    DataSetting setting;
    setting.InitData();
    EXPECT_TRUE(setting.GetGameSound());
    EXPECT_FALSE(setting.GetGameMusic());
    setting.SetGameMusic(true);
    setting.SetGameSound(false);
    // Both setters store the record themselves; no separate save is called.
    EXPECT_EQ(Stored("DataSettingSave"), R"({"sound":false,"music":true})");
}

TEST_F(DataRecordsTest, SetDataThemeKeepsExactlyOneSkinInUse) {
    struct Case {
        std::vector<int32_t> before;
        int index, state;
        std::vector<int32_t> after;
        int current;
    };
    // State 2 marks the skin in use. Putting skin 3 in use turns the former 2 at index 0 into 1,
    // while giving skin 1 the state 1 leaves skin 0 in use. In the third case the list holds two
    // 2s, and both end as 1 once skin 4 is chosen.
    const std::vector<Case> cases{
        {{2, 1, 0, 0, 0}, 3, 2, {1, 1, 0, 2, 0}, 3},
        {{2, 0, 0, 0, 0}, 1, 1, {2, 1, 0, 0, 0}, 0},
        {{1, 2, 0, 2, 0}, 4, 2, {1, 1, 0, 1, 2}, 4},
        // A stored list without a skin in use reads with skin 0 in use.
        {{1, 1, 0, 0, 0}, 1, 1, {2, 1, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        DataTheme theme;
        GameSaveData::Instance()->Save("DataThemeName", c.before);
        theme.InitData();
        theme.SetDataTheme(c.index, c.state);
        EXPECT_EQ(theme.GetDataThemes(), c.after);
        EXPECT_EQ(theme.GetCurrentThemeId(), c.current);
        EXPECT_EQ(GameSaveData::Instance()->Load<std::vector<int32_t>>("DataThemeName"), c.after);
    }
}

// A stored skin list read entry by entry: one bad entry costs only that entry, the list always
// has one state per skin with exactly one in use, and nothing is rewritten until a skin changes.
TEST_F(DataRecordsTest, HostileSkinStatesReadAsTheDefaultEntryByEntry) {
    struct Case {
        const char* stored;
        std::vector<int32_t> read;
        bool logged;
    };
    // The rules the cases trace: entries past the fifth are cut, missing ones are filled with 0,
    // and values other than 0, 1 and 2 read as 0. Of several 2s only the first stays and the
    // others become 1. With no 2 at all, skin 0 becomes 2. For example [1,2,2,0,2] reads as
    // {1,2,1,0,1}.
    const std::vector<Case> cases{
        {"[]", {2, 0, 0, 0, 0}, true},
        {"[2,1,0,0,0,1,2,7]", {2, 1, 0, 0, 0}, true},
        {"[1,1,0,1,0]", {2, 1, 0, 1, 0}, true},
        {"[0,0,0,0,0]", {2, 0, 0, 0, 0}, true},
        {"[1,9,-3,2,\"x\"]", {1, 0, 0, 2, 0}, true},
        {"[1,2,2,0,2]", {1, 2, 1, 0, 1}, true},
        {"[1,1,2.5,true,null]", {2, 1, 0, 0, 0}, true},
        {"[1,0,2]", {1, 0, 2, 0, 0}, true},
        {"[2,1,0,1,0]", {2, 1, 0, 1, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        logs_.clear();
        Store("DataThemeName", c.stored);
        // A healthy user record stands beside the damaged list, to show that the damage does not
        // reach coins or hints.
        Store("DataGameUserSave", R"({"Hints":3,"coins":250,"newUser":true})");
        DataTheme theme;
        theme.InitData();
        EXPECT_EQ(theme.GetDataThemes(), c.read);
        // The position of the first 2 is the expected skin id; every expected list holds one, so
        // find does not run to the end.
        EXPECT_EQ(theme.GetCurrentThemeId(),
                  static_cast<int>(std::find(c.read.begin(), c.read.end(), 2) - c.read.begin()));
        EXPECT_EQ(Logged("DataThemeName: the stored skin states"), c.logged);
        EXPECT_EQ(Stored("DataThemeName"), c.stored) << "kept as stored until a skin changes";
        // A list repaired entry by entry is not treated as unreadable, so no copy is set aside.
        EXPECT_EQ(Stored("DataThemeName.bad"), "");
        DataGameUser user;
        user.InitData();
        EXPECT_EQ(user.GetUserCoins(), 250);
        EXPECT_EQ(user.GetUserHints(), 3);
        // The next change writes the whole list in its stored form.
        theme.SetDataTheme(4, 2);
        // Works out the expected list: the 2 falls to 1, then skin 4 takes it. {1,0,0,2,0} becomes
        // {1,0,0,1,2}.
        std::vector<int32_t> after = c.read;
        for (auto& v : after)
            if (v == 2) v = 1;
        after[4] = 2;
        EXPECT_EQ(GameSaveData::Instance()->Load<std::vector<int32_t>>("DataThemeName"), after);
    }
}

TEST_F(DataRecordsTest, ThemeIndexOutsideTheListIsIgnored) {
    DataTheme theme;
    theme.InitData();
    // The list has five entries, so index 7 must change nothing; reading the state at -1 gives 0.
    theme.SetDataTheme(7, 2);
    EXPECT_EQ(theme.GetDataThemes(), DataTheme::NewThemes());
    EXPECT_EQ(theme.GetDataThemeState(-1), 0);
}

}  // namespace
