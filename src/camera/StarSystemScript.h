#pragma once
// A star system: a navigation target tapped from the galaxy view, and a trigger volume
// that tells the camera rig when the camera is inside it.

#include "platform/Behaviour.h"

namespace vantorum {

class GameObject;

class StarSystemScript : public Behaviour {
  public:
    GameObject* camaraSlot = nullptr;  // where the camera rests when showing this system
    int Key = 0;                       // the system's number, 1 to 6

    /// Glides the camera here, only from the galaxy view and not through a widget.
    void onTap() override;
    /// The main camera entering / leaving sets / clears the rig's currentSystem.
    void onTriggerEnter(GameObject& other) override;
    void onTriggerExit(GameObject& other) override;
};

}  // namespace vantorum
