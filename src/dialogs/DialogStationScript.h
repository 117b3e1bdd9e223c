#pragma once
// The station shuttles dialog: one upgrade row per shuttle of the planet the camera is at.

#include "platform/Behaviour.h"

namespace vantorum {

class GameObject;
class GuiScript;
class StationScript;
class TextLabel;

class DialogStationScript : public Behaviour {
  public:
    GuiScript* gui = nullptr;
    TextLabel* ship1_dataLabel = nullptr;
    TextLabel* ship1_buttonText = nullptr;
    TextLabel* ship2_dataLabel = nullptr;
    TextLabel* ship2_buttonText = nullptr;
    GameObject* ship2_lockImage = nullptr;
    GameObject* ship3_panel = nullptr;
    TextLabel* ship3_dataLabel = nullptr;
    TextLabel* ship3_buttonText = nullptr;
    GameObject* ahip3_lockImage = nullptr;
    GameObject* hint_Research = nullptr;

    /// Rebuilds every text, colour and visibility from the current station; without one
    /// everything stays as it was. Runs only while the panel is shown.
    void fixedUpdate(float dt) override;

    /// Buy the next level of shuttle 1, 2 or 3 of the current station.
    void Click_Upgrade1();
    void Click_Upgrade2();
    void Click_Upgrade3();
    void Click_Close();

  private:
    void refresh(StationScript& station);
    void upgrade(int shuttle);
};

}  // namespace vantorum
