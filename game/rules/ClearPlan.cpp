// The clearing search: an order of removals that clears a board, over plain tile data.
#include "game/rules/ClearPlan.h"

#include <algorithm>
#include <memory>

namespace board {

namespace {

// A tile's random 64-bit code (splitmix64 of its index); a board's fingerprint is the exclusive
// or of its tiles' codes. Two different boards share a fingerprint with odds of 1 in 2^64: at
// worst the search then skips a way through and reports none, never a wrong plan.
std::uint64_t TileCode(int tile) {
    std::uint64_t z = (static_cast<std::uint64_t>(tile) + 1) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Boards known to lead nowhere, by fingerprint, in one flat open-addressed table: eight bytes a
// board, no allocation per board, one block that doubles as it fills (a search stopped at
// 200,000 nodes holds at most 4 MB here). Zero marks a free slot, so no fingerprint is zero.
class BoardSet {
public:
    static std::uint64_t Print(std::uint64_t fingerprint) { return fingerprint ? fingerprint : 1; }

    bool Contains(std::uint64_t fingerprint) const {
        if (slots_.empty()) return false;
        const std::uint64_t print = Print(fingerprint);
        for (size_t at = Slot(print);; at = (at + 1) & mask_) {
            if (slots_[at] == 0) return false;
            if (slots_[at] == print) return true;
        }
    }

    void Insert(std::uint64_t fingerprint) {
        if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
        if (Place(Print(fingerprint))) ++count_;
    }

private:
    size_t Slot(std::uint64_t print) const { return static_cast<size_t>(print >> 17) & mask_; }
    // False when the board was already there.
    bool Place(std::uint64_t print) {
        for (size_t at = Slot(print);; at = (at + 1) & mask_) {
            if (slots_[at] == print) return false;
            if (slots_[at] == 0) {
                slots_[at] = print;
                return true;
            }
        }
    }
    void Grow() {
        std::vector<std::uint64_t> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 1024 : 2 * old.size(), 0);
        mask_ = slots_.size() - 1;
        for (std::uint64_t print : old)
            if (print != 0) Place(print);
    }

    size_t count_ = 0;
    size_t mask_ = 0;
    std::vector<std::uint64_t> slots_;
};

class Search {
public:
    Search(std::span<const board::TilePos> tiles, std::span<const int> faces, int maxNodes)
        : tiles_(tiles), faces_(faces), maxNodes_(maxNodes) {
        // Faces as dense numbers in the order of their values (the order the pairs are tried).
        std::vector<int> values(faces.begin(), faces.end());
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        faceCount_ = values.size();
        faceOf_.reserve(faces.size());
        for (int face : faces)
            faceOf_.push_back(static_cast<int>(
                std::lower_bound(values.begin(), values.end(), face) - values.begin()));
    }

    std::vector<std::array<int, 2>> Run() {
        std::vector<int>& remaining = Depth(0).remaining;
        remaining.resize(tiles_.size());
        for (size_t i = 0; i < remaining.size(); ++i) remaining[i] = static_cast<int>(i);
        if (remaining.size() % 2 != 0 || !Solve(0)) path_.clear();
        return path_;
    }

private:
    // What one level of the search works with, kept from one board to the next at that depth so
    // that a search allocates per depth, not per board.
    struct Frame {
        std::vector<int> remaining;
        std::vector<board::TilePos> positions;
        std::vector<std::uint8_t> free;
        std::vector<int> countOf;              // remaining tiles by face
        std::vector<std::vector<int>> freeOf;  // free tiles by face
        std::vector<int> freeFaces;            // faces with a free tile, in order
        std::vector<std::array<int, 2>> forced, candidates;
        std::vector<int> holds, holding, loose;
    };

    Frame& Depth(size_t depth) {
        while (frames_.size() <= depth) frames_.push_back(std::make_unique<Frame>());
        return *frames_[depth];
    }

    static std::uint64_t Fingerprint(const std::vector<int>& remaining) {
        std::uint64_t print = 0;
        for (int i : remaining) print ^= TileCode(i);
        return print;
    }

