#pragma once
// Sits on the display and closes up the context buttons at a planet, which come and go
// with what the camera looks at: whenever the shown set changes, the rows that have a shown
// button take the row places from the bottom up, so a row without one leaves no empty band. Upright
// each button keeps its own place across; sideways, where the block stands in the lower right
// corner, a row is as wide as the widest shown row and its buttons share it, so a single
// button over a full row leaves no hole beside it.

#include <optional>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Widgets.h"

namespace vantorum {

class GameObject;

class ButtonBlock : public Behaviour {
  public:
    /// The rows, the bottom one first, each left to right; upright placed by widgets anchored
    /// at the bottom edge (their `offset` y), sideways by their `wide` placements anchored at
    /// the bottom right corner.
    std::vector<std::vector<GameObject*>> rows;
    /// The row places' centres: upright and sideways, reference pixels from the anchor (the
    /// bottom one first).
    std::vector<float> uprightY;
    std::vector<float> wideY;
    float wideRight = 0.0f;  // sideways, the block's right edge from the anchor
    float wideGap = 0.0f;    // sideways, between two buttons of a row

    /// Places the shown buttons for this frame.
    void update(float dt) override;
    /// The same, for callers that need the places before the next frame.
    void arrange();

  private:
    struct Built {
        GameObject* object;
        Placement upright;
        std::optional<Placement> wide;
    };
    std::vector<std::vector<Built>> built_;  // the placements as the builder stated them
    std::vector<bool> shown_;                // which buttons were shown when last arranged
    std::vector<bool> shownScratch_;
    bool arranged_ = false;
};

}  // namespace vantorum
