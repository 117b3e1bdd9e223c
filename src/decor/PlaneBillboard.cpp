#include "decor/PlaneBillboard.h"

#include "camera/CamScript.h"
#include "platform/GameObject.h"

namespace vantorum {

void PlaneBillboard::update(float /*dt*/) {
    GameObject* cam = CamScript::mainCameraObject(scene());
    if (!cam) return;
    GameObject* self = gameObject();
    self->lookAt(cam->position(), kWorldUp);
    // A quarter turn about the right axis, negative in the right-handed sense, carries the
    // up axis onto the former forward axis: the plane's face then looks at the camera.
    self->rotateAround(self->position(), self->right(), -90.0f);
}

}  // namespace vantorum
