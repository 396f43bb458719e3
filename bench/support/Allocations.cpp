/*
 * Counts heap allocations for the whole process by replacing the allocator's entry points. In a
 * plain build the C functions here add one to a shared atomic counter and forward to glibc, and
 * the operator new family reaches them through std::malloc and std::aligned_alloc, so a new is
 * counted once, at the C level. Under the address sanitizer those C functions are left out and a
 * hook installed at start-up does the counting. The total only grows, so a caller reads it before
 * and after a stretch of work and subtracts.
 */
#include "support/Allocations.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. That test sits in
// a nested #if because a preprocessor without __has_feature could not parse the call.
#define CELLFORGE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CELLFORGE_SANITIZED 1
#endif
#endif

#ifdef CELLFORGE_SANITIZED
// The sanitizer's runtime has it; GCC installs no header for it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*,
                                                                          std::size_t),
                                                         void (*onFree)(const volatile void*));
#else
// glibc's own entry points: the counting malloc family below forwards to them.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* memory);
}
#endif

namespace {

// Constant-initialised, so it is ready for allocations made before any dynamic initialiser has
// run.
std::atomic<std::uint64_t> count{0};

// Runs inside malloc, so it must not allocate itself or it would recurse. Relaxed order is enough:
// the sum stays exact across threads and no other data is published through it.
void Count() {
    count.fetch_add(1, std::memory_order_relaxed);
}

void* Allocate(std::size_t size) {
    // malloc(0) may return null; new must not.
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}

// A size of 20 at alignment 16 becomes 35 / 16 * 16 = 32. A size of 0 rounds to 0, so one whole
// alignment unit is requested instead.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded ? rounded : align)) return memory;
    throw std::bad_alloc();
}

#ifdef CELLFORGE_SANITIZED
// The sanitizer owns malloc; it reports every allocation to a hook instead.
void Counted(const volatile void*, std::size_t) {
    Count();
}
#endif

#ifdef CELLFORGE_SANITIZED
// The initialiser is run for its side effect: allocations made before it are not counted.
const bool counting = [] {
    __sanitizer_install_malloc_and_free_hooks(&Counted, nullptr);
    return true;
}();
#endif

}  // namespace

namespace cf {

std::uint64_t Allocations() {
    return count.load(std::memory_order_relaxed);
}

}  // namespace cf

#ifndef CELLFORGE_SANITIZED
// Every allocation comes through here: the standard containers and std::function by way of
// operator new, C code and Bullet's free lists straight to malloc.
extern "C" {
void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t number, std::size_t size) {
    Count();
    return __libc_calloc(number, size);
}
// One call counts once, whether the block grows in place or moves.
void* realloc(void* memory, std::size_t size) {
    Count();
    return __libc_realloc(memory, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
// Reports failure by its return value and leaves the caller's pointer unwritten then.
int posix_memalign(void** memory, std::size_t alignment, std::size_t size) {
    Count();
    void* result = __libc_memalign(alignment, size);
    if (!result) return ENOMEM;
    *memory = result;
    return 0;
}
// Frees are not counted. Blocks from __libc_memalign come back here too, as glibc frees them like
// any other.
void free(void* memory) {
    __libc_free(memory);
}
}
#endif
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// The nothrow forms share the throwing path and turn its exception into null, since an exception
// leaving a noexcept function would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return operator new(size, alignment, std::nothrow);
}

// Every form of delete ends in std::free, matching the malloc and aligned_alloc behind every new
// above; the size and alignment arguments are not needed to release a block.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
