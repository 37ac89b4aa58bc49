// The arena of a calculation run's containers: every block it hands out is usable to its last
// byte, aligned as asked and apart from every other, however large; containers grow in it; and
// its memory leaves the process when the arena goes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory_resource>
#include <vector>

#include "core/system/MappedArena.h"
#include "tests/support/ResidentMemory.h"

namespace {

TEST(MappedArena, BlocksOfEverySizeAndAlignmentAreTheirOwn) {
    struct Block {
        std::size_t bytes, alignment;
    };
    // Small ones, one filling most of a chunk, one larger than any chunk (written at its ends
    // and middle only), and small ones after.
    const Block blocks[] = {{1, 1},         {3, 2},  {24, 8},         {100, 64},
                            {4096, 4096},   {7, 16}, {3 << 20, 8},    {1, 1},
                            {80 << 20, 64}, {40, 8}, {5 << 20, 4096}, {17, 1}};
    MappedArena arena;
    std::vector<unsigned char*> at;
    for (size_t i = 0; i < std::size(blocks); ++i) {
        auto* block =
            static_cast<unsigned char*>(arena.allocate(blocks[i].bytes, blocks[i].alignment));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % blocks[i].alignment, 0u) << i;
        if (blocks[i].bytes < (8 << 20))
            std::memset(block, int(i + 1), blocks[i].bytes);
        else
            for (const size_t byte : {size_t(0), blocks[i].bytes / 2, blocks[i].bytes - 1})
                block[byte] = static_cast<unsigned char>(i + 1);
        at.push_back(block);
    }
    // Each still holds what was written into it: no block overlaps another.
    for (size_t i = 0; i < std::size(blocks); ++i) {
        EXPECT_EQ(at[i][0], i + 1) << i;
        EXPECT_EQ(at[i][blocks[i].bytes - 1], i + 1) << i;
        EXPECT_EQ(at[i][blocks[i].bytes / 2], i + 1) << i;
    }
}

TEST(MappedArena, ContainersGrowInItAndItsMemoryGoesWithIt) {
    const double before = ResidentMb();
    {
        MappedArena arena;
        std::pmr::vector<std::pmr::vector<long long>> lists(&arena);
        for (int list = 0; list < 64; ++list) {
            std::pmr::vector<long long>& values = lists.emplace_back();
            for (long long i = 0; i < 40000; ++i) values.push_back(i * list);
        }
        for (int list = 0; list < 64; ++list) {
            ASSERT_EQ(lists[size_t(list)].size(), 40000u);
            EXPECT_EQ(lists[size_t(list)].back(), 39999LL * list) << list;
        }
        EXPECT_GT(ResidentMb(), before + 15);  // 20 MB written, and the room the lists outgrew
    }
    EXPECT_LT(ResidentMb(), before + 4);
}

}  // namespace
