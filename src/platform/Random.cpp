/*
 * A PCG32 generator, whose draws depend on the seed alone, and the integer and float ranges made
 * from them.
 */
#include "platform/Random.h"

namespace vantorum {

namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kStream = 0xda3e39cb94b95bdbULL;
}  // namespace

void Random::reseed(std::uint64_t seed) {
    // PCG32 seeding as its authors describe it.
    state_ = 0;
    // The increment must be odd for the full period of 2^64.
    inc_ = (kStream << 1u) | 1u;
    next();
    state_ += seed;
    next();
}

std::uint32_t Random::next() {
    std::uint64_t old = state_;
    state_ = old * kMultiplier + inc_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Reject the low values that would make some results more likely than others.
    std::uint32_t threshold = (0u - span) % span;
    // For a span of 10 the threshold is 6 (2^32 mod 10), so draws 0 to 5 are repeated.
    for (;;) {
        std::uint32_t r = next();
        if (r >= threshold)
            return static_cast<int>(static_cast<std::int64_t>(a) +
                                    static_cast<std::int64_t>(r % span));
    }
}

float Random::unit() {
    return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace vantorum
