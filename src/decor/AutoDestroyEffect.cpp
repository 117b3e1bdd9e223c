/*
 * Destroys its object when the particle effect is over or the main camera is too far away.
 */
#include "decor/AutoDestroyEffect.h"

#include "camera/CamScript.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace vantorum {

void AutoDestroyEffect::awake() {
    ps = gameObject()->get<ParticleEffect>();
}

void AutoDestroyEffect::update(float /*dt*/) {
    if (!ps) return;
    GameObject* self = gameObject();
    // An object already due for destruction is not handed to the scene again.
    if (self->pendingDestroy()) return;
    bool tooFar = false;
    // Without a main camera only the effect's end counts.
    if (GameObject* cam = CamScript::mainCameraObject(scene()))
        tooFar = distance(cam->position(), self->position()) > kMaxDistance;
    if (!ps->isAlive() || tooFar) scene().destroy(self);
}

}  // namespace vantorum
