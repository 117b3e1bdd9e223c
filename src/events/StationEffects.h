#pragma once
// Shows a station's state on its model: decorations by development level, fire, party
// fireworks and two lights blinking in turn each half second.

#include "platform/Behaviour.h"

namespace vantorum {

class GameObject;
class StationScript;

class StationEffects : public Behaviour {
  public:
    StationScript* station = nullptr;  // may be missing
    GameObject* effect1 = nullptr;     // development level above 5
    GameObject* effect2 = nullptr;     // above 10
    GameObject* effect3 = nullptr;     // above 18
    GameObject* effect4 = nullptr;     // above 25
    GameObject* light1 = nullptr;      // first half of each second
    GameObject* light2 = nullptr;      // second half of each second
    GameObject* station_fire = nullptr;
    GameObject* fireworks = nullptr;
    float timer = 1.0f;  // blink cycle, counting down from 1 to 0

    void update(float dt) override;
};

}  // namespace vantorum
