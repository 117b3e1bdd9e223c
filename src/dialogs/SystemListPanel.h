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
    std::vector<GameObject*> noStation;    // per list: a word while its system has none

    /// Every frame while the panel is shown, before the lists below it refresh; shows
    /// label_empty exactly while none of the listed planets has a station, and otherwise
    /// each open star system's noStation word while it has none.
    void update(float dt) override;
};

}  // namespace vantorum
