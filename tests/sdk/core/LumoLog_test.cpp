// LumoLog: the line format, the level bits and switching the engine log off.
#include "sdk/core/LumoLog.h"

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

#include "engine/Log.h"

namespace {

using Lumo::LumoLog;

// Collects the level and text of each line that reaches the engine log, so a test sees what got
// through the filters. The flag and the engine switch are global, so TearDown sets both back to
// fully on.
class LumoLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        sink_ = engine::AddLogSink([this](engine::LogLevel level, const std::string& line) {
            logs_.push_back({level, line});
        });
    }
    void TearDown() override {
        // The sink captures `this`, so it has to be removed before the fixture is destroyed.
        engine::RemoveLogSink(sink_);
        // 15 has all four level bits set (1 + 2 + 4 + 8).
        LumoLog::flag = 15;
        engine::SetLogEnabled(true);
    }
    int sink_ = 0;
    std::vector<std::pair<engine::LogLevel, std::string>> logs_;
};

// The time changes from run to run, so only its shape is compared: 20 characters, with digits
// where the pattern has d and exact separators elsewhere.
TEST_F(LumoLogTest, FormatIsLocalTimeTagAndText) {
    const std::string line = LumoLog::Format("[Lumo.AdSdk]", "hello world");
    const std::string shape = "dddd-dd-dd dd:dd:dd ";  // d: a digit
    // Guards the indexing below against a line shorter than the pattern.
    ASSERT_GT(line.size(), shape.size()) << line;
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool ok = shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(line[i])) != 0
                                        : line[i] == shape[i];
        ASSERT_TRUE(ok) << line;
    }
    EXPECT_EQ(line.substr(shape.size()), "[Lumo.AdSdk] hello world");
}

// All bits of the permission must be present: flag 1 fails against 3 because only one of two bits
// matches, and flag 11 (8 + 2 + 1) lacks bit 4.
TEST_F(LumoLogTest, IsAllowNeedsEveryBit) {
    const std::vector<std::tuple<int, int, bool>> cases = {
        // flag, permission, allowed
        {1, 3, false}, {3, 3, true}, {15, 3, true}, {4, 4, true}, {11, 4, false}, {0, 1, false},
    };
    for (const auto& [flag, permission, allowed] : cases) {
        LumoLog::flag = flag;
        EXPECT_EQ(LumoLog::IsAllow(permission), allowed) << flag << " / " << permission;
    }
}

TEST_F(LumoLogTest, LevelsGoToMatchingEngineLevelsWhenAllowed) {
    LumoLog::flag = LumoLog::Enable_Info | LumoLog::Enable_Error;
    LumoLog::Debug("d");
    LumoLog::Info("i");
    LumoLog::Warning("[Lumo.AdBase]", "w");
    LumoLog::Error("[Lumo.AdBase]", "e");
    LumoLog::IntegrationLog("step");
    // Debug and Warning are filtered out, so the third line is the integration step.
    ASSERT_EQ(logs_.size(), 3u);
    EXPECT_EQ(logs_[0].first, engine::LogLevel::Info);
    EXPECT_TRUE(logs_[0].second.ends_with(" [Lumo] i"));
    EXPECT_EQ(logs_[1].first, engine::LogLevel::Error);
    EXPECT_TRUE(logs_[1].second.ends_with(" [Lumo.AdBase] e"));
    EXPECT_TRUE(logs_[2].second.ends_with(" [Lumo.Integration] step"));
}

// Levels that are off are reported as well, so two set bits still give four lines.
TEST_F(LumoLogTest, SetLogTypeReportsEachLevel) {
    LumoLog::SetLogType(LumoLog::Enable_Info | LumoLog::Enable_Warning);
    EXPECT_EQ(LumoLog::flag, 6);
    std::vector<std::string> tails;
    // Cuts off the time and tag, which vary. A line without "IsAllow" would make substr throw and
    // fail the test.
    for (const auto& [level, line] : logs_) tails.push_back(line.substr(line.find("IsAllow")));
    EXPECT_EQ(tails, (std::vector<std::string>{
                         "IsAllow Enable_DebugFalse", "IsAllow Enable_InfoTrue",
                         "IsAllow Enable_WarningTrue", "IsAllow Enable_ErrorFalse"}));
}

// Zero switches off the engine log itself, so even direct engine calls no longer reach the sink.
TEST_F(LumoLogTest, SetLogTypeZeroSilencesTheEngineLog) {
    LumoLog::SetLogType(0);
    EXPECT_FALSE(engine::IsLogEnabled());
    engine::Log("game trace");
    engine::LogError("engine error");
    LumoLog::Error("sdk error");
    EXPECT_TRUE(logs_.empty());

    LumoLog::SetLogType(LumoLog::Enable_Error);
    EXPECT_TRUE(engine::IsLogEnabled());
    engine::Log("game trace");
    // The one line is the game trace: with only the error bit set, SetLogType's own reports do not
    // arrive, while engine::Log is not held back by that flag.
    EXPECT_EQ(logs_.size(), 1u);
}

}  // namespace
