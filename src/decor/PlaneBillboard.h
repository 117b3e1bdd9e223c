#pragma once
// Turns a flat plane whose face points along its up axis toward the main camera.

#include "platform/Behaviour.h"

namespace vantorum {

class PlaneBillboard : public Behaviour {
  public:
    void update(float dt) override;
};

}  // namespace vantorum
