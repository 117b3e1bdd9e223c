#include "world/RectEdges.h"

#include <algorithm>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vantorum {

namespace {
constexpr std::size_t kLanes = 4;
}

void RectEdges::reserve(std::size_t count) {
    const std::size_t padded = (count + kLanes - 1) / kLanes * kLanes;
    for (std::vector<float>* v : {&x0_, &x1_, &y0_, &y1_}) v->reserve(padded);
}

void RectEdges::assign(const std::vector<Rect>& rects) {
    count_ = rects.size();
    const std::size_t padded = (count_ + kLanes - 1) / kLanes * kLanes;
    const float inf = std::numeric_limits<float>::infinity();
    // A padding rect ends before it starts: it meets nothing, whatever the query.
    x0_.assign(padded, inf);
    x1_.assign(padded, -inf);
    y0_.assign(padded, inf);
    y1_.assign(padded, -inf);
    for (std::size_t i = 0; i < count_; ++i) {
        const Rect& r = rects[i];
        // The far edges summed as the overlap test sums them.
        x0_[i] = r.x;
        x1_[i] = r.x + r.w;
        y0_[i] = r.y;
        y1_[i] = r.y + r.h;
    }
}

void RectEdges::append(Rect r) {
    if (count_ == x0_.size()) {
        const float inf = std::numeric_limits<float>::infinity();
        x0_.resize(count_ + kLanes, inf);
        x1_.resize(count_ + kLanes, -inf);
        y0_.resize(count_ + kLanes, inf);
        y1_.resize(count_ + kLanes, -inf);
    }
    set(count_++, r);
}

void RectEdges::set(std::size_t i, Rect r) {
    x0_[i] = r.x;
    x1_[i] = r.x + r.w;
    y0_[i] = r.y;
    y1_[i] = r.y + r.h;
}

void RectEdges::meetsOneByOne(Rect q, std::uint64_t* bits) const {
    const float qx0 = q.x, qx1 = q.x + q.w, qy0 = q.y, qy1 = q.y + q.h;
    std::fill(bits, bits + words(), std::uint64_t{0});
    for (std::size_t i = 0; i < x0_.size(); ++i) {
        // The query first, as the overlap test has it: a NaN edge compares as it does there.
        const float ow = std::min(qx1, x1_[i]) - std::max(qx0, x0_[i]);
        const float oh = std::min(qy1, y1_[i]) - std::max(qy0, y0_[i]);
        bits[i / 64] |= static_cast<std::uint64_t>(ow > 0.0f && oh > 0.0f) << (i % 64);
    }
}

void RectEdges::meets(Rect q, std::uint64_t* bits) const {
#if defined(__SSE2__)
    // std::min(query, rect) is (rect < query ? rect : query), which is _mm_min_ps(rect,
    // query) lane by lane, NaNs included; likewise std::max and _mm_max_ps.
    const __m128 qx0 = _mm_set1_ps(q.x), qx1 = _mm_set1_ps(q.x + q.w);
    const __m128 qy0 = _mm_set1_ps(q.y), qy1 = _mm_set1_ps(q.y + q.h);
    const __m128 zero = _mm_setzero_ps();
    const std::size_t padded = x0_.size();
    for (std::size_t w = 0; w < words(); ++w) {
        // A word's bits gathered in a register; its last groups may be padding.
        std::uint64_t word = 0;
        const std::size_t end = std::min(padded, (w + 1) * 64);
        for (std::size_t i = w * 64; i < end; i += kLanes) {
            const __m128 ow = _mm_sub_ps(_mm_min_ps(_mm_loadu_ps(&x1_[i]), qx1),
                                         _mm_max_ps(_mm_loadu_ps(&x0_[i]), qx0));
            const __m128 oh = _mm_sub_ps(_mm_min_ps(_mm_loadu_ps(&y1_[i]), qy1),
                                         _mm_max_ps(_mm_loadu_ps(&y0_[i]), qy0));
            const __m128 both = _mm_and_ps(_mm_cmpgt_ps(ow, zero), _mm_cmpgt_ps(oh, zero));
            word |= static_cast<std::uint64_t>(_mm_movemask_ps(both)) << (i % 64);
        }
        bits[w] = word;
    }
#else
    meetsOneByOne(q, bits);
#endif
}

}  // namespace vantorum
