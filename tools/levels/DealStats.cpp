// Measures of a layout under the game's own dealing, and the simulated practised player.
#include "tools/levels/DealStats.h"

#include <algorithm>
#include <cmath>

namespace levels {

void DealStats::Add(const DealStats& o) {
    deals += o.deals;
    attempts += o.attempts;
    deadEnds += o.deadEnds;
    restarts += o.restarts;
    randomPlays += o.randomPlays;
    randomStuck += o.randomStuck;
}

namespace {

// Plays a dealt board by random free pairs; true when it ends with tiles and no free pair.
bool RandomPlayStuck(std::vector<board::TilePos> tiles, std::vector<int> faces, Rng& rng) {
    std::vector<board::TileMask> masks;
    while (!tiles.empty()) {
        board::CheckMask(tiles, masks);
        const auto pairs = board::FreePairs(faces, masks);
        if (pairs.empty()) return true;
        const auto& pick = pairs[rng.Next(static_cast<int>(pairs.size()))];
        board::RemovePair(tiles, faces, pick[0], pick[1]);
    }
    return false;
}

}  // namespace

DealStats MeasureDeals(const Layout& layout, int deals, std::uint64_t seed, int pictureCount) {
    DealStats stats;
    const std::vector<board::TilePos> tiles = BoardTiles(layout);
    Rng rng(seed);
    for (int d = 0; d < deals; ++d) {
        int redealTimes = kRedealTimes;
        const board::DealResult result = board::DealFaces(tiles, nullptr, redealTimes, rng);
        ++stats.deals;
        stats.attempts += static_cast<int>(result.attempts.size());
        stats.deadEnds += result.DeadEnds();
        if (result.restartGame) {
            ++stats.restarts;
            continue;
        }
        // The board as the player gets it: the odd tile gone, faces wrapped onto the skin.
        std::vector<board::TilePos> board;
        std::vector<int> faces;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            if (result.faces[i] < 0) continue;
            board.push_back(tiles[i]);
            faces.push_back(board::WrapFace(result.faces[i], pictureCount));
        }
        ++stats.randomPlays;
        if (RandomPlayStuck(std::move(board), std::move(faces), rng)) ++stats.randomStuck;
    }
    return stats;
}

double DeadEndRate(const Layout& layout, int tries, Rng& rng) {
    const std::vector<board::TilePos> tiles = BoardTiles(layout);
    int dead = 0;
    for (int i = 0; i < tries; ++i) {
        int redealTimes = 1;  // exactly one try
        if (board::DealFaces(tiles, nullptr, redealTimes, rng).DeadEnds() > 0) ++dead;
    }
    return tries > 0 ? double(dead) / tries : 0.0;
}

double PractisedSeconds(const Layout& layout, const PlayerModel& model, Rng& rng) {
    std::vector<board::TilePos> tiles = BoardTiles(layout);
    board::DealResult result;
    // A restart deals the level again; a layout that never deals has no play to time.
    for (int game = 0; game < 100; ++game) {
        int redealTimes = kRedealTimes;
        result = board::DealFaces(tiles, nullptr, redealTimes, rng);
        if (!result.restartGame) break;
    }
    if (result.restartGame) return 0.0;

    double seconds = model.showPerLayer * LayerCount(layout);
    // Board positions of the tiles still on it, kept aligned with ids into the dealt list.
    std::vector<int> ids;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (result.faces[i] >= 0) ids.push_back(static_cast<int>(i));
    }
    std::vector<board::TilePos> onBoard;
    std::vector<board::TileMask> masks;
    for (const auto& pair : result.pairs) {
        onBoard.clear();
        for (int id : ids) onBoard.push_back(tiles[id]);
        board::CheckMask(onBoard, masks);
        const int freeTiles = static_cast<int>(
            std::count_if(masks.begin(), masks.end(), [](const auto& m) { return m.free; }));
        seconds += model.perPair + model.perFreeTile * freeTiles;
        std::erase_if(ids, [&](int id) { return id == pair[0] || id == pair[1]; });
    }
    return seconds + model.afterLastPair;
}

TimeLimits CalibrateTimes(const Layout& layout, int deals, std::uint64_t seed,
                          const PlayerModel& model) {
    Rng rng(seed);
    std::vector<double> seconds;
    for (int d = 0; d < std::max(deals, 1); ++d)
        seconds.push_back(PractisedSeconds(layout, model, rng));
    std::sort(seconds.begin(), seconds.end());
    const double p75 = seconds[(seconds.size() * 3) / 4 < seconds.size() ? (seconds.size() * 3) / 4
                                                                         : seconds.size() - 1];
    auto roundUp5 = [](double s) { return 5 * static_cast<int>(std::ceil(s / 5.0 - 1e-9)); };
    TimeLimits limits;
    limits.threeStar = std::max(5, roundUp5(p75));
    limits.twoStar = std::max(limits.threeStar + 5, roundUp5(limits.threeStar * 1.75));
    return limits;
}

}  // namespace levels
