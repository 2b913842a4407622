// The automatic player's report line.
#include "app/AutoPlay.h"

#include <gtest/gtest.h>

namespace {

// The braces fill the result in field order: level, stars, seconds, shuffle, no-match offer, ads
// shown, so reordering those fields changes what these rows mean.
TEST(AutoPlayReportTest, OneLinePerLevel) {
    EXPECT_EQ(autoplay::FormatLine({12, 3, 65, false, false, {}}),
              "level 12: 3 stars, time 01:05, shuffle no, no-match offer no");
    // 3725 seconds is 62 minutes 5 seconds: the minutes stop at 59 and the seconds stay, giving
    // 59:05.
    EXPECT_EQ(autoplay::FormatLine({1, 1, 3725, true, true, {}}),
              "level 1: 1 star, time 59:05, shuffle yes, no-match offer yes");
    // Ads are joined with semicolons in the order given.
    EXPECT_EQ(
        autoplay::FormatLine({4,
                              2,
                              90,
                              false,
                              true,
                              {"rewarded video closed", "rewarded video watched", "interstitial"}}),
        "level 4: 2 stars, time 01:30, shuffle no, no-match offer yes, ads: rewarded video "
        "closed; rewarded video watched; interstitial");
}

}  // namespace
