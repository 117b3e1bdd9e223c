/*
 * Loads the saved game, then each frame turns the shared GalaxyState into a boost, capped points
 * and open star systems. The furthest station's costmultiplier, searched afresh every frame,
 * decides which systems are active. The idle rate is recomputed here on the first update alone;
 * later changes need their own UpdateIdleRate call.
 */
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

GalaxyScript::~GalaxyScript() {
    GalaxyState& g = state();
    if (g.galaxy == this) g.galaxy = nullptr;
}

void GalaxyScript::awake() {
    state().galaxy = this;
    // Pays the time away at the saved idlerate, so it must run before the first update overwrites
    // that rate.
    load();
    // A device that refuses to keep the screen on still runs the game.
    if (platform().device) (void)platform().device->keepScreenAwake();
    stations = gameObject()->getInChildren<StationScript>();
}

void GalaxyScript::update(float dt) {
    GalaxyState& g = state();
    if (!isLoaded) {
        // Every station has loaded its levels by the first frame.
        isLoaded = true;
        UpdateIdleRate(scene());
    }

    g.remainingBosstTime -= dt;
    if (g.remainingBosstTime < 0.0f) g.remainingBosstTime = 0.0f;
    g.boost = g.remainingBosstTime > 0.0f ? 2.0f : 1.0f;

    if (g.points > POINTS_CAP) g.points = POINTS_CAP;

    int furthest = 0;
    for (const StationScript* s : stations)
        if (s->HasStation && s->costmultiplier > furthest) furthest = s->costmultiplier;
    g.conqueredPlanets = furthest;

    const int c = g.conqueredPlanets;
    handleStarSystem(system2, c > OpensAbove(2));
    handleStarSystem(system3, c > OpensAbove(3));
    handleStarSystem(system4, c > OpensAbove(4));
    handleStarSystem(system5, c > OpensAbove(5));
    handleStarSystem(system6, c > OpensAbove(6));
}

// Callers compare strictly: key 3 gives 5, so costmultiplier 6 opens system 3 and 5 does not.
int GalaxyScript::OpensAbove(int key) {
    static constexpr int kOpensAbove[] = {1, 5, 9, 13, 17};
    if (key < 2 || key > 6) return -1;
    return kOpensAbove[key - 2];
}

void GalaxyScript::handleStarSystem(GameObject* sys, bool available) {
    if (!sys) return;
    GuiScript* gui = state().gui;
    // Tested before setActive, while the old state still shows, so the hint appears once per
    // opening.
    if (!sys->activeSelf() && available && gui)
        gui->ShowHint(LocalizationScript::Info_StarSystemAvailable(platform()));
    sys->setActive(available);
}

void GalaxyScript::UpdateIdleRate(Scene& scene) {
    double sum = 0.0;
    for (GameObject* o : scene.findAllWithTag("Station"))
        if (const auto* s = o->get<StationScript>()) sum += s->getRateSum();
    // Without stations the rate is still 1.0; a sum of 50 gives 6.0.
    GalaxyState::of(scene).idlerate = sum / 10.0 + 1.0;
}

}  // namespace vantorum
