// Allocator figures: glibc's mallinfo2 and malloc_trim, or the sanitizer allocator's own counts
// in an AddressSanitizer or ThreadSanitizer build (where glibc's allocator is not the one in use);
// elsewhere only the resident set, where the system shows it.
#include "engine/MemoryUse.h"

#include <unistd.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define JL_ASAN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define JL_ASAN_ALLOCATOR 1
#endif
#endif

#if defined(JL_ASAN_ALLOCATOR)
// The sanitizer runtime's allocator counts (declared here: not every compiler ships the header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" std::size_t __sanitizer_get_heap_size();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {

std::size_t ResidentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return 0;
    unsigned long pages = 0, resident = 0;
    const int read = std::fscanf(f, "%lu %lu", &pages, &resident);
    std::fclose(f);
    if (read != 2) return 0;
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pageSize > 0 ? resident * static_cast<std::size_t>(pageSize) : 0;
}

std::size_t ResidentPeakBytes() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) return 0;
    char line[256];
    unsigned long kilobytes = 0;
    while (std::fgets(line, sizeof line, f) != nullptr)
        if (std::sscanf(line, "VmHWM: %lu kB", &kilobytes) == 1) break;
    std::fclose(f);
    return kilobytes * 1024;
}

std::string Kilobytes(std::size_t bytes) {
    std::string digits = std::to_string((bytes + 512) / 1024);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits + " kB";
}

}  // namespace

MemoryUse CurrentMemoryUse() {
    MemoryUse use;
#if defined(JL_ASAN_ALLOCATOR)
    use.heapInUse = __sanitizer_get_current_allocated_bytes();
    use.heapHeld = __sanitizer_get_heap_size();
#elif defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    // Small blocks from the arenas plus the large ones the allocator maps on their own.
    use.heapInUse = info.uordblks + info.hblkhd;
    use.heapHeld = info.arena + info.hblkhd;
#endif
    use.resident = ResidentBytes();
    use.residentPeak = ResidentPeakBytes();
    return use;
}

std::string FormatMemoryUse(const MemoryUse& use) {
    return "heap in use " + Kilobytes(use.heapInUse) + ", heap held " + Kilobytes(use.heapHeld) +
           ", resident " + Kilobytes(use.resident) + ", resident peak " +
           Kilobytes(use.residentPeak);
}

bool ReleaseFreeHeap() {
#if defined(__GLIBC__) && !defined(JL_ASAN_ALLOCATOR)
    return malloc_trim(0) != 0;
#else
    return false;
#endif
}

void TuneAllocator() {
#if defined(__GLIBC__) && !defined(JL_ASAN_ALLOCATOR)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace engine
