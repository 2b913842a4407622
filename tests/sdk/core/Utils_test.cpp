// Utils: parsing, URL parameters, MD5, shuffling, files and the off-Android answers.
#include "sdk/core/Utils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "sdk/core/LumoAndroidUtils.h"

namespace {

using Lumo::Utils;
namespace fs = std::filesystem;

// Exercises the Utils helpers one by one: query parameters, MD5, number parsing, splitting,
// shuffling, files and platform paths. It then checks what the device and store helpers answer
// away from Android. Most helpers are checked through return values alone, but random numbers,
// platform paths, log sinks and the store callback are process-wide state, so those tests seed,
// reset or remove what they use.
TEST(UtilsTest, GetUrlParameterReadsNoQueryInsideTheFragment) {
    EXPECT_EQ(Utils::GetUrlParameter("http://h/p#frag?id=1", "id"), "");
    EXPECT_EQ(Utils::GetUrlParameter("http://h/p?x=2#frag?id=1", "id"), "");
    EXPECT_EQ(Utils::GetUrlParameter("http://h/p?id=2#frag?id=1", "id"), "2");
}

TEST(UtilsTest, GetUrlParameter) {
    // A malformed later pair does not cancel an earlier good one: in "a=1&a=x=y" the second pair
    // has two equals signs and is passed over, so the answer stays "1". Keys are case-sensitive,
    // and a missing key cannot be told from an empty value, as both give "".
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"https://example.com/p?a=1&b=2&a=3", "a", "3"},  // the last one wins
        {"https://example.com/p?a=1&b=2&a=3", "b", "2"},
        {"https://example.com/p?a=1=2&b=2", "a", ""},  // two equals signs never match
        {"https://example.com/p?a=1&a=x=y", "a", "1"},
        {"https://example.com/p?a=%20b", "a", "%20b"},  // no percent-decoding
        {"https://example.com/p?a=1#a=2", "a", "1"},    // the fragment is not the query
        {"https://example.com/p", "a", ""},
        {"https://example.com/p?", "a", ""},
        {"https://example.com/p?A=1", "a", ""},
        {"https://example.com/p?a=", "a", ""},
    };
    for (const auto& [url, key, expected] : cases) {
        EXPECT_EQ(Utils::GetUrlParameter(url, key), expected) << url << " / " << key;
    }
}

