// The galaxy's part of the saved game, the pause handling and the idle revenue.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/GalaxyScript.h"
#include "core/SavedNumber.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/PrefStore.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "ui/GuiScript.h"
#include "world/MothershipScript.h"
#include "world/StationScript.h"

namespace vantorum {

namespace {

// The idle revenue still waiting in the dialog, kept across pauses and restarts until the
// player collects it.
constexpr const char* kWaitingIdleKey = "collectedIdlePoints";

// What was offered and not yet collected; a negative amount (a clock set back) was never
// offered.
std::int64_t waitingIdle(const GalaxyState& g) {
    return std::max<std::int64_t>(g.collectedIdlePoints, 0);
}

std::int64_t addHeld(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    return sum;
}

}  // namespace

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
    GalaxyState& g = state();
    g.points = readSavedAmount(prefs, "points", static_cast<double>(STARTING_MONEY));
    g.stationmultiplier = readSavedInt(prefs, "stationmultiplier", 0);
    lastSession = DateTime::fromTicks(readSavedInt64(prefs, "lastSession", 0));
    g.idlerate = readSavedDouble(prefs, "idlerate", 0.0);
    g.technologyLevel_Mines = readSavedInt(prefs, "technologyLevel_Mines", 1);
    g.technologyLevel_Engines = readSavedInt(prefs, "technologyLevel_Engines", 1);
    g.technologyLevel_Ships = readSavedInt(prefs, "technologyLevel_Ships", 1);
    std::int64_t waiting = readSavedInt64(prefs, kWaitingIdleKey, 0);
    if (waiting < 0) {
        logLine(std::string("saved game: \"") + kWaitingIdleKey + "\" holds " +
                std::to_string(waiting) + ", below 0; using 0");
        waiting = 0;
    }
    g.collectedIdlePoints = waiting;

    // A missing time stamp (year 1) or a clock set before 2001 earns nothing more.
    if (lastSession.ticks < 0 || lastSession.year() < 2001) return;
    const double s = platform().now().secondsSince(lastSession);
    const std::int64_t earned = idleRevenue(s, g.idlerate);
    // With nothing waiting a clock set back still shows as a negative amount, as before.
    g.collectedIdlePoints =
        waiting > 0 ? addHeld(waiting, std::max<std::int64_t>(earned, 0)) : earned;
}

void GalaxyScript::Save() {
    // An imported game is in the store and this scene is about to go: it must not win.
    if (platform().restartRequested) return;
    PrefStore& prefs = *platform().prefs;
    const GalaxyState& g = state();
    prefs.setString("points", formatSavedDouble(g.points));
    prefs.setInt("stationmultiplier", g.stationmultiplier);
    prefs.setString("idlerate", formatSavedDouble(g.idlerate));
    prefs.setInt("technologyLevel_Mines", g.technologyLevel_Mines);
    prefs.setInt("technologyLevel_Engines", g.technologyLevel_Engines);
    prefs.setInt("technologyLevel_Ships", g.technologyLevel_Ships);
    prefs.setString("lastSession", numtext::integer(platform().now().ticks));
    prefs.setString(kWaitingIdleKey, numtext::integer(waitingIdle(g)));

    // Slots in hidden star systems keep their earlier keys.
    for (GameObject* o : scene().findAllWithTag("Station"))
        if (auto* s = o->get<StationScript>()) s->Save();
    if (GameObject* ms = scene().findWithTag("Mothership"))
        if (auto* m = ms->get<MothershipScript>()) m->Save();

    prefs.save();
}

void GalaxyScript::onApplicationPause(bool paused) {
    if (paused) {
        Save();
        pauseTime = platform().now();
        return;
    }
    if (!(platform().timeSinceLevelLoad > 10.0f)) return;
    if (pauseTime.year() < 2001) return;
    const double s = platform().now().secondsSince(pauseTime);
    if (s > 90.0) {
        // Added to what is still waiting; the doubling video then pays the sum once.
        GalaxyState& g = state();
        g.collectedIdlePoints = addHeld(waitingIdle(g), idleRevenue(s, g.idlerate));
        if (g.collectedIdlePoints > 0 && g.gui) g.gui->idleDialogTime = 1.0f;
    }
}

}  // namespace vantorum
