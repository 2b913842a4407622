// The board's state and the moves over it, built on the free-tile rule and the deal.
#include "game/core/Board.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/rules/ClearPlan.h"

namespace board {

// The other per-tile vectors take their length from mPositions, not from the moved-from parameter.
// This works because mPositions is declared first and so is initialised first.
Board::Board(std::vector<TilePos> positions)
    : mPositions(std::move(positions)),
      mFaces(mPositions.size(), 0),
      mOnBoard(mPositions.size(), 1),
      mMasks(mPositions.size()),
      mHinted(mPositions.size(), 0) {
    RefreshMasks();
}

// Hint marks are not compared, so giving a hint leaves two boards equal. The free marks are left
// out too, since they follow from the places and mOnBoard.
bool operator==(const Board& a, const Board& b) {
    return a.mPositions == b.mPositions && a.mFaces == b.mFaces && a.mOnBoard == b.mOnBoard &&
           a.mSelected == b.mSelected && a.mRemoved == b.mRemoved;
}

std::vector<int> Board::OnBoardIds() const {
    std::vector<int> ids;
    ids.reserve(mPositions.size());
    for (int id = 0; id < Size(); ++id) {
        if (mOnBoard[id]) ids.push_back(id);
    }
    return ids;
}

// Counting the value 1 is enough because mOnBoard holds nothing but 0 and 1, which FromJson also
// enforces.
int Board::TilesLeft() const {
    return static_cast<int>(std::count(mOnBoard.begin(), mOnBoard.end(), 1));
}

std::vector<TilePos> Board::OnBoardPositions() const {
    std::vector<TilePos> out;
    for (int id = 0; id < Size(); ++id) {
        if (mOnBoard[id]) out.push_back(mPositions[id]);
    }
    return out;
}

std::vector<int> Board::OnBoardFaces() const {
    std::vector<int> out;
    for (int id = 0; id < Size(); ++id) {
        if (mOnBoard[id]) out.push_back(mFaces[id]);
    }
    return out;
}

DealResult Board::Deal(std::span<const int> ids, const std::vector<int>* suits, int& redealTimes,
                       RandomSource& random, int pictureCount) {
    std::vector<int> dealt(ids.begin(), ids.end());
    if (dealt.empty()) dealt = OnBoardIds();
    std::vector<TilePos> places;
    places.reserve(dealt.size());
    for (int id : dealt) places.push_back(mPositions[id]);
    // DealFaces knows the tiles by their index in places, which has the order of dealt, so
    // dealt[i] turns its answers back into ids.
    DealResult result = DealFaces(places, suits, redealTimes, random);
    for (size_t i = 0; i < dealt.size(); ++i) {
        // A negative face means none was dealt to this tile, which then keeps the face it had.
        if (result.faces[i] >= 0) mFaces[dealt[i]] = WrapFace(result.faces[i], pictureCount);
        mHinted[dealt[i]] = 0;
    }
    // oddTile is an index into dealt: with dealt {4, 7, 9} and oddTile 2, tile 9 leaves. It is not
    // added to mRemoved, so Undo cannot bring it back.
    if (result.oddTile >= 0) mOnBoard[dealt[result.oddTile]] = 0;
    mSelected = -1;
    RefreshMasks();
    return result;
}

std::vector<int> Board::RedealFaces() const {
    return PairFaces(OnBoardFaces());
}

// Runs the rule over a compact list of the tiles still on the board, so removed tiles block
// nothing, then turns the blockers' list indexes into ids: with ids {0, 2, 5}, a left blocker of 1
// becomes tile 2. Masks of tiles off the board are not rewritten and go stale, which is why Free
// tests OnBoard first.
void Board::RefreshMasks() {
    const std::vector<int> ids = OnBoardIds();
    mScratchPositions.clear();
    for (int id : ids) mScratchPositions.push_back(mPositions[id]);
    CheckMask(mScratchPositions, mScratchMasks);
    const auto idOf = [&](int index) { return index < 0 ? -1 : ids[index]; };
    for (size_t i = 0; i < ids.size(); ++i) {
        const TileMask& m = mScratchMasks[i];
        mMasks[ids[i]] = TileMask{m.free, idOf(m.left), idOf(m.right), idOf(m.above)};
    }
}

SelectResult Board::Select(int id) {
    // The range test must come before mOnBoard is indexed.
    if (id < 0 || id >= Size() || !mOnBoard[id]) return SelectResult::nothing;
    // A tap on a blocked tile keeps the current selection.
    if (!mMasks[id].free) return SelectResult::blocked;
    // Tested before the faces are compared, or a second tap would match the tile with itself.
    if (mSelected == id) {
        mSelected = -1;
        return SelectResult::nothing;
    }
    if (mSelected >= 0 && mFaces[mSelected] == mFaces[id]) {
        // Recorded before mSelected is reset, with the selection first.
        mRemoved.push_back({mSelected, id});
        mOnBoard[mSelected] = 0;
        mOnBoard[id] = 0;
        mSelected = -1;
        RefreshMasks();
        return SelectResult::matched;
    }
    mSelected = id;
    return SelectResult::selected;
}

// Tiles are filtered before the search, so a marked tile cannot hide a later pair. The result
// indexes the filtered lists and is mapped back through ids.
std::optional<std::array<int, 2>> Board::FindFreePair(bool skipHinted) const {
    std::vector<int> ids;
    std::vector<int> faces;
    std::vector<TileMask> masks;
    for (int id = 0; id < Size(); ++id) {
        if (!Free(id) || (skipHinted && mHinted[id])) continue;
        ids.push_back(id);
        faces.push_back(mFaces[id]);
        masks.push_back(mMasks[id]);
    }
    const auto pair = board::FindFreePair(faces, masks);
    if (!pair) return std::nullopt;
    return std::array<int, 2>{ids[(*pair)[0]], ids[(*pair)[1]]};
}

std::vector<std::array<int, 2>> Board::FreePairs() const {
    const std::vector<int> ids = OnBoardIds();
    std::vector<int> faces;
    std::vector<TileMask> masks;
    for (int id : ids) {
        faces.push_back(mFaces[id]);
        masks.push_back(mMasks[id]);
    }
    std::vector<std::array<int, 2>> pairs = board::FreePairs(faces, masks);
    // The right side is built in full before the assignment, so both old indexes are read before
    // either is overwritten. As ids ascends, a < b still holds afterwards.
    for (auto& pair : pairs) pair = {ids[pair[0]], ids[pair[1]]};
    return pairs;
}

std::vector<std::array<int, 2>> Board::PlanClear(int maxNodes) const {
    const std::vector<int> ids = OnBoardIds();
    std::vector<std::array<int, 2>> plan =
        board::PlanClear(OnBoardPositions(), OnBoardFaces(), maxNodes);
    // Each step's indexes refer to the list as it stood before the first removal, so one ids table
    // serves the whole plan.
    for (auto& pair : plan) pair = {ids[pair[0]], ids[pair[1]]};
    return plan;
}

std::optional<std::array<int, 2>> Board::BestLookingPair() const {
    const std::vector<int> ids = OnBoardIds();
    auto pair = board::BestLookingPair(OnBoardPositions(), OnBoardFaces());
    if (pair) *pair = {ids[(*pair)[0]], ids[(*pair)[1]]};
    return pair;
}

// Marks stay until a tile is dealt again or put back by Undo. Once no unmarked pair is left this
// returns none, though HasFreePair, which ignores marks, may still be true.
std::optional<std::array<int, 2>> Board::Hint() {
    const auto pair = FindFreePair(true);
    if (pair) {
        for (int id : *pair) mHinted[id] = 1;
    }
    return pair;
}

std::optional<std::array<int, 2>> Board::Undo() {
    if (mRemoved.empty()) return std::nullopt;
    const std::array<int, 2> pair = mRemoved.back();
    mRemoved.pop_back();
    for (int id : pair) {
        mOnBoard[id] = 1;
        mHinted[id] = 0;
    }
    // The returning tiles may block the selected one again, so the selection is not kept.
    mSelected = -1;
    RefreshMasks();
    return pair;
}

// The selection and the hint marks are not written, so a board read back starts without them.
std::string Board::ToJson() const {
    nlohmann::json j = nlohmann::json::object();
    nlohmann::json positions = nlohmann::json::array();
    for (const TilePos& p : mPositions) positions.push_back({p.layer, p.row, p.column});
    j["positions"] = std::move(positions);
    j["faces"] = mFaces;
    j["onBoard"] = mOnBoard;
    nlohmann::json removed = nlohmann::json::array();
    for (const auto& pair : mRemoved) removed.push_back({pair[0], pair[1]});
    j["removed"] = std::move(removed);
    return j.dump();
}

std::optional<Board> Board::FromJson(const std::string& text) {
    // With exceptions turned off, bad text gives a discarded value, which the object test below
    // rejects.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto positions = j.find("positions");
    const auto faces = j.find("faces");
    const auto onBoard = j.find("onBoard");
    const auto removed = j.find("removed");
    if (positions == j.end() || faces == j.end() || onBoard == j.end() || removed == j.end() ||
        !positions->is_array() || !faces->is_array() || !onBoard->is_array() ||
        !removed->is_array()) {
        return std::nullopt;
    }
    const size_t n = positions->size();
    if (faces->size() != n || onBoard->size() != n) return std::nullopt;
    // Compares as long long, so a number too large for int is refused before it is narrowed.
    const auto isInt = [](const nlohmann::json& v, int lo, int hi) {
        return v.is_number_integer() && v.get<long long>() >= lo && v.get<long long>() <= hi;
    };
    std::vector<TilePos> places;
    for (const auto& p : *positions) {
        if (!p.is_array() || p.size() != 3 || !isInt(p[0], 0, kLayerCount - 1) ||
            !isInt(p[1], 0, kRowsPerLayer - 1) || !isInt(p[2], 0, kColumnCount - 1)) {
            return std::nullopt;
        }
        places.push_back(TilePos::At(p[0].get<int>(), p[1].get<int>(), p[2].get<int>()));
    }
    Board board(std::move(places));
    for (size_t i = 0; i < n; ++i) {
        if (!isInt((*faces)[i], 0, 1 << 20) || !isInt((*onBoard)[i], 0, 1)) return std::nullopt;
        board.mFaces[i] = (*faces)[i].get<int>();
        board.mOnBoard[i] = static_cast<std::uint8_t>((*onBoard)[i].get<int>());
    }
    // Counts each tile's removals: [[3,5],[5,6]] is refused because tile 5 reaches 2. A tile off
    // the board but in no pair is accepted, as the odd tile of a deal is in that state.
    std::vector<int> timesRemoved(n, 0);
    for (const auto& pair : *removed) {
        const int last = static_cast<int>(n) - 1;
        if (!pair.is_array() || pair.size() != 2 || !isInt(pair[0], 0, last) ||
            !isInt(pair[1], 0, last)) {
            return std::nullopt;
        }
        const std::array<int, 2> ids{pair[0].get<int>(), pair[1].get<int>()};
        for (int id : ids) {
            if (board.mOnBoard[id] || ++timesRemoved[id] > 1) return std::nullopt;
        }
        if (ids[0] == ids[1]) return std::nullopt;
        board.mRemoved.push_back(ids);
    }
    // The constructor worked out the masks with every tile on the board, so they are redone now
    // that mOnBoard is filled in.
    board.RefreshMasks();
    return board;
}

}  // namespace board
