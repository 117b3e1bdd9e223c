#pragma once
// The planet mines dialog: one upgrade row per mine of the planet the camera is at.

#include "platform/Behaviour.h"

namespace vantorum {

class GameObject;
class GuiScript;
class StationScript;
class TextLabel;

class DialogPlanetScript : public Behaviour {
  public:
    /// The highest mine level there is; the button says "MAX" from here on, whatever the limit.
    static constexpr int kTopMineLevel = 27;

    GuiScript* gui = nullptr;
    TextLabel* mine1_dataLabel = nullptr;
    TextLabel* mine1_buttonText = nullptr;
    TextLabel* mine2_dataLabel = nullptr;
    TextLabel* mine2_buttonText = nullptr;
    GameObject* mine2_lockImage = nullptr;
    GameObject* mine3_panel = nullptr;
    TextLabel* mine3_dataLabel = nullptr;
    TextLabel* mine3_buttonText = nullptr;
    GameObject* mine3_lockImage = nullptr;
    GameObject* hint_Research = nullptr;

    /// Rebuilds every text, colour and visibility from the current station; without one
    /// everything stays as it was. Runs only while the panel is shown.
    void fixedUpdate(float dt) override;

    /// Buy the next level of mine 1, 2 or 3 of the current station.
    void Click_Upgrade1();
    void Click_Upgrade2();
    void Click_Upgrade3();
    void Click_Close();

  private:
    void refresh(StationScript& station);
    void upgrade(int mine);
};

}  // namespace vantorum
