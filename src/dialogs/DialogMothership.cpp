/*
 * Shows the mothership's ships and guns as upgrade offers and passes clicks on to buyNextLevel().
 * The fixed tick reads the levels and the balance afresh, so a purchase shows up at the next tick.
 * A click works out its price again from the level held at that moment, with the same formula the
 * tick uses for the button. Ships are limited by ships research, guns by their own top level.
 */
#include "dialogs/DialogMothership.h"

#include <string>

#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "core/LevelMath.h"
#include "dialogs/UpgradeRow.h"
#include "platform/NumberText.h"
#include "platform/Services.h"
#include "world/MothershipScript.h"

namespace vantorum {

namespace {

// Returns a reference, so that a purchase changes the mothership's own field. Any number other
// than 1 or 2 selects the third ship.
int& shipLevel(MothershipScript& m, int ship) {
    return ship == 1 ? m.transportLevel1 : ship == 2 ? m.transportLevel2 : m.transportLevel3;
}

}  // namespace

void DialogMothership::fixedUpdate(float) {
    if (!mothership) return;
    MothershipScript& ms = *mothership;
    const Culture culture = platform().culture();
    const GalaxyState& state = GalaxyState::of(*this);
    const int limit = state.GetMaxShipLevel();
    // The slot number is ignored because the three ships share one price and one cargo formula.
    auto offerFor = [&](int, int level) {
        UpgradeOffer o;
        o.price = MothershipScript::calcTransportPrice(nextLevel(level));
        // At ships research 2 the limit is 6: level 5 can still rise, level 6 is at the limit. A
        // level above the limit, as a save may hold, counts as at it too.
        o.atLimit = level >= limit;
        o.data = "Level " + std::to_string(level) +
                 "\nCAP: " + numtext::n0(MothershipScript::calcCargo(level), culture);
        // The button's capacity has no group separator, unlike the data label's.
        o.button = "Level " + std::to_string(nextLevel(level)) + ": CAP " +
                   numtext::f0(MothershipScript::calcCargo(nextLevel(level)), culture) + "\n★  " +
                   numtext::n0(o.price, culture);
        return o;
    };
    refreshSlotRows(
        {ship1_dataLabel, ship1_buttonText}, {ship2_dataLabel, ship2_buttonText, ship2_lockImage},
        {ship3_dataLabel, ship3_buttonText, ahip3_lockImage, ship3_panel}, ms.transportLevel1,
        ms.transportLevel2, ms.transportLevel3, state.points, offerFor);

    const int guns = ms.gunsLevel;
    UpgradeOffer g;
    g.data = "Level " + std::to_string(guns) +
             "\nChance: " + std::to_string(MothershipScript::calcGunChangce(guns)) + "%";
    // At the top there is no next level to price, so only the closing text and its colour are set.
    if (guns >= kTopGunsLevel) {
        g.finalText = "-";
        g.finalColor = kDoneGray;
    } else {
        g.price = MothershipScript::calcGunPrice(nextLevel(guns));
        g.button = "Level " + std::to_string(nextLevel(guns)) + ": Chance " +
                   std::to_string(MothershipScript::calcGunChangce(nextLevel(guns))) + "%\n★  " +
                   numtext::n0(g.price, culture);
    }
    UpgradeRow{guns_dataLabel, guns_buttonText}.show(g, state.points);

    // The guns have their own top level and never send the player to research.
    showResearchHint(hint_Research, ms.transportLevel1, ms.transportLevel2, ms.transportLevel3,
                     limit);
}

void DialogMothership::upgrade(int ship) {
    if (!mothership) return;
    int& level = shipLevel(*mothership, ship);
    buyNextLevel(scene(), level, MothershipScript::calcTransportPrice(nextLevel(level)),
                 GalaxyState::of(*this).GetMaxShipLevel(), gui);
}

void DialogMothership::Click_Upgrade1() {
    upgrade(1);
}
void DialogMothership::Click_Upgrade2() {
    upgrade(2);
}
void DialogMothership::Click_Upgrade3() {
    upgrade(3);
}

void DialogMothership::Click_UpgradeGuns() {
    if (!mothership) return;
    int& guns = mothership->gunsLevel;
    // Leaves before a price for a level past the top is worked out.
    if (guns >= kTopGunsLevel) return;
    // The fixed top level stands where the ships pass their research limit.
    buyNextLevel(scene(), guns, MothershipScript::calcGunPrice(nextLevel(guns)), kTopGunsLevel,
                 gui);
}

void DialogMothership::Click_Close() {
    closeDialog(gui);
}

}  // namespace vantorum
