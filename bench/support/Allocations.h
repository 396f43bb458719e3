#pragma once

#include <cstdint>

namespace cf {

// Heap allocations made by this process so far: the benchmark binary replaces the global
// operator new, so every allocation the game makes through new, the standard containers and
// std::function is counted.
std::uint64_t Allocations();

}  // namespace cf
