// The ad system's static helpers.
#include "sdk/ads/AdUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

using Lumo::AdUtils;

TEST(AdUtilsTest, UrlParameterFromTheQueryOfAnAbsoluteUrlOnly) {
    // When a key repeats, the last one counts, even without a value: "id=a=b&id" gives an empty
    // string. Values come back as written, so %2E is not decoded to a dot.
    struct Case {
        const char* url;
        const char* key;
        const char* expected;
    } cases[] = {
        {"store://details?id=a.b.c&x=1", "id", "a.b.c"},
        {"store://details?id=a&id=b", "id", "b"},
        {"store://details?id=a%2Eb", "id", "a%2Eb"},
        {"store://details", "id", ""},
        {"details?id=a", "id", ""},  // not absolute
        {"market://details?x=1", "id", ""},
        {"https://h/p?id=a=b&id", "id", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdUtils::GetUrlParameter(c.url, c.key), c.expected) << c.url;
}

TEST(AdUtilsTest, Md5AndNumbersAndRandom) {
    EXPECT_EQ(AdUtils::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(AdUtils::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Spaces around a number are accepted, but other trailing text rejects the whole input: "1x"
    // gives the default 4, not 1.
    EXPECT_EQ(AdUtils::ParserInt(" 12 ", 0), 12);
    EXPECT_EQ(AdUtils::ParserInt("1x", 4), 4);
    EXPECT_DOUBLE_EQ(AdUtils::ParserDouble("2.5", 0), 2.5);
    EXPECT_DOUBLE_EQ(AdUtils::ParserDouble("", 7), 7.0);
    // The bound is exclusive, so a bound of 0 leaves no value to draw, and 0 is the agreed answer.
    EXPECT_EQ(AdUtils::GetRandomInt(0), 0);
    // Repeated draws check the range 0 to 2 only; they say nothing about how evenly the values
    // fall.
    for (int i = 0; i < 50; ++i) {
        const int r = AdUtils::GetRandomInt(3);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 3);
    }
}

TEST(AdUtilsTest, CreateFileMakesItsFoldersAndReplacesTheFile) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("jl_adutils_" + std::to_string(::getpid()));
    const std::string file = (root / "a" / "b" / "c.txt").string();
    EXPECT_FALSE(AdUtils::IsFileExists(file));
    // Neither "a" nor "b" exists yet, so this first call has to create both folders.
    ASSERT_TRUE(AdUtils::CreateFile(file, "one"));
    ASSERT_TRUE(AdUtils::CreateFile(file, "two"));
    EXPECT_TRUE(AdUtils::IsFileExists(file));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Appending would have given "onetwo" and keeping the old file "one"; only replacement leaves
    // "two".
    EXPECT_EQ(text.str(), "two");
    EXPECT_TRUE(AdUtils::CreateFolder((root / "d").string()));
    EXPECT_TRUE(fs::is_directory(root / "d"));
    fs::remove_all(root);
}

}  // namespace
