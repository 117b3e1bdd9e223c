#pragma once
// Screen markers drawn on the GUI pass over world objects (the mothership, collector ships),
// and the projection of a world point to the screen that they rest on.

#include <string>

#include "platform/Math.h"

namespace vantorum {

class Scene;
struct Platform;

/// The main camera's screen point of `world` in pixels (top-left origin), or false when the
/// point is behind the camera or there is no main camera.
bool screenPointOf(const Scene& scene, const Platform& platform, Vec3 world, Vec2& out);

/// Draws `texture` as a square of side 2a, centred horizontally on the main camera's screen
/// point of `world`, its lower edge on that point. Nothing when the point is behind the
/// camera or there is no main camera.
void drawScreenMarker(const Scene& scene, Platform& platform, Vec3 world,
                      const std::string& texture, float a);

}  // namespace vantorum
