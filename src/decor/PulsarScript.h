#pragma once
// Swings the two suns of a pulsar around its centre while they face the camera.

#include "platform/Behaviour.h"

namespace vantorum {

class GameObject;

class PulsarScript : public Behaviour {
  public:
    static constexpr float kDegreesPerSecond = 500.0f;
    GameObject* sun1 = nullptr;
    GameObject* sun2 = nullptr;

    void update(float dt) override;
};

}  // namespace vantorum