    bool Solve(size_t depth) {
        Frame& f = Depth(depth);
        const std::vector<int>& remaining = f.remaining;
        if (remaining.empty()) return true;
        if (++nodes_ > maxNodes_) return false;
        const std::uint64_t key = Fingerprint(remaining);
        if (dead_.Contains(key)) return false;

        f.positions.clear();
        for (int i : remaining) f.positions.push_back(tiles_[static_cast<size_t>(i)]);
        board::FreeFlags(f.positions, f.free);

        // Free tiles and all tiles by face.
        f.countOf.assign(faceCount_, 0);
        f.freeOf.resize(faceCount_);
        for (int face : f.freeFaces) f.freeOf[static_cast<size_t>(face)].clear();
        f.freeFaces.clear();
        for (size_t k = 0; k < remaining.size(); ++k) {
            const int face = faceOf_[static_cast<size_t>(remaining[k])];
            ++f.countOf[static_cast<size_t>(face)];
            if (!f.free[k]) continue;
            std::vector<int>& list = f.freeOf[static_cast<size_t>(face)];
            if (list.empty()) f.freeFaces.push_back(face);
            list.push_back(remaining[k]);
        }
        std::sort(f.freeFaces.begin(), f.freeFaces.end());

        // A face whose every remaining tile is free can be cleared now whatever else happens.
        f.forced.clear();
        for (int face : f.freeFaces) {
            const std::vector<int>& list = f.freeOf[static_cast<size_t>(face)];
            if (static_cast<int>(list.size()) != f.countOf[static_cast<size_t>(face)] ||
                list.size() % 2 != 0)
                continue;
            for (size_t k = 0; k + 1 < list.size(); k += 2)
                f.forced.push_back({list[k], list[k + 1]});
        }
        if (!f.forced.empty()) {
            const bool ok = Descend(depth, f.forced);
            if (!ok && nodes_ <= maxNodes_) dead_.Insert(key);
            return ok;
        }

        // How many remaining tiles each tile holds down (covers, or flanks on its layer).
        HoldCounts(remaining, f.holds);
        const std::vector<int>& holds = f.holds;
        // Tiles that hold nothing down are interchangeable within their face: removing one or
        // another leaves equivalent boards, so only the first of them is paired.
        f.candidates.clear();
        for (int face : f.freeFaces) {
            f.holding.clear();
            f.loose.clear();
            for (int i : f.freeOf[static_cast<size_t>(face)])
                (holds[static_cast<size_t>(i)] > 0 ? f.holding : f.loose).push_back(i);
            const std::vector<int>& holding = f.holding;
            const std::vector<int>& loose = f.loose;
            for (size_t a = 0; a < holding.size(); ++a)
                for (size_t b = a + 1; b < holding.size(); ++b)
                    f.candidates.push_back({holding[a], holding[b]});
            if (!loose.empty())
                for (int h : holding) f.candidates.push_back({h, loose[0]});
            if (loose.size() >= 2) f.candidates.push_back({loose[0], loose[1]});
        }
        // The pairs that hold the most down first.
        std::stable_sort(
            f.candidates.begin(), f.candidates.end(), [&](const auto& x, const auto& y) {
                return holds[static_cast<size_t>(x[0])] + holds[static_cast<size_t>(x[1])] >
                       holds[static_cast<size_t>(y[0])] + holds[static_cast<size_t>(y[1])];
            });
        for (size_t c = 0; c < f.candidates.size(); ++c) {
            if (Descend(depth, std::span(&f.candidates[c], 1))) return true;
            if (nodes_ > maxNodes_) return false;
        }
        dead_.Insert(key);
        return false;
    }

