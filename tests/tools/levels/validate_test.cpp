// The level file checks: line formats, layout rules, the time table and whole file sets.
#include "tools/levels/Validate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/records/DataLevelCsv.h"
#include "tools/levels/Packs.h"

namespace levels {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::string Line(const Layout& layout) {
    return EncodeLine(layout);
}

// The layout reaches the far corners of the format: row 15, column 33 and layer 8. Nine layers of
// 16 rows make 144 fields, hence 143 commas.
TEST(LevelLine, EncodesEveryFieldAndReadsBackAsTheGameDoes) {
    const Layout layout{{0, 0, 0}, {0, 0, 2}, {0, 15, 33}, {1, 0, 1}, {8, 3, 4}};
    const std::string line = Line(layout);
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 143);
    EXPECT_EQ(DecodeLine(line), layout);
    // Row 0 of layer 0 reads 1, 0, 1: tiles at columns 0 and 2; an empty row is "0".
    const board::LevelRows rows = board::ParseLevelLine(line);
    // Columns after the last tile of a row are left out, so a row's length varies and says nothing
    // about the width of the board.
    EXPECT_THAT(rows[0], ElementsAre(1, 0, 1));
    EXPECT_THAT(rows[1], ElementsAre(0));
    EXPECT_THAT(CheckLineFormat(line), IsEmpty());
}

// The second layout is the first moved by 5 rows and 10 columns as a whole. The third moves only
// the upper tile down one row, which changes how the tiles lie to each other and so must change
// the key.
TEST(LevelLine, ShapeKeyIgnoresAShiftButNotAChange) {
    const Layout a{{0, 0, 0}, {0, 0, 2}, {1, 0, 1}};
    const Layout shifted{{0, 5, 10}, {0, 5, 12}, {1, 5, 11}};
    const Layout other{{0, 0, 0}, {0, 0, 2}, {1, 1, 1}};
    EXPECT_EQ(ShapeKey(a), ShapeKey(shifted));
    EXPECT_NE(ShapeKey(a), ShapeKey(other));
}

struct FormatCase {
    const char* name;
    std::string line;
    std::string problem;  // empty: none expected
};

// Joins count copies of field with commas and adds none at the end, so a caller can put a field of
// its own in front or behind.
std::string Fields(int count, const std::string& field = "0") {
    std::string line;
    for (int i = 0; i < count; ++i) line += (i ? "," : "") + field;
    return line;
}

TEST(LineFormat, ReportsEachKindOfDamage) {
    // Each damaged line has one defect only, since the loop expects exactly one problem. "," +
    // Fields(143) still has 144 fields, the first of them empty, so the count is not reported too.
    // "11" passes although tiles at columns 0 and 1 would overlap: this check looks at the
    // characters and leaves the layout to CheckLayoutRules.
    const std::vector<FormatCase> cases{
        {"well formed", "11," + Fields(143), ""},
        {"more fields without tiles", Fields(150), ""},
        {"too few fields", Fields(143), "has 143 row fields, fewer than 144"},
        {"empty field", "," + Fields(143), "1 row fields are empty"},
        {"not a digit", "1x1," + Fields(143), "1 characters are not digits"},
        {"carriage return left in", Fields(143) + ",0\r", "1 characters are not digits"},
        {"other digit", "12," + Fields(143), "1 digits are neither 0 nor 1"},
        {"tile the game ignores", Fields(144) + ",0011", "2 tiles lie in row fields beyond 144"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto problems = CheckLineFormat(c.line);
        if (c.problem.empty()) {
            EXPECT_THAT(problems, IsEmpty());
        } else {
            // An assertion rather than an expectation, because the next line reads problems[0]. A
            // failure here ends the test and leaves the later cases unrun.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_THAT(problems[0], HasSubstr(c.problem));
        }
    }
}

struct RuleCase {
    const char* name;
    Layout layout;
    std::string problem;  // empty: none expected
};

TEST(LayoutRules, EachRuleOnASmallLayout) {
    // Tiles cover two rows and two columns, and a position is their upper left cell. Some cases
    // carry a spare tile, such as {0, 6, 0} or {0, 6, 6}, only to keep the count even so that no
    // second problem appears. In the gap case the lower tiles cover columns 0-1 and 3-4, and the
    // upper one needs 1-2, so column 2 is missing. A single tile must be reported as too few and
    // not as odd as well.
    const std::vector<RuleCase> cases{
        {"two tiles side by side", {{0, 0, 0}, {0, 0, 2}}, ""},
        {"tile over two tiles, half a tile off",
         {{0, 0, 0}, {0, 0, 2}, {1, 0, 1}, {1, 2, 1}},
         "not resting"},
        {"tile centred on four",
         {{0, 0, 0}, {0, 0, 2}, {0, 2, 0}, {0, 2, 2}, {1, 1, 1}, {0, 6, 0}},
         ""},
        {"tile exactly on another", {{0, 4, 4}, {1, 4, 4}}, ""},
        {"odd count", {{0, 0, 0}, {0, 0, 2}, {0, 0, 4}}, "has an odd number of tiles (3)"},
        {"one tile", {{0, 0, 0}}, "has 1 tiles, fewer than two"},
        {"empty", {}, "has 0 tiles, fewer than two"},
        {"overlap on a layer",
         {{0, 0, 0}, {0, 1, 1}},
         "1 tile overlapping another tile on the same layer (first: layer 0 row 1 column 1)"},
        {"half off the tile below",
         {{0, 0, 0}, {1, 0, 1}, {0, 8, 8}, {0, 8, 10}},
         "1 tile not resting fully on tiles of the layer below (first: layer 1 row 0 column 1)"},
        {"floating above a gap", {{0, 0, 0}, {0, 0, 3}, {1, 0, 1}, {0, 6, 6}}, "not resting"},
        {"column 34 wraps",
         {{0, 0, 32}, {0, 0, 34}},
         "1 tile outside rows 0 to 15 and columns 0 to 33"},
        {"column 33 is the last", {{0, 0, 31}, {0, 0, 33}}, ""},
        {"row 15 is the last", {{0, 15, 0}, {0, 15, 2}}, ""},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Normalise changes its argument in place and the cases are const, so it works on a copy.
        Layout layout = c.layout;
        Normalise(layout);
        const auto problems = CheckLayoutRules(layout);
        if (c.problem.empty()) {
            EXPECT_THAT(problems, IsEmpty());
        } else {
            ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0]);
            EXPECT_THAT(problems[0], HasSubstr(c.problem));
        }
    }
}

