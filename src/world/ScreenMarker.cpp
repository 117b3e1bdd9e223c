/*
 * Turns world points into pixel positions with the main camera's view and projection matrices,
 * taken once and then applied to point after point. A take has to succeed before pointOf gives
 * anything; screenPointOf does both steps for a single point, and drawScreenMarker places a
 * texture by the result.
 */
#include "world/ScreenMarker.h"

#include <cstring>

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace vantorum {

bool screenPointOf(const Scene& scene, const Platform& platform, Vec3 world, Vec2& out) {
    ScreenProjection p;
    return p.take(scene, platform) && p.pointOf(world, out);
}

bool ScreenProjection::take(const Scene& scene, const Platform& platform) {
    // Cleared first, so that a take that fails leaves no points from an earlier camera.
    taken_ = false;
    GameObject* camObject = view::mainCamera(scene);
    if (!camObject) return false;
    const Camera* cam = camObject->get<Camera>();
    if (!cam) return false;
    w_ = platform.screenWidth;
    h_ = platform.screenHeight;
    view_ = view::viewMatrix(*camObject);
    projection_ = view::projection(*cam, w_, h_);
    taken_ = true;
    return true;
}

bool ScreenProjection::pointOf(Vec3 world, Vec2& out) const {
    if (!taken_) return false;
    const glm::vec4 eye = view_ * glm::vec4(world, 1.0f);
    const float depth = -eye.z;
    if (depth < 0.0f) return false;
    const glm::vec4 clip = projection_ * eye;
    // Exactly in the camera's plane the point has no screen position.
    if (clip.w == 0.0f) return false;
    // The division gives -1 to 1 across the screen, and y is flipped because it grows upwards
    // there: (0.5, 0.5) on an 800 by 600 screen becomes (600, 150).
    out = Vec2{(clip.x / clip.w * 0.5f + 0.5f) * w_, h_ - (clip.y / clip.w * 0.5f + 0.5f) * h_};
    return true;
}

bool ScreenProjection::sameAs(const ScreenProjection& other) const {
    // Bits, not values: the same bits give the same points, NaNs included; -0 is not 0.
    return taken_ == other.taken_ && std::memcmp(&view_, &other.view_, sizeof view_) == 0 &&
           std::memcmp(&projection_, &other.projection_, sizeof projection_) == 0 &&
           std::memcmp(&w_, &other.w_, sizeof w_) == 0 &&
           std::memcmp(&h_, &other.h_, sizeof h_) == 0;
}

void drawScreenMarker(const Scene& scene, Platform& platform, Vec3 world,
                      const std::string& texture, float a) {
    Vec2 p;
    if (!screenPointOf(scene, platform, world, p)) return;
    platform.drawTexture(Rect{p.x - a, p.y - 2.0f * a, 2.0f * a, 2.0f * a}, texture);
}

}  // namespace vantorum
