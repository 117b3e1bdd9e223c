/*
 * Scales the turn by frame time: a full circle takes 720 seconds.
 */
#include "decor/PlanetRotation.h"

#include "platform/GameObject.h"

namespace vantorum {

void PlanetRotation::update(float dt) {
    GameObject* self = gameObject();
    self->rotateAround(self->position(), self->up(), dt * kDegreesPerSecond);
}

}  // namespace vantorum
