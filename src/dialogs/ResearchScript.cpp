/*
 * Prices, displays and sells three technologies whose levels live in the shared GalaxyState. Each
 * fixed update reads the levels and points, fills one UpgradeOffer per technology and lets
 * UpgradeRow write the texts and pick the colour. A click passes the level by reference to
 * buyNextLevel, which changes level and points together, and the next fixed update displays the
 * result. Display and purchase both take their price from calcPrice, so the two must keep using
 * the same level argument.
 */
#include "dialogs/ResearchScript.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "core/LevelMath.h"
#include "dialogs/UpgradeRow.h"
#include "platform/NumberText.h"
#include "platform/Services.h"

namespace vantorum {

namespace {

// Ships and engines research have no last level; their price grows out of reach.
constexpr int kNoLimit = std::numeric_limits<int>::max();

}  // namespace

// Each level costs 32 times the one before it: level 1 costs 32, level 2 costs 1024 and level 3
// costs 32768.
double ResearchScript::calcPrice(std::int64_t level) const {
    // Held first so that 5 * level cannot overflow; the power is exact or out of range.
    return powerOfTwo(5 * std::clamp<std::int64_t>(level, -(1LL << 40), 1LL << 40));
}

void ResearchScript::fixedUpdate(float) {
    const Culture culture = platform().culture();
    const GalaxyState& state = GalaxyState::of(*this);
    const int tm = state.technologyLevel_Mines;
    const int ts = state.technologyLevel_Ships;
    const int te = state.technologyLevel_Engines;

    UpgradeOffer mines;
    mines.price = calcPrice(nextLevel(tm));
    mines.data = "Level " + std::to_string(tm) +
                 "\nMax Mine Level: " + std::to_string(state.GetMaxMineLevel());
    mines.button = "Level " + std::to_string(nextLevel(tm)) + ": Max Mine Level " +
                   std::to_string(state.GetMaxMineLevel_Next()) + "\n  " +
                   numtext::n0(mines.price, culture);
    // At the top level the price and button text built above stay in the offer, but show() passes
    // them over once finalText is set.
    if (tm >= kTopMinesLevel) {
        mines.finalText = "MAX";
        mines.finalColor = kMaxWhite;
    }
    UpgradeRow{mines_dataLabel, mines_buttonText}.show(mines, state.points);

    UpgradeOffer ships;
    ships.price = calcPrice(nextLevel(ts));
    ships.data = "Level " + std::to_string(ts) +
                 "\nMax Ship Level: " + std::to_string(state.GetMaxShipLevel());
    ships.button = "Level " + std::to_string(nextLevel(ts)) + ": Max Ship Level " +
                   std::to_string(state.GetMaxShipLevel_Next()) + "\n  " +
                   numtext::n0(ships.price, culture);
    UpgradeRow{ships_dataLabel, ships_buttonText}.show(ships, state.points);

    // The bonus is worked out in single precision, as the multiplier itself.
    const float bonus = (state.GetSpeedMultiplier() - 1.0f) * 100.0f;
    // A multiplier of 1.25 gives (1.25 - 1) * 100, shown as +25%.
    const float nextBonus = (state.GetSpeedMultiplier_Next() - 1.0f) * 100.0f;
    UpgradeOffer engines;
    engines.price = calcPrice(nextLevel(te));
    engines.data = "Level " + std::to_string(te) + "\nSpeed: +" + numtext::f0(bonus, culture) + "%";
    engines.button = "Level " + std::to_string(nextLevel(te)) + ": Speed +" +
                     numtext::f0(nextBonus, culture) + "%\n  " +
                     numtext::n0(engines.price, culture);
    UpgradeRow{engines_dataLabel, engines_buttonText}.show(engines, state.points);
}

void ResearchScript::Click_UpgradeMines() {
    // This must stay a reference: buyNextLevel raises the stored level through it.
    int& level = GalaxyState::of(*this).technologyLevel_Mines;
    if (level >= kTopMinesLevel) return;
    buyNextLevel(scene(), level, calcPrice(nextLevel(level)), kTopMinesLevel, gui);
}

void ResearchScript::Click_UpgradeShips() {
    int& level = GalaxyState::of(*this).technologyLevel_Ships;
    // Even without a last level the limit has a use: at the largest int buyNextLevel refuses, so
    // its increment cannot overflow.
    buyNextLevel(scene(), level, calcPrice(nextLevel(level)), kNoLimit, gui);
}

void ResearchScript::Click_UpgradeEngines() {
    int& level = GalaxyState::of(*this).technologyLevel_Engines;
    buyNextLevel(scene(), level, calcPrice(nextLevel(level)), kNoLimit, gui);
}

void ResearchScript::Click_Close() {
    closeDialog(gui);
}

}  // namespace vantorum