TEST(LayoutRules, SeveralKindsGiveOneLineEach) {
    Layout layout{{0, 0, 0}, {0, 1, 1}, {1, 5, 5}};
    Normalise(layout);
    // The order is part of the expectation: count first, then overlaps, then support.
    EXPECT_THAT(CheckLayoutRules(layout), ElementsAre(HasSubstr("odd number"), HasSubstr("overlap"),
                                                      HasSubstr("not resting")));
}

TEST(TimeLine, LimitsMustBeTwoGrowingWholeSeconds) {
    // A third field is ignored, equal limits are refused, and a space counts as part of the field.
    // "a,60" and "0,60" must each give one problem, so a bad field may not also set off a
    // complaint about the order of the limits.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"30,60", ""},
        {"30,60,7", ""},
        {"60,60", "three-star limit 60 is not below the two-star limit 60"},
        {"90,60", "three-star limit 90 is not below the two-star limit 60"},
        {"30", "has 1 field, expected two"},
        {"", "is empty"},
        {"a,60", "field 1 \"a\" is not a whole number of seconds"},
        {"30, 60", "field 2 \" 60\" is not a whole number of seconds"},
        {"-5,60", "is not a whole number"},
        {"0,60", "field 1 is zero"},
    };
    for (const auto& [line, problem] : cases) {
        SCOPED_TRACE(line);
        const auto problems = CheckTimeLine(line);
        if (problem.empty()) {
            EXPECT_THAT(problems, IsEmpty());
        } else {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_THAT(problems[0], HasSubstr(problem));
        }
    }
}

// A file set in which every layout is distinct: level n has tiles in columns 0 and n * 2 + 2
// of a row chosen by its file, so no two are equal even up to a shift.
struct FileSet {
    std::vector<std::string> packs;
    std::string daily;
    std::string times;

    FileSet() {
        int n = 0;
        // The counter is shared by reference, so numbering runs on from the packs into the daily
        // file and no layout returns there. The number k is split into three parts: k % 16 picks a
        // column in row 0, k / 16 % 14 the second row, and k / 224 a column in it. The last level,
        // k = 1559, gives column 16, row 15 and column 14. Tiles stay at least two cells apart, so
        // every layout also passes the rules.
        auto level = [&n]() {
            const int k = n++;
            Layout layout{{0, 0, 0},
                          {0, 0, 2 + 2 * (k % 16)},
                          {0, 2 + k / 16 % 14, 0},
                          {0, 2 + k / 16 % 14, 2 + 2 * (k / 224)}};
            Normalise(layout);
            return EncodeLine(layout) + "\n";
        };
        for (int p = 0; p < kPackCount; ++p) {
            std::string text;
            for (int i = 0; i < kLevelsPerPack; ++i) text += level();
            packs.push_back(text);
        }
        for (int i = 0; i < kDailyLevels; ++i) daily += level();
        for (int i = 0; i < kNormalLevels; ++i) times += "30,60\n";
    }

    // The result points into this object's strings. The FileSet must outlive it, and later edits
    // to those strings show through it.
    LevelFileTexts Texts() const {
        LevelFileTexts t;
        for (const std::string& p : packs) t.packs.push_back(&p);
        t.daily = &daily;
        t.times = &times;
        return t;
    }
};

