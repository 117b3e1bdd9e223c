#pragma once
// Sits on the display's canvas: while the dialogs' backdrop is up and a panel over it would
// lie on one of the top bar's lines (a tall dialog, or any dialog on a short screen), the bar
// steps back, so no line of it shows cut in half; the backdrop's own balance line stays
// readable above the dialog. When no panel reaches the bar it shows again.

#include "platform/Behaviour.h"

namespace vantorum {

class GameObject;

class BarStepBack : public Behaviour {
  public:
    GameObject* bar = nullptr;       // the top bar: balance, idle rate, boost time
    GameObject* backdrop = nullptr;  // the dialogs' backdrop; the panels drawn after it count

    void update(float dt) override;

    /// Whether a shown panel drawn after the shown backdrop lies on a shown line of the bar,
    /// on a screen of this size.
    bool panelOnBar(float screenW, float screenH) const;
};

}  // namespace vantorum
