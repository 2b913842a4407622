// The clearing search: an order of removals that clears a board, over plain tile data.
#include "game/rules/ClearPlan.h"

#include <algorithm>
#include <map>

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
        : tiles_(tiles), faces_(faces), maxNodes_(maxNodes) {}

    std::vector<std::array<int, 2>> Run() {
        std::vector<int> remaining(tiles_.size());
        for (size_t i = 0; i < remaining.size(); ++i) remaining[i] = static_cast<int>(i);
        if (remaining.size() % 2 != 0 || !Solve(remaining)) path_.clear();
        return path_;
    }

private:
    static std::uint64_t Fingerprint(const std::vector<int>& remaining) {
        std::uint64_t print = 0;
        for (int i : remaining) print ^= TileCode(i);
        return print;
    }

    bool Solve(const std::vector<int>& remaining) {
        if (remaining.empty()) return true;
        if (++nodes_ > maxNodes_) return false;
        const std::uint64_t key = Fingerprint(remaining);
        if (dead_.Contains(key)) return false;

        std::vector<board::TilePos> positions;
        positions.reserve(remaining.size());
        for (int i : remaining) positions.push_back(tiles_[static_cast<size_t>(i)]);
        std::vector<std::uint8_t> free;
        board::FreeFlags(positions, free);

        // Free tiles and all tiles by face.
        std::map<int, std::vector<int>> freeOf;
        std::map<int, int> countOf;
        for (size_t k = 0; k < remaining.size(); ++k) {
            const int face = faces_[static_cast<size_t>(remaining[k])];
            ++countOf[face];
            if (free[k]) freeOf[face].push_back(remaining[k]);
        }

        // A face whose every remaining tile is free can be cleared now whatever else happens.
        std::vector<std::array<int, 2>> forced;
        for (auto& [face, list] : freeOf) {
            if (static_cast<int>(list.size()) != countOf[face] || list.size() % 2 != 0) continue;
            for (size_t k = 0; k + 1 < list.size(); k += 2)
                forced.push_back({list[k], list[k + 1]});
        }
        if (!forced.empty()) {
            const bool ok = Descend(remaining, forced);
            if (!ok && nodes_ <= maxNodes_) dead_.Insert(key);
            return ok;
        }

        // How many remaining tiles each tile holds down (covers, or flanks on its layer).
        const std::vector<int> holds = HoldCounts(remaining);
        // Tiles that hold nothing down are interchangeable within their face: removing one or
        // another leaves equivalent boards, so only the first of them is paired.
        std::vector<std::array<int, 2>> candidates;
        for (auto& [face, list] : freeOf) {
            std::vector<int> holding, loose;
            for (int i : list) (holds[static_cast<size_t>(i)] > 0 ? holding : loose).push_back(i);
            for (size_t a = 0; a < holding.size(); ++a)
                for (size_t b = a + 1; b < holding.size(); ++b)
                    candidates.push_back({holding[a], holding[b]});
            if (!loose.empty())
                for (int h : holding) candidates.push_back({h, loose[0]});
            if (loose.size() >= 2) candidates.push_back({loose[0], loose[1]});
        }
        // The pairs that hold the most down first.
        std::stable_sort(candidates.begin(), candidates.end(), [&](const auto& x, const auto& y) {
            return holds[static_cast<size_t>(x[0])] + holds[static_cast<size_t>(x[1])] >
                   holds[static_cast<size_t>(y[0])] + holds[static_cast<size_t>(y[1])];
        });
        for (const auto& pair : candidates) {
            if (Descend(remaining, {pair})) return true;
            if (nodes_ > maxNodes_) return false;
        }
        dead_.Insert(key);
        return false;
    }

    // Per tile index (all tiles, 0 for those gone): the remaining tiles it covers or flanks.
    std::vector<int> HoldCounts(const std::vector<int>& remaining) {
        std::vector<int> holds(tiles_.size(), 0);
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
        return holds;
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

    bool Descend(const std::vector<int>& remaining, const std::vector<std::array<int, 2>>& take) {
        std::vector<int> next;
        next.reserve(remaining.size());
        for (int i : remaining) {
            bool taken = false;
            for (const auto& p : take) taken = taken || p[0] == i || p[1] == i;
            if (!taken) next.push_back(i);
        }
        const size_t mark = path_.size();
        path_.insert(path_.end(), take.begin(), take.end());
        if (Solve(next)) return true;
        path_.resize(mark);
        return false;
    }

    std::span<const board::TilePos> tiles_;
    std::span<const int> faces_;
    int maxNodes_;
    int nodes_ = 0;
    std::vector<std::array<int, 2>> path_;
    BoardSet dead_;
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
