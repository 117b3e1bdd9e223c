#pragma once
// Sits on the display's canvas: while the dialogs' backdrop is up and a panel over it would
// lie on a line of the display (the top bar's balance, idle rate and boost time, the planet's
// name and rank), that part steps back, so no line of it shows cut in half; the backdrop's
// own balance line stays readable above the dialog. When no panel reaches it, it shows again.
// The display's buttons a panel lies on fade out instead (they stay shown and keep their
// place, so nothing that asks for them changes): no half button shows at a panel's edge.
// Under a panel without the backdrop (the cargo explanation) they also take no tap.

#include <vector>

#include "platform/Math.h"
#include "platform/Widgets.h"

#include "platform/Behaviour.h"

namespace vantorum {

class GameObject;
class TextLabel;

class BarStepBack : public Behaviour {
  public:
    std::vector<GameObject*> parts;     // each steps back on its own: a text, or a group of them
    GameObject* backdrop = nullptr;     // the dialogs' backdrop; the panels drawn after it count
    std::vector<GameObject*> controls;  // the display's buttons, each fading out on its own
    std::vector<GameObject*> overlays;  // panels up without the backdrop (the cargo
                                        // explanation): the buttons they lie on fade too
    TextLabel* idleSource = nullptr;    // the bar's idle-rate line...
    TextLabel* idleCopy = nullptr;      // ...and its copy above the backdrop, kept to its words

    void update(float dt) override;

    /// Whether a shown panel drawn after the shown backdrop lies on a line or picture of
    /// `part` (shown or stepped back), on a screen of this size.
    bool panelOn(const GameObject& part, float screenW, float screenH) const;

  private:
    // A colour a faded control drew with, and the opacity it had.
    struct Faded {
        Color* color;
        float alpha;
    };
    void fade(GameObject& control, std::vector<Faded>& faded);
    bool overlayOn(const GameObject& control, float screenW, float screenH) const;
    std::vector<std::vector<Faded>> faded_;  // per control; empty while it shows
    mutable std::vector<Rect> lines_;        // what a part or control shows, reused each frame
};

}  // namespace vantorum
