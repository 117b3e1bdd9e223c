#include "core/GalaxyScript.h"

#include <algorithm>

#include "core/LevelMath.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "ui/GuiScript.h"
#include "ui/LocalizationScript.h"
#include "world/StationScript.h"

namespace vantorum {

void GalaxyScript::ResetStatics() {
    current = nullptr;
    points = 13250.0;
    stationmultiplier = 0;
    idlerate = 10.0;
    technologyLevel_Mines = 1;
    technologyLevel_Engines = 1;
    technologyLevel_Ships = 1;
    boost = 1.0f;
    collectedIdlePoints = 0;
    remainingBosstTime = 0.0f;
    conqueredPlanets = 0;
}

void GalaxyScript::awake() {
    current = this;
    load();
    // A device that refuses to keep the screen on still runs the game.
    if (platform().device) (void)platform().device->keepScreenAwake();
    stations = gameObject()->getInChildren<StationScript>();
}

void GalaxyScript::update(float dt) {
    if (!isLoaded) {
        // Every station has loaded its levels by the first frame.
        isLoaded = true;
        UpdateIdleRate(scene());
    }

    remainingBosstTime -= dt;
    if (remainingBosstTime < 0.0f) remainingBosstTime = 0.0f;
    boost = remainingBosstTime > 0.0f ? 2.0f : 1.0f;

    if (points > POINTS_CAP) points = POINTS_CAP;

    int furthest = 0;
    for (const StationScript* s : stations)
        if (s->HasStation && s->costmultiplier > furthest) furthest = s->costmultiplier;
    conqueredPlanets = furthest;

    const int c = conqueredPlanets;
    handleStarSystem(system2, c > OpensAbove(2));
    handleStarSystem(system3, c > OpensAbove(3));
    handleStarSystem(system4, c > OpensAbove(4));
    handleStarSystem(system5, c > OpensAbove(5));
    handleStarSystem(system6, c > OpensAbove(6));
}

int GalaxyScript::OpensAbove(int key) {
    static constexpr int kOpensAbove[] = {1, 5, 9, 13, 17};
    if (key < 2 || key > 6) return -1;
    return kOpensAbove[key - 2];
}

void GalaxyScript::handleStarSystem(GameObject* sys, bool available) {
    if (!sys) return;
    if (!sys->activeSelf() && available && GuiScript::current)
        GuiScript::current->ShowHint(LocalizationScript::Info_StarSystemAvailable(platform()));
    sys->setActive(available);
}

void GalaxyScript::UpdateIdleRate() {
    if (current) {
        UpdateIdleRate(current->scene());
    } else {
        idlerate = 1.0;
    }
}

void GalaxyScript::UpdateIdleRate(const Scene& scene) {
    idlerate = 0.0;
    for (GameObject* o : scene.findAllWithTag("Station"))
        if (const auto* s = o->get<StationScript>()) idlerate += s->getRateSum();
    idlerate = idlerate / 10.0 + 1.0;
}

// A limit beyond the int range is held at the int maximum, which no level passes anyway.
int GalaxyScript::GetMaxMineLevel() {
    return maxMineLevel(technologyLevel_Mines);
}
int GalaxyScript::GetMaxMineLevel_Next() {
    return maxMineLevel(nextLevel(technologyLevel_Mines));
}
float GalaxyScript::GetSpeedMultiplier() {
    return speedMultiplier(technologyLevel_Engines);
}
float GalaxyScript::GetSpeedMultiplier_Next() {
    return speedMultiplier(nextLevel(technologyLevel_Engines));
}
int GalaxyScript::GetMaxShipLevel() {
    return maxShipLevel(technologyLevel_Ships);
}
int GalaxyScript::GetMaxShipLevel_Next() {
    return maxShipLevel(nextLevel(technologyLevel_Ships));
}

}  // namespace vantorum
