// Small enumerations shared by the board, the progress records and the daily screens.
#pragma once

#include <optional>
#include <string_view>

namespace Define {

// The value's name ("normal", "daily") is also the level file type passed to DataLevelCsv.
enum class GameMode : int { normal = 0, daily = 1 };

enum class LevelState : int { isLock = 0, unLock = 1, isFinish = 2 };

constexpr std::string_view GameModeName(GameMode mode) {
    return mode == GameMode::daily ? "daily" : "normal";
}

constexpr std::optional<GameMode> GameModeFromName(std::string_view name) {
    if (name == "normal") return GameMode::normal;
    if (name == "daily") return GameMode::daily;
    return std::nullopt;
}

}  // namespace Define
