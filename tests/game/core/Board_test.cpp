// The board as a value: taps, pairs, hints, undo, dealing and its text form.
#include "game/core/Board.h"

#include <gtest/gtest.h>

namespace {

using board::Board;
using board::SelectResult;
using P = board::TilePos;

// A row of three on layer 0 (ids 0 to 2; the middle one blocked) and a lone tile (id 3).
Board RowAndLone(std::vector<int> faces) {
    // Ids follow the order of this list. Columns 4, 6 and 8 leave no gap, so id 1 has a neighbour
    // on both sides, while id 3 stands far from the row and is free from the start.
    Board b({P::At(0, 4, 4), P::At(0, 4, 6), P::At(0, 4, 8), P::At(0, 10, 20)});
    // The index is unchecked, so faces must hold at least four values.
    for (int id = 0; id < b.Size(); ++id) b.SetFace(id, faces[id]);
    return b;
}

TEST(BoardTest, TapsSelectMoveDeselectMatchAndRefuseBlockedOrRemovedTiles) {
    Board b = RowAndLone({2, 5, 2, 5});
    struct Step {
        int tap;
        SelectResult result;
        int selectedAfter;
    };
    // The steps share one board, so their order matters: each expected result depends on the taps
    // before it. Id 7 lies outside the valid ids 0 to 3.
    const std::vector<Step> steps{
        {1, SelectResult::blocked, -1}, {0, SelectResult::selected, 0},
        {0, SelectResult::nothing, -1}, {3, SelectResult::selected, 3},
        {0, SelectResult::selected, 0},  // another face: the selection moves
        {2, SelectResult::matched, -1}, {0, SelectResult::nothing, -1},  // off the board
        {7, SelectResult::nothing, -1},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(b.Select(s.tap), s.result) << "tap " << s.tap;
        EXPECT_EQ(b.Selected(), s.selectedAfter) << "tap " << s.tap;
    }
    EXPECT_EQ(b.Removed(), (std::vector<std::array<int, 2>>{{0, 2}}));
    EXPECT_EQ(b.OnBoardIds(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(b.Free(1)) << "taking the ends frees the middle";
    // The pair left is 1 and 3, both with face 5 and both free now.
    EXPECT_TRUE(b.HasFreePair());
}

TEST(BoardTest, UndoPutsPairsBackLastFirstAndBlocksAgain) {
    Board b = RowAndLone({2, 5, 2, 5});
    // A copy taken before any tap, to compare with the board once both undos are done.
    const Board start = b;
    b.Select(0);
    b.Select(2);
    b.Select(1);
    b.Select(3);
    EXPECT_TRUE(b.Cleared());
    EXPECT_EQ(b.Undo(), (std::array<int, 2>{1, 3}));
    EXPECT_EQ(b.Undo(), (std::array<int, 2>{0, 2}));
    // With no removed pair left, Undo returns an empty optional.
    EXPECT_FALSE(b.Undo().has_value());
    EXPECT_EQ(b, start);
    EXPECT_FALSE(b.Free(1));
    // An undo drops the open selection.
    b.Select(0);
    // This matches 0 with 2, so the tap on 3 leaves a selection open when Undo runs.
    b.Select(2);
    b.Select(3);
    b.Undo();
    EXPECT_EQ(b.Selected(), -1);
}

TEST(BoardTest, HintsMarkEachFreePairOnceInListOrder) {
    Board b({P::At(0, 0, 0), P::At(0, 0, 10), P::At(0, 8, 0), P::At(0, 8, 10), P::At(0, 14, 30),
             P::At(0, 14, 20)});
    // Face 6 is on ids 0, 1 and 4, face 8 on 2 and 3, and the 9 has no partner.
    const std::vector<int> faces{6, 6, 8, 8, 6, 9};
    for (int id = 0; id < b.Size(); ++id) b.SetFace(id, faces[id]);
    EXPECT_EQ(b.Hint(), (std::array<int, 2>{0, 1}));
    // Hint keeps its marks between calls, so the second call passes over 0 and 1.
    EXPECT_EQ(b.Hint(), (std::array<int, 2>{2, 3}));
    EXPECT_FALSE(b.Hint().has_value()) << "the third 6 has no unmarked partner";
    EXPECT_TRUE(b.Hinted(0) && b.Hinted(3) && !b.Hinted(4));
}

TEST(BoardTest, ADealClearsInDealingOrderAndTakesTheOddTileOff) {
    // Three tiles make one pair and leave one over.
    Board b({P::At(0, 0, 0), P::At(0, 6, 10), P::At(0, 12, 20)});
    board::SeededRandom random(7);
    int retries = 10;
    const board::DealResult dealt = b.Deal({}, nullptr, retries, random, 42);
    ASSERT_GE(dealt.oddTile, 0);
    EXPECT_FALSE(b.OnBoard(dealt.oddTile));
    EXPECT_EQ(b.TilesLeft(), 2);
    EXPECT_TRUE(b.Removed().empty()) << "the odd tile is not a removed pair";
    // The two tiles left give a plan of a single pair, whose ids are tapped in turn.
    const auto plan = b.PlanClear();
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(b.Select(plan[0][0]), SelectResult::selected);
    EXPECT_EQ(b.Select(plan[0][1]), SelectResult::matched);
}

TEST(BoardTest, TheTextFormPutsTheGameBackAndRefusesInconsistentBoards) {
    Board b = RowAndLone({2, 5, 2, 5});
    b.Select(0);
    b.Select(2);
    const auto back = Board::FromJson(b.ToJson());
    ASSERT_TRUE(back.has_value());
    // Equality covers a game in progress, with 0 and 2 already taken off.
    EXPECT_EQ(*back, b);
    EXPECT_TRUE(back->Free(1));

    // In order: empty text, no object, two faces for one tile, a first coordinate of 9, a removed
    // pair still on the board, a tile paired with itself, an id beyond the two tiles, and a face
    // that is text.
    const std::vector<std::string> bad{
        "",
        "[]",
        R"({"positions":[[0,0,0]],"faces":[1,2],"onBoard":[1],"removed":[]})",
        R"({"positions":[[9,0,0]],"faces":[1],"onBoard":[1],"removed":[]})",
        R"({"positions":[[0,0,0],[0,0,2]],"faces":[1,1],"onBoard":[1,1],"removed":[[0,1]]})",
        R"({"positions":[[0,0,0],[0,0,2]],"faces":[1,1],"onBoard":[0,0],"removed":[[0,0]]})",
        R"({"positions":[[0,0,0],[0,0,2]],"faces":[1,1],"onBoard":[0,0],"removed":[[0,5]]})",
        R"({"positions":[[0,0,0],[0,0,2]],"faces":["a",1],"onBoard":[1,1],"removed":[]})",
    };
    for (const std::string& text : bad) EXPECT_FALSE(Board::FromJson(text)) << text;
}

}  // namespace