    // Per tile index (all tiles, 0 for those gone): the remaining tiles it covers or flanks.
    void HoldCounts(const std::vector<int>& remaining, std::vector<int>& holds) {
        holds.assign(tiles_.size(), 0);
        if (!gridReady_) {
            grid_.fill(-1);
            gridReady_ = true;
        }
        for (int i : remaining)
            if (Placeable(tiles_[static_cast<size_t>(i)]))
                grid_[Cell(tiles_[static_cast<size_t>(i)].layer,
                           tiles_[static_cast<size_t>(i)].coordinate)] = i;
        for (int u : remaining) {
            const board::TilePos& t = tiles_[static_cast<size_t>(u)];
            for (int layer = t.layer + 1; layer < board::kLayerCount; ++layer)
                for (int off : board::kCoverOffsets)
                    if (const int by = At(layer, t.coordinate + off); by >= 0) ++holds[by];
            for (int off : board::kLeftOffsets)
                if (const int by = At(t.layer, t.coordinate + off); by >= 0) ++holds[by];
            for (int off : board::kRightOffsets)
                if (const int by = At(t.layer, t.coordinate + off); by >= 0) ++holds[by];
        }
        for (int i : remaining)
            if (Placeable(tiles_[static_cast<size_t>(i)]))
                grid_[Cell(tiles_[static_cast<size_t>(i)].layer,
                           tiles_[static_cast<size_t>(i)].coordinate)] = -1;
    }
    static bool Placeable(const board::TilePos& t) {
        return t.layer >= 0 && t.layer < board::kLayerCount && t.coordinate >= 0 &&
               t.coordinate < board::kRowsPerLayer * board::kColumnCount;
    }
    static constexpr int kMargin = 40;
    static constexpr int kLayerCells = board::kRowsPerLayer * board::kColumnCount + 2 * kMargin;
    static size_t Cell(int layer, int coordinate) {
        return static_cast<size_t>(layer * kLayerCells + coordinate + kMargin);
    }
    int At(int layer, int coordinate) const {
        if (layer < 0 || layer >= board::kLayerCount || coordinate + kMargin < 0 ||
            coordinate + kMargin >= kLayerCells)
            return -1;
        return grid_[Cell(layer, coordinate)];
    }

    // The board of this depth less the pairs taken, searched one depth down.
    bool Descend(size_t depth, std::span<const std::array<int, 2>> take) {
        const std::vector<int>& remaining = Depth(depth).remaining;
        std::vector<int>& next = Depth(depth + 1).remaining;
        next.clear();
        for (int i : remaining) {
            bool taken = false;
            for (const auto& p : take) taken = taken || p[0] == i || p[1] == i;
            if (!taken) next.push_back(i);
        }
        const size_t mark = path_.size();
        path_.insert(path_.end(), take.begin(), take.end());
        if (Solve(depth + 1)) return true;
        path_.resize(mark);
        return false;
    }

    std::span<const board::TilePos> tiles_;
    std::span<const int> faces_;
    int maxNodes_;
    int nodes_ = 0;
    std::vector<std::array<int, 2>> path_;
    BoardSet dead_;
    std::vector<int> faceOf_;  // per tile, its face as a dense number
    size_t faceCount_ = 0;
    std::vector<std::unique_ptr<Frame>> frames_;  // by depth
    std::array<int, board::kLayerCount * kLayerCells> grid_{};
    bool gridReady_ = false;
};

}  // namespace

std::vector<std::array<int, 2>> PlanClear(std::span<const board::TilePos> tiles,
                                          std::span<const int> faces, int maxNodes) {
    if (tiles.size() != faces.size()) return {};
    return Search(tiles, faces, maxNodes).Run();
}

std::optional<std::array<int, 2>> BestLookingPair(std::span<const board::TilePos> tiles,
                                                  std::span<const int> faces) {
    if (tiles.size() != faces.size()) return std::nullopt;
    std::vector<std::uint8_t> free;
    board::FreeFlags(tiles, free);
    std::optional<std::array<int, 2>> best;
    int bestScore = -1;
    for (size_t a = 0; a < tiles.size(); ++a) {
        if (!free[a]) continue;
        for (size_t b = a + 1; b < tiles.size(); ++b) {
            if (!free[b] || faces[a] != faces[b]) continue;
            const int score = tiles[a].layer + tiles[b].layer;
            if (score > bestScore) {
                bestScore = score;
                best = std::array<int, 2>{static_cast<int>(a), static_cast<int>(b)};
            }
        }
    }
    return best;
}

}  // namespace board
