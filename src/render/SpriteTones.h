#pragma once
// The tones the sprite painter derives from a picture's colour, shared with the layout check
// so it judges the colours the player sees.

#include <algorithm>

#include "platform/Math.h"

namespace vantorum::spritetones {

/// The round plate behind a rank stone: the opposite tone, so a dark stone shows on the
/// dark sky and a light one on a bright sun.
inline Color stonePlate(Color c) {
    const float lum = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    return lum < 0.5f ? Color{0.86f, 0.89f, 0.95f, 0.92f * c.a}
                      : Color{0.04f, 0.05f, 0.09f, 0.80f * c.a};
}

/// The padlock drawn on a wide lock's plate of colour `c`: lighter than the plate.
inline Color padlockOnPlate(Color c) {
    return {std::min(1.0f, c.r * 1.6f + 0.25f), std::min(1.0f, c.g * 1.6f + 0.25f),
            std::min(1.0f, c.b * 1.6f + 0.25f), 0.8f * c.a};
}

}  // namespace vantorum::spritetones
