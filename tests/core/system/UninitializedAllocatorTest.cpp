// The allocator of large arrays: the entries it makes are usable to the last, and a large array
// gives its memory back to the system as soon as it is freed, whatever the heap did before.
#include <gtest/gtest.h>

#include <vector>

#include "core/system/UninitializedAllocator.h"
#include "tests/support/ResidentMemory.h"

namespace {

using Large = std::vector<long long, UninitializedAllocator<long long>>;

TEST(UninitializedAllocator, EntriesOfSmallAndLargeArraysHoldTheirValues) {
    for (const size_t count : {size_t(10), size_t(1) << 19, (size_t(3) << 20) + 7}) {
        Large values(count);
        for (size_t i = 0; i < count; ++i) values[i] = (long long)(i * 3);
        values.push_back(-1);
        ASSERT_EQ(values.size(), count + 1);
        EXPECT_EQ(values[count - 1], (long long)((count - 1) * 3)) << count;
        EXPECT_EQ(values.back(), -1) << count;
    }
}

TEST(UninitializedAllocator, AFreedLargeArrayLeavesNothingResident) {
    // An array freed before raises the heap's own threshold for mapping blocks apart: a heap
    // block of the next array's size would then stay with the process once freed.
    { Large first(size_t(24) << 17, 1); }
    const double before = ResidentMb();
    {
        Large second(size_t(20) << 17);  // 20 MB
        for (size_t i = 0; i < second.size(); i += 512) second[i] = 1;
        EXPECT_GT(ResidentMb(), before + 15);
    }
    EXPECT_LT(ResidentMb(), before + 4);
}

}  // namespace
