// Deal measures and the practised player, on layouts whose answers are known.
#include "tools/levels/DealStats.h"

#include <gtest/gtest.h>

namespace levels {
namespace {

TEST(DealStats, ATileStandingOnAnotherAlwaysRunsOutOfRetries) {
    const Layout stack{{0, 4, 4}, {1, 4, 4}};
    const DealStats s = MeasureDeals(stack, 20, 1);
    EXPECT_EQ(s.deals, 20);
    EXPECT_EQ(s.attempts, 20 * kRedealTimes);
    EXPECT_EQ(s.deadEnds, s.attempts);
    EXPECT_EQ(s.restarts, 20);
    EXPECT_EQ(s.randomPlays, 0);
    Rng rng(3);
    EXPECT_DOUBLE_EQ(DeadEndRate(stack, 10, rng), 1.0);
}

TEST(DealStats, TilesSideBySideDealCleanlyAndPlayOut) {
    const Layout row{{0, 0, 0}, {0, 0, 2}, {0, 4, 0}, {0, 4, 2}};
    const DealStats s = MeasureDeals(row, 50, 1);
    EXPECT_EQ(s.attempts, 50);
    EXPECT_EQ(s.deadEnds, 0);
    EXPECT_EQ(s.restarts, 0);
    EXPECT_EQ(s.randomPlays, 50);
    EXPECT_EQ(s.randomStuck, 0);
}

TEST(DealStats, RandomPlayCanGetStuckWhereFacesRepeat) {
    // Three tiles in a row on two rows and the same again: with two pictures every pair shows
    // one of two faces, so random play can bury a partner under the middle of a row.
    Layout rows;
    for (int r : {0, 4}) {
        for (int c : {0, 2, 4, 6}) rows.push_back({0, r, c});
    }
    Normalise(rows);
    const DealStats s = MeasureDeals(rows, 200, 5, 2);
    EXPECT_EQ(s.restarts, 0);
    EXPECT_GT(s.randomStuck, 0);
    EXPECT_LT(s.randomStuck, s.randomPlays);
}

TEST(PractisedPlayer, TimeIsShowPlusPairsPlusTheLastFlight) {
    const Layout two{{0, 0, 0}, {0, 0, 2}};
    PlayerModel model;
    Rng rng(1);
    // One layer shown, one pair found among two free tiles, then the flight to the display.
    EXPECT_DOUBLE_EQ(
        PractisedSeconds(two, model, rng),
        model.showPerLayer + model.perPair + 2 * model.perFreeTile + model.afterLastPair);
}

TEST(PractisedPlayer, ScanTimeFollowsTheFreeTilesLeft) {
    // Four free tiles: the first pair is found among four, the second among two.
    const Layout four{{0, 0, 0}, {0, 0, 2}, {0, 4, 0}, {0, 4, 2}};
    PlayerModel model;
    model.showPerLayer = 0;
    model.afterLastPair = 0;
    model.perPair = 0;
    model.perFreeTile = 1;
    Rng rng(1);
    EXPECT_DOUBLE_EQ(PractisedSeconds(four, model, rng), 6.0);
}

TEST(PractisedPlayer, LimitsRoundUpToFiveSeconds) {
    const Layout two{{0, 0, 0}, {0, 0, 2}};
    PlayerModel model;
    model.perPair = 11.0;  // 0.3 + 11 + 0.2 + 1.2 = 12.7 seconds
    const TimeLimits t = CalibrateTimes(two, 4, 1, model);
    EXPECT_EQ(t.threeStar, 15);
    EXPECT_EQ(t.twoStar, 30);  // 1.75 * 15 = 26.25, up to 30
}

TEST(PractisedPlayer, ALayoutThatNeverDealsHasNoTime) {
    const Layout stack{{0, 4, 4}, {1, 4, 4}};
    Rng rng(1);
    EXPECT_DOUBLE_EQ(PractisedSeconds(stack, PlayerModel{}, rng), 0.0);
}

}  // namespace
}  // namespace levels
