// The face table against Unicode's own names: the sign the art draws on each face is the thing
// its spoken name says (the Unicode character names and the emoji short names of Debian's
// unicode-data), and every face of a skin looks and sounds its own. (The corner labels are
// checked where they are drawn, with FaceIndexLabel.)
#include "game/rules/Faces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

const char* const kUnicodeData = "/usr/share/unicode/UnicodeData.txt";
const char* const kEmojiTest = "/usr/share/unicode/emoji/emoji-test.txt";

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Code point -> character name, from UnicodeData.txt ("1F012;MAHJONG TILE THREE OF BAMBOOS;...").
std::map<char32_t, std::string> UnicodeNames() {
    std::map<char32_t, std::string> names;
    std::ifstream in(kUnicodeData);
    std::string line;
    while (std::getline(in, line)) {
        const size_t a = line.find(';');
        const size_t b = line.find(';', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        names[static_cast<char32_t>(std::stoul(line.substr(0, a), nullptr, 16))] =
            line.substr(a + 1, b - a - 1);
    }
    return names;
}

// Single code point emoji -> short name, from emoji-test.txt
// ("1F349  ; fully-qualified  # 🍉 E0.6 watermelon"); a trailing FE0F (emoji style) is ignored.
std::map<char32_t, std::string> EmojiNames() {
    std::map<char32_t, std::string> names;
    std::ifstream in(kEmojiTest);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t semi = line.find(';');
        const size_t hash = line.find('#');
        if (semi == std::string::npos || hash == std::string::npos) continue;
        std::istringstream points(line.substr(0, semi));
        std::vector<unsigned long> cps;
        std::string cp;
        while (points >> cp) {
            if (cp != "FE0F") cps.push_back(std::stoul(cp, nullptr, 16));
        }
        if (cps.size() != 1) continue;
        // After "#": the emoji, its version ("E0.6"), then the name.
        std::istringstream rest(line.substr(hash + 1));
        std::string emoji, version, name, word;
        rest >> emoji >> version;
        while (rest >> word) name += (name.empty() ? "" : " ") + word;
        names.emplace(static_cast<char32_t>(cps[0]), name);
    }
    return names;
}

// What Unicode calls the classic face a name says: "Bamboo 3" is "MAHJONG TILE THREE OF
// BAMBOOS", "East Wind" is "MAHJONG TILE EAST WIND"; the bamboo flower is "MAHJONG TILE BAMBOO".
std::string ClassicUnicodeName(const std::string& name) {
    static const char* const kNumbers[] = {"ONE", "TWO",   "THREE", "FOUR", "FIVE",
                                           "SIX", "SEVEN", "EIGHT", "NINE"};
    static const std::map<std::string, std::string> kSuits = {
        {"Character", "CHARACTERS"}, {"Bamboo", "BAMBOOS"}, {"Circle", "CIRCLES"}};
    const size_t space = name.find(' ');
    if (space != std::string::npos && kSuits.count(name.substr(0, space)) &&
        name.size() == space + 2 && name[space + 1] >= '1' && name[space + 1] <= '9')
        return std::string("MAHJONG TILE ") + kNumbers[name[space + 1] - '1'] + " OF " +
               kSuits.at(name.substr(0, space));
    if (name == "Bamboo Flower") return "MAHJONG TILE BAMBOO";
    return "MAHJONG TILE " + Upper(name);
}

TEST(FaceTable, TheClassicSignsAreTheMahjongTilesTheirNamesSay) {
    const auto names = UnicodeNames();
    ASSERT_FALSE(names.empty()) << kUnicodeData << " is missing (Debian's unicode-data)";
    for (int skin : {0, 1}) {
        ASSERT_EQ(rules::SkinFaces(skin).size(), 42u);
        for (int face = 0; face < rules::kFaceCount; ++face) {
            const rules::Face& f = *rules::SkinFace(skin, face);
            ASSERT_TRUE(names.count(f.codePoint)) << face;
            EXPECT_EQ(names.at(f.codePoint), ClassicUnicodeName(f.name))
                << "skin " << skin << " face " << face << " (" << f.name << ")";
        }
    }
}

