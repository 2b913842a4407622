// The game in play as a value: what each move returns, the clock and the stars it keeps, redo,
// and the values a stored game may hold.
#include "game/core/GameState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::GameState;
using game::MoveKind;
using game::MoveResult;
using P = board::TilePos;
using Define::GameMode;

// Four free tiles far apart (faces 1, 1, 2, 2): ids 0 and 1 match, so do 2 and 3.
board::Board TwoFreePairs() {
    // A tile's id is its place in this list, here and in the two builders below, so reordering the
    // positions changes what the ids in every tap list mean.
    board::Board b({P::At(0, 0, 0), P::At(0, 0, 10), P::At(0, 8, 0), P::At(0, 8, 10)});
    for (int id = 0; id < 4; ++id) b.SetFace(id, id < 2 ? 1 : 2);
    b.RefreshMasks();
    return b;
}

// A row of three (faces 2, 5, 2; the middle, id 1, is blocked) and a lone 5 (id 3).
board::Board RowOfThree() {
    // The row's tiles stand at 4, 6 and 8, two apart, which is close enough for the outer two to
    // shut in the middle one. Once 0 and 2 are taken, tile 1 is free and matches the lone tile 3.
    board::Board b({P::At(0, 4, 4), P::At(0, 4, 6), P::At(0, 4, 8), P::At(0, 10, 20)});
    const int faces[] = {2, 5, 2, 5};
    for (int id = 0; id < 4; ++id) b.SetFace(id, faces[id]);
    b.RefreshMasks();
    return b;
}

// A free pair (ids 0, 1) and a pair stacked on one spot (ids 2 below, 3 above): once the free
// pair is gone, only the top tile is free and no pair can be taken.
board::Board FreePairAndAStack() {
    // The last two positions differ only in their first number, 0 for the lower tile and 1 for the
    // upper. Both have face 3, yet they can't be paired while one covers the other.
    board::Board b({P::At(0, 0, 0), P::At(0, 0, 10), P::At(0, 8, 4), P::At(1, 8, 4)});
    const int faces[] = {1, 1, 3, 3};
    for (int id = 0; id < 4; ++id) b.SetFace(id, faces[id]);
    b.RefreshMasks();
    return b;
}

// The star limits are in seconds: up to 150 keeps three stars, up to 240 two, anything later one.
// The tests' expected ranks rest on these two numbers.
GameState Normal(board::Board b) {
    return GameState(GameMode::normal, 4, 1, {150, 240}, std::move(b));
}

// The results of the steps are dropped here, so a test that looks at secondPassed or rankChanged
// has to call Tick itself for that step.
void Seconds(GameState& g, int seconds) {
    for (int i = 0; i < seconds * GameState::kStepsPerSecond; ++i) g.Tick();
}

