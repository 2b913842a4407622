// Rich-text parsing and text layout under the headless measurer (0.55 x size per character).
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;

namespace {

const Color kWhite = Color::White();
// The second argument says that the value carries alpha in its last byte, as the eight-digit tags
// below do; red is given without it.
const Color kGreen = Color::FromHex(0x38FF7BFF, true);
const Color kRed = Color::FromHex(0xFF0000);

// A source string and the exact runs it must split into, each with its text and colour.
struct RichCase {
    const char* text;
    std::vector<TextRun> runs;
};

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

// White is passed in as the base colour, so it marks text outside every accepted tag.
TEST_P(RichTextTest, SplitsIntoColouredRuns) {
    std::vector<TextRun> runs;
    ParseRichText(GetParam().text, kWhite, runs);
    EXPECT_EQ(runs, GetParam().runs) << GetParam().text;
}

// Tags nest: closing the inner one brings back the outer colour, so the z after the green y is red
// again and not white. A tag that is refused stays in the text, and so does a closing tag with
// nothing open. Runs without text are dropped, which is why an empty string and an empty coloured
// span both give no runs at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTest,
    ::testing::Values(RichCase{"plain", {{"plain", kWhite}}}, RichCase{"", {}},
                      // The coin label: a green plus sign, a blank and the amount.
                      RichCase{"<color=#38FF7BFF>+</color> 25", {{"+", kGreen}, {" 25", kWhite}}},
                      RichCase{"a<color=#FF0000>b</color>c",
                               {{"a", kWhite}, {"b", kRed}, {"c", kWhite}}},
                      RichCase{"<color=#FF0000>x<color=#38FF7BFF>y</color>z</color>",
                               {{"x", kRed}, {"y", kGreen}, {"z", kRed}}},
                      RichCase{"<color=#FF0000>open to the end", {{"open to the end", kRed}}},
                      RichCase{"<color=\"#FF0000\">q</color>", {{"q", kRed}}},
                      // Not ours, or not well formed: kept as text.
                      RichCase{"<b>bold</b>", {{"<b>bold</b>", kWhite}}},
                      RichCase{"x</color>y", {{"x</color>y", kWhite}}},
                      RichCase{"<color=#GG0000>z</color>", {{"<color=#GG0000>z</color>", kWhite}}},
                      RichCase{"<color=#FFF>z", {{"<color=#FFF>z", kWhite}}},
                      RichCase{"2 < 3 and 4 > 1", {{"2 < 3 and 4 > 1", kWhite}}},
                      RichCase{"<color=#FF0000></color>", {}}));

// The widths and heights in the tests below rest on this size: 0.55 * 10 = 5.5 a character.
// Alignment and overflow are left at their defaults.
TextSettings Settings(float size = 10) {
    TextSettings s;
    s.fontSize = size;  // 5.5 units a character, 12 a line
    return s;
}

// Rebuilds the lines from the runs by joining neighbours at the same height. This needs the runs
// of a line to stand together and share exactly one y; a blank line has no run and would not show
// up.
std::vector<std::string> Lines(const TextLayout& layout) {
    std::vector<std::string> lines;
    // A height no run has, so the first run always opens a line and lines.back() is never called
    // on an empty vector.
    float y = 1e9f;
    for (auto& r : layout.runs) {
        if (r.pos.y != y) {
            lines.emplace_back();
            y = r.pos.y;
        }
        lines.back() += r.text;
    }
    return lines;
}

// One layout object serves all the calls, so each call must replace the former result and not add
// to it.
TEST(TextLayoutTest, WrapsAtSpacesAndBreaksLongWords) {
    TextLayout out;
    // "hello world" is 60.5 wide: one unit too much for a 60-unit box.
    LayoutText("hello world foo", Settings(), {0, 0, 60, 100}, out);
    // The blank at which a line breaks is dropped, and the nine characters of the second line take
    // 49.5 of the 60 units.
    EXPECT_EQ(Lines(out), (std::vector<std::string>{"hello", "world foo"}));
    LayoutText("abcdefghijkl", Settings(), {0, 0, 30, 100}, out);
    // A word longer than the box is cut where it stops fitting: five characters take 27.5 of 30, a
    // sixth would need 33.
    EXPECT_EQ(Lines(out), (std::vector<std::string>{"abcde", "fghij", "kl"}));
    LayoutText("one\ntwo", Settings(), {0, 0, 500, 100}, out);
    // The box is far wider than the text, so only the newline can have split it.
    EXPECT_EQ(Lines(out), (std::vector<std::string>{"one", "two"}));
    TextSettings noWrap = Settings();
    noWrap.horizontalOverflow = HorizontalWrapMode::Overflow;
    LayoutText("hello world foo", noWrap, {0, 0, 60, 100}, out);
    EXPECT_EQ(Lines(out), (std::vector<std::string>{"hello world foo"}));
}

// Five characters, 27.5 wide, fit on a line, so the break falls between "bb" and "cc", inside the
// red span.
TEST(TextLayoutTest, ColoursSurviveWrapping) {
    TextLayout out;
    // The red run wraps onto the second line, where white follows it.
    LayoutText("<color=#FF0000>aa bb cc</color> dd", Settings(), {0, 0, 30, 100}, out);
    // Stops the test before the indexing below if the number of runs is wrong.
    ASSERT_EQ(out.runs.size(), 3u);
    EXPECT_EQ(out.runs[0].text, "aa bb");
    EXPECT_EQ(out.runs[0].color, kRed);
    EXPECT_EQ(out.runs[1].text, "cc");
    EXPECT_EQ(out.runs[1].color, kRed);
    // This blank is kept because it stands within the line; it belongs to the white run, which
    // starts after the two characters of "cc", at 2 * 5.5 = 11.
    EXPECT_EQ(out.runs[2].text, " dd");
    EXPECT_EQ(out.runs[2].color, kWhite);
    // The y axis points up, so the next line is one line height lower in value.
    EXPECT_FLOAT_EQ(out.runs[1].pos.y, out.runs[0].pos.y - 12);
    EXPECT_FLOAT_EQ(out.runs[2].pos.x, 11);
}

