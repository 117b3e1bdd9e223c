#pragma once
// Truncation of a double toward zero into an int, held at the int bounds instead of the
// undefined behaviour of a plain cast.

#include <climits>
#include <cmath>

namespace vantorum {

/// x truncated toward zero; beyond the int range the nearest bound; NaN gives 0.
inline int wholePart(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return INT_MAX;
    if (x <= -2147483648.0) return INT_MIN;
    return static_cast<int>(x);
}

}  // namespace vantorum