TEST(GameStateMoves, EachTapReturnsWhatItDid) {
    struct Expected {
        MoveKind kind;
        // The selection as it stood before the last tap, or -1 if there was none. A blocked tap
        // reports it too.
        int previousSelection;
        // The tile selected first, then the one tapped: taps 1, 0 give {1, 0}. It stays {-1, -1}
        // when no pair was taken.
        std::array<int, 2> pair;
        bool won;
        // False on a won board as well, although no pair is left there: it tells a stuck game from
        // a finished one.
        bool noMovesLeft;
    };
    struct Case {
        const char* name;
        // A function rather than a board, so that each case builds its own and no tap carries over
        // into the next case.
        board::Board (*board)();
        std::vector<int> taps;
        Expected last;  // what the last tap returns
    };
    const Case cases[] = {
        {"a free tile is selected",
         TwoFreePairs,
         {0},
         {MoveKind::selected, -1, {-1, -1}, false, false}},
        {"the selection again is deselected",
         TwoFreePairs,
         {0, 0},
         {MoveKind::deselected, 0, {-1, -1}, false, false}},
        {"another face moves the selection",
         TwoFreePairs,
         {0, 2},
         {MoveKind::selected, 0, {-1, -1}, false, false}},
        {"one face is a pair, selection first",
         TwoFreePairs,
         {1, 0},
         {MoveKind::matched, 1, {1, 0}, false, false}},
        {"the last pair wins",
         TwoFreePairs,
         {0, 1, 3, 2},
         {MoveKind::matched, 3, {3, 2}, true, false}},
        {"a covered-in tile is blocked",
         RowOfThree,
         {1},
         {MoveKind::blocked, -1, {-1, -1}, false, false}},
        {"a blocked tap keeps the selection",
         RowOfThree,
         {0, 1},
         {MoveKind::blocked, 0, {-1, -1}, false, false}},
        {"a match that frees the middle",
         RowOfThree,
         {0, 2},
         {MoveKind::matched, 0, {0, 2}, false, false}},
        {"a match leaving no free pair",
         FreePairAndAStack,
         {0, 1},
         {MoveKind::matched, 0, {0, 1}, false, true}},
        {"a tap off the board does nothing",
         TwoFreePairs,
         {9},
         {MoveKind::nothing, -1, {-1, -1}, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState g = Normal(c.board());
        MoveResult r;
        // Each tap overwrites the result, so only the last one is compared; the earlier taps just
        // set up the position.
        for (int id : c.taps) r = g.Tap(id);
        EXPECT_EQ(r.kind, c.last.kind);
        EXPECT_EQ(r.previousSelection, c.last.previousSelection);
        EXPECT_EQ(r.pair, c.last.pair);
        EXPECT_EQ(r.won, c.last.won);
        EXPECT_EQ(g.Won(), c.last.won);
        EXPECT_EQ(r.noMovesLeft, c.last.noMovesLeft);
    }
}

TEST(GameStateMoves, TheWinCarriesItsStarsAndTimeAndEndsTheGame) {
    GameState g = Normal(TwoFreePairs());
    // The clock has to run before the taps, since the win stops it. It also shows that time counts
    // from the start, without waiting for a first move.
    Seconds(g, 151);
    g.Tap(0);
    g.Tap(1);
    g.Tap(2);
    const MoveResult r = g.Tap(3);
    ASSERT_TRUE(r.won);
    EXPECT_EQ(r.stars, 2) << "151 s is past the three-star limit of 150";
    EXPECT_EQ(r.time, 151);
    // Nothing moves a won game: the clock, taps, undo.
    Seconds(g, 5);
    EXPECT_EQ(g.Time(), 151);
    EXPECT_EQ(g.Undo().kind, MoveKind::nothing);
    EXPECT_EQ(g.Shuffle().kind, MoveKind::nothing);
    // Removed holds one entry per pair, so four tiles taken make 2. The count also shows that the
    // refused undo and shuffle put nothing back.
    EXPECT_EQ(g.Board().Removed().size(), 2u);
}

// Stars from the limits 150 and 240, the shuffles and the undos: a limit is passed only by a
// time above it; a shuffle leaves one star, an undo two.
TEST(GameStateStars, TheStarsFollowTheTimeTheShufflesAndTheUndos) {
    struct Case {
        GameMode mode;
        int seconds;
        int shuffles;
        int undos;
        int stars;
    };
    const Case cases[] = {
        {GameMode::normal, 0, 0, 0, 3},
        {GameMode::normal, 150, 0, 0, 3},
        {GameMode::normal, 151, 0, 0, 2},
        {GameMode::normal, 240, 0, 0, 2},
        {GameMode::normal, 241, 0, 0, 1},
        {GameMode::normal, 10, 1, 0, 1},
        {GameMode::normal, 10, 0, 1, 2},
        {GameMode::normal, 0, 0, 1, 2},
        {GameMode::normal, 241, 0, 1, 1},
        {GameMode::normal, 100, 1, 1, 1},
        // A daily game counts no shuffle.
        {GameMode::daily, 10, 1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Define::GameModeName(c.mode)) + " " + std::to_string(c.seconds) +
                     " s, " + std::to_string(c.shuffles) + " shuffles, " + std::to_string(c.undos) +
                     " undos");
        GameState g(c.mode, 0, 1, {150, 240}, TwoFreePairs());
        // Each round takes a pair and puts it back, leaving the board whole. The undos come before
        // the shuffles because they need tiles 0 and 1 to share a face, as they were built.
        for (int i = 0; i < c.undos; ++i) {
            g.Tap(0);
            g.Tap(1);
            const MoveResult r = g.Undo();
            EXPECT_EQ(r.kind, MoveKind::undone);
            EXPECT_EQ(r.pair, (std::array<int, 2>{0, 1}));
            // The clock still stands at 0 here, so a normal game has three stars and its first
            // undo brings them down to two.
            EXPECT_EQ(r.rankChanged, c.mode == GameMode::normal && i == 0);
        }
        for (int i = 0; i < c.shuffles; ++i) EXPECT_EQ(g.Shuffle().kind, MoveKind::shuffled);
        Seconds(g, c.seconds);
        // The lowest of the separate ceilings wins: at 241 s with one undo the time allows one
        // star and the undo two, so the rank is 1.
        EXPECT_EQ(g.Rank(), c.stars);
        EXPECT_EQ(g.Time(), c.seconds);
        // In a daily game the shuffle itself still happens and returns shuffled; only the count
        // stays at 0.
        EXPECT_EQ(g.Shuffles(), c.mode == GameMode::normal ? c.shuffles : 0);
        EXPECT_EQ(g.Undos(), c.undos);
    }
}

TEST(GameStateClock, FiftyStepsMakeASecondAndTheRankChangeIsReported) {
    GameState g = Normal(TwoFreePairs());
    // Starting at 1 makes this one step short of a second, so the next Tick is the one that
    // completes it.
    for (int i = 1; i < GameState::kStepsPerSecond; ++i) EXPECT_FALSE(g.Tick().secondPassed);
    const game::TickResult first = g.Tick();
    EXPECT_TRUE(first.secondPassed);
    EXPECT_FALSE(first.rankChanged);
    // With the second already counted this makes 150, the last time that still keeps three stars.
    Seconds(g, 149);
    EXPECT_EQ(g.Time(), 150);
    for (int i = 1; i < GameState::kStepsPerSecond; ++i) g.Tick();
    EXPECT_TRUE(g.Tick().rankChanged) << "151 s: two stars";
    // The clock stops at its cap.
    ASSERT_TRUE(g.Restore(GameState::kMaxTime, 0, 0, 1, 10, {}));
    Seconds(g, 2);
    EXPECT_EQ(g.Time(), GameState::kMaxTime);
}

TEST(GameStateRedo, ARedoTakesThePairPutBackOffAgainUntilANewMove) {
    GameState g = Normal(TwoFreePairs());
    EXPECT_EQ(g.Redo().kind, MoveKind::nothing) << "nothing put back yet";
    g.Tap(0);
    g.Tap(1);
    g.Tap(2);
    g.Tap(3);  // won: nothing can be put back
    EXPECT_FALSE(g.CanUndo());

    GameState r = Normal(TwoFreePairs());
    r.Tap(0);
    r.Tap(1);
    r.Tap(2);  // a selection open when the pair comes back
    // Selecting tile 2 is not a move to undo: the pair taken before it comes back, and the open
    // selection is dropped.
    EXPECT_EQ(r.Undo().pair, (std::array<int, 2>{0, 1}));
    EXPECT_EQ(r.Board().Selected(), -1);
    const MoveResult redone = r.Redo();
    EXPECT_EQ(redone.kind, MoveKind::redone);
    EXPECT_EQ(redone.pair, (std::array<int, 2>{0, 1}));
    EXPECT_FALSE(r.Board().OnBoard(0) || r.Board().OnBoard(1));
    EXPECT_EQ(r.Undos(), 1) << "the undo still counts";
    EXPECT_EQ(r.Rank(), 2);
    EXPECT_FALSE(r.CanRedo());

    GameState x = Normal(TwoFreePairs());
    x.Tap(0);
    x.Tap(1);
    x.Undo();
    x.Tap(2);
    x.Tap(3);
    EXPECT_FALSE(x.CanRedo()) << "a new match forgets what there was to redo";
    x.Undo();
    // The redo takes off the pair undone last, {2, 3}, not the forgotten {0, 1}, which is still on
    // the board for the final match.
    EXPECT_EQ(x.Redo().pair, (std::array<int, 2>{2, 3}));
    x.Tap(0);
    const MoveResult last = x.Tap(1);
    EXPECT_TRUE(last.won);

    GameState s = Normal(TwoFreePairs());
    s.Tap(0);
    s.Tap(1);
    s.Undo();
    s.Shuffle();
    EXPECT_FALSE(s.CanRedo()) << "a shuffle forgets it too";
}

TEST(GameStateRedo, RedoingTheLastPairWins) {
    GameState g = Normal(TwoFreePairs());
    g.Tap(0);
    g.Tap(1);
    g.Tap(2);
    g.Tap(3);
    ASSERT_TRUE(g.Won());
    GameState h = Normal(TwoFreePairs());
    h.Tap(0);
    h.Tap(1);
    h.Undo();
    h.Redo();
    h.Tap(2);
    EXPECT_TRUE(h.Tap(3).won);
}

TEST(GameStateStored, ValuesNoGameReachesAreRefused) {
    struct Case {
        const char* name;
        // The rows below mark the edges: time from 0 to kMaxTime, rank from 1 to 3, at most 10
        // redeals, and no negative shuffles.
        int time, shuffles, undos, rank, redeals;
        // Pairs of tile ids. Each needs two different tiles of the board, whose ids here run from
        // 0 to 3.
        std::vector<std::array<int, 2>> redo;
        bool accepted;
    };
    const Case cases[] = {
        {"an ordinary game", 95, 0, 1, 2, 10, {}, true},
        {"at the clock's cap", GameState::kMaxTime, 0, 0, 1, 0, {}, true},
        {"a negative time", -1, 0, 0, 3, 10, {}, false},
        {"a time past the cap (INT_MAX)", 2147483647, 0, 0, 3, 10, {}, false},
        {"no stars", 10, 0, 0, 0, 10, {}, false},
        {"four stars", 10, 0, 0, 4, 10, {}, false},
        {"more re-deals than a game has", 10, 0, 0, 3, 11, {}, false},
        {"negative shuffles", 10, -1, 0, 3, 10, {}, false},
        {"a redo of a tile not on the board", 10, 0, 0, 3, 10, {{0, 9}}, false},
        {"a redo of one tile twice", 10, 0, 0, 3, 10, {{1, 1}}, false},
        {"a redo of two tiles", 10, 0, 1, 2, 10, {{0, 1}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState g = Normal(TwoFreePairs());
        EXPECT_EQ(g.Restore(c.time, c.shuffles, c.undos, c.rank, c.redeals, c.redo), c.accepted);
        if (!c.accepted) {
            // Most refused rows carry a time of 10, so a clock still at 0 shows that Restore
            // checks the values before it stores them.
            EXPECT_EQ(g.Time(), 0) << "nothing changed";
        }
    }
    // A stored rank above what the time, shuffles and undos leave is lowered.
    GameState g = Normal(TwoFreePairs());
    // 200 s lies between the limits 150 and 240, so the stored three stars become two. The second
    // Restore replaces the first: at 20 s the time would allow three, but the one shuffle leaves
    // one.
    ASSERT_TRUE(g.Restore(200, 0, 0, 3, 10, {}));
    EXPECT_EQ(g.Rank(), 2);
    ASSERT_TRUE(g.Restore(20, 1, 0, 3, 10, {}));
    EXPECT_EQ(g.Rank(), 1);
}

}  // namespace
