/*
 * Finds the per-scene GalaxyState and the per-run RunState through the scene, and feeds the stored
 * research levels into GalaxyScript's static formulas.
 */
#include "core/GalaxyState.h"

#include "core/GalaxyScript.h"
#include "core/LevelMath.h"

namespace vantorum {

GalaxyState& GalaxyState::of(Scene& scene) {
    return scene.context<GalaxyState>();
}

GalaxyState& GalaxyState::of(const Behaviour& b) {
    return b.scene().context<GalaxyState>();
}

RunState& RunState::of(const Behaviour& b) {
    return b.scene().runContext<RunState>();
}

void GalaxyState::Save() {
    // The galaxy pointer is null in scenes without one; saving then does nothing.
    if (galaxy) galaxy->Save();
}

// A limit beyond the int range is held at the int maximum, which no level passes anyway.
int GalaxyState::GetMaxMineLevel() const {
    return GalaxyScript::maxMineLevel(technologyLevel_Mines);
}
int GalaxyState::GetMaxMineLevel_Next() const {
    // nextLevel() adds in 64 bits, so the int maximum cannot overflow before the clamp. Mines
    // level 1 allows 3 now and 6 next.
    return GalaxyScript::maxMineLevel(nextLevel(technologyLevel_Mines));
}
float GalaxyState::GetSpeedMultiplier() const {
    return GalaxyScript::speedMultiplier(technologyLevel_Engines);
}
float GalaxyState::GetSpeedMultiplier_Next() const {
    return GalaxyScript::speedMultiplier(nextLevel(technologyLevel_Engines));
}
int GalaxyState::GetMaxShipLevel() const {
    return GalaxyScript::maxShipLevel(technologyLevel_Ships);
}
int GalaxyState::GetMaxShipLevel_Next() const {
    return GalaxyScript::maxShipLevel(nextLevel(technologyLevel_Ships));
}

}  // namespace vantorum
