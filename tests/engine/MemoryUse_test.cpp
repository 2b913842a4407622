// The allocator's figures follow what is allocated and freed, and giving free pages back keeps
// every live block.
#include "engine/MemoryUse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

TEST(MemoryUseTest, HeapInUseFollowsLargeAndSmallBlocks) {
    const engine::MemoryUse before = engine::CurrentMemoryUse();
    EXPECT_GT(before.heapInUse, 0u);
    EXPECT_GE(before.heapHeld, before.heapInUse);
    EXPECT_GT(before.resident, 0u);
    EXPECT_GE(before.residentPeak, before.resident);
    {
        // One large block (mapped on its own by the allocator) and many small ones (from the
        // arena), touched so that they are resident.
        auto large = std::make_unique<char[]>(8 * kMiB);
        std::memset(large.get(), 1, 8 * kMiB);
        std::vector<std::unique_ptr<char[]>> small;
        for (int i = 0; i < 4096; ++i) {
            small.push_back(std::make_unique<char[]>(1000));
            std::memset(small.back().get(), 1, 1000);
        }
        const engine::MemoryUse during = engine::CurrentMemoryUse();
        EXPECT_GE(during.heapInUse, before.heapInUse + 11 * kMiB);
        EXPECT_GE(during.heapHeld, during.heapInUse);
        EXPECT_GE(during.resident, before.resident + 8 * kMiB);
        EXPECT_GE(during.residentPeak, during.resident);
    }
    const engine::MemoryUse after = engine::CurrentMemoryUse();
    EXPECT_LT(after.heapInUse, before.heapInUse + kMiB);
}

TEST(MemoryUseTest, ReleasingFreePagesKeepsLiveBlocks) {
    std::vector<std::unique_ptr<int[]>> kept, dropped;
    for (int i = 0; i < 2000; ++i) {
        (i % 2 ? kept : dropped).push_back(std::make_unique<int[]>(256));
        for (int k = 0; k < 256; ++k) (i % 2 ? kept : dropped).back()[k] = i + k;
    }
    dropped.clear();
    const std::size_t inUse = engine::CurrentMemoryUse().heapInUse;
    engine::ReleaseFreeHeap();
    // The allocator's own bookkeeping may move a little (a sanitizer's allocator counts its
    // per-thread caches too: 16 KiB seen under ThreadSanitizer); the kept blocks, 1 MiB, stay.
    EXPECT_NEAR(static_cast<double>(engine::CurrentMemoryUse().heapInUse),
                static_cast<double>(inUse), 64.0 * 1024);
    for (int i = 0; i < 1000; ++i)
        for (int k = 0; k < 256; k += 64) ASSERT_EQ(kept[i][k], 2 * i + 1 + k);
}

TEST(MemoryUseTest, FiguresReadInKilobytesWithThousandsSeparated) {
    engine::MemoryUse use;
    use.heapInUse = 6'120 * 1024;
    use.heapHeld = 1'234'567 * 1024;
    use.resident = 512;
    use.residentPeak = 45'900 * 1024;
    EXPECT_EQ(
        engine::FormatMemoryUse(use),
        "heap in use 6,120 kB, heap held 1,234,567 kB, resident 1 kB, resident peak 45,900 kB");
}

}  // namespace
