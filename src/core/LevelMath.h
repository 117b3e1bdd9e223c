#pragma once
// Levels and counters come from the saved game as they stand, so any int can arrive, the
// int bounds included. Arithmetic on them runs in 64 bits, and a result that has to be an
// int is held at its bounds; every level the game itself can reach keeps its value.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vantorum {

/// The level after `level`; for the int maximum it lies beyond the int range.
constexpr std::int64_t nextLevel(int level) {
    return std::int64_t{level} + 1;
}

/// `v` held at the int bounds.
constexpr int clampToInt(std::int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

/// 2^n for any 64-bit n, built exactly: beyond the double range it is 0 or infinity.
inline double powerOfTwo(std::int64_t n) {
    return std::ldexp(1.0, static_cast<int>(std::clamp<std::int64_t>(n, -2000, 2000)));
}

}  // namespace vantorum
