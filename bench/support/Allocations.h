#pragma once

#include <cstdint>

namespace cf {

// Heap allocations made by this process so far, from every allocator: a binary linking this
// replaces malloc and its family (or, under the address sanitizer, hooks into its allocator), so
// new, the standard containers, std::function, C code and Bullet (whose free lists take from
// malloc) are all counted.
std::uint64_t Allocations();

}  // namespace cf
