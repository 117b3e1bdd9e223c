#pragma once
// The layout check: what a player's eye and finger need of a screen. On the scene as it
// stands, with the rectangles and text layout the front ends draw (state/LayoutFacts.h):
// tappable widgets do not overlap and are big enough, texts stay in their boxes and lines,
// are big enough, are not crossed by a picture and stand out from what is behind them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace vantorum {
class Scene;
struct Platform;
}  // namespace vantorum

namespace vantorum::sim {

struct LayoutRules {
    float minTargetDp = 48.0f;        // width and height of a tap target
    float minTextDp = 12.0f;          // em size of a text
    float minContrast = 4.5f;         // text against what is behind it
    float minIconContrast = 3.0f;     // a picture (stone, lock, star) against its ground
    int maxCaptionLines = 2;          // a button's caption
    float minClearanceDp = 8.0f;      // words to a toggle's switch or a control in their row
    float minEdgeClearanceDp = 4.0f;  // a caption to its own button's edges
    float maxThroughContrast = 1.1f;  // a text of the world seen through a dialog's panel
    // What is behind a text no picture covers: the 3D view's clear colour.
    Color sky{0.006f, 0.008f, 0.02f, 1.0f};
};

struct LayoutViolation {
    std::string where;  // the field's key (Class.field), or a keyed ancestor/object name
    std::string rule;   // overlap, target, world-target, text-box, lines, text-size,
                        // covered, contrast, icon-contrast, under-dialog, balance-line,
                        // clearance, hole
    std::string figures;
};

/// A world point's screen point (pixels, top-left origin), none when off the screen.
using Projector = std::function<std::optional<Vec2>(Vec3)>;

/// Every breach of the rules on the screen of `scene` (the platform's size and density).
/// With `project`, the star systems of the galaxy view and the planets of a star system's
/// view count as tap targets too.
std::vector<LayoutViolation> checkLayout(const Scene& scene, const Platform& platform,
                                         const LayoutRules& rules = {},
                                         const Projector& project = {});

/// WCAG contrast ratio of two opaque colours (1 to 21).
float contrastRatio(Color a, Color b);
/// `top` drawn over the opaque `below` with top's alpha.
Color blendOver(Color top, Color below);

}  // namespace vantorum::sim
