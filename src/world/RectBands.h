#pragma once
// Which rects of a list a query rect may meet, without testing every one: each rect spans a
// range of the columns and of the rows of a coarse grid, and a query looks only at the rects
// whose ranges meet its own in both. Per band the grid keeps, as bit sets, the rects that
// start at or before it and those that end at or after it, so a query costs four loads per 64
// rects. The answer may hold rects that do not meet the query (the grid is coarse), never
// misses one that does, and comes in list order, so sums over it add up exactly as a walk
// over the whole list would.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Widgets.h"

namespace vantorum {

class RectBands {
  public:
    /// Columns and rows of the grid over `within`; rects outside it count to its edge bands.
    static constexpr int kBands = 32;

    /// Marks `rects` over `within`; reuses its room, so a list no longer than before
    /// allocates nothing. A rect with a non-finite edge is offered to every query, and every
    /// rect to a query with one; an empty or non-finite `within` offers every rect always.
    void build(const std::vector<Rect>& rects, Rect within);

    /// Calls `visit(i)` for the index of each rect that may meet `query`, in ascending order,
    /// until it returns false.
    template <class Visit>
    void each(Rect query, Visit&& visit) const {
        Span s;
        const bool all = !span(query, s);
        if (!all && (s.x0 > s.x1 || s.y0 > s.y1)) return;
        for (std::size_t w = 0; w < words_; ++w) {
            std::uint64_t bits = w + 1 < words_ || count_ % 64 == 0
                                     ? ~std::uint64_t{0}
                                     : (std::uint64_t{1} << (count_ % 64)) - 1;
            if (!all)
                bits &= startX_[slot(s.x1, w)] & endX_[slot(s.x0, w)] & startY_[slot(s.y1, w)] &
                        endY_[slot(s.y0, w)];
            while (bits) {
                const std::size_t i = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
                bits &= bits - 1;
                if (!visit(i)) return;
            }
        }
    }

  private:
    struct Span {
        int x0 = 0, x1 = kBands - 1, y0 = 0, y1 = kBands - 1;
    };
    // The grid's columns x0..x1 and rows y0..y1 of `r` (none for no width or height); false
    // when it has a non-finite edge or the grid is off.
    bool span(Rect r, Span& s) const {
        const float right = r.x + r.w, bottom = r.y + r.h;
        // Non-finite edges fail the range test (NaN compares false).
        if (!on_ || !(r.x >= -kHuge && right <= kHuge && r.y >= -kHuge && bottom <= kHuge))
            return false;
        // The far edges as the overlap test computes them.
        s.x0 = band(r.x, within_.x, perX_);
        s.x1 = r.w > 0.0f ? band(right, within_.x, perX_) : s.x0 - 1;
        s.y0 = band(r.y, within_.y, perY_);
        s.y1 = r.h > 0.0f ? band(bottom, within_.y, perY_) : s.y0 - 1;
        return true;
    }
    // Monotone in v, so a point both rects hold lies in a band both are marked in.
    static int band(float v, float origin, float perBand) {
        const float t = (v - origin) * perBand;
        if (!(t >= 0.0f)) return 0;
        if (t >= static_cast<float>(kBands)) return kBands - 1;
        return static_cast<int>(t);
    }
    // Word by word, each word's bands side by side: the running unions stay in one place.
    static std::size_t slot(int band, std::size_t word) {
        return word * kBands + static_cast<std::size_t>(band);
    }

    static constexpr float kHuge = 3.0e38f;
    // Per band: the rects starting at or before it, and those ending at or after it.
    std::vector<std::uint64_t> startX_, endX_, startY_, endY_;
    std::size_t words_ = 0, count_ = 0;
    Rect within_{};
    float perX_ = 0.0f, perY_ = 0.0f;
    bool on_ = false;
};

}  // namespace vantorum
