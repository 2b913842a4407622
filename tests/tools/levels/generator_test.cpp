// The generator: the same seed gives the same bytes, and what it makes keeps the rules.
#include "tools/levels/Generator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>

#include "tools/levels/Packs.h"
#include "tools/levels/Validate.h"

namespace levels {
namespace {

using ::testing::IsEmpty;

// Generates a reduced set of levels from a seed, 3 packs of 5 and 4 daily ones, and checks it for
// repeatability, layout rules, sizes, time limits and the files written from it. The set for seed
// 7 is made once for the fixture and shared by its tests, which only read it. The last test needs
// no set and checks the figures of the themes instead.
GenerateOptions Small(std::uint64_t seed) {
    GenerateOptions o;
    o.seed = seed;
    o.packs = 3;
    o.levelsPerPack = 5;
    o.dailyLevels = 4;
    o.timeDeals = 8;
    o.dealTries = 24;
    return o;
}

// Sets are compared as the text their files would hold, so a difference in the written form counts
// too.
struct Texts {
    std::vector<std::string> files;
    friend bool operator==(const Texts&, const Texts&) = default;
};

// The order is the packs, then the daily levels, then the times, so files[0] is the first pack.
Texts TextsOf(const GeneratedLevels& g) {
    Texts t;
    for (const auto& pack : g.packs) t.files.push_back(LayoutFileText(pack));
    t.files.push_back(LayoutFileText(g.daily));
    t.files.push_back(TimeFileText(g.times));
    return t;
}

class GeneratorTest : public ::testing::Test {
protected:
    // Made once before the first test of the suite; a test that changed it would affect those that
    // run after it.
    static void SetUpTestSuite() { sFirst = new GeneratedLevels(Generate(Small(7))); }
    static void TearDownTestSuite() {
        delete sFirst;
        sFirst = nullptr;
    }
    static GeneratedLevels* sFirst;
};
GeneratedLevels* GeneratorTest::sFirst = nullptr;

TEST_F(GeneratorTest, SameSeedSameBytesOtherSeedOtherLevels) {
    // Generates again in the same process, so anything carried over from the first run besides the
    // seed would show as a difference.
    EXPECT_EQ(TextsOf(Generate(Small(7))), TextsOf(*sFirst));
    const Texts other = TextsOf(Generate(Small(8)));
    EXPECT_NE(other.files[0], TextsOf(*sFirst).files[0]);
}

TEST_F(GeneratorTest, EveryLevelKeepsTheRulesAndNoneRepeats) {
    EXPECT_THAT(sFirst->failures, IsEmpty());
    std::set<std::string> keys;
    std::vector<const Layout*> all;
    for (const auto& pack : sFirst->packs) {
        for (const Layout& l : pack) all.push_back(&l);
    }
    for (const Layout& l : sFirst->daily) all.push_back(&l);
    // The pointers lead into sFirst, which stays unchanged here. Packs and daily levels go through
    // one key set, so a daily level that repeats a pack level is caught too.
    for (const Layout* l : all) {
        EXPECT_THAT(CheckLayoutRules(*l), IsEmpty());
        EXPECT_THAT(CheckLineFormat(EncodeLine(*l)), IsEmpty());
        EXPECT_TRUE(keys.insert(ShapeKey(*l)).second) << EncodeLine(*l);
    }
}

TEST_F(GeneratorTest, PacksGrowAndStayInTheirSizeClass) {
    for (std::size_t p = 0; p < sFirst->packs.size(); ++p) {
        const auto& pack = sFirst->packs[p];
        const PackPlan& plan = NormalPlans()[p];
        ASSERT_EQ(pack.size(), 5u);
        for (std::size_t i = 0; i < pack.size(); ++i) {
            EXPECT_GE(static_cast<int>(pack[i].size()), plan.minTiles);
            EXPECT_LE(LayerCount(pack[i]), plan.style.maxLayers);
            if (i > 0) {
                // Equal neighbours are allowed: a pack may stay at one size but never shrink.
                EXPECT_GE(pack[i].size(), pack[i - 1].size());
            }
        }
    }
    for (const Layout& l : sFirst->daily) {
        // Daily sizes may miss the plan by a sixteenth of its maximum, rounded down: a maximum of
        // 100 would allow 6 tiles either way.
        EXPECT_GE(static_cast<int>(l.size()), DailyPlan().minTiles - DailyPlan().maxTiles / 16);
        EXPECT_LE(static_cast<int>(l.size()), DailyPlan().maxTiles + DailyPlan().maxTiles / 16);
    }
}

TEST_F(GeneratorTest, TimeLimitsAreOrderedWholeFiveSeconds) {
    // One entry for each of the 3 * 5 pack levels; the daily ones have none.
    ASSERT_EQ(sFirst->times.size(), 15u);
    for (const TimeLimits& t : sFirst->times) {
        EXPECT_GT(t.threeStar, 0);
        EXPECT_EQ(t.threeStar % 5, 0);
        EXPECT_EQ(t.twoStar % 5, 0);
        // Multiplied out to stay in whole numbers: limits of 15 and 30 pass, as 60 >= 45 here and
        // 30 <= 30 below.
        EXPECT_GE(t.twoStar * 2, t.threeStar * 3);  // at least one and a half times
        EXPECT_LE(t.twoStar, t.threeStar * 2);
    }
    const std::string text = TimeFileText(sFirst->times);
    EXPECT_THAT(CheckTimeLine(board::SplitLines(text, false).front()), IsEmpty());
}

TEST_F(GeneratorTest, WrittenFilesPassTheCheckApartFromTheirCounts) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("jl_levels_gen_" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(WriteLevelFiles(root, *sFirst, error)) << error;
    const CheckReport report = CheckResources(root);
    // Only the counts differ from a full set: 3 packs of 5, the rest missing.
    EXPECT_EQ(report.normal, 15);
    EXPECT_EQ(report.daily, 4);
    EXPECT_EQ(report.times, 15);
    // A problem that speaks of neither a count nor a missing file would mean that a written file
    // breaks the rules itself.
    for (const std::string& problem : report.problems) {
        EXPECT_TRUE(problem.find("holds") != std::string::npos ||
                    problem.find("missing") != std::string::npos)
            << problem;
    }
    // No temporary file may be left beside the finished time file.
    EXPECT_FALSE(std::filesystem::exists(root / (kTimePath + ".tmp")));
    std::filesystem::remove_all(root);
}

TEST(Generator, FiguresOfEveryThemeKeepTheRules) {
    for (const Theme& theme : Themes()) {
        SCOPED_TRACE(theme.name);
        const std::vector<Layout> figures = PreviewTheme(theme.name, 90, theme.variants, 3);
        // Without this, a theme that gave no figures would pass, as the loop below would check
        // nothing.
        EXPECT_FALSE(figures.empty());
        for (const Layout& l : figures) EXPECT_THAT(CheckLayoutRules(l), IsEmpty());
    }
}

}  // namespace
}  // namespace levels
