// The game flow's plain rules: time text, stars and their titles, canvas match, login days.
#include "game/rules/GameFlowRules.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

TEST(GameFlowRulesTest, TimeTextPadsAndCapsMinutes) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "00 : 00"},    {9, "00 : 09"},    {10, "00 : 10"},
        {75, "01 : 15"},   {599, "09 : 59"},  {3599, "59 : 59"},
        {3600, "59 : 00"}, {3661, "59 : 01"}, {3725, "59 : 05"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(rules::GetTimeFormat(seconds), text);
}

TEST(GameFlowRulesTest, ClockTextIsMinutesAndSecondsWithoutBlanks) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "00:00"},    {10, "00:10"},   {75, "01:15"},   {309, "05:09"},
        {3599, "59:59"}, {3600, "59:00"}, {3725, "59:05"}, {-5, "00:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(rules::ClockText(seconds), text);
}

TEST(GameFlowRulesTest, RankDropsOnlyWhenALimitIsExceeded) {
    // rank before, time, shuffles, three-star limit, two-star limit, rank after
    const std::vector<std::tuple<int, int, int, int, int, int>> cases = {
        {3, 150, 0, 150, 240, 3},  // exactly at the three-star limit: still three
        {3, 151, 0, 150, 240, 2}, {2, 240, 0, 150, 240, 2},
        {2, 241, 0, 150, 240, 1}, {3, 10, 1, 150, 240, 1},  // a shuffle costs the stars at once
        {1, 20, 0, 150, 240, 1},  // one star stays one star even back within the limits
        {3, 500, 0, 600, 700, 3},
    };
    for (const auto& [before, time, shuffles, three, two, after] : cases) {
        EXPECT_EQ(rules::RankAfterSecond(before, time, shuffles, three, two), after)
            << "t=" << time << " shuffles=" << shuffles;
    }
}

TEST(GameFlowRulesTest, AnUndoCapsAtTwoStarsAndAShuffleAtOne) {
    EXPECT_EQ(rules::StarCap(0, 0), 3);
    EXPECT_EQ(rules::StarCap(0, 4), 2);
    EXPECT_EQ(rules::StarCap(1, 4), 1);
    // rank before, time, shuffles, undos, rank after (limits 150 and 240)
    const std::vector<std::tuple<int, int, int, int, int>> cases = {
        {3, 10, 0, 1, 2}, {2, 200, 0, 1, 2}, {2, 241, 0, 1, 1}, {3, 10, 1, 1, 1}, {1, 10, 0, 1, 1},
    };
    for (const auto& [before, time, shuffles, undos, after] : cases) {
        EXPECT_EQ(rules::RankAfterSecond(before, time, shuffles, 150, 240, undos), after)
            << "t=" << time << " undos=" << undos;
    }
}

TEST(GameFlowRulesTest, StarTitleNamesTheLimitStillReachable) {
    EXPECT_EQ(rules::StarTitle(3, 150, 240), "No Shuffle, No Undo\n& In 02 : 30");
    EXPECT_EQ(rules::StarTitle(2, 150, 240), "No Shuffle\n& In 04 : 00");
    EXPECT_EQ(rules::StarTitle(1, 150, 240), "Complete");
}

TEST(GameFlowRulesTest, CanvasMatchesWidthUpToNineBySixteen) {
    EXPECT_EQ(rules::CanvasMatchFor(1080, 1920), 0.0f);
    EXPECT_EQ(rules::CanvasMatchFor(1080, 2340), 0.0f);
    EXPECT_EQ(rules::CanvasMatchFor(1536, 2048), 1.0f);
    EXPECT_EQ(rules::CanvasMatchFor(1081, 1920), 1.0f);
    EXPECT_EQ(rules::CanvasMatchFor(720, 0), 0.0f);
}

TEST(GameFlowRulesTest, LoginDayStates) {
    EXPECT_EQ(rules::DailyLoginStates(3), (std::array<int, 7>{2, 2, 1, 0, 0, 0, 0}));
    EXPECT_EQ(rules::DailyLoginStates(1), (std::array<int, 7>{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(rules::DailyLoginStates(7), (std::array<int, 7>{2, 2, 2, 2, 2, 2, 1}));
}

TEST(GameFlowRulesTest, EventValueNamesTheModeAndItsId) {
    EXPECT_EQ(rules::LevelEventValue(Define::GameMode::normal, 12, 35), "Normal_12");
    EXPECT_EQ(rules::LevelEventValue(Define::GameMode::daily, 12, 35), "Daily_35");
}

}  // namespace

// Seven-digit balances clipped on home and ran over the coin icon: a count's label is never
// wider than four figures and a letter, for any count up to the counters' limit.
TEST(CountTextTest, EveryCountUpToTheLimitFitsFourFiguresAndALetter) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {25, "25"},
        {99'999, "99999"},
        {100'000, "100K"},
        {999'999, "999K"},
        {1'000'000, "1.0M"},
        {1'234'567, "1.2M"},
        {9'999'999, "9.9M"},
        {10'000'000, "10M"},
        {999'999'999, "999M"},
        {1'000'000'000, "1.0B"},
        {2'147'483'647, "2.1B"},
        {-5, "0"},
    };
    for (const auto& [count, text] : cases) {
        EXPECT_EQ(rules::CountText(count), text) << count;
        EXPECT_LE(rules::CountText(count).size(), 5u) << count;
    }
    // The board's round hint badge holds two figures.
    for (auto [count, text] : {std::pair{5, "5"}, {99, "99"}, {100, "99+"}, {2'147'483'647, "99+"}})
        EXPECT_EQ(rules::BadgeText(count), text) << count;
}
