#pragma once
// A list of rects kept as their four edges side by side, so that which of them a query rect
// meets (a positive overlap on both axes, as the cargo tags' search counts one) is worked out
// four rects at a time. The answer is exact and comes as bits in list order: the rects a
// search sums over, in the order it sums them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Widgets.h"

namespace vantorum {

class RectEdges {
  public:
    /// Takes the edges of `rects`; reuses its room, so a list no longer than before
    /// allocates nothing.
    void assign(const std::vector<Rect>& rects);
    /// Adds `r` at the end of the list.
    void append(Rect r);
    /// Puts `r` in place of rect `i` (below size()).
    void set(std::size_t i, Rect r);

    /// Room for lists of up to `count` rects.
    void reserve(std::size_t count);

    std::size_t size() const { return count_; }
    /// 64-bit words of a meets() answer.
    std::size_t words() const { return (count_ + 63) / 64; }

    /// Sets bit i % 64 of `bits[i / 64]` (words() of them) for each rect i that `query`
    /// meets, and clears the others. A query or rect with a NaN edge gives what the overlap
    /// test gives it.
    void meets(Rect query, std::uint64_t* bits) const;
    /// The same one rect at a time: what meets() does where there is no vector unit.
    void meetsOneByOne(Rect query, std::uint64_t* bits) const;

  private:
    // Left, right, top and bottom edges, padded to a whole group of four with rects that
    // meet nothing.
    std::vector<float> x0_, x1_, y0_, y1_;
    std::size_t count_ = 0;
};

}  // namespace vantorum
