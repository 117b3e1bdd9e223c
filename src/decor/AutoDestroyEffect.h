#pragma once
// Removes a particle effect's object once the effect has finished or lies more than
// 1000 units from the camera.

#include "platform/Behaviour.h"

namespace vantorum {

class ParticleEffect;

class AutoDestroyEffect : public Behaviour {
  public:
    static constexpr float kMaxDistance = 1000.0f;
    ParticleEffect* ps = nullptr;  // the effect on this object, taken at awake

    void awake() override;
    void update(float dt) override;
};

}  // namespace vantorum
