#pragma once
// Sits on the station-list panel: each star system's list is shown exactly while its star
// system is available (the galaxy shows a star system's object once it unlocks), and a
// word stands in for the rows while there is no station at all.

#include <vector>

#include "platform/Behaviour.h"

namespace vantorum {

class GameObject;
class SystemListScript;

class SystemListPanel : public Behaviour {
  public:
    std::vector<SystemListScript*> lists;  // one per star system, set in the scene
    GameObject* label_empty = nullptr;     // a word for the list while no station exists

    /// Every frame while the panel is shown, before the lists below it refresh; shows
    /// label_empty exactly while none of the listed planets has a station.
    void update(float dt) override;
};

}  // namespace vantorum
