#pragma once
// Which framebuffer pixels a frame's 3D draws may touch, so that the depth buffer is
// cleared only there: on a software rasteriser a full-screen clear costs as much as a
// layer, while the models and sprites of a view cover a small part of the screen.
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "render/Mesh.h"

namespace vantorum {

/// A rectangle of whole framebuffer pixels (rows counted from the top): columns x0..x1-1,
/// rows y0..y1-1. Empty when x1 <= x0 or y1 <= y0.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

/// Every pixel of a `fbW` x `fbH` framebuffer that the box `lo`..`hi` under `clip`
/// (projection times view times model) may cover, with a pixel to spare on each side and
/// clipped to the framebuffer; empty when the box is wholly off screen or behind the
/// camera. A box across the camera's plane reaches far (its part in front is projected).
PixelRect screenBounds(const glm::mat4& clip, Vec3 lo, Vec3 hi, int fbW, int fbH);

/// The pixels of `rects` as rectangles that do not overlap, each pixel in exactly one (rows
/// of bands, a band joined to the one above when their columns are the same). `out` is
/// overwritten; its storage is reused.
void disjointUnion(const std::vector<PixelRect>& rects, std::vector<PixelRect>& out);

/// The indices of the `stars` (drawn as points at `clip` times their direction, at the far
/// plane) whose point of `pixelScale` times their size may touch a `fbW` x `fbH`
/// framebuffer, with a few pixels to spare; the others are behind the camera or beside the
/// screen. `out` is overwritten; its storage is reused.
void starsInView(const std::vector<StarVertex>& stars, const glm::mat4& clip, float pixelScale,
                 int fbW, int fbH, std::vector<std::uint16_t>& out);

/// Whether the ball at `farCentre` of `farRadius` lies wholly behind the ball at `centre` of
/// `radius` (both in view space, the camera at the origin): every ray from the camera through
/// the far ball meets the near one first, so a depth test leaves nothing of it.
bool hiddenBehindBall(Vec3 centre, float radius, Vec3 farCentre, float farRadius);

}  // namespace vantorum
