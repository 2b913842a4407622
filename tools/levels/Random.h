// The generator's random numbers: a fixed algorithm, so a seed gives the same levels everywhere.
#pragma once

#include <cstdint>

#include "game/rules/BoardRules.h"

namespace levels {

// SplitMix64. Unlike the standard distributions, every draw here is specified exactly, so the
// generated files do not depend on the standard library's implementation.
class Rng final : public board::RandomSource {
public:
    explicit Rng(std::uint64_t seed) : mState(seed) {}

    std::uint64_t NextU64() {
        std::uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, count); count >= 1.
    int Next(int count) override {
        const std::uint64_t bound = static_cast<std::uint64_t>(count);
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
        std::uint64_t v = NextU64();
        while (v >= limit) v = NextU64();
        return static_cast<int>(v % bound);
    }
    int Range(int lo, int hi) { return lo + Next(hi - lo + 1); }  // inclusive
    double Real() { return static_cast<double>(NextU64() >> 11) * 0x1.0p-53; }
    double Real(double lo, double hi) { return lo + (hi - lo) * Real(); }
    bool Chance(double p) { return Real() < p; }

private:
    std::uint64_t mState;
};

}  // namespace levels
