#pragma once

#include <cstddef>

namespace cf {

// Bullet's heap, handed to it before the first world is made. Bullet allocates for every pair it
// meets (collision algorithms and their child arrays, broadphase proxies, tree nodes, shapes and
// collision objects), and a crowd makes and breaks pairs every step: those blocks go back onto
// free lists by size instead of to the system, so once a fight has met its busiest moment Bullet
// takes nothing new from the heap. What the lists hold is kept until the program ends; it never
// exceeds what Bullet once held at its peak.
//
// The simulation runs on one thread, and so does every Bullet call: the lists take no lock.
class BulletMemory final {
public:
    // Points Bullet at the lists. It happens while the program starts, before Bullet can
    // allocate anything (a block must go back to the allocator it came from); calling it again
    // does nothing.
    static void Install();
    // Room for count blocks of size bytes, as Bullet asks for them, live at once: made ahead at a
    // level's start for what its limits can have in Bullet's world, so that play finds it ready.
    // Memory that no block has used yet is not yet resident.
    static void Reserve(std::size_t size, std::size_t count);

private:
    static void* Allocate(std::size_t size);
    static void* AllocateAligned(std::size_t size, int alignment);
    // A block of at least size bytes; where clear is given, it says whether the block is known
    // to be all zeros.
    static void* Take(std::size_t size, bool* clear);
    static void Refill(int sizeClass, std::size_t count);
    static void Free(void* memory);
    static void FreeAligned(void* memory);
};

}  // namespace cf
