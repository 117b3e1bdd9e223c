/*
 * Works out where a finger can hit an object on the screen, treating the object as a sphere.
 * tapAreaOf takes its position through the camera's view and projection to a pixel position, and
 * projectedRadius supplies the size. The result is written only after every check has passed, so a
 * false return leaves the caller's TapArea as it was.
 */
#include "platform/TapArea.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/Services.h"

namespace vantorum {

float projectedRadius(float radius, float distance, float screenH, float fovYDegrees) {
    // The sphere's outline seen from `distance`: the tangent of its angular radius over
    // the tangent of half the field of view, in half screen heights.
    const float tanHalf = std::tan(glm::radians(fovYDegrees) * 0.5f);
    if (radius <= 0.0f || tanHalf <= 0.0f) return 0.0f;
    const float d2 = distance * distance - radius * radius;
    if (d2 <= 0.0f) return std::numeric_limits<float>::max();  // the camera is inside
    // A radius of 3 seen from 5 gives 3 / 4 = 0.75; at 90 degrees on 1920 pixels that is 0.75 *
    // 960 = 720.
    return radius / std::sqrt(d2) / tanHalf * screenH * 0.5f;
}

bool tapAreaOf(const Tappable& t, const GameObject& camera, const Platform& p, TapArea& out) {
    const GameObject* o = t.gameObject();
    const Camera* cam = camera.get<Camera>();
    if (!o || !cam) return false;
    const float w = p.screenWidth, h = p.screenHeight;
    if (w <= 0.0f || h <= 0.0f) return false;
    const Vec3 world = o->position();
    const glm::vec4 eye = view::viewMatrix(camera) * glm::vec4(world, 1.0f);
    const float depth = -eye.z;
    if (depth <= 0.0f) return false;
    const glm::vec4 clip = view::projection(*cam, w, h) * eye;
    if (clip.w == 0.0f) return false;
    // Clip y grows upwards and screen y downwards, hence the flip: y / w = 0.5 on a 1920-pixel
    // screen gives 1920 - 1440 = 480.
    out.centre = Vec2{(clip.x / clip.w * 0.5f + 0.5f) * w, h - (clip.y / clip.w * 0.5f + 0.5f) * h};
    out.depth = depth;
    const float r = projectedRadius(t.radius * o->worldScale(), distance(world, camera.position()),
                                    h, view::verticalFov(*cam, w / h)) *
                    cam->lensZoom;
    out.radius = std::max(r, t.minRadiusDp * p.screenDensity);
    return true;
}

}  // namespace vantorum
