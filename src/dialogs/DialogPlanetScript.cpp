/*
 * Shows the mines of the camera's current station as upgrade offers and passes clicks on to
 * buyNextLevel(). Both the fixed tick and a click look the station up anew, so they follow the
 * camera from planet to planet. Price and limit come from the same formulas in both paths, which
 * keeps the button in step with the purchase.
 */
#include "dialogs/DialogPlanetScript.h"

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

// Null when the scene has no camera rig or the rig has no current station; callers must check.
StationScript* currentStation(Scene& scene) {
    const CamScript* cam = GalaxyState::of(scene).cam;
    return cam ? cam->currentStation : nullptr;
}

// A reference into the station, so that the purchase raises the stored level. Numbers other than 1
// and 2 mean the third mine.
int& mineLevel(StationScript& s, int mine) {
    return mine == 1 ? s.mineLevel1 : mine == 2 ? s.mineLevel2 : s.mineLevel3;
}

}  // namespace

void DialogPlanetScript::fixedUpdate(float) {
    if (StationScript* station = currentStation(scene())) refresh(*station);
}

void DialogPlanetScript::refresh(StationScript& station) {
    const Culture culture = platform().culture();
    const GalaxyState& state = GalaxyState::of(*this);
    const int limit = state.GetMaxMineLevel();
    auto offerFor = [&](int mine, int level) {
        UpgradeOffer o;
        // Price and rate depend on the mine as well as the level, so the slot number is passed
        // through.
        o.price = station.calcPrice(mine, nextLevel(level));
        o.atLimit = level >= limit;
        o.data = "Level " + std::to_string(level) + "\n" +
                 numtext::n0(station.calcRate(mine, level), culture) + " ★/s";
        o.button = "Level " + std::to_string(nextLevel(level)) + ": " +
                   numtext::n0(station.calcRate(mine, nextLevel(level)), culture) + " ★/s\n★  " +
                   numtext::n0(o.price, culture);
        // Independent of the research limit: mines research 9 allows exactly level 27, and
        // research 10 would allow 30, yet the row ends at 27.
        if (level >= kTopMineLevel) {
            o.finalText = "MAX";
            o.finalColor = kMaxWhite;
        }
        return o;
    };
    refreshSlotRows(
        {mine1_dataLabel, mine1_buttonText}, {mine2_dataLabel, mine2_buttonText, mine2_lockImage},
        {mine3_dataLabel, mine3_buttonText, mine3_lockImage, mine3_panel}, station.mineLevel1,
        station.mineLevel2, station.mineLevel3, state.points, offerFor);
    showResearchHint(hint_Research, station.mineLevel1, station.mineLevel2, station.mineLevel3,
                     limit);
}

void DialogPlanetScript::upgrade(int mine) {
    StationScript* station = currentStation(scene());
    // A click can arrive with no current station; nothing is bought then.
    if (!station) return;
    int& level = mineLevel(*station, mine);
    // A new mine level changes what the galaxy earns while the game is closed.
    buyNextLevel(scene(), level, station->calcPrice(mine, nextLevel(level)),
                 GalaxyState::of(*this).GetMaxMineLevel(), gui, &GalaxyScript::UpdateIdleRate);
}

void DialogPlanetScript::Click_Upgrade1() {
    upgrade(1);
}
void DialogPlanetScript::Click_Upgrade2() {
    upgrade(2);
}
void DialogPlanetScript::Click_Upgrade3() {
    upgrade(3);
}
void DialogPlanetScript::Click_Close() {
    closeDialog(gui);
}

}  // namespace vantorum
