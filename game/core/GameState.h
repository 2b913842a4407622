// A game in play as one plain value: the board, the clock, the shuffles, undos and redos, the
// stars and their caps, the mode and the level, and the win. Moves and clock steps applied to it
// return what happened; the board screen draws the value and animates those results.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/Board.h"
#include "game/rules/Define.h"

namespace game {

// A normal level's time limits in whole seconds of play: three stars up to the first, two up to
// the second (a limit is passed only by a time above it).
struct StarLimits {
    int threeStars = 150;
    int twoStars = 240;
    bool operator==(const StarLimits&) const = default;
};

enum class MoveKind {
    nothing,     // no tile on the board was tapped, or the game is over
    selected,    // the tile is the selection now
    deselected,  // the tile was the selection and is no longer
    blocked,     // the tile is not free
    matched,     // the tile and the selection went off as a pair
    undone,      // the last pair taken off is back on the board
    redone,      // the last pair put back is off again
    shuffled,    // a shuffle was counted (the faces are re-dealt by the board)
};

// What a move did.
struct MoveResult {
    MoveKind kind = MoveKind::nothing;
    // The pair that went off or came back (matched, undone, redone); -1 otherwise.
    std::array<int, 2> pair{-1, -1};
    // The selection before the move (-1: none): a new selection replaces it.
    int previousSelection = -1;
    // The stars changed (a shuffle, an undo).
    bool rankChanged = false;
    // The last pair went: the game is won with `stars` in `time` seconds.
    bool won = false;
    int stars = 0;
    int time = 0;
    // Tiles are left but no free pair among them.
    bool noMovesLeft = false;
};

// What one fixed step of play did.
struct TickResult {
    bool secondPassed = false;
    bool rankChanged = false;
};

class GameState {
public:
    // Fixed steps of play in one second.
    static constexpr int kStepsPerSecond = 50;
    // Re-deals a dead board may try before the game is dealt again from the start.
    static constexpr int kRedealTimes = 10;
    // The clock stops here (24 hours of play); a stored game with more is not a game.
    static constexpr int kMaxTime = 24 * 60 * 60;

    GameState() = default;
    GameState(Define::GameMode mode, int levelId, int dailyId, StarLimits limits,
              board::Board board);

    // --- Reading ---
    const board::Board& Board() const { return mBoard; }
    // The board for what is not a move: dealing, the free marks, the hint marks.
    board::Board& EditBoard() { return mBoard; }
    Define::GameMode Mode() const { return mMode; }
    bool Normal() const { return mMode == Define::GameMode::normal; }
    int LevelId() const { return mLevelId; }
    int DailyId() const { return mDailyId; }
    const StarLimits& Limits() const { return mLimits; }
    void SetLimits(StarLimits limits) { mLimits = limits; }
    int Time() const { return mTime; }
    int Shuffles() const { return mShuffles; }
    int Undos() const { return mUndos; }
    // The stars the game would earn if it ended now (3 to 1; kept but not shown in daily games).
    int Rank() const { return mRank; }
    bool Won() const { return mWon; }
    int& RedealTimes() { return mRedealTimes; }
    int RedealTimesLeft() const { return mRedealTimes; }
    bool CanUndo() const { return !mWon && !mBoard.Removed().empty(); }
    bool CanRedo() const { return !mWon && !mRedo.empty(); }
    // The pairs put back that a redo takes off again, last put back last.
    const std::vector<std::array<int, 2>>& RedoPairs() const { return mRedo; }

    // --- Moves ---
    // A tap on tile id.
    MoveResult Tap(int id);
    // Puts the last pair taken off back (a normal game then earns two stars at most).
    MoveResult Undo();
    // Takes the last pair put back off again; a match or a shuffle since the undo forgets it.
    MoveResult Redo();
    // Counts a shuffle (a normal game then earns one star); the board screen re-deals the faces.
    MoveResult Shuffle();
    // The board of a new deal, or of a board cleared away (empty): the clock, counters and the
    // win stay as they are; pairs put back no longer redo.
    void SetBoard(board::Board board) {
        mBoard = std::move(board);
        mRedo.clear();
    }
    // The faces were dealt again (a shuffle, a free re-deal): pairs put back no longer redo.
    void Redealt() { mRedo.clear(); }

    // --- The clock ---
    // One fixed step of play; every kStepsPerSecond steps a second passes and the stars follow
    // the time. Nothing once the game is won.
    TickResult Tick();
    // Fixed steps until the clock's next second.
    int StepsToNextSecond() const { return kStepsPerSecond - mSteps; }

    // --- Stored ---
    // Puts back what a stored game says (time, shuffles, undos, stars, re-deals left, pairs to
    // redo); false, and nothing changed, when a value is outside what a game can reach.
    bool Restore(int time, int shuffles, int undos, int rank, int redealTimes,
                 std::vector<std::array<int, 2>> redo);

    bool operator==(const GameState& other) const = default;

private:
    // The stars a normal game keeps after its shuffles and undos.
    bool CapRank();
    // After a pair went off (a match or a redo): the win when the board is clear, else whether a
    // free pair is left.
    void EndPairOff(MoveResult& result);

    Define::GameMode mMode = Define::GameMode::normal;
    int mLevelId = 0;
    int mDailyId = 1;
    StarLimits mLimits;
    board::Board mBoard;
    int mTime = 0;
    int mSteps = 0;  // fixed steps into the current second
    int mShuffles = 0;
    int mUndos = 0;
    int mRank = 3;
    int mRedealTimes = kRedealTimes;
    bool mWon = false;
    std::vector<std::array<int, 2>> mRedo;
};

}  // namespace game
