#include "dialogs/ResearchScript.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/GalaxyScript.h"
#include "dialogs/UpgradeRow.h"
#include "platform/NumberText.h"
#include "platform/Services.h"

namespace vantorum {

namespace {

// Ships and engines research have no last level; their price grows out of reach.
constexpr int kNoLimit = std::numeric_limits<int>::max();

}  // namespace

double ResearchScript::calcPrice(int level) const {
    // ldexp builds the power of two exactly; beyond the double range it is infinite.
    long long exponent = 5LL * level;
    exponent = std::clamp(exponent, -2000LL, 2000LL);
    return std::ldexp(1.0, static_cast<int>(exponent));
}

void ResearchScript::fixedUpdate(float) {
    const Culture culture = platform().culture();
    const int tm = GalaxyScript::technologyLevel_Mines;
    const int ts = GalaxyScript::technologyLevel_Ships;
    const int te = GalaxyScript::technologyLevel_Engines;

    UpgradeOffer mines;
    mines.price = calcPrice(tm + 1);
    mines.data = "Level " + std::to_string(tm) +
                 "\nMax Mine Level: " + std::to_string(GalaxyScript::GetMaxMineLevel());
    mines.button = "Level " + std::to_string(tm + 1) + ": Max Mine Level " +
                   std::to_string(GalaxyScript::GetMaxMineLevel_Next()) + "\n  " +
                   numtext::n0(mines.price, culture);
    if (tm >= kTopMinesLevel) {
        mines.finalText = "MAX";
        mines.finalColor = kMaxWhite;
    }
    UpgradeRow{mines_dataLabel, mines_buttonText}.show(mines);

    UpgradeOffer ships;
    ships.price = calcPrice(ts + 1);
    ships.data = "Level " + std::to_string(ts) +
                 "\nMax Ship Level: " + std::to_string(GalaxyScript::GetMaxShipLevel());
    ships.button = "Level " + std::to_string(ts + 1) + ": Max Ship Level " +
                   std::to_string(GalaxyScript::GetMaxShipLevel_Next()) + "\n  " +
                   numtext::n0(ships.price, culture);
    UpgradeRow{ships_dataLabel, ships_buttonText}.show(ships);

    // The bonus is worked out in single precision, as the multiplier itself.
    const float bonus = (GalaxyScript::GetSpeedMultiplier() - 1.0f) * 100.0f;
    const float nextBonus = (GalaxyScript::GetSpeedMultiplier_Next() - 1.0f) * 100.0f;
    UpgradeOffer engines;
    engines.price = calcPrice(te + 1);
    engines.data = "Level " + std::to_string(te) + "\nSpeed: +" + numtext::f0(bonus, culture) + "%";
    engines.button = "Level " + std::to_string(te + 1) + ": Speed +" +
                     numtext::f0(nextBonus, culture) + "%\n  " +
                     numtext::n0(engines.price, culture);
    UpgradeRow{engines_dataLabel, engines_buttonText}.show(engines);
}

void ResearchScript::Click_UpgradeMines() {
    int& level = GalaxyScript::technologyLevel_Mines;
    if (level >= kTopMinesLevel) return;
    buyNextLevel(level, calcPrice(level + 1), kTopMinesLevel, gui);
}

void ResearchScript::Click_UpgradeShips() {
    int& level = GalaxyScript::technologyLevel_Ships;
    buyNextLevel(level, calcPrice(level + 1), kNoLimit, gui);
}

void ResearchScript::Click_UpgradeEngines() {
    int& level = GalaxyScript::technologyLevel_Engines;
    buyNextLevel(level, calcPrice(level + 1), kNoLimit, gui);
}

void ResearchScript::Click_Close() {
    closeDialog(gui);
}

}  // namespace vantorum
