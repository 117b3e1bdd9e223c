#pragma once
// Keeps a flat picture turned toward the main camera.

#include "platform/Behaviour.h"

namespace vantorum {

class Billboard : public Behaviour {
  public:
    void update(float dt) override;
};

}  // namespace vantorum
