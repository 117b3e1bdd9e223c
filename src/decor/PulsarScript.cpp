/*
 * Carries both suns around the object's position, then turns them toward the main camera.
 */
#include "decor/PulsarScript.h"

#include "camera/CamScript.h"
#include "platform/GameObject.h"

namespace vantorum {

void PulsarScript::update(float dt) {
    const Vec3 centre = gameObject()->position();
    if (sun1) sun1->rotateAround(centre, kWorldUp, dt * kDegreesPerSecond);
    if (sun2) sun2->rotateAround(centre, kWorldUp, dt * kDegreesPerSecond);
    GameObject* cam = CamScript::mainCameraObject(scene());
    // Without a camera the suns still orbit. Facing follows the orbit step, so it starts from
    // their new places.
    if (!cam) return;
    const Vec3 eye = cam->position();
    if (sun1) sun1->lookAt(eye, kWorldUp);
    if (sun2) sun2->lookAt(eye, kWorldUp);
}

}  // namespace vantorum
