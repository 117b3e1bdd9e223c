#pragma once
// The game's random integers. Written here rather than taken from <random> because the
// standard distributions differ between standard libraries, and a replay must draw the
// same numbers on the native and the web build.

#include <cstdint>

namespace vantorum {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    /// A uniform integer in [a, b); a when b <= a.
    int range(int a, int b);
    /// A uniform float in [0, 1), for effects that do not touch game state.
    float unit();

  private:
    std::uint32_t next();
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace vantorum
