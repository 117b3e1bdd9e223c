#include "decor/PlaneBillboard.h"

#include <cstring>

#include "camera/CamScript.h"
#include "platform/GameObject.h"

namespace vantorum {

PlaneBillboard::Inputs PlaneBillboard::inputsNow(Vec3 eye) const {
    const GameObject* self = gameObject();
    Inputs in;
    in.eye = eye;
    in.at = self->position();
    if (const GameObject* parent = self->parent()) {
        in.parentAt = parent->position();
        in.parentTurn = parent->rotation();
        in.parentScale = parent->worldScale();
    }
    in.localAt = self->localPosition();
    in.localTurn = self->localRotation();
    return in;
}

void PlaneBillboard::update(float /*dt*/) {
    GameObject* cam = CamScript::mainCameraObject(scene());
    if (!cam) return;
    GameObject* self = gameObject();
    const Vec3 eye = cam->position();
    const Inputs before = inputsNow(eye);
    if (kept_ && std::memcmp(&before, &last_, sizeof before) == 0) return;
    self->lookAt(eye, kWorldUp);
    // A quarter turn about the right axis, negative in the right-handed sense, carries the
    // up axis onto the former forward axis: the plane's face then looks at the camera.
    self->rotateAround(self->position(), self->right(), -90.0f);
    // The turn reads the place but not the old rotation: when the place came out as it
    // went in, the same inputs give this answer again.
    last_ = inputsNow(eye);
    kept_ = std::memcmp(&last_.localAt, &before.localAt, sizeof before.localAt) == 0;
}

}  // namespace vantorum
