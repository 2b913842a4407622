// The level table shared by the game and the tools: the packs, their files, and how a level id
// splits into a pack and a line.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace rules {

constexpr int kPackCount = 20;
constexpr int kLevelsPerPack = 60;
constexpr int kNormalLevels = kPackCount * kLevelsPerPack;
constexpr int kDailyLevels = 360;

// Resource names of the normal packs in pack order; pack p holds level ids 60 p to 60 p + 59.
inline const std::array<std::string, kPackCount> kPackNames{
    "1.Novice",      "2.Intermediate", "3.Regular",   "4.Rainbow",   "5.Advanced",
    "6.Expert",      "7.Proficient",   "8.Master",    "9.Letter",    "10.Mania",
    "11.Specialist", "12.RegularB",    "13.RainbowB", "14.Super",    "15.Champion",
    "16.Hero",       "17.RegularC",    "18.RainbowC", "19.Designer", "20.Artist"};
inline const std::string kDailyPackName = "1.DailyChallenge";

// Folders and files below the resources folder.
constexpr std::string_view kNormalFolder = "Level/normal/";
constexpr std::string_view kDailyFolder = "Level/daily/";
constexpr std::string_view kTimePath = "Level/time/NormalLevelTime";

// pack is 0-based.
inline std::string NormalPackPath(int pack) {
    return std::string(kNormalFolder) + kPackNames[pack];
}
inline std::string DailyPath() {
    return std::string(kDailyFolder) + kDailyPackName;
}

// A normal level id (0-based) as the 1-based chapter (pack) and line of the level files.
struct LevelLine {
    int chapter = 1;
    int level = 1;
    friend bool operator==(const LevelLine&, const LevelLine&) = default;
};
constexpr LevelLine LineOfLevel(int levelId) {
    return {levelId / kLevelsPerPack + 1, levelId % kLevelsPerPack + 1};
}
constexpr int LevelOfLine(int chapter, int level) {
    return (chapter - 1) * kLevelsPerPack + (level - 1);
}

}  // namespace rules
