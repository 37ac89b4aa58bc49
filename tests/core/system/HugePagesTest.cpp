// Memory kept for the next calculation run: while keeping is on, memory given back stays with the
// process and a later mapping of no more room takes it again with its pages in place; what a
// run does not take again goes at its end; turning keeping off gives everything back.
#include <gtest/gtest.h>

#include <cstring>

#include "core/system/HugePages.h"
#include "tests/support/ResidentMemory.h"

namespace {

constexpr std::size_t kMb = std::size_t(1) << 20;

char* MapWritten(std::size_t bytes, char value) {
    auto* memory = static_cast<char*>(MapHugePages(bytes));
    std::memset(memory, value, bytes);
    return memory;
}

TEST(HugePages, KeptMemoryIsTakenAgainByTheNextRunAndGoesWhenNotTaken) {
    const double before = ResidentMb();
    KeepHugePages(true);
    char* first = MapWritten(16 * kMb, 1);
    char* second = MapWritten(8 * kMb, 2);
    UnmapHugePages(first, 16 * kMb);
    UnmapHugePages(second, 8 * kMb);
    EndHugePageRun();
    EXPECT_GT(ResidentMb(), before + 20) << "given back during the run, kept for the next";

    // The next run asks for less room than the larger one: it takes the smallest that holds it,
    // as it was left, and the rest of that mapping goes.
    auto* again = static_cast<char*>(MapHugePages(6 * kMb));
    EXPECT_EQ(again, second);
    EXPECT_EQ(again[0], 2);
    EXPECT_EQ(again[6 * kMb - 1], 2);
    UnmapHugePages(again, 6 * kMb);
    // The 16 MB were not taken again during this run: they go at its end; the 6 MB stay.
    EndHugePageRun();
    const double afterSecondRun = ResidentMb();
    EXPECT_LT(afterSecondRun, before + 12);
    EXPECT_GT(afterSecondRun, before + 4);

    KeepHugePages(false);
    EXPECT_LT(ResidentMb(), before + 2) << "keeping off gives everything back";
}

TEST(HugePages, WithoutKeepingGivenBackMemoryLeavesAtOnce) {
    KeepHugePages(false);
    const double before = ResidentMb();
    char* memory = MapWritten(12 * kMb, 3);
    EXPECT_GT(ResidentMb(), before + 10);
    UnmapHugePages(memory, 12 * kMb);
    EXPECT_LT(ResidentMb(), before + 2);
}

}  // namespace
