#pragma once
// Sits on the station-list panel: each star system's list is shown exactly while its star
// system is available (the galaxy shows a star system's object once it unlocks).

#include <vector>

#include "platform/Behaviour.h"

namespace vantorum {

class SystemListScript;

class SystemListPanel : public Behaviour {
  public:
    std::vector<SystemListScript*> lists;  // one per star system, set in the scene

    /// Every frame while the panel is shown, before the lists below it refresh.
    void update(float dt) override;
};

}  // namespace vantorum
