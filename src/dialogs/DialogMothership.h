#pragma once
// The mothership dialog: its three collector ships as upgrade rows and its gun level.

#include "platform/Behaviour.h"

namespace vantorum {

class GameObject;
class GuiScript;
class MothershipScript;
class TextLabel;

class DialogMothership : public Behaviour {
  public:
    /// The guns stop here; their button then reads "-".
    static constexpr int kTopGunsLevel = 10;

    MothershipScript* mothership = nullptr;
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
    TextLabel* guns_dataLabel = nullptr;
    TextLabel* guns_buttonText = nullptr;
    GameObject* hint_Research = nullptr;

    /// Rebuilds every text, colour and visibility from the mothership. Runs only while the
    /// panel is shown.
    void fixedUpdate(float dt) override;

    /// Buy the next level of collector ship 1, 2 or 3.
    void Click_Upgrade1();
    void Click_Upgrade2();
    void Click_Upgrade3();
    /// Buys the next gun level; the guns stop at level 10.
    void Click_UpgradeGuns();
    void Click_Close();

  private:
    void upgrade(int ship);
};

}  // namespace vantorum
