#pragma once
// Spins a planet about its own up axis, half a degree per second.

#include "platform/Behaviour.h"

namespace vantorum {

class PlanetRotation : public Behaviour {
  public:
    static constexpr float kDegreesPerSecond = 0.5f;
    void update(float dt) override;
};

}  // namespace vantorum
