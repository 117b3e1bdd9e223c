/*
 * Fills the four bit sets that each() intersects. A rect first sets its bit only in its own first
 * and last band; running unions then carry start bits to the higher bands and end bits to the
 * lower ones. Origin, scale and on_ are set before that because span() reads them.
 */
#include "world/RectBands.h"

#include <cmath>

namespace vantorum {

void RectBands::build(const std::vector<Rect>& rects, Rect within) {
    count_ = rects.size();
    words_ = (count_ + 63) / 64;
    within_ = within;
    on_ = std::isfinite(within.x) && std::isfinite(within.y) && within.w > 0.0f &&
          within.h > 0.0f && std::isfinite(within.w) && std::isfinite(within.h);
    perX_ = on_ ? static_cast<float>(kBands) / within.w : 0.0f;
    perY_ = on_ ? static_cast<float>(kBands) / within.h : 0.0f;
    // A tiny width or height can push the scale to infinity, which also turns the grid off.
    on_ = on_ && std::isfinite(perX_) && std::isfinite(perY_);
    if (!on_) return;
    const std::size_t n = static_cast<std::size_t>(kBands) * words_;
    for (std::vector<std::uint64_t>* v : {&startX_, &endX_, &startY_, &endY_}) v->assign(n, 0);
    for (std::size_t i = 0; i < count_; ++i) {
        Span s;
        // One with a non-finite edge stays in every band.
        if (!span(rects[i], s)) s = Span{};
        if (s.x0 > s.x1 || s.y0 > s.y1) continue;  // meets nothing
        const std::uint64_t bit = std::uint64_t{1} << (i % 64);
        const std::size_t word = i / 64;
        startX_[slot(s.x0, word)] |= bit;
        endX_[slot(s.x1, word)] |= bit;
        startY_[slot(s.y0, word)] |= bit;
        endY_[slot(s.y1, word)] |= bit;
    }
    // A rect in columns 3 to 5 ends up in startX_ bands 3 to 31 and endX_ bands 0 to 5, so a query
    // over columns 6 to 8 rules it out by endX_ at band 6.
    for (std::size_t w = 0; w < words_; ++w) {
        std::uint64_t* sx = &startX_[slot(0, w)];
        std::uint64_t* sy = &startY_[slot(0, w)];
        std::uint64_t* ex = &endX_[slot(0, w)];
        std::uint64_t* ey = &endY_[slot(0, w)];
        for (int b = 1; b < kBands; ++b) {
            sx[b] |= sx[b - 1];
            sy[b] |= sy[b - 1];
        }
        for (int b = kBands - 1; b-- > 0;) {
            ex[b] |= ex[b + 1];
            ey[b] |= ey[b + 1];
        }
    }
}

}  // namespace vantorum
