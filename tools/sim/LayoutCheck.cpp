/*
 * Checks a scene against the layout rules and supplies the colour arithmetic for contrast. One
 * Scan is shared by every rule group, and breaches gather in a single list.
 */
#include "LayoutCheck.h"

#include <algorithm>
#include <cmath>

#include "layout/Scan.h"

namespace vantorum::sim {

namespace {

// Undoes the sRGB curve, which is a straight line near black, because luminance must be summed
// from linear light.
float channel(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float luminance(Color c) {
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

}  // namespace

Color blendOver(Color top, Color below) {
    // Clamping keeps an alpha outside 0 to 1 from overshooting either colour.
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + below.r * (1.0f - a), top.g * a + below.g * (1.0f - a),
            top.b * a + below.b * (1.0f - a), 1.0f};
}

// Argument order doesn't matter: white and black give 1.05 / 0.05 = 21 either way.
float contrastRatio(Color a, Color b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::vector<LayoutViolation> checkLayout(const Scene& scene, const Platform& p,
                                         const LayoutRules& rules, const Projector& project) {
    std::vector<LayoutViolation> out;
    layout::Scan s(scene, p, rules, project, out);
    layout::targetRules(s);
    layout::textRules(s);
    layout::dialogRules(s);
    layout::worldLabelRules(s);
    layout::mapRules(s);
    layout::mapTagRules(s);
    layout::tagPanelRules(s);
    layout::displayHoleRules(s);
    layout::feedbackTagRules(s);
    layout::fightFrameRules(s);
    layout::mapFramingRules(s);
    layout::outcomeRules(s);
    layout::tagModelRules(s);
    return out;
}

}  // namespace vantorum::sim
