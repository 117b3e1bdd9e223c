#pragma once
// Counts heap allocations of the whole program (the global operator new is replaced in
// AllocationCount.cpp), so a benchmark can report how many a frame makes.

#include <cstdint>

namespace vantorum::bench {

/// Allocations through operator new since the program started.
std::uint64_t allocationCount();

}  // namespace vantorum::bench
