// The shipped level files: pack names, paths and the counts every file must hold.
#pragma once

#include <array>
#include <string>

namespace levels {

constexpr int kPackCount = 20;
constexpr int kLevelsPerPack = 60;
constexpr int kNormalLevels = kPackCount * kLevelsPerPack;
constexpr int kDailyLevels = 360;

// Resource names of the normal packs in pack order (the game's nConfigs).
inline const std::array<std::string, kPackCount> kPackNames{
    "1.Novice",      "2.Intermediate", "3.Regular",   "4.Rainbow",   "5.Advanced",
    "6.Expert",      "7.Proficient",   "8.Master",    "9.Letter",    "10.Mania",
    "11.Specialist", "12.RegularB",    "13.RainbowB", "14.Super",    "15.Champion",
    "16.Hero",       "17.RegularC",    "18.RainbowC", "19.Designer", "20.Artist"};

// Paths below the resources folder.
inline std::string NormalPackPath(int pack) {
    return "Level/normal/" + kPackNames[pack];
}
inline const std::string kDailyPath = "Level/daily/1.DailyChallenge";
inline const std::string kTimePath = "Level/time/NormalLevelTime";

}  // namespace levels
