#pragma once
// The research dialog: the galaxy-wide mines, ships and engines technologies.

#include <cstdint>

#include "platform/Behaviour.h"

namespace vantorum {

class GuiScript;
class TextLabel;

class ResearchScript : public Behaviour {
  public:
    /// Mines research ends here; ships and engines have no last level.
    static constexpr int kTopMinesLevel = 9;

    GuiScript* gui = nullptr;
    TextLabel* mines_dataLabel = nullptr;
    TextLabel* mines_buttonText = nullptr;
    TextLabel* ships_dataLabel = nullptr;
    TextLabel* ships_buttonText = nullptr;
    TextLabel* engines_dataLabel = nullptr;
    TextLabel* engines_buttonText = nullptr;

    /// Price of research level `level`, the same for every technology: 2^(5 * level).
    double calcPrice(std::int64_t level) const;

    /// Rebuilds the six labels and three colours. Runs only while the panel is shown.
    void fixedUpdate(float dt) override;

    void Click_UpgradeMines();
    void Click_UpgradeShips();
    void Click_UpgradeEngines();
    void Click_Close();
};

}  // namespace vantorum
