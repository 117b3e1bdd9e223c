#include "events/ConnonsScript.h"

#include "platform/Components.h"
#include "platform/GameObject.h"

namespace vantorum {

void ConnonsScript::awake() {
    sys = gameObject()->get<ParticleEffect>();
    sound_Fire = gameObject()->get<AudioSource>();
}

void ConnonsScript::update(float /*dt*/) {
    if (!sys) return;
    const int n = sys->particleCount();
    // New particles this frame mean a shot: one sound per emitting frame.
    if (n > _numberOfParticles && sound_Fire) sound_Fire->play();
    _numberOfParticles = n;
}

}  // namespace vantorum
