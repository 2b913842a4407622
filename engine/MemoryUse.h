// What the process holds in memory, as the allocator and the system see it, and a way to give
// the allocator's free pages back. Long runs (the automatic player) report it at level ends.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

struct MemoryUse {
    std::size_t heapInUse = 0;     // bytes in live allocations
    std::size_t heapHeld = 0;      // bytes the allocator holds from the system (in use + free)
    std::size_t resident = 0;      // resident set of the process, bytes (0 when unknown)
    std::size_t residentPeak = 0;  // its high-water mark since start, bytes (0 when unknown)
};

MemoryUse CurrentMemoryUse();

// "heap in use 6,120 kB, heap held 9,400 kB, resident 32,300 kB, resident peak 45,900 kB"
std::string FormatMemoryUse(const MemoryUse& use);

// Hands the allocator's free pages back to the system (the heap in use is unchanged). Returns
// whether anything could be released.
bool ReleaseFreeHeap();

// Sets the allocator up for a program that decodes large pictures and frees them again: blocks
// of 128 KiB and more get mappings of their own, so that a freed picture goes back to the system
// at once (glibc would otherwise raise that limit to the largest block freed so far and keep
// later pictures in a heap that cannot shrink past what lies above them), and the worker threads
// share two arenas rather than keeping one each. Call it first thing, before threads start.
void TuneAllocator();

}  // namespace engine
