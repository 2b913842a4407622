// Every stored record, however deeply its text nests: loaded at start without a crash, never
// dumped or parsed past the depth limit, the text kept aside and the record read as new.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/records/DataAutoFit.h"
#include "game/records/DataCalendar.h"
#include "game/records/DataComfort.h"
#include "game/records/DataGameProgress.h"
#include "game/records/DataGameUser.h"
#include "game/records/DataResumeGame.h"
#include "game/records/DataSetting.h"
#include "game/records/DataStatistics.h"
#include "game/records/DataTheme.h"
#include "game/records/JsonExtensions.h"
#include "game/records/RateController.h"
#include "tests/game/records/RecordFixture.h"

namespace {

constexpr int kDepth = 100000;

std::string Nested(char open, char close, int depth, const std::string& inner = "") {
    return std::string(depth, open) + inner + std::string(depth, close);
}

// The texts a hostile or damaged store may hold: a whole record nested deep, and a deep value
// inside a record that is otherwise well formed.
std::vector<std::string> DeepTexts() {
    return {
        Nested('[', ']', kDepth),
        Nested('[', ']', kDepth, "2"),
        "{\"a\":" + Nested('[', ']', kDepth) + "}",
        "{\"coins\":5,\"levels\":" + Nested('[', ']', kDepth) + ",\"zoom\":1}",
        "[" + Nested('{', '}', 1, "\"id\":" + Nested('[', ']', kDepth)) + "]",
        std::string(kDepth, '['),  // cut short too
    };
}

void LoadEveryRecord() {
    DataGameUser user;
    user.InitData();
    DataStatistics stats;
    stats.InitData();
    DataSetting setting;
    setting.InitData();
    DataTheme theme;
    theme.InitData();
    DataGameProgress progress;
    progress.InitData();
    DataCalendarChallenge calendar;
    calendar.Init();
    RateController rate;
    rate.Awake();
    (void)DataAutoFit::Load(*GameSaveData::Instance());
    (void)DataComfort::Load();
    (void)DataResumeGame::Load();
}

class RecordDepthTest : public RecordTest {};

// Regression: a skin record 60,000 levels deep crashed every start (its stored text was dumped
// whole to compare it with what it read as). Every record now gets a 100,000-deep value.
TEST_F(RecordDepthTest, DeeplyNestedRecordsCrashNoStartAndAreKeptAside) {
    const std::vector<std::string> keys{
        DataGameUser::DataGameUserSaveName,
        DataStatistics::keyData,
        DataSetting::SaveName,
        DataTheme::DataThemeName,
        DataGameProgress::NormalDataGameModeSaveName,
        DataGameProgress::NormalDataGameLevelSaveName,
        DataGameProgress::FixIdName,
        DataCalendarChallenge::DataCalendarName,
        RateController::kSaveName,
        DataAutoFit::kKey,
        DataComfort::kKey,
        DataResumeGame::kKey,
    };
    for (const std::string& text : DeepTexts()) {
        SCOPED_TRACE(text.substr(0, 40));
        engine::PlayerPrefs::OpenInMemory();
        for (const auto& key : keys) Store(key, text);
        LoadEveryRecord();
        // The records the game writes at every start are whole and shallow again.
        for (const char* key : {DataGameUser::DataGameUserSaveName, DataTheme::DataThemeName,
                                DataGameProgress::NormalDataGameLevelSaveName,
                                DataCalendarChallenge::DataCalendarName}) {
            SCOPED_TRACE(key);
            EXPECT_TRUE(engine::JsonDepthWithin(Stored(key)));
            EXPECT_NE(Stored(key), text);
        }
        EXPECT_EQ(Stored("DataThemeName"), "[2,0,0,0,0]");
        // What was stored is kept aside, not lost.
        EXPECT_EQ(Stored("DataThemeName.bad"), text);
        EXPECT_EQ(Stored("DataGameUserSave.bad"), text);
        // The second start reads what the first wrote without a complaint.
        logs_.clear();
        LoadEveryRecord();
        for (const auto& [level, line] : logs_)
            EXPECT_NE(level, engine::LogLevel::Error) << line.substr(0, 200);
        EXPECT_FALSE(JsonExtensions::IsValidJson(text));
    }
}

}  // namespace
