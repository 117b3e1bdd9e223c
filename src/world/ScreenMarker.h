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

/// The same projection taken once for many points under an unchanged camera and screen.
class ScreenProjection {
  public:
    /// Takes the main camera's view and projection now; false (and no points) without one.
    bool take(const Scene& scene, const Platform& platform);
    /// As screenPointOf for the camera and screen taken.
    bool pointOf(Vec3 world, Vec2& out) const;
    /// Whether `other` took the same camera and screen, bit for bit: every point comes out
    /// the same.
    bool sameAs(const ScreenProjection& other) const;

  private:
    glm::mat4 view_{1.0f}, projection_{1.0f};
    float w_ = 0.0f, h_ = 0.0f;
    bool taken_ = false;
};

/// Draws `texture` as a square of side 2a, centred horizontally on the main camera's screen
/// point of `world`, its lower edge on that point. Nothing when the point is behind the
/// camera or there is no main camera.
void drawScreenMarker(const Scene& scene, Platform& platform, Vec3 world,
                      const std::string& texture, float a);

}  // namespace vantorum
