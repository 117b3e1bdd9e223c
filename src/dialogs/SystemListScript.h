#pragma once
// The station list of one star system: a row per built station with its station and
// planet cargo; tapping a row flies the camera there and closes the dialogs.

#include "platform/Behaviour.h"

namespace vantorum {

class GameObject;
class StarSystemScript;
class StationScript;
class TextLabel;

class SystemListScript : public Behaviour {
  public:
    GameObject* button1 = nullptr;
    TextLabel* text_station1 = nullptr;
    TextLabel* text_planet1 = nullptr;
    GameObject* button2 = nullptr;
    TextLabel* text_station2 = nullptr;
    TextLabel* text_planet2 = nullptr;
    GameObject* button3 = nullptr;
    TextLabel* text_station3 = nullptr;
    TextLabel* text_planet3 = nullptr;
    GameObject* button4 = nullptr;
    TextLabel* text_station4 = nullptr;
    TextLabel* text_planet4 = nullptr;
    StarSystemScript* starSystem = nullptr;  // set in the scene
    StationScript* station1 = nullptr;       // found in start() from "Planet1".."Planet4"
    StationScript* station2 = nullptr;
    StationScript* station3 = nullptr;
    StationScript* station4 = nullptr;

    /// Binds the four stations from the star system's direct children (bind()).
    void start() override;
    /// Binds them once; the panel binds a list whose page has not been shown yet, so its
    /// stations count for the panel's words.
    void bind();
    /// Every frame while shown: rows of built stations appear with their cargo.
    void update(float dt) override;

    void Click_Station1();
    void Click_Station2();
    void Click_Station3();
    void Click_Station4();

  private:
    bool bound_ = false;
    void refreshRow(StationScript* station, GameObject* button, TextLabel* stationText,
                    TextLabel* planetText);
    void flyTo(StationScript* station);
};

}  // namespace vantorum
