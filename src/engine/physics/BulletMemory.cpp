#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define CELLFORGE_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CELLFORGE_POISONS 1
#endif
#endif
#ifdef CELLFORGE_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace cf {

namespace {

// Blocks are rounded up to a power of two from 32 bytes; larger than the last class they go
// straight to the system and back, which Bullet does only for its world-sized arrays.
constexpr int smallestShift = 5;
constexpr int classCount = 16;  // 32 B .. 1 MiB
constexpr int unlisted = -1;

// Before every block: which list it goes back to. 16 bytes keep the block as aligned as malloc's.
// A block Bullet wanted aligned further lies inside a larger one, offset bytes from its start.
struct alignas(16) Header {
    std::int32_t sizeClass;
    std::int32_t offset;
};
constexpr std::size_t headerAlignment = alignof(Header);
constexpr int overAligned = -2;

struct FreeBlock {
    FreeBlock* next;
};

// Every refill's piece of memory, chained through its first bytes: they are held to the end, and
// the leak checker sees them held.
struct alignas(16) Slab {
    Slab* next;
};

// A list that runs dry is refilled with as many blocks again as its class has ever had, in one
// piece of at most this many bytes: a fight that brings more pairs than ever then finds room ready
// for the next ones, and steady play soon stops taking memory.
constexpr std::size_t refillBytes = 256 * 1024;
// A class's first refills are this large, so a rarely used one does not come back for a few
// blocks at a time.
constexpr std::size_t leastRefillBytes = 16 * 1024;

FreeBlock* lists[classCount] = {};
// The untouched end of each class's last piece, carved one block at a time as the list runs dry:
// memory the system has given but no block has used yet is not yet resident.
unsigned char* fresh[classCount] = {};
unsigned char* freshEnd[classCount] = {};
Slab* slabs = nullptr;
std::size_t made[classCount] = {};
bool installed = false;

int ClassOf(std::size_t size) {
    std::size_t capacity = std::size_t{1} << smallestShift;
    for (int sizeClass = 0; sizeClass < classCount; ++sizeClass, capacity <<= 1)
        if (size <= capacity) return sizeClass;
    return unlisted;
}

std::size_t CapacityOf(int sizeClass) {
    return std::size_t{1} << (smallestShift + sizeClass);
}

// Under the address sanitizer a listed block is poisoned past its link, so a stale pointer into
// Bullet's memory still fails loudly, as it would with the system's allocator, while the leak
// checker still follows the list.
void Poison([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t size) {
#ifdef CELLFORGE_POISONS
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(memory) + sizeof(FreeBlock),
                              size - sizeof(FreeBlock));
#endif
}

void Unpoison([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t size) {
#ifdef CELLFORGE_POISONS
    ASAN_UNPOISON_MEMORY_REGION(memory, size);
#endif
}

std::size_t StrideOf(int sizeClass) {
    return sizeof(Header) + CapacityOf(sizeClass);
}

// The next untouched block of the class's last piece, ready to hand out.
void* Carve(int sizeClass) {
    auto* header = reinterpret_cast<Header*>(fresh[sizeClass]);
    fresh[sizeClass] += StrideOf(sizeClass);
    Unpoison(header, StrideOf(sizeClass));
    header->sizeClass = sizeClass;
    header->offset = 0;
    return header + 1;
}

}  // namespace

void BulletMemory::Install() {
    if (installed) return;
    btAlignedAllocSetCustom(&BulletMemory::Allocate, &BulletMemory::Free);
    btAlignedAllocSetCustomAligned(&BulletMemory::AllocateAligned, &BulletMemory::FreeAligned);
    installed = true;
}

namespace {

// Before main: no Bullet object exists yet, and none of this program's is made at start-up.
const bool installedAtStart = [] {
    BulletMemory::Install();
    return true;
}();

}  // namespace

void* BulletMemory::Allocate(std::size_t size) {
    return Take(size, nullptr);
}

void* BulletMemory::AllocateAligned(std::size_t size, int alignment) {
    // Bullet's own aligned allocation clears every block it hands out, so all of a list it
    // reserved ahead became resident at once. It is cleared here too, but memory fresh from the
    // system is clear already and stays untouched until Bullet writes to it. The block keeps the
    // room Bullet's own asked for (a pointer and the alignment), so each object lands in the size
    // class whose peak play has already met.
    const auto align = static_cast<std::size_t>(std::max(alignment, 1));
    const std::size_t room = size + sizeof(void*) + align - 1;
    bool clear = false;
    auto* start = static_cast<unsigned char*>(Take(room, &clear));
    if (!clear) std::memset(start, 0, room);
    if (align <= headerAlignment) return start;
    // The block's own header lies before it; another one before the aligned address leads back.
    const auto address = reinterpret_cast<std::uintptr_t>(start + sizeof(Header));
    auto* aligned = reinterpret_cast<unsigned char*>((address + align - 1) / align * align);
    Header* header = reinterpret_cast<Header*>(aligned) - 1;
    header->sizeClass = overAligned;
    header->offset = static_cast<std::int32_t>(aligned - start);
    return aligned;
}

void* BulletMemory::Take(std::size_t size, bool* clear) {
    const int sizeClass = ClassOf(size);
    if (sizeClass == unlisted) {
        // calloc leaves memory fresh from the system untouched.
        void* raw =
            clear ? std::calloc(1, sizeof(Header) + size) : std::malloc(sizeof(Header) + size);
        auto* header = static_cast<Header*>(raw);
        if (!header) throw std::bad_alloc();
        header->sizeClass = unlisted;
        header->offset = 0;
        if (clear) *clear = true;
        return header + 1;
    }
    if (!lists[sizeClass]) {
        // Nothing given back to take: the next block of the last piece, a new piece once it
        // is used up.
        if (fresh[sizeClass] == freshEnd[sizeClass]) {
            const std::size_t stride = StrideOf(sizeClass);
            const std::size_t most = std::max<std::size_t>(1, refillBytes / stride);
            Refill(sizeClass, std::clamp(std::max(made[sizeClass], leastRefillBytes / stride),
                                         std::size_t{1}, most));
        }
        // Pieces come clear from the system, and a block is carved only once.
        if (clear) *clear = true;
        return Carve(sizeClass);
    }
    FreeBlock* block = lists[sizeClass];
    Unpoison(block, CapacityOf(sizeClass));
    lists[sizeClass] = block->next;
    return block;
}

void BulletMemory::Reserve(std::size_t size, std::size_t count) {
    const int sizeClass = ClassOf(size);
    if (sizeClass == unlisted || made[sizeClass] >= count) return;
    // What is left of the class's last piece goes onto its list, so that one new piece holds all
    // that is missing.
    while (fresh[sizeClass] != freshEnd[sizeClass])
        Free(Carve(sizeClass));
    Refill(sizeClass, count - made[sizeClass]);
}

void BulletMemory::Refill(int sizeClass, std::size_t count) {
    const std::size_t stride = StrideOf(sizeClass);
    // One block of the system's for all of them: they never go back to it.
    auto* piece = static_cast<unsigned char*>(std::calloc(1, sizeof(Slab) + count * stride));
    if (!piece) throw std::bad_alloc();
    auto* slab = reinterpret_cast<Slab*>(piece);
    slab->next = slabs;
    slabs = slab;
    made[sizeClass] += count;
    fresh[sizeClass] = piece + sizeof(Slab);
    freshEnd[sizeClass] = fresh[sizeClass] + count * stride;
#ifdef CELLFORGE_POISONS
    ASAN_POISON_MEMORY_REGION(fresh[sizeClass], count * stride);
#endif
}

void BulletMemory::FreeAligned(void* memory) {
    if (!memory) return;
    const Header* header = static_cast<Header*>(memory) - 1;
    if (header->sizeClass == overAligned)
        Free(static_cast<unsigned char*>(memory) - header->offset);
    else
        Free(memory);
}

void BulletMemory::Free(void* memory) {
    if (!memory) return;
    Header* header = static_cast<Header*>(memory) - 1;
    const int sizeClass = header->sizeClass;
    if (sizeClass == unlisted) {
        std::free(header);
        return;
    }
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = lists[sizeClass];
    lists[sizeClass] = block;
    Poison(block, CapacityOf(sizeClass));
}

}  // namespace cf
