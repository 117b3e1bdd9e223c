#pragma once
// The intro screen: one gameplay hint, play and a sibling game's store page.

#include "platform/Behaviour.h"

namespace vantorum {

class TextLabel;

class IntroScript : public Behaviour {
  public:
    TextLabel* label_hint = nullptr;
    float timer = 2.0f;    // set to 1 at creation; read by nothing
    bool loading = false;  // read and written by nothing

    /// Chooses the hint: the research hint one time in three, else the asteroid hint.
    void awake() override;
    /// Hides this screen and asks for "GameScene".
    void Click_Play();
    /// Opens Tenebrel's store page.
    void Click_Store_Tenebrel();
};

}  // namespace vantorum
