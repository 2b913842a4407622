// Command-line options: accepted forms, defaults, and the error for each malformed argument.
#include "app/Options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using app::ParseOptions;

// An empty argument list is valid and leaves the defaults in place. The malformed-argument test
// below compares against the same 540 width, so the two must change together.
TEST(OptionsTest, DefaultsWithNoArguments) {
    auto r = ParseOptions({});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.options.width, 540);
    EXPECT_EQ(r.options.height, 960);
    EXPECT_FALSE(r.options.headless);
    EXPECT_TRUE(r.options.screenshotPath.empty());
    // The seed is optional rather than zero by default, because --seed=0 is itself a valid choice
    // and has to be told apart from no seed at all.
    EXPECT_FALSE(r.options.seed.has_value());
    // Zero can only mean that no automatic play was asked for, since an explicit --autoplay 0 is
    // rejected.
    EXPECT_EQ(r.options.autoplay, 0);
    EXPECT_FALSE(r.options.autoplayShop);
    EXPECT_DOUBLE_EQ(r.options.timeScale, 1.0);
}

TEST(OptionsTest, ShoppingGoesWithTheNormalAutomaticPlayer) {
    auto r = ParseOptions({"--headless", "--autoplay", "5", "--autoplay-shop"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.autoplayShop);
    EXPECT_EQ(r.options.autoplay, 5);
}

TEST(OptionsTest, TheAutomaticPlayerTapsOrUsesKeys) {
    // The value is given once as a separate argument and once after an equals sign; both spellings
    // must reach the same option.
    auto keys = ParseOptions({"--autoplay", "1", "--autoplay-input", "keys"});
    ASSERT_TRUE(keys.ok()) << keys.error;
    EXPECT_TRUE(keys.options.autoplayKeys);
    auto tap = ParseOptions({"--autoplay", "1", "--autoplay-input=tap"});
    ASSERT_TRUE(tap.ok()) << tap.error;
    EXPECT_FALSE(tap.options.autoplayKeys);
    // Every key of the game is listed in the usage text.
    const std::string usage = app::Usage();
    // The usage text is searched for each name exactly as spelled here, so rewording a key there,
    // say "PageUp" for "Page Up", fails this test.
    for (const char* key :
         {"Tab", "Enter", "Space", "Escape", "Pause", "Ctrl+H", "Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+N",
          "Ctrl+Q", "F1", "Page Up", "Home", "End", "F11", "Left, Right"})
        EXPECT_NE(usage.find(key), std::string::npos) << key;
}

// The combination has to respect the rules between options: --time-scale is accepted only with
// --headless, and --autoplay-daily only with --autoplay.
TEST(OptionsTest, EveryOptionTogether) {
    auto r = ParseOptions({"--size", "720x1280", "--headless", "--screenshot", "out.png", "--after",
                           "2.5", "--data-dir", "/tmp/d", "--seed", "18446744073709551615",
                           "--autoplay", "3", "--autoplay-daily", "--time-scale", "20"});
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& o = r.options;
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.screenshotPath, "out.png");
    EXPECT_DOUBLE_EQ(o.screenshotAfter, 2.5);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    ASSERT_TRUE(o.seed.has_value());
    // This is the largest unsigned 64-bit number, 2^64 - 1, so the seed must be parsed without
    // passing through a signed or floating-point type.
    EXPECT_EQ(*o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.autoplay, 3);
    EXPECT_TRUE(o.autoplayDaily);
    EXPECT_DOUBLE_EQ(o.timeScale, 20.0);
}

// Regression: a relative --data-dir built cached picture addresses as "file:///reldir/...". The
// folder is made absolute at start, from the working folder.
TEST(OptionsTest, RelativeDataDirIsMadeAbsoluteAtStart) {
    const std::string cwd = std::filesystem::current_path().string();
    // The path is also normalised: "./a/../reldir/" loses its dot parts and its trailing slash,
    // "/tmp//d/" its doubled slash, while the root "/" keeps its only one.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"reldir", cwd + "/reldir"},
        {"./a/../reldir/", cwd + "/reldir"},
        {"/tmp//d/", "/tmp/d"},
        {"/", "/"},
    };
    for (const auto& [given, made] : cases) {
        auto r = ParseOptions({"--data-dir", given});
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.options.dataDir, made) << given;
    }
}

