#pragma once
// Sits on the display's canvas: while the dialogs' backdrop is up and a panel over it would
// lie on a line of the display (the top bar's balance, idle rate and boost time, the planet's
// name and rank), that part steps back, so no line of it shows cut in half; the backdrop's
// own balance line stays readable above the dialog. When no panel reaches it, it shows again.

#include <vector>

#include "platform/Behaviour.h"

namespace vantorum {

class GameObject;

class BarStepBack : public Behaviour {
  public:
    std::vector<GameObject*> parts;  // each steps back on its own: a text, or a group of them
    GameObject* backdrop = nullptr;  // the dialogs' backdrop; the panels drawn after it count

    void update(float dt) override;

    /// Whether a shown panel drawn after the shown backdrop lies on a line or picture of
    /// `part` (shown or stepped back), on a screen of this size.
    bool panelOn(const GameObject& part, float screenW, float screenH) const;
};

}  // namespace vantorum
