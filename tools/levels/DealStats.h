// Measures of a layout under the game's own dealing: dead ends, restarts, random plays, and
// the simulated practised player that sets the time limits.
#pragma once

#include <cstdint>

#include "tools/levels/Layout.h"
#include "tools/levels/Random.h"

namespace levels {

// Pictures of a skin; pair numbers beyond them wrap (board::WrapFace).
constexpr int kDefaultPictureCount = 42;
// Dead-deal retries the board allows per game before it restarts it.
constexpr int kRedealTimes = 10;

struct DealStats {
    int deals = 0;        // games dealt (each with kRedealTimes retries)
    int attempts = 0;     // tries from scratch over all games
    int deadEnds = 0;     // tries that ran into a dead end
    int restarts = 0;     // games whose retries ran out (the game-restart fallback)
    int randomPlays = 0;  // random plays on the dealt boards
    int randomStuck = 0;  // random plays that ended with tiles left and no free pair

    double DeadEndRate() const { return attempts ? double(deadEnds) / attempts : 0.0; }
    double RestartRate() const { return deals ? double(restarts) / deals : 0.0; }
    double StuckRate() const { return randomPlays ? double(randomStuck) / randomPlays : 0.0; }
    void Add(const DealStats& o);
};

// Deals the layout `deals` times as the board does and plays each dealt board once at random
// (a player who removes a random free matching pair until none is left).
DealStats MeasureDeals(const Layout& layout, int deals, std::uint64_t seed,
                       int pictureCount = kDefaultPictureCount);

// Share of single tries from scratch that run into a dead end.
double DeadEndRate(const Layout& layout, int tries, Rng& rng);

// The practised player of the time limits. Before the first tap the board shows its layers one
// after another; each pair then costs a fixed reaction time plus a scan time per free tile on
// the board; the win follows the last pair after its flight into the pair display.
struct PlayerModel {
    double showPerLayer = 0.3;   // seconds per layer of the board's show sequence
    double perPair = 1.0;        // seconds to spot, reach and tap two tiles
    double perFreeTile = 0.1;    // seconds to scan one free tile before a pair is found
    double afterLastPair = 1.2;  // seconds from the last tap to the win
};

// Seconds the model player takes on one dealt board, removing the pairs in dealing order
// (an order that always clears the board, so no shuffle is needed).
double PractisedSeconds(const Layout& layout, const PlayerModel& model, Rng& rng);

struct TimeLimits {
    int threeStar = 0;
    int twoStar = 0;
};
// Three-star: the 75th percentile of `deals` model plays, rounded up to 5 seconds; two-star:
// 1.75 times that, rounded up to 5 seconds.
TimeLimits CalibrateTimes(const Layout& layout, int deals, std::uint64_t seed,
                          const PlayerModel& model = {});

}  // namespace levels