// The size separator may be a capital X, and zero is inside the accepted range for both the seed
// and the time scale.
TEST(OptionsTest, ValueAfterEqualsSign) {
    auto r = ParseOptions({"--size=600X800", "--seed=0", "--headless", "--time-scale=0"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.width, 600);
    EXPECT_EQ(r.options.height, 800);
    EXPECT_EQ(r.options.seed, 0u);
    EXPECT_DOUBLE_EQ(r.options.timeScale, 0.0);
}

// Each row pairs an argument list with the full error text, which must match exactly. The rows
// cover missing values, trailing junk, numbers out of range, flags given a value, options lacking
// the one they depend on, and unknown words. For example, 99999999999999999999 is above 2^64 - 1
// and must be refused, not wrapped round.
TEST(OptionsTest, MalformedArgumentsAreRejectedWithTheirName) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--size"}, "option --size needs a value WxH"},
        {{"--size", "540"}, "invalid --size '540' (expected WxH, 64 to 8192 pixels a side)"},
        {{"--size", "540x"}, "invalid --size '540x' (expected WxH, 64 to 8192 pixels a side)"},
        {{"--size", "-5x960"}, "invalid --size '-5x960' (expected WxH, 64 to 8192 pixels a side)"},
        {{"--size", "10x10"}, "invalid --size '10x10' (expected WxH, 64 to 8192 pixels a side)"},
        {{"--size", "540x960junk"},
         "invalid --size '540x960junk' (expected WxH, 64 to 8192 pixels a side)"},
        {{"--screenshot"}, "option --screenshot needs a file name"},
        {{"--after", "soon"}, "invalid --after 'soon' (expected seconds >= 0)"},
        {{"--after", "-1"}, "invalid --after '-1' (expected seconds >= 0)"},
        {{"--after", "nan"}, "invalid --after 'nan' (expected seconds >= 0)"},
        {{"--seed", "-3"}, "invalid --seed '-3' (expected 0 or more)"},
        {{"--seed", "99999999999999999999"},
         "invalid --seed '99999999999999999999' (expected 0 or more)"},
        {{"--autoplay", "0"}, "invalid --autoplay '0' (expected 1 or more levels)"},
        {{"--autoplay", "x"}, "invalid --autoplay 'x' (expected 1 or more levels)"},
        {{"--autoplay-daily"}, "option --autoplay-daily needs --autoplay"},
        {{"--autoplay", "2", "--autoplay-daily=no"}, "option --autoplay-daily takes no value"},
        {{"--autoplay-shop"}, "option --autoplay-shop needs --autoplay"},
        {{"--autoplay-input", "keys"}, "option --autoplay-input needs --autoplay"},
        {{"--autoplay", "2", "--autoplay-input", "mouse"},
         "invalid --autoplay-input 'mouse' (expected tap or keys)"},
        {{"--autoplay", "2", "--autoplay-shop=yes"}, "option --autoplay-shop takes no value"},
        {{"--autoplay", "2", "--autoplay-shop", "--autoplay-daily"},
         "option --autoplay-shop plays normal levels, not with --autoplay-daily"},
        {{"--headless", "--time-scale", "-2"},
         "invalid --time-scale '-2' (expected a factor >= 0)"},
        {{"--time-scale", "4"}, "option --time-scale needs --headless"},
        {{"--headless=yes"}, "option --headless takes no value"},
        {{"--data-dir", ""}, "option --data-dir needs a folder"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"level3"}, "unknown option 'level3'"},
    };
    for (const auto& c : cases) {
        auto r = ParseOptions(c.args);
        // The first argument labels a failing row, so no row may have an empty argument list.
        EXPECT_EQ(r.error, c.error) << c.args.front();
        // A failed parse never hands back half-applied values.
        EXPECT_EQ(r.options.width, 540);
        // The row with --headless followed by --time-scale -2 gives this check its weight: a valid
        // flag comes before the bad value, yet it must not show in the result.
        EXPECT_FALSE(r.options.headless);
    }
}

TEST(OptionsTest, HelpAndUsage) {
    // Help is reported as a successful parse with a flag set, so acting on it is left to the
    // caller.
    auto r = ParseOptions({"--help"});
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.options.help);
    for (const char* opt : {"--size", "--headless", "--screenshot", "--after", "--data-dir",
                            "--seed", "--autoplay", "--time-scale"})
        EXPECT_NE(app::Usage().find(opt), std::string::npos) << opt;
}
