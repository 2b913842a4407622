// The engine's random generator: unseeded (from the clock) by default, seedable for tests and
// tools.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

// A random source that can be passed to rules that draw numbers, so a board comes from a seed.
class Rng {
public:
    explicit Rng(uint64_t seed) : gen_(seed) {}
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(gen_);
    }
    // A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive) return minInclusive;
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(gen_);
    }
    // A float in [0, 1).
    float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen_); }
    void Seed(uint64_t seed) { gen_.seed(seed); }
    std::mt19937_64& Generator() { return gen_; }

private:
    std::mt19937_64 gen_;
};

// The program-wide generator the game draws from.
struct Random {
    static Rng& Global();
    static void Seed(uint64_t seed) { Global().Seed(seed); }
    static int Range(int minInclusive, int maxExclusive) {
        return Global().Range(minInclusive, maxExclusive);
    }
    static float Range(float minInclusive, float maxInclusive) {
        return Global().Range(minInclusive, maxInclusive);
    }
    static float Value() { return Global().Value(); }
};

}  // namespace engine
