#pragma once
// Sits on a dialog panel whose rows come and go (a slot bought later, a hint): every frame
// the shown rows are stacked from the top without gaps and the panel takes the height they
// need, so a hidden row (or a line without words) leaves no empty slot. Sideways, where rows stand
// in a grid of cells (their `wide` placements), the first `wideFlow` rows (or `wideRows`, when the
// grid reads in another order) fill the cells in order instead, and with `wideBottom` set the wide
// panel takes the height of the cells in use; with `wideSpanLast` a last cell alone in its line
// spans the line, so the grid shows no empty quarter. Upright, `minTop` keeps a tall panel's
// top that far below the canvas's top (the balance's lines stay clear of it).

#include <optional>
#include <vector>

#include "platform/Widgets.h"

#include "platform/Behaviour.h"

namespace vantorum {

class GameObject;

class DialogStack : public Behaviour {
  public:
    std::vector<GameObject*> rows;      // top to bottom, each placed by a top-anchored Widget
    float top = 0.0f;                   // reference pixels above the first row (the title)
    float gap = 0.0f;                   // between two shown rows
    float bottom = 0.0f;                // below the last row (the close button's room)
    std::size_t wideFlow = 0;           // leading rows whose sideways cells the shown ones fill
    std::vector<GameObject*> wideRows;  // the flowing rows in the grid's order, if not `rows`'
    float wideBottom = -1.0f;   // sideways, below the last cell in use; negative: fixed height
    bool wideSpanLast = false;  // sideways, a last cell alone in its line of two spans it
    float minTop = 0.0f;        // upright, reference pixels from the canvas's top

    /// Places the shown rows and sizes the panel around its centre.
    void update(float dt) override;
    /// The same, for callers that need the places before the next frame.
    void arrange();

  private:
    void flowWide();
    float lowestCentre(float height) const;  // the centre that puts the top at minTop
    std::vector<GameObject*> flowing() const;
    std::optional<float> centre_;                  // the panel's centre as built
    std::vector<float> heights_;                   // wordless rows' heights, kept for their words
    std::vector<std::optional<Placement>> cells_;  // the flowing rows' own cells, in order
};

}  // namespace vantorum
