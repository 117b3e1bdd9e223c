#pragma once
// One cannon of the mothership: plays its shot sound in every frame in which its effect
// emits new particles.

#include "platform/Behaviour.h"

namespace vantorum {

class ParticleEffect;
class AudioSource;

class ConnonsScript : public Behaviour {
  public:
    ParticleEffect* sys = nullptr;      // the effect on this object, taken at awake
    AudioSource* sound_Fire = nullptr;  // the sound on this object, taken at awake
    int _numberOfParticles = 0;         // particle count seen in the previous frame

    void awake() override;
    void update(float dt) override;
};

}  // namespace vantorum
