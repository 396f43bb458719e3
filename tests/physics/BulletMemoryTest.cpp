#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/physics/BulletMemory.h"

namespace cf {
namespace {

bool AllZero(const void* memory, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(memory);
    return std::all_of(bytes, bytes + size, [](unsigned char byte) { return byte == 0; });
}

// Bullet counts on its aligned blocks coming clear, as its own allocator gave them: a block given
// back and taken again, from the free lists or the system, is clear again and as aligned as
// asked, however large.
TEST(BulletMemory, AlignedBlocksComeClearAndAlignedWhenTakenAgain) {
    BulletMemory::Install();
    struct Case {
        std::size_t size;
        int alignment;
    };
    for (const Case& each : {Case{40, 16}, Case{300, 16}, Case{100, 64}, Case{5000, 128},
                             Case{3u << 20, 16}, Case{3u << 20, 64}}) {
        SCOPED_TRACE(testing::Message() << each.size << " bytes at " << each.alignment);
        for (int round = 0; round < 3; ++round) {
            void* memory = btAlignedAlloc(each.size, each.alignment);
            ASSERT_NE(memory, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % each.alignment, 0u);
            EXPECT_TRUE(AllZero(memory, each.size));
            std::memset(memory, 0xab, each.size);
            btAlignedFree(memory);
        }
    }
}

// Many blocks of one class live at once, as a crowd's pairs are: none overlaps another.
TEST(BulletMemory, BlocksLiveAtOnceNeverShareMemory) {
    BulletMemory::Install();
    std::vector<unsigned char*> blocks;
    for (int n = 0; n < 2000; ++n) {
        auto* block = static_cast<unsigned char*>(btAlignedAlloc(48, n % 2 ? 16 : 32));
        std::memset(block, n & 0xff, 48);
        blocks.push_back(block);
    }
    for (size_t n = 0; n < blocks.size(); ++n) {
        EXPECT_EQ(blocks[n][0], n & 0xff);
        EXPECT_EQ(blocks[n][47], n & 0xff);
        btAlignedFree(blocks[n]);
    }
}

}  // namespace
}  // namespace cf
