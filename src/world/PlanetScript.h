#pragma once
// Sits on the planet model and forwards its taps to the planet slot.

#include "platform/Behaviour.h"

namespace vantorum {

class StationScript;

class PlanetScript : public Behaviour {
  public:
    StationScript* parent = nullptr;
    void onTap() override;
};

}  // namespace vantorum
