#pragma once
// Sits on the mining-station model and forwards its taps to the planet slot.

#include "platform/Behaviour.h"

namespace vantorum {

class StationScript;

class MiningStationScript : public Behaviour {
  public:
    StationScript* parent = nullptr;
    void onTap() override;
};

}  // namespace vantorum
