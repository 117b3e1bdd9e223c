/*
 * Reaches the scene and platform through the owning object, so a behaviour must be attached first.
 */
#include "platform/Behaviour.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace vantorum {

Scene& Behaviour::scene() const {
    return gameObject()->scene();
}

Platform& Behaviour::platform() const {
    return gameObject()->scene().platform();
}

}  // namespace vantorum
