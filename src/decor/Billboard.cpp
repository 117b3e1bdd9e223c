/*
 * Turns its object toward the main camera on each update, if there is one.
 */
#include "decor/Billboard.h"

#include "camera/CamScript.h"
#include "platform/GameObject.h"

namespace vantorum {

void Billboard::update(float /*dt*/) {
    GameObject* cam = CamScript::mainCameraObject(scene());
    if (!cam) return;
    gameObject()->lookAt(cam->position(), kWorldUp);
}

}  // namespace vantorum
