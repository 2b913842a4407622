// The clearing search: plans that clear boards, and none for boards that cannot be cleared.
#include "game/rules/ClearPlan.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/MemoryUse.h"
#include "game/rules/BoardRules.h"

namespace {

using board::TilePos;

// Removes the plan's pairs in order, checking that each pair is free and equal when taken.
bool PlanClears(std::vector<TilePos> tiles, std::vector<int> faces,
                const std::vector<std::array<int, 2>>& plan) {
    std::vector<int> ids(tiles.size());
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<int>(i);
    for (const auto& pair : plan) {
        std::vector<std::uint8_t> free;
        board::FreeFlags(tiles, free);
        int a = -1, b = -1;
        for (size_t k = 0; k < ids.size(); ++k) {
            if (ids[k] == pair[0]) a = static_cast<int>(k);
            if (ids[k] == pair[1]) b = static_cast<int>(k);
        }
        if (a < 0 || b < 0 || a == b || !free[a] || !free[b] || faces[a] != faces[b]) return false;
        if (a < b) std::swap(a, b);
        for (int k : {a, b}) {
            tiles.erase(tiles.begin() + k);
            faces.erase(faces.begin() + k);
            ids.erase(ids.begin() + k);
        }
    }
    return tiles.empty();
}

// One row of tiles on layer 0, columns 0, 2, 4, ...
std::vector<TilePos> Row(int count, int row = 0) {
    std::vector<TilePos> tiles;
    for (int i = 0; i < count; ++i) tiles.push_back(TilePos::At(0, row, 2 * i));
    return tiles;
}

TEST(ClearPlanTest, ARowIsClearedFromItsEnds) {
    const std::vector<TilePos> tiles = Row(6);
    const std::vector<int> faces = {1, 2, 3, 3, 2, 1};
    const auto plan = board::PlanClear(tiles, faces);
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_TRUE(PlanClears(tiles, faces, plan));
}

TEST(ClearPlanTest, APairingThatStrandsATileIsAvoided) {
    // Four tiles of face 1: a1 and a2 loose, a3 on top of c2, a4 under c1 (faces 2). Pairing
    // a1 with a2 leaves a3 waiting for a4, a4 under c1, and c1's partner c2 under a3: stuck.
    // a3 must go first, with a1 or a2.
    const std::vector<TilePos> tiles = {TilePos::At(1, 0, 0), TilePos::At(1, 0, 10),
                                        TilePos::At(1, 4, 4), TilePos::At(0, 4, 4),
                                        TilePos::At(1, 8, 4), TilePos::At(0, 8, 4)};
    const std::vector<int> faces = {1, 1, 1, 2, 2, 1};
    const auto plan = board::PlanClear(tiles, faces);
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_TRUE(plan[0][0] == 2 || plan[0][1] == 2);
    EXPECT_TRUE(PlanClears(tiles, faces, plan));
}

TEST(ClearPlanTest, BoardsThatCannotBeClearedHaveNoPlan) {
    // A tile on top of its partner: the lower one is never free while the upper one stays.
    const std::vector<TilePos> stack = {TilePos::At(0, 0, 0), TilePos::At(1, 0, 0)};
    EXPECT_TRUE(board::PlanClear(stack, std::vector<int>{5, 5}).empty());
    EXPECT_FALSE(board::BestLookingPair(stack, std::vector<int>{5, 5}).has_value());
    // Three tiles of each face: one of each is always left over.
    EXPECT_TRUE(board::PlanClear(Row(6), std::vector<int>{1, 2, 1, 2, 1, 2}).empty());
    // Faces that do not match the tiles: nothing to plan.
    EXPECT_TRUE(board::PlanClear(Row(2), std::vector<int>{1}).empty());
}

TEST(ClearPlanTest, DealtBoardsAreAlwaysCleared) {
    // Boards dealt by the game's own rule on a pyramid, for several seeds and a face wrap that
    // makes faces repeat, are cleared by the plan.
    std::vector<TilePos> tiles;
    for (int r = 0; r < 6; ++r)
        for (int c = 11; c >= 0; --c) tiles.push_back(TilePos::At(0, 2 * r, 2 * c));
    for (int r = 0; r < 4; ++r)
        for (int c = 9; c >= 0; --c) tiles.push_back(TilePos::At(1, 2 + 2 * r, 2 + 2 * c));
    for (int r = 0; r < 2; ++r)
        for (int c = 3; c >= 0; --c) tiles.push_back(TilePos::At(2, 4 + 2 * r, 8 + 2 * c));
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        board::SeededRandom random(seed);
        int redeals = 10;
        const board::DealResult deal = board::DealFaces(tiles, nullptr, redeals, random);
        ASSERT_FALSE(deal.restartGame);
        std::vector<TilePos> onBoard;
        std::vector<int> faces;
        for (size_t i = 0; i < tiles.size(); ++i) {
            if (deal.faces[i] < 0) continue;
            onBoard.push_back(tiles[i]);
            faces.push_back(board::WrapFace(deal.faces[i], 12));
        }
        const auto plan = board::PlanClear(onBoard, faces);
        ASSERT_EQ(plan.size(), onBoard.size() / 2);
        EXPECT_TRUE(PlanClears(onBoard, faces, plan));
    }
}

TEST(ClearPlanTest, SearchesThatGiveUpLeaveNoMemoryBehind) {
    // Two layers of 72 and 24 tiles, each face four times, and beside them one tile on top of
    // its only partner: no plan exists, and every search runs through orders of the 96 tiles to
    // its node limit, filling its table of dead ends. Repeated searches must give all of that
    // back (the heap in use after the fourth is that after the first).
    std::vector<TilePos> tiles;
    std::vector<int> faces;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 12; ++c) {
            tiles.push_back(TilePos::At(0, 2 * r, 2 * c));
            faces.push_back((r * 12 + c) % 24);
        }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c) {
            tiles.push_back(TilePos::At(1, 2 + 2 * r, 2 + 4 * c));
            faces.push_back(r * 6 + c);
        }
    tiles.push_back(TilePos::At(0, 14, 30));
    tiles.push_back(TilePos::At(1, 14, 30));
    faces.push_back(99);
    faces.push_back(99);
    constexpr int kNodes = 10000;
    EXPECT_TRUE(board::PlanClear(tiles, faces, kNodes).empty());
    const std::size_t inUse = engine::CurrentMemoryUse().heapInUse;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(board::PlanClear(tiles, faces, kNodes).empty());
    EXPECT_LE(engine::CurrentMemoryUse().heapInUse, inUse + 4096);
}

}  // namespace
