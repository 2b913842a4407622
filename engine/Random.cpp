// The program-wide generator, seeded from the clock and the OS until someone seeds it.
#include "engine/Random.h"

#include <chrono>

namespace engine {

Rng& Random::Global() {
    static Rng rng(static_cast<uint64_t>(
                       std::chrono::high_resolution_clock::now().time_since_epoch().count()) ^
                   (static_cast<uint64_t>(std::random_device{}()) << 32));
    return rng;
}

}  // namespace engine
