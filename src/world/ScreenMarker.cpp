#include "world/ScreenMarker.h"

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace vantorum {

void drawScreenMarker(const Scene& scene, Platform& platform, Vec3 world,
                      const std::string& texture, float a) {
    GameObject* camObject = view::mainCamera(scene);
    if (!camObject) return;
    const Camera* cam = camObject->get<Camera>();
    if (!cam) return;
    const float w = platform.screenWidth;
    const float h = platform.screenHeight;
    const glm::vec4 eye = view::viewMatrix(*camObject) * glm::vec4(world, 1.0f);
    const float depth = -eye.z;
    if (depth < 0.0f) return;
    const glm::vec4 clip = view::projection(*cam, w, h) * eye;
    // Exactly in the camera's plane the point has no screen position.
    if (clip.w == 0.0f) return;
    const float x = (clip.x / clip.w * 0.5f + 0.5f) * w;
    const float y = (clip.y / clip.w * 0.5f + 0.5f) * h;
    platform.drawTexture(Rect{x - a, h - y - 2.0f * a, 2.0f * a, 2.0f * a}, texture);
}

}  // namespace vantorum
