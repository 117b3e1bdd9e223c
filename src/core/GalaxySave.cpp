// The galaxy's part of the saved game, the pause handling and the idle revenue.

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/GalaxyScript.h"
#include "core/SavedNumber.h"
#include "platform/GameObject.h"
#include "platform/NumberText.h"
#include "platform/PrefStore.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "ui/GuiScript.h"
#include "world/MothershipScript.h"
#include "world/StationScript.h"

namespace vantorum {

std::int64_t GalaxyScript::idleRevenue(double seconds, double rate) {
    const double p = seconds * rate;
    if (std::isnan(p)) return 0;
    // Round half to even without depending on the floating-point rounding mode.
    double r = std::floor(p);
    const double frac = p - r;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    // A clock set far ahead holds the revenue at the range's bound instead of wrapping.
    constexpr double kTwo63 = 9223372036854775808.0;
    if (r >= kTwo63) return std::numeric_limits<std::int64_t>::max();
    if (r < -kTwo63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

void GalaxyScript::load() {
    const PrefStore& prefs = *platform().prefs;
    points = readSavedDouble(prefs, "points", static_cast<double>(STARTING_MONEY));
    stationmultiplier = readSavedInt(prefs, "stationmultiplier", 0);
    lastSession = DateTime::fromTicks(readSavedInt64(prefs, "lastSession", 0));
    idlerate = readSavedDouble(prefs, "idlerate", 0.0);
    technologyLevel_Mines = readSavedInt(prefs, "technologyLevel_Mines", 1);
    technologyLevel_Engines = readSavedInt(prefs, "technologyLevel_Engines", 1);
    technologyLevel_Ships = readSavedInt(prefs, "technologyLevel_Ships", 1);

    // A missing time stamp (year 1) or a clock set before 2001 earns nothing.
    if (lastSession.ticks < 0 || lastSession.year() < 2001) return;
    const double s = platform().now().secondsSince(lastSession);
    collectedIdlePoints = idleRevenue(s, idlerate);
}

void GalaxyScript::Save() {
    if (current) current->saveAll();
}

void GalaxyScript::saveAll() {
    // An imported game is in the store and this scene is about to go: it must not win.
    if (platform().restartRequested) return;
    PrefStore& prefs = *platform().prefs;
    prefs.setString("points", formatSavedDouble(points));
    prefs.setInt("stationmultiplier", stationmultiplier);
    prefs.setString("idlerate", formatSavedDouble(idlerate));
    prefs.setInt("technologyLevel_Mines", technologyLevel_Mines);
    prefs.setInt("technologyLevel_Engines", technologyLevel_Engines);
    prefs.setInt("technologyLevel_Ships", technologyLevel_Ships);
    prefs.setString("lastSession", numtext::integer(platform().now().ticks));

    // Slots in hidden star systems keep their earlier keys.
    for (GameObject* o : scene().findAllWithTag("Station"))
        if (auto* s = o->get<StationScript>()) s->Save();
    if (GameObject* ms = scene().findWithTag("Mothership"))
        if (auto* m = ms->get<MothershipScript>()) m->Save();

    prefs.save();
}

void GalaxyScript::onApplicationPause(bool paused) {
    if (paused) {
        saveAll();
        pauseTime = platform().now();
        return;
    }
    if (!(platform().timeSinceLevelLoad > 10.0f)) return;
    if (pauseTime.year() < 2001) return;
    const double s = platform().now().secondsSince(pauseTime);
    if (s > 90.0) {
        collectedIdlePoints = idleRevenue(s, idlerate);
        if (collectedIdlePoints > 0 && GuiScript::current)
            GuiScript::current->idleDialogTime = 1.0f;
    }
}

}  // namespace vantorum
