/*
 * Supplies SQLite with allocation functions that lay out every block as a size header, the payload
 * and a red zone, leaving only the payload open to access. Malloc records the size that SizeOf
 * later reads back for Size, Realloc and Free. Free parks the block in a ring and releases
 * whichever block held that slot before, so the count drops at once while the memory goes back
 * later.
 */
#include "support/SqliteMemory.h"

#include <sanitizer/asan_interface.h>
#include <sqlite3.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>

extern "C" void* __libc_malloc(size_t size);
extern "C" void __libc_free(void* block);

namespace cf::fuzz {

namespace {

// Ahead of each block its size, in 16 bytes so that SQLite's blocks keep their 8-byte alignment;
// behind it as much again that nothing may touch.
constexpr size_t header = 16;
constexpr size_t redZone = 16;
// Freed blocks kept poisoned before their memory goes back: about three inputs' worth.
constexpr size_t quarantined = 4096;

std::array<char*, quarantined> quarantine{};
size_t nextOut = 0;
long outstanding = 0;

size_t SizeOf(char* block) {
    ASAN_UNPOISON_MEMORY_REGION(block, header);
    size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    ASAN_POISON_MEMORY_REGION(block, header);
    return size;
}

char* BlockOf(void* memory) {
    return static_cast<char*>(memory) - header;
}

void* Malloc(int bytes) {
    const auto size = static_cast<size_t>(bytes);
    auto* block = static_cast<char*>(__libc_malloc(header + size + redZone));
    if (!block) return nullptr;
    std::memcpy(block, &size, sizeof size);
    ASAN_POISON_MEMORY_REGION(block, header);
    ASAN_POISON_MEMORY_REGION(block + header + size, redZone);
    ++outstanding;
    return block + header;
}

void Free(void* memory) {
    if (!memory) return;
    char* block = BlockOf(memory);
    ASAN_POISON_MEMORY_REGION(memory, SizeOf(block));
    --outstanding;
    // The slot about to be reused holds the oldest parked block; it is null until the ring has
    // filled once.
    char* old = quarantine[nextOut];
    quarantine[nextOut] = block;
    nextOut = (nextOut + 1) % quarantined;
    if (!old) return;
    // SizeOf poisons the header again, but it runs as an argument, before the unpoisoning. A
    // 100-byte block clears 16 + 100 + 16 = 132 bytes.
    ASAN_UNPOISON_MEMORY_REGION(old, header + SizeOf(old) + redZone);
    __libc_free(old);
}

int Size(void* memory) {
    return memory ? static_cast<int>(SizeOf(BlockOf(memory))) : 0;
}

void* Realloc(void* memory, int bytes) {
    if (!memory) return Malloc(bytes);
    void* moved = Malloc(bytes);
    // On failure the old block stays valid and still belongs to SQLite.
    if (!moved) return nullptr;
    std::memcpy(moved, memory, std::min(SizeOf(BlockOf(memory)), static_cast<size_t>(bytes)));
    Free(memory);
    return moved;
}

int Roundup(int bytes) {
    // Rounds up to a multiple of 8: 13 gives 16, and 16 stays 16.
    return (bytes + 7) & ~7;
}

int Init(void*) {
    return SQLITE_OK;
}

void Shutdown(void*) {}

const sqlite3_mem_methods methods = {Malloc, Free, Realloc, Size, Roundup, Init, Shutdown, nullptr};

}  // namespace

void SqliteMemory::Install() {
    if (sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) != SQLITE_OK) std::abort();
}

long SqliteMemory::Outstanding() {
    return outstanding;
}

}  // namespace cf::fuzz
