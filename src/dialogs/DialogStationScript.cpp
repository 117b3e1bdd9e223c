/*
 * Shows the shuttles of the camera's current station as upgrade offers and passes clicks on to
 * buyNextLevel(). The fixed tick refreshes the rows from the station's levels, the balance and the
 * ships research limit. A click finds the station again and prices the next level from its present
 * value, not from the text on the button.
 */
#include "dialogs/DialogStationScript.h"

#include <string>

#include "camera/CamScript.h"
#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "core/LevelMath.h"
#include "dialogs/UpgradeRow.h"
#include "platform/NumberText.h"
#include "platform/Services.h"
#include "world/StationScript.h"

namespace vantorum {

namespace {

// Goes through the scene's camera rig; null if there is no rig or it has no current station.
StationScript* currentStation(Scene& scene) {
    const CamScript* cam = GalaxyState::of(scene).cam;
    return cam ? cam->currentStation : nullptr;
}

// Gives the station's own field by reference, so that buying writes the new level there. Numbers
// other than 1 and 2 select the third shuttle.
int& shuttleLevel(StationScript& s, int shuttle) {
    return shuttle == 1 ? s.transportLevel1 : shuttle == 2 ? s.transportLevel2 : s.transportLevel3;
}

}  // namespace

void DialogStationScript::fixedUpdate(float) {
    if (StationScript* station = currentStation(scene())) refresh(*station);
}

void DialogStationScript::refresh(StationScript& station) {
    const Culture culture = platform().culture();
    const GalaxyState& state = GalaxyState::of(*this);
    const int limit = state.GetMaxShipLevel();
    // The slot number goes unused: shuttles of one station differ only in level, not in price or
    // cargo formula.
    auto offerFor = [&](int, int level) {
        UpgradeOffer o;
        o.price = station.calcTransportPrice(nextLevel(level));
        // Ships research 1 gives a limit of 3, so a level 3 shuttle is at the limit until research
        // rises.
        o.atLimit = level >= limit;
        o.data = "Level " + std::to_string(level) +
                 "\nCAP: " + numtext::n0(station.calcCargo(level), culture);
        // The button's capacity has no group separator, unlike the data label's.
        o.button = "Level " + std::to_string(nextLevel(level)) + ": CAP " +
                   numtext::f0(station.calcCargo(nextLevel(level)), culture) + "\n★  " +
                   numtext::n0(o.price, culture);
        return o;
    };
    refreshSlotRows(
        {ship1_dataLabel, ship1_buttonText}, {ship2_dataLabel, ship2_buttonText, ship2_lockImage},
        {ship3_dataLabel, ship3_buttonText, ahip3_lockImage, ship3_panel}, station.transportLevel1,
        station.transportLevel2, station.transportLevel3, state.points, offerFor);
    showResearchHint(hint_Research, station.transportLevel1, station.transportLevel2,
                     station.transportLevel3, limit);
}

void DialogStationScript::upgrade(int shuttle) {
    StationScript* station = currentStation(scene());
    if (!station) return;
    int& level = shuttleLevel(*station, shuttle);
    // nextLevel() is 64-bit, so pricing the level after the int maximum does not overflow.
    buyNextLevel(scene(), level, station->calcTransportPrice(nextLevel(level)),
                 GalaxyState::of(*this).GetMaxShipLevel(), gui);
}

void DialogStationScript::Click_Upgrade1() {
    upgrade(1);
}
void DialogStationScript::Click_Upgrade2() {
    upgrade(2);
}
void DialogStationScript::Click_Upgrade3() {
    upgrade(3);
}
void DialogStationScript::Click_Close() {
    closeDialog(gui);
}

}  // namespace vantorum
