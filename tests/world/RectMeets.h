#pragma once
// The cargo tags' search counts two rects as meeting by a positive overlap on both axes:
// the plain answer the rect lists' tests hold theirs against.

#include <algorithm>

#include "platform/Widgets.h"

namespace vantorum::testing {

inline bool meets(Rect a, Rect b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0.0f && h > 0.0f;
}

}  // namespace vantorum::testing
