// Campaign JSON: numbers a download cannot hold in an int keep the default instead of converting
// out of range (found by fuzzing).
#include "sdk/ads/JsonSelfAd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JsonSelfAdTest, NumbersOutOfRangeKeepTheirDefaults) {
    const std::string text =
        R"({"icon":[],"app":[{"id":"a","priority":99999999999999999999999999,"reward":1e30},)"
        R"({"id":"b","priority":-3000000000,"reward":12},{"id":"c","priority":7.9,"reward":5}]})";
    std::string error;
    const auto config = Lumo::JsonSelfAd::Parse(text, error);
    ASSERT_TRUE(config);
    ASSERT_EQ(config->app.size(), 3u);
    EXPECT_EQ(config->app[0].priority, 0);
    EXPECT_EQ(config->app[0].reward, 0);
    EXPECT_EQ(config->app[1].priority, 0);
    EXPECT_EQ(config->app[1].reward, 12);
    EXPECT_EQ(config->app[2].priority, 7);
    EXPECT_EQ(config->app[2].reward, 5);
}

}  // namespace