TEST(FaceTable, TheEmojiAreThePicturesTheirNamesSay) {
    const auto names = EmojiNames();
    ASSERT_FALSE(names.empty()) << kEmojiTest << " is missing (Debian's unicode-data)";
    // Where the game says it shorter or in British English than the emoji's short name.
    const std::map<std::string, std::string> kOurWord = {
        {"kiwi fruit", "kiwi"},          {"eggplant", "aubergine"},
        {"ear of corn", "corn"},         {"cheese wedge", "cheese"},
        {"chocolate bar", "chocolate"},  {"candy", "sweet"},
        {"soft ice cream", "ice cream"}, {"evergreen tree", "fir tree"},
        {"sheaf of rice", "rice sheaf"}, {"high voltage", "lightning"},
        {"water wave", "wave"},          {"honeybee", "bee"},
        {"lady beetle", "ladybird"},     {"rabbit face", "rabbit"},
        {"spiral shell", "shell"}};
    for (int skin : {3, 4}) {
        ASSERT_EQ(rules::SkinFaces(skin).size(), 42u);
        for (int face = 0; face < rules::kFaceCount; ++face) {
            const rules::Face& f = *rules::SkinFace(skin, face);
            ASSERT_TRUE(names.count(f.codePoint)) << "skin " << skin << " face " << face;
            std::string expected = names.at(f.codePoint);
            if (kOurWord.count(expected)) expected = kOurWord.at(expected);
            EXPECT_EQ(Lower(f.name), expected) << "skin " << skin << " face " << face;
        }
    }
}

TEST(FaceTable, TheCharacterSkinShowsChineseSignsByTheirMeaning) {
    ASSERT_EQ(rules::SkinFaces(2).size(), 42u);
    for (const rules::Face& f : rules::SkinFaces(2))
        EXPECT_TRUE(f.codePoint >= 0x4E00 && f.codePoint <= 0x9FFF) << f.name;
    struct Case {
        int face;
        const char* sign;
        const char* name;
    } cases[] = {{0, "福", "Fortune"}, {3, "喜", "Joy"},    {12, "春", "Spring"},
                 {20, "龙", "Dragon"}, {29, "水", "Water"}, {41, "心", "Heart"}};
    for (const Case& c : cases) {
        EXPECT_EQ(rules::SkinFace(2, c.face)->Utf8(), c.sign) << c.face;
        EXPECT_STREQ(rules::SkinFace(2, c.face)->name, c.name) << c.face;
    }
}

TEST(FaceTable, EveryFaceOfASkinHasItsOwnSignAndName) {
    for (int skin = 0; skin < rules::kSkinCount; ++skin) {
        std::set<char32_t> signs;
        std::set<std::string> names;
        for (const rules::Face& f : rules::SkinFaces(skin)) {
            signs.insert(f.codePoint);
            names.insert(f.name);
        }
        EXPECT_EQ(signs.size(), 42u) << "skin " << skin << " draws a sign twice";
        EXPECT_EQ(names.size(), 42u) << "two faces of skin " << skin << " sound alike";
    }
    EXPECT_TRUE(rules::SkinFaces(5).empty());
    EXPECT_EQ(rules::SkinFace(0, 42), nullptr);
    EXPECT_EQ(rules::SkinFace(0, -1), nullptr);
}

// The Classic II art prints a suit tile's number and a wind's letter in the corner, nothing on
// the dragons, flowers and seasons; no other skin prints one.
TEST(FaceTable, TheClassicIIArtIndexIsTheSuitNumberOrTheWindLetter) {
    const struct {
        int face;
        const char* index;
    } cases[] = {{0, "1"},  {6, "7"},  {8, "9"},  {9, "1"},  {11, "3"}, {18, "1"},
                 {26, "9"}, {27, "E"}, {28, "S"}, {29, "W"}, {30, "N"}, {31, ""},
                 {33, ""},  {34, ""},  {37, ""},  {38, ""},  {41, ""}};
    for (const auto& c : cases)
        EXPECT_STREQ(rules::SkinFace(1, c.face)->artIndex, c.index) << c.face;
    // Every suit tile's index is the number its name ends with.
    for (int face = 0; face < 27; ++face) {
        const std::string name = rules::SkinFace(1, face)->name;
        EXPECT_EQ(std::string(rules::SkinFace(1, face)->artIndex), name.substr(name.size() - 1))
            << name;
    }
    for (int skin = 2; skin < rules::kSkinCount; ++skin)
        for (const rules::Face& f : rules::SkinFaces(skin))
            EXPECT_STREQ(f.artIndex, "") << "skin " << skin << " " << f.name;
}

TEST(FaceTable, SignsAreWrittenAsUtf8) {
    EXPECT_EQ((rules::Face{U'A', "", ""}.Utf8()), "A");
    EXPECT_EQ((rules::Face{0x00E9, "", ""}.Utf8()), "\xC3\xA9");
    EXPECT_EQ((rules::Face{0x798F, "", ""}.Utf8()), "福");
    EXPECT_EQ((rules::Face{0x1F349, "", ""}.Utf8()), "\xF0\x9F\x8D\x89");
}

}  // namespace