struct AlignCase {
    TextAnchor anchor;
    float x, top;  // of the one line "abcd" (22 wide, 12 high) in the box (0, 0, 100, 60)
};

class TextAlignTest : public ::testing::TestWithParam<AlignCase> {};

// A run is placed by its left and top edges. Centred, x = (100 - 22) / 2 = 39 and the top is 30 +
// 12 / 2 = 36; at the right x = 100 - 22 = 78, and at the bottom the top edge is at 12.
TEST_P(TextAlignTest, PlacesTheBlockInTheBox) {
    TextSettings s = Settings();
    s.alignment = GetParam().anchor;
    TextLayout out;
    LayoutText("abcd", s, {0, 0, 100, 60}, out);
    ASSERT_EQ(out.runs.size(), 1u);
    EXPECT_FLOAT_EQ(out.runs[0].pos.x, GetParam().x);
    EXPECT_FLOAT_EQ(out.runs[0].pos.y, GetParam().top);
    EXPECT_FLOAT_EQ(out.runs[0].width, 22);
}

INSTANTIATE_TEST_SUITE_P(NineWays, TextAlignTest,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, 0, 60},
                                           AlignCase{TextAnchor::UpperCenter, 39, 60},
                                           AlignCase{TextAnchor::UpperRight, 78, 60},
                                           AlignCase{TextAnchor::MiddleLeft, 0, 36},
                                           AlignCase{TextAnchor::MiddleCenter, 39, 36},
                                           AlignCase{TextAnchor::MiddleRight, 78, 36},
                                           AlignCase{TextAnchor::LowerLeft, 0, 12},
                                           AlignCase{TextAnchor::LowerCenter, 39, 12},
                                           AlignCase{TextAnchor::LowerRight, 78, 12}));

// Two lines take 24 of the 30 units; a third would need 36 and is left out whole.
TEST(TextLayoutTest, TruncatesLinesBelowTheBoxButKeepsOne) {
    TextLayout out;
    LayoutText("a\nb\nc", Settings(), {0, 0, 100, 30}, out);
    EXPECT_EQ(Lines(out), (std::vector<std::string>{"a", "b"}));
    // A box a little short of one line still shows it.
    LayoutText("a\nb", Settings(), {0, 0, 100, 10}, out);
    EXPECT_EQ(Lines(out), (std::vector<std::string>{"a"}));
    TextSettings overflow = Settings();
    overflow.verticalOverflow = VerticalWrapMode::Overflow;
    LayoutText("a\nb\nc", overflow, {0, 0, 100, 10}, out);
    // With overflow allowed all three lines stay, though the box is lower than even one of them.
    EXPECT_EQ(out.lineCount, 3);
}

// The string is six bytes long but only two characters: 2 * 5.5 = 11, where counting bytes would
// give 33.
TEST(TextLayoutTest, CountsCharactersNotBytes) {
    TextLayout out;
    LayoutText("\xE4\xB8\xAD\xE6\x96\x87", Settings(), {0, 0, 100, 100},
               out);  // two CJK characters
    ASSERT_EQ(out.runs.size(), 1u);
    EXPECT_FLOAT_EQ(out.runs[0].width, 11);
}

// Counts how often text is measured and leaves the widths to the base class, so a layout made
// through it is the same as without it.
class CountingMeasurer : public TextMeasurer {
public:
    // Mutable because Width is const and still has to count.
    mutable int calls = 0;
    float Width(std::string_view s, std::string_view font, float size) const override {
        ++calls;
        return TextMeasurer::Width(s, font, size);
    }
};

using TextComponentTest = uitest::UiFixture;

// The number of measuring calls shows whether Layout worked anew or returned what it had. The test
// keeps its own shared pointer so that it can read the counter.
TEST_F(TextComponentTest, LaysOutAgainOnlyWhenSomethingChanged) {
    auto measurer = std::make_shared<CountingMeasurer>();
    SetTextMeasurer(measurer);
    auto* text = uitest::MakeRect("Label", canvas, {0, 0}, {200, 50})->AddComponent<Text>();
    text->text = "12 : 30";
    text->Layout();
    // Only a starting point: how many calls one layout takes is not fixed here, just that there is
    // at least one.
    int after = measurer->calls;
    EXPECT_GT(after, 0);
    text->Layout();
    EXPECT_EQ(measurer->calls, after);
    text->text = "12 : 31";
    // The text is a plain field, so the component has to notice the change when Layout is next
    // called.
    EXPECT_EQ(text->Layout().runs[0].text, "12 : 31");
    EXPECT_GT(measurer->calls, after);
    after = measurer->calls;
    // A new box can move the line breaks, so a change of size alone must also cause a new layout.
    text->gameObject()->rect().sizeDelta = {300, 50};
    text->Layout();
    EXPECT_GT(measurer->calls, after);
    // Takes the counter out of use again so that later tests do not measure through it.
    SetTextMeasurer(nullptr);
}

}  // namespace
