// The shipped level files, as the level tools name them: the game's own level table.
#pragma once

#include <string>

#include "game/rules/Levels.h"

namespace levels {

using rules::kDailyLevels;
using rules::kLevelsPerPack;
using rules::kNormalLevels;
using rules::kPackCount;
using rules::kPackNames;
using rules::NormalPackPath;

inline const std::string kDailyPath = rules::DailyPath();
inline const std::string kTimePath{rules::kTimePath};

}  // namespace levels