TEST(UtilsTest, Md5SumIsLowerCaseHexOfUtf8Bytes) {
    EXPECT_EQ(Utils::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Utils::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Utils::Md5Sum("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
    // The accented letter is the two bytes c3 a9 in UTF-8, and the hash covers those bytes, not
    // the character.
    EXPECT_EQ(Utils::Md5Sum("\xc3\xa9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");  // "e" acute
}

TEST(UtilsTest, ParserIntAndDouble) {
    // The whole text must be a number, apart from spaces around it and one sign; otherwise the
    // fallback of -1 comes back. 2147483648 is one more than a 32-bit int can hold, so it gives
    // the fallback too, while -2147483648 is the lowest value that still fits.
    const std::vector<std::pair<std::string, int>> ints = {
        {"42", 42},  {" -7 ", -7},       {"+5", 5},
        {"", -1},    {"1.5", -1},        {"12abc", -1},
        {"abc", -1}, {"2147483648", -1}, {"-2147483648", INT32_MIN},
        {"+-3", -1},
    };
    for (const auto& [text, expected] : ints) {
        EXPECT_EQ(Utils::ParserInt(text, -1), expected) << '"' << text << '"';
    }
    EXPECT_DOUBLE_EQ(Utils::ParserDouble("0.25", -1), 0.25);
    EXPECT_DOUBLE_EQ(Utils::ParserDouble("3", -1), 3.0);
    EXPECT_DOUBLE_EQ(Utils::ParserDouble("x", -1), -1.0);
}

TEST(UtilsTest, SplitStrKeepsEmptyPieces) {
    // Empty text gives no list at all, whereas "," gives two empty pieces. Callers must test the
    // result before dereferencing it.
    EXPECT_FALSE(Utils::SplitStr(""));
    EXPECT_EQ(*Utils::SplitStr("a,b,,c"), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(*Utils::SplitStr("one"), (std::vector<std::string>{"one"}));
    EXPECT_EQ(*Utils::SplitStr(","), (std::vector<std::string>{"", ""}));
}

TEST(UtilsTest, ShuffleIsASeededPermutation) {
    std::vector<int> original(20);
    for (int i = 0; i < 20; ++i) original[i] = i;
    engine::Random::Seed(11);
    std::vector<int> first = original;
    Utils::Shuffle(first);
    // Seeding again with the same number restarts the sequence, so the second shuffle must repeat
    // the first.
    engine::Random::Seed(11);
    std::vector<int> again = original;
    Utils::Shuffle(again);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, original);
    // Sorting the shuffled list must restore 0 to 19, which proves that no element was lost or
    // doubled.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, original);

    std::vector<int> one{5}, none;
    // Lists of one and zero elements have nothing to swap and must pass through without an
    // out-of-range access.
    Utils::Shuffle(one);
    Utils::Shuffle(none);
    EXPECT_EQ(one, std::vector<int>{5});
    // An empty range has no valid pick, so the answer is 0. For a positive bound the bound itself
    // is excluded: 3 gives 0, 1 or 2.
    EXPECT_EQ(Utils::GetRandomInt(0), 0);
    for (int i = 0; i < 100; ++i) {
        const int r = Utils::GetRandomInt(3);
        EXPECT_TRUE(r >= 0 && r < 3) << r;
    }
}

TEST(UtilsTest, FileOperations) {
    const fs::path dir = fs::temp_directory_path() / ("jl-utils-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string file = (dir / "cache/pic/abc.png").string();
    const auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };

    // The explicit length of 11 (5 + 1 + 5) carries the zero byte and what follows it into the
    // string; a plain literal would end at "first". The parent folders do not exist yet, so
    // CreateFile has to make them.
    ASSERT_TRUE(Utils::CreateFile(file, std::string("first\0bytes", 11)));
    EXPECT_TRUE(Utils::isFileExists(file));
    ASSERT_TRUE(Utils::CreateFile(file, "second"));
    EXPECT_EQ(read(file), "second");
    // After two writes to the same path the folder must hold exactly one entry, the file itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "cache/pic"), fs::directory_iterator()), 1)
        << "temporary file left behind";

    const std::string copy = (dir / "copy.png").string();
    ASSERT_TRUE(Utils::CopyFile(file, copy));
    ASSERT_TRUE(Utils::CreateFile(file, "third"));
    // Copying onto an existing file replaces its content.
    ASSERT_TRUE(Utils::CopyFile(file, copy));
    EXPECT_EQ(read(copy), "third");
    // A missing source is reported through the return value, not by an exception.
    EXPECT_FALSE(Utils::CopyFile((dir / "missing").string(), copy));

    Utils::DeleteFile(copy);
    EXPECT_FALSE(Utils::isFileExists(copy));
    Utils::DeleteFile(copy);  // missing: nothing happens
    EXPECT_FALSE(Utils::isFileExists((dir / "cache").string())) << "a folder is not a file";
    EXPECT_TRUE(Utils::CreateFolder((dir / "a/b").string()));
    EXPECT_TRUE(fs::is_directory(dir / "a/b"));
    fs::remove_all(dir);
}

TEST(UtilsTest, PathsFromThePlatform) {
    engine::Platform::SetDataDir("/tmp/jl-data");
    EXPECT_EQ(Utils::GetDataPath(), "/tmp/jl-data");
    // Clears the process-wide setting so that the test path does not reach later tests.
    engine::Platform::SetDataDir("");

    // The folder name contains a space to show that it becomes %20 in the URI while the slashes
    // stay as they are.
    engine::Platform::SetStreamingAssetsPath("/opt/jade loom/StreamingAssets");
    EXPECT_EQ(Utils::UriForStreamingAssets("test_devices.txt"),
              "file:///opt/jade%20loom/StreamingAssets/test_devices.txt");
    EXPECT_EQ(Utils::UriForStreamingAssets("Sound/click.wav"),
              "file:///opt/jade%20loom/StreamingAssets/Sound/click.wav");
    engine::Platform::SetStreamingAssetsPath("");
}

TEST(UtilsTest, OffAndroidAnswers) {
    std::vector<std::string> lines;
    // The sink refers to a local vector, so it must be removed before this function returns.
    const int sink = engine::AddLogSink(
        [&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(Utils::GetCountry(), "");
    EXPECT_FALSE(Utils::IsAdRestrictArea());
    EXPECT_FALSE(Utils::IsTabletDevice());
    EXPECT_FALSE(Lumo::DeviceUtils::IsTablet());
    EXPECT_FALSE(Lumo::AndroidDeviceInfo::IsTabletDevice());
    Lumo::LumoAndroidPlatformUtils platform;
    // Called through the base class, to check the answer that code knowing just the abstract
    // interface gets.
    EXPECT_FALSE(static_cast<Lumo::PlatformUtilsAbstract&>(platform).IsPackageInstalled("a.b"));
    EXPECT_FALSE(Lumo::LumoAndroidUtils::CheckXiaomiCheckOnlinePreinstallApp("a.b"));

    std::vector<std::pair<std::string, int>> events;
    // The callback is static and captures a local by reference; it is set back to null below so
    // that no later call can reach a vector that is gone.
    Lumo::LumoAndroidUtils::onOpenGooglePlayAppDetail = [&](const std::string& name, int value) {
        events.push_back({name, value});
    };
    Lumo::LumoAndroidUtils::OpenGooglePlayAppDetail("");
    Lumo::LumoAndroidUtils::OpenGooglePlayAppDetail("com.example.game");
    Lumo::LumoAndroidUtils::onOpenGooglePlayAppDetail = nullptr;
    engine::RemoveLogSink(sink);

    // Two calls, one event: the empty package name ends in a logged error and raises nothing,
    // while the real name is reported with the value 0.
    EXPECT_EQ(events, (std::vector<std::pair<std::string, int>>{{"OpenGooglePlayAppDetail", 0}}));
    const auto loggedEnding = [&](const std::string& tail) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.ends_with(tail); });
    };
    EXPECT_TRUE(loggedEnding("[Lumo] AdSdk Utils, countryCode: , IsAdRestrictArea: False"));
    EXPECT_TRUE(loggedEnding("[Lumo] OpenGooglePlayAppDetail error! packageName IsNullOrEmpty!"));
    EXPECT_TRUE(loggedEnding("[Lumo] CheckXiaomiCheckOnlinePreinstallApp result: False"));
}

}  // namespace
