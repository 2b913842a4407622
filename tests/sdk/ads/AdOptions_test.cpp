// Option strings and the local defaults text, as the policy reads them.
#include "sdk/ads/AdOptions.h"

#include <gtest/gtest.h>

#include "sdk/ads/AdConfig.h"

namespace {

using Entries = std::vector<Lumo::AdOpts::Entry>;
using Lumo::AdConfig;
using Lumo::AdOpts;

// Turns the options into a plain list, so a comparison checks their order as well as their values.
Entries AsList(const AdOpts& opts) {
    return Entries(opts.begin(), opts.end());
}

// The two readers differ. The dictionary splits a piece at its first "=", drops an empty name and
// lets a later value replace an earlier one in its old place. The list keeps duplicates and empty
// names but drops a piece with more than one "=". So "x==y;y=1" gives x with "=y" and y with "1"
// in the dictionary, and just y in the list.
TEST(AdOptionsTest, DictKeepsFirstPlaceLastValueAndDropsBadPieces) {
    struct Case {
        const char* text;
        Entries dict;
        Entries list;
    } cases[] = {
        {"a=1;b;c=;=5;a=2",
         {{"a", "2"}, {"c", ""}},
         {{"a", "1"}, {"c", ""}, {"", "5"}, {"a", "2"}}},
        {"url=store://x?id=pkg&r=1", {{"url", "store://x?id=pkg&r=1"}}, {}},
        {"", {}, {}},
        {";;;", {}, {}},
        {"x==y;y=1", {{"x", "=y"}, {"y", "1"}}, {{"y", "1"}}},
        {" a = 1 ", {{" a ", " 1 "}}, {{" a ", " 1 "}}},  // names and values are not trimmed
        {"A=1;a=2", {{"A", "1"}, {"a", "2"}}, {{"A", "1"}, {"a", "2"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AsList(Lumo::ParserParams2Dict(c.text)), c.dict) << c.text;
        EXPECT_EQ(Lumo::ParserParams(c.text), c.list) << c.text;
    }
}

// Numbers may have spaces around them and a sign. Text, an empty value, a fraction and a value
// outside int all give the default: 2147483648 is one more than the largest 32-bit int, so "big"
// reads as -1.
TEST(AdOptionsTest, TypedOptionReadersGiveTheirDefaults) {
    const AdOpts opts = Lumo::ParserParams2Dict(
        "yes=yes;seven= 7 ;big=2147483648;neg=-3;plus=+4;empty=;half=1.5;nan=nan;inf=inf");
    struct IntCase {
        const char* key;
        int def;
        int expected;
    } ints[] = {{"yes", 0, 0},  {"seven", 0, 7}, {"missing", 9, 9}, {"big", -1, -1},
                {"neg", 0, -3}, {"plus", 0, 4},  {"empty", 5, 5},   {"half", 2, 2}};
    for (const IntCase& c : ints)
        EXPECT_EQ(AdConfig::GetOptAsInt(opts, c.key, c.def), c.expected) << c.key;

    // A name that is present with an empty value counts as set, so the default "d" is not used.
    // For the int reader above, the same empty value does give the default.
    EXPECT_EQ(AdConfig::GetOptAsString(opts, "empty", "d"), "");
    EXPECT_EQ(AdConfig::GetOptAsString(opts, "missing", "d"), "d");
    EXPECT_EQ(AdConfig::GetOptAsString(AdOpts{}, "seven", "d"), "d");
    EXPECT_DOUBLE_EQ(AdConfig::GetOptAsDoublt(opts, "half", 0), 1.5);
    EXPECT_DOUBLE_EQ(AdConfig::GetOptAsDoublt(opts, "yes", 3), 3.0);
    // The standard parsers accept "nan" and "inf" as numbers, but the policy wants finite values
    // and falls back to the default.
    EXPECT_DOUBLE_EQ(AdConfig::GetOptAsDoublt(opts, "nan", 3), 3.0);
    EXPECT_DOUBLE_EQ(AdConfig::GetOptAsDoublt(opts, "inf", 3), 3.0);
}

// The index counts lines with the header as 0, so the first entry has index 1 and the empty line
// still takes index 2. A line needs three fields, and the third is the value. The final line end
// adds no sixth entry.
TEST(AdOptionsTest, DefaultLinesSkipTheHeaderAndMarkEmptyAndShortLines) {
    const auto lines = Lumo::ReadDefaultLines(
        "key,desc,value\nad_opts,x,banner_on=1\n\nshort,only\r\nk,,v\r\n"
        "many,a,b,c\n");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].index, 1);
    EXPECT_EQ(lines[0].key, "ad_opts");
    EXPECT_EQ(lines[0].value, "banner_on=1");
    EXPECT_EQ(lines[1].kind, Lumo::DefaultLine::Kind::Empty);
    EXPECT_EQ(lines[1].index, 2);
    EXPECT_EQ(lines[2].kind, Lumo::DefaultLine::Kind::Short);
    EXPECT_EQ(lines[3].key, "k");
    EXPECT_EQ(lines[3].value, "v");  // "\r" of a Windows line end dropped
    EXPECT_EQ(lines[4].value, "b");  // a value cannot hold ","
    EXPECT_TRUE(Lumo::ReadDefaultLines("").empty());
    EXPECT_TRUE(Lumo::ReadDefaultLines("header only").empty());
}

}  // namespace
