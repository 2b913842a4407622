// A game in play as one value: moves, the clock and the stars.
#include "game/core/GameState.h"

#include <algorithm>
#include <utility>

#include "game/rules/GameFlowRules.h"

namespace game {

// Applies moves and clock steps to one game and reports each outcome as a result value. Tap and
// Redo take a pair off through the board and finish in EndPairOff, which sets the win; from then
// on moves and ticks return an empty result. Undo hands its pair to mRedo, which a new match or a
// shuffle empties. Shuffles and undos lower the stars through CapRank, passing seconds through
// Tick. Restore checks redo pairs against the board, so the stored board has to be in place first.
GameState::GameState(Define::GameMode mode, int levelId, int dailyId, StarLimits limits,
                     board::Board board)
    : mMode(mode),
      mLevelId(levelId),
      mDailyId(dailyId),
      mLimits(limits),
      mBoard(std::move(board)) {}

// Can only lower mRank, and returns true just when it did. With a cap of 2 after an undo, 3
// becomes 2 and gives true; a second undo leaves 2 and gives false.
bool GameState::CapRank() {
    if (!Normal()) return false;
    const int capped = std::min(mRank, rules::StarCap(mShuffles, mUndos));
    if (capped == mRank) return false;
    mRank = capped;
    return true;
}

MoveResult GameState::Tap(int id) {
    MoveResult result;
    if (mWon) return result;
    result.previousSelection = mBoard.Selected();
    switch (mBoard.Select(id)) {
        case board::SelectResult::nothing:
            // Select answers "nothing" both when the tap dropped the selection and when it hit no
            // tile; the selection read beforehand tells the two apart.
            result.kind = result.previousSelection == id ? MoveKind::deselected : MoveKind::nothing;
            return result;
        case board::SelectResult::selected:
            result.kind = MoveKind::selected;
            return result;
        case board::SelectResult::blocked:
            result.kind = MoveKind::blocked;
            return result;
        case board::SelectResult::matched:
            break;
    }
    result.kind = MoveKind::matched;
    result.pair = mBoard.Removed().back();
    // The pairs waiting here were put back on the board as it stood before this match, so they no
    // longer follow from it.
    mRedo.clear();
    EndPairOff(result);
    return result;
}

void GameState::EndPairOff(MoveResult& result) {
    if (mBoard.Cleared()) {
        mWon = true;
        result.won = true;
        result.stars = mRank;
        result.time = mTime;
    } else {
        result.noMovesLeft = !mBoard.HasFreePair();
    }
}

MoveResult GameState::Undo() {
    MoveResult result;
    if (!CanUndo()) return result;
    result.previousSelection = mBoard.Selected();
    const auto pair = mBoard.Undo();
    if (!pair) return result;
    result.kind = MoveKind::undone;
    result.pair = *pair;
    mRedo.push_back(*pair);
    // Stops at kMaxTime because Restore refuses a larger count, and the stored game with it.
    if (mUndos < kMaxTime) ++mUndos;
    result.rankChanged = CapRank();
    return result;
}

MoveResult GameState::Redo() {
    MoveResult result;
    if (!CanRedo()) return result;
    result.previousSelection = mBoard.Selected();
    const std::array<int, 2> pair = mRedo.back();
    // The board is as the undo left it, so the pair is free and of one face again.
    mBoard.ClearSelection();
    // The first tile must become the selection and the second must match it. An older selection
    // left standing could take part in the first Select and break that order.
    if (mBoard.Select(pair[0]) != board::SelectResult::selected ||
        mBoard.Select(pair[1]) != board::SelectResult::matched) {
        // Not the board the undo left (cannot happen through these moves): nothing to redo.
        mBoard.ClearSelection();
        mRedo.clear();
        return result;
    }
    mRedo.pop_back();
    result.kind = MoveKind::redone;
    result.pair = pair;
    EndPairOff(result);
    return result;
}

MoveResult GameState::Shuffle() {
    MoveResult result;
    if (mWon) return result;
    result.kind = MoveKind::shuffled;
    mRedo.clear();
    if (Normal()) {
        if (mShuffles < kMaxTime) ++mShuffles;
        result.rankChanged = CapRank();
    }
    return result;
}

TickResult GameState::Tick() {
    TickResult result;
    if (mWon) return result;
    // With 50 steps to a second, 49 calls end here and the 50th goes on.
    if (++mSteps < kStepsPerSecond) return result;
    mSteps = 0;
    if (mTime < kMaxTime) ++mTime;
    result.secondPassed = true;
    const int rank = rules::RankAfterSecond(mRank, mTime, mShuffles, mLimits.threeStars,
                                            mLimits.twoStars, mUndos);
    result.rankChanged = rank != mRank;
    mRank = rank;
    return result;
}

bool GameState::Restore(int time, int shuffles, int undos, int rank, int redealTimes,
                        std::vector<std::array<int, 2>> redo) {
    const int pairs = mBoard.Size() / 2;
    if (time < 0 || time > kMaxTime || shuffles < 0 || shuffles > kMaxTime || undos < 0 ||
        undos > kMaxTime || rank < 1 || rank > 3 || redealTimes < 0 || redealTimes > kRedealTimes ||
        static_cast<int>(redo.size()) > pairs) {
        // Every check, here and in the loop below, comes before the first assignment, so a refusal
        // leaves the game untouched.
        return false;
    }
    // A pair to redo is two tiles on the board, not the same one.
    for (const auto& pair : redo) {
        for (int id : pair) {
            if (id < 0 || id >= mBoard.Size() || !mBoard.OnBoard(id)) return false;
        }
        if (pair[0] == pair[1]) return false;
    }
    mTime = time;
    mSteps = 0;
    mShuffles = shuffles;
    mUndos = undos;
    mRedealTimes = redealTimes;
    // The stars never rise above what the time, shuffles and undos leave.
    mRank = rank;
    // A stored rank of 3 with one undo comes back as 2. Modes other than normal keep the stored
    // rank.
    if (Normal()) {
        mRank = std::min(mRank, rules::StarCap(mShuffles, mUndos));
        mRank = rules::RankAfterSecond(mRank, mTime, mShuffles, mLimits.threeStars,
                                       mLimits.twoStars, mUndos);
    }
    mRedo = std::move(redo);
    mWon = false;
    return true;
}

}  // namespace game