TEST(CheckTexts, ASoundSetHasNoProblems) {
    const FileSet files;
    const CheckReport report = CheckTexts(files.Texts());
    EXPECT_THAT(report.problems, IsEmpty());
    EXPECT_EQ(report.Summary(), "1200 normal, 360 daily, 1200 times, 0 problems");
}

TEST(CheckTexts, BlankLinesAndCrLfEndsReadLikeThePlainFile) {
    FileSet files;
    std::string crlf;
    // Every line end becomes two CR LF pairs, which puts a blank line after each level. Blank
    // lines in a pack must not count as levels.
    for (char ch : files.packs[3])
        crlf += ch == '\n' ? std::string("\r\n\r\n") : std::string(1, ch);
    files.packs[3] = crlf;
    EXPECT_THAT(CheckTexts(files.Texts()).problems, IsEmpty());
}

TEST(CheckTexts, MissingFilesWrongCountsAndRepeatsAreReported) {
    FileSet files;
    LevelFileTexts texts = files.Texts();
    texts.packs[0] = nullptr;
    texts.times = nullptr;
    // Pack 2 loses its last level; the daily file repeats level 1 of pack 2, shifted.
    files.packs[1].erase(files.packs[1].rfind('\n', files.packs[1].size() - 2) + 1);
    // This level is number 60 of the set, with tiles up to column 26 and row 5. Moved by one row
    // and two columns it still fits the board, so the repeat is its only problem.
    const Layout first = DecodeLine(board::SplitLines(files.packs[1], false).front());
    Layout moved;
    for (const Tile& t : first) moved.push_back({t.layer, t.row + 1, t.column + 2});
    files.daily += EncodeLine(moved) + "\n";

    const CheckReport report = CheckTexts(texts);
    // Problems come in file order: packs, daily, times. A missing pack is not also reported for
    // its count, and a repeat is reported at its later place, naming the earlier one.
    EXPECT_THAT(report.problems,
                ElementsAre("Level/normal/1.Novice: file is missing",
                            "Level/normal/2.Intermediate: holds 59 levels, expected 60",
                            "Level/daily/1.DailyChallenge: holds 361 levels, expected 360",
                            "Level/daily/1.DailyChallenge:361: same layout as "
                            "Level/normal/2.Intermediate:1",
                            "Level/time/NormalLevelTime: file is missing"));
    // 1200 less the 60 of the missing pack and the one level cut from pack 2.
    EXPECT_EQ(report.normal, 1139);
    EXPECT_THAT(report.Summary(), HasSubstr("5 problems"));
}

TEST(CheckTexts, TimeTableLinesCountEmptyOnesAndKeepTheirPlace) {
    FileSet files;
    // Each line "30,60\n" is six characters, so substr(12) drops the first two; one is put back,
    // followed by an empty one. Unlike in the packs, an empty line here keeps its number and is
    // counted.
    files.times = "30,60\n\n" + files.times.substr(12);  // line 2 emptied, count unchanged
    const CheckReport report = CheckTexts(files.Texts());
    EXPECT_THAT(report.problems, ElementsAre("Level/time/NormalLevelTime:2: is empty"));
    EXPECT_EQ(report.times, 1200);
}

TEST(CheckTexts, ALayoutProblemNamesItsFileAndLine) {
    FileSet files;
    // Two tiles keep the count even, leaving the overlap as the layout's only problem; the extra
    // line also makes the pack one level too long.
    files.packs[19] += EncodeLine({{0, 0, 0}, {0, 1, 1}}) + "\n";
    EXPECT_THAT(CheckTexts(files.Texts()).problems,
                ElementsAre("Level/normal/20.Artist: holds 61 levels, expected 60",
                            HasSubstr("Level/normal/20.Artist:61: 1 tile overlapping")));
}

TEST(ShippedFiles, PassEveryCheck) {
    const CheckReport report = CheckResources(JL_RESOURCE_DIR);
    EXPECT_THAT(report.problems, IsEmpty());
    EXPECT_EQ(report.Summary(), "1200 normal, 360 daily, 1200 times, 0 problems");
}

TEST(ShippedFiles, PackNamesAreTheGamesOwn) {
    const DataLevelCsv* tables = DataLevelCsv::Instance();
    ASSERT_NE(tables, nullptr);
    // The names and paths are held both by the checks and by the game's tables, so renaming a pack
    // on one side only fails here.
    for (int p = 0; p < kPackCount; ++p) EXPECT_EQ(kPackNames[p], tables->nConfigs[p]);
    EXPECT_EQ(kDailyPath, std::string(DataLevelCsv::kDailyPath) + tables->dconfig);
    EXPECT_EQ(kTimePath, std::string(DataLevelCsv::kTimePath));
}

}  // namespace
}  // namespace levels
