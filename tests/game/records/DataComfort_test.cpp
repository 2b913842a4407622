// The comfort settings record: its stored form and what a damaged record becomes.
#include "game/records/DataComfort.h"

#include <gtest/gtest.h>

#include "tests/game/records/RecordFixture.h"

namespace {

class DataComfortTest : public RecordTest {
protected:
    int ErrorLines() const {
        int count = 0;
        for (const auto& [level, line] : logs_) count += level == engine::LogLevel::Error;
        return count;
    }
};

// Regression: a record stored as [1,2] was set aside at every board start and never replaced
// (an error line, a save and a backup copy each time). Once set aside, the defaults are stored.
TEST_F(DataComfortTest, DamagedRecordIsSetAsideOnceAndTheDefaultsStored) {
    for (const char* damaged : {"[1,2]", "{\"cornerIndices\":", "7", "\"text\""}) {
        SCOPED_TRACE(damaged);
        engine::PlayerPrefs::OpenInMemory();
        logs_.clear();
        Store(DataComfort::kKey, damaged);
        for (int boardStart = 0; boardStart < 30; ++boardStart)
            EXPECT_EQ(DataComfort::Load(), DataComfort{});
        EXPECT_EQ(ErrorLines(), 1);
        EXPECT_EQ(Stored("DataComfort.bad"), damaged);
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("DataComfort.bad2"));
        EXPECT_EQ(
            Stored(DataComfort::kKey),
            R"({"cornerIndices":false,"cursorAllTiles":false,"largeText":false,"reducedMotion":false,"speech":false,"zoom":1.0})");
    }
}

TEST_F(DataComfortTest, ARecordThatReadsIsKeptAndNoneIsWrittenUntilAChange) {
    EXPECT_EQ(DataComfort::Load(), DataComfort{});
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(DataComfort::kKey));
    Store(DataComfort::kKey, R"({"cornerIndices":true,"zoom":2.5})");
    DataComfort expected;
    expected.cornerIndices = true;
    expected.zoom = 2.5f;
    EXPECT_EQ(DataComfort::Load(), expected);
    EXPECT_EQ(Stored(DataComfort::kKey), R"({"cornerIndices":true,"zoom":2.5})");
}

}  // namespace
