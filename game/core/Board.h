// The board's state as a plain value: where each tile lies, its face, whether it is free, the
// selection, the pairs taken off in order and the hint marks, with the moves a player makes.
// The board screen draws it; the automatic player, undo, resume and the tests read it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/rules/BoardRules.h"

namespace board {

// What a tap on a tile did.
enum class SelectResult {
    nothing,   // the tile is not on the board, or it was the selection and is deselected
    selected,  // the tile is now the selection (alone, or in place of one of another face)
    matched,   // the tile and the selection had one face and are taken off as a pair
    blocked,   // the tile is not free
};

class Board {
public:
    Board() = default;
    // A board of these places, every tile on it and showing face 0, none dealt yet.
    explicit Board(std::vector<TilePos> positions);

    // --- Reading ---
    // Tiles are named by id: their index in the creation order, fixed for the whole game.
    int Size() const { return static_cast<int>(mPositions.size()); }
    const std::vector<TilePos>& Positions() const { return mPositions; }
    const TilePos& Position(int id) const { return mPositions[id]; }
    int Face(int id) const { return mFaces[id]; }
    bool OnBoard(int id) const { return mOnBoard[id] != 0; }
    // Free by the free-tile rule among the tiles on the board (false for one off it).
    bool Free(int id) const { return OnBoard(id) && mMasks[id].free; }
    // The last free-tile verdict of a tile, blockers as ids (-1 for none).
    const TileMask& Mask(int id) const { return mMasks[id]; }
    bool Hinted(int id) const { return mHinted[id] != 0; }
    // The open selection, or -1.
    int Selected() const { return mSelected; }
    // The pairs taken off, first removal first: the selection, then the matching tile.
    const std::vector<std::array<int, 2>>& Removed() const { return mRemoved; }
    // Ids of the tiles on the board, in creation order.
    std::vector<int> OnBoardIds() const;
    int TilesLeft() const;
    bool Cleared() const { return TilesLeft() == 0; }
    // The places and faces of the tiles on the board, in OnBoardIds order: what the clearing
    // search and the fit read.
    std::vector<TilePos> OnBoardPositions() const;
    std::vector<int> OnBoardFaces() const;

    // --- Dealing ---
    // Deals faces to the tiles of ids (all on the board when empty) by DealFaces; each face is
    // wrapped to a skin of pictureCount pictures. The odd tile of an odd layout leaves the
    // board (it is not a removed pair). Clears the selection and the hint marks of the dealt
    // tiles, and refreshes the free marks.
    DealResult Deal(std::span<const int> ids, const std::vector<int>* suits, int& redealTimes,
                    RandomSource& random, int pictureCount);
    // The faces of the tiles on the board gathered for a re-deal (one entry per pair).
    std::vector<int> RedealFaces() const;
    // Sets one face directly (tests, and a board read back from a record).
    void SetFace(int id, int face) { mFaces[id] = face; }

    // --- Playing ---
    // Re-runs the free-tile rule over the tiles on the board.
    void RefreshMasks();
    SelectResult Select(int id);
    void ClearSelection() { mSelected = -1; }
    // The first free pair with one face, in list order (the hint's and the dead-board test's
    // order); none when the board is dead. skipHinted leaves out tiles already marked.
    std::optional<std::array<int, 2>> FindFreePair(bool skipHinted = false) const;
    bool HasFreePair() const { return FindFreePair().has_value(); }
    // Every free pair (a < b) with one face, as ids.
    std::vector<std::array<int, 2>> FreePairs() const;
    // The clearing search over the tiles on the board: an order of removals (ids) that clears
    // it, empty when none was found; and the most promising free pair when there is none.
    std::vector<std::array<int, 2>> PlanClear(int maxNodes = 200000) const;
    std::optional<std::array<int, 2>> BestLookingPair() const;
    // Marks the next free pair not yet marked; none when there is none.
    std::optional<std::array<int, 2>> Hint();
    // Puts the last pair taken off back on the board and returns it; none when no pair was
    // taken off. The selection is cleared and the free marks refreshed.
    std::optional<std::array<int, 2>> Undo();

    // --- As text ---
    // {"positions":[[layer,row,column],...],"faces":[...],"onBoard":[0|1,...],
    //  "removed":[[a,b],...]}: enough to put a game back where it was.
    std::string ToJson() const;
    // None for a text that does not describe a consistent board (sizes, places, ids, each
    // removed tile off the board exactly once).
    static std::optional<Board> FromJson(const std::string& text);

    // The same tiles, faces, places on and off the board, selection and removals.
    friend bool operator==(const Board& a, const Board& b);

private:
    std::vector<TilePos> mPositions;
    std::vector<int> mFaces;
    std::vector<std::uint8_t> mOnBoard;
    std::vector<TileMask> mMasks;
    std::vector<std::uint8_t> mHinted;
    int mSelected = -1;
    std::vector<std::array<int, 2>> mRemoved;
    // Scratch of the free-tile test, kept to avoid allocating on every match.
    std::vector<TilePos> mScratchPositions;
    std::vector<TileMask> mScratchMasks;
};

}  // namespace board
