// The clearing search over plain tile data: an order of removals that clears a board, and the
// most promising free pair when there is none. The automatic player and the tests play by it.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "game/rules/BoardRules.h"

namespace board {

// An order of removals that clears the board: pairs of tile indices, first removal first.
// A depth-first search over the free-tile rule; faces whose every remaining tile is free are
// taken without branching (any pairing of them is safe). Empty when the search finds no way
// within maxNodes steps (or none exists).
std::vector<std::array<int, 2>> PlanClear(std::span<const TilePos> tiles,
                                          std::span<const int> faces, int maxNodes = 200000);

// The free pair that frees the most tiles, for a board the search could not clear; none when
// no free pair exists.
std::optional<std::array<int, 2>> BestLookingPair(std::span<const TilePos> tiles,
                                                  std::span<const int> faces);

}  // namespace board
