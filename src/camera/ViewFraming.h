#pragma once
// The framing of a map view (the galaxy, a star system) for the screen's shape: a zoom and a
// shift applied after the projection (Camera::lensZoom, lensShift) so that the view's targets
// use the screen's free part, clear of the display's buttons and bars, each finger-wide area
// clear of the others. The camera's own place and angle stay as the scene sets them.

#include <vector>

#include "platform/Math.h"
#include "platform/Widgets.h"

namespace vantorum {

struct FramingTarget {
    Vec2 point;    // screen pixels (top-left origin) seen without a lens
    float radius;  // pixels around it that must stay free (its tap area)
};

struct Framing {
    float screenW = 0.0f, screenH = 0.0f;
    std::vector<FramingTarget> targets;
    /// Points that belong to the view without an area of their own (a star system's sun, a
    /// locked star system): they stay on the screen, outside the obstacles.
    std::vector<Vec2> anchors;
    /// Pixels around each anchor kept on the screen with it (a sun's disc); none: 0.
    std::vector<float> anchorRadii;
    /// The area of the screen the view's middle is brought to; empty: the whole screen.
    Rect free{};
    /// The display's buttons and bars, in pixels.
    std::vector<Rect> obstacles;
    /// Pixels every target keeps from the screen's edges.
    float edge = 0.0f;
    /// Pixels beside the outermost targets, left and right, kept on the screen for their tags.
    float sideRoom = 0.0f;
    /// When the view as composed is already clear, it stays as it is.
    bool keepIfClear = false;
    float minZoom = 0.6f, maxZoom = 2.4f;
};

struct LensSetting {
    float zoom = 1.0f;
    Vec2 shift{0.0f, 0.0f};  // half screens, x right, y up (as Camera::lensShift)
};

/// The lens for `f`: upright-like keeping (`keepIfClear`) returns no lens where nothing is
/// covered, else the smallest change that clears everything; otherwise the largest zoom at
/// which every target stays clear, placed where it keeps furthest from what it must avoid.
/// Where no setting clears everything, the one that breaks the fewest rules.
LensSetting frameView(const Framing& f);

/// How many of `f`'s rules the targets seen through `lens` break (0: all clear); `room`,
/// when given, receives the smallest clearance in pixels left to any obstacle or edge.
int framingFaults(const Framing& f, const LensSetting& lens, bool withSideRoom = true,
                  float* room = nullptr);

/// Where `point` (screen pixels, no lens) lands through `lens` on a screen of this size.
Vec2 throughLens(Vec2 point, const LensSetting& lens, float screenW, float screenH);

}  // namespace vantorum
