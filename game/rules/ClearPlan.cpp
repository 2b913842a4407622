// The clearing search: an order of removals that clears a board, over plain tile data.
#include "game/rules/ClearPlan.h"

#include <algorithm>
#include <map>

namespace board {

namespace {

// Boards known to lead nowhere, each as its set of remaining tiles (one bit a tile, a fixed
// number of words), in one flat open-addressed table: no allocation per board, one block that
// doubles as it fills. The empty set is never stored (an empty board is a win), so all-zero
// words mark a free slot.
class BoardSet {
public:
    explicit BoardSet(size_t words) : words_(std::max<size_t>(words, 1)) {}

    bool Contains(const std::uint64_t* key) const {
        if (slots_.empty()) return false;
        for (size_t at = Hash(key) & mask_;; at = (at + 1) & mask_) {
            const std::uint64_t* slot = &slots_[at * words_];
            if (Empty(slot)) return false;
            if (std::equal(key, key + words_, slot)) return true;
        }
    }

    void Insert(const std::uint64_t* key) {
        if ((count_ + 1) * 4 > Capacity() * 3) Grow();
        if (Place(key)) ++count_;
    }

    size_t size() const { return count_; }
    // Bytes held by the table.
    size_t BytesHeld() const { return slots_.capacity() * sizeof(std::uint64_t); }

private:
    size_t Capacity() const { return slots_.size() / words_; }
    bool Empty(const std::uint64_t* slot) const {
        return std::all_of(slot, slot + words_, [](std::uint64_t w) { return w == 0; });
    }
    size_t Hash(const std::uint64_t* key) const {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (size_t i = 0; i < words_; ++i) {
            h ^= key[i];
            h *= 0xBF58476D1CE4E5B9ull;
            h ^= h >> 31;
        }
        return static_cast<size_t>(h);
    }
    // False when the key was already there.
    bool Place(const std::uint64_t* key) {
        for (size_t at = Hash(key) & mask_;; at = (at + 1) & mask_) {
            std::uint64_t* slot = &slots_[at * words_];
            if (Empty(slot)) {
                std::copy(key, key + words_, slot);
                return true;
            }
            if (std::equal(key, key + words_, slot)) return false;
        }
    }
    void Grow() {
        std::vector<std::uint64_t> old;
        old.swap(slots_);
        const size_t capacity = old.empty() ? 256 : 2 * old.size() / words_;
        slots_.assign(capacity * words_, 0);
        mask_ = capacity - 1;
        for (size_t at = 0; at + words_ <= old.size(); at += words_)
            if (!Empty(&old[at])) Place(&old[at]);
    }

    size_t words_;
    size_t count_ = 0;
    size_t mask_ = 0;
    std::vector<std::uint64_t> slots_;
};

class Search {
public:
    Search(std::span<const board::TilePos> tiles, std::span<const int> faces, int maxNodes)
        : tiles_(tiles), faces_(faces), maxNodes_(maxNodes), dead_((tiles.size() + 63) / 64) {}

    std::vector<std::array<int, 2>> Run() {
        std::vector<int> remaining(tiles_.size());
        for (size_t i = 0; i < remaining.size(); ++i) remaining[i] = static_cast<int>(i);
        if (remaining.size() % 2 != 0 || !Solve(remaining)) path_.clear();
        return path_;
    }

private:
    std::vector<std::uint64_t> Key(const std::vector<int>& remaining) const {
        std::vector<std::uint64_t> words((tiles_.size() + 63) / 64, 0);
        for (int i : remaining) words[static_cast<size_t>(i) / 64] |= 1ull << (i % 64);
        return words;
    }

    bool Solve(const std::vector<int>& remaining) {
        if (remaining.empty()) return true;
        if (++nodes_ > maxNodes_) return false;
        const std::vector<std::uint64_t> key = Key(remaining);
        if (dead_.Contains(key.data())) return false;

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
            if (!ok && nodes_ <= maxNodes_) dead_.Insert(key.data());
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
        dead_.Insert(key.data());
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
