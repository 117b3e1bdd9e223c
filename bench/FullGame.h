#pragma once
// The whole game scene of vantorum-sim with every station built and the transport chain
// bought, for benchmarks that measure the game at its largest, and the checks that a timed
// scene really holds what the benchmark claims.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "../tools/sim/Sim.h"
#include "camera/CamScript.h"
#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "events/PiratesScript.h"
#include "platform/Scene.h"
#include "platform/TextMeasure.h"
#include "state/LayoutFacts.h"
#include "ui/FeedbackScript.h"
#include "world/AsteroidScript.h"
#include "world/CollectorShipScript.h"
#include "world/MothershipScript.h"
#include "world/StationScript.h"

namespace vantorum::bench {

inline sim::Options fullGameOptions(std::optional<std::string> prefsPath = std::nullopt) {
    sim::Options o;
    o.prefsPath = std::move(prefsPath);
    o.now = DateTime::fromParts(2026, 12, 22, 10, 0, 0);
    return o;
}

/// Every planet gets a station with all mines and shuttles; the mothership all three
/// collector ships; then a minute of play so everything is in motion.
/// The game state of the sim's scene.
inline GalaxyState& galaxyState(sim::Sim& s) {
    return GalaxyState::of(*s.runtime().scene());
}

inline void buildFullGalaxy(sim::Sim& s) {
    Scene* scene = s.runtime().scene();
    for (auto* o : scene->allObjects()) {
        if (auto* st = o->get<StationScript>()) {
            st->HasStation = true;
            st->mineLevel1 = 6;
            st->mineLevel2 = 5;
            st->mineLevel3 = 4;
            st->transportLevel1 = 4;
            st->transportLevel2 = 3;
            st->transportLevel3 = 3;
        }
        if (auto* m = o->get<MothershipScript>()) {
            m->transportLevel1 = 3;
            m->transportLevel2 = 3;
            m->transportLevel3 = 3;
        }
    }
    GalaxyState& g = galaxyState(s);
    g.stationmultiplier = 24;
    g.technologyLevel_Mines = 3;
    g.technologyLevel_Ships = 2;
    g.points = 1e9;
    s.runFrames(60 * 60, 1.0f / 60.0f);
    GalaxyScript::UpdateIdleRate(*s.runtime().scene());
    // The font makes a letter the first time a text with it is measured or drawn. A drawn
    // game has made every digit of its amounts in its first frames; headless, a new digit
    // may first turn up minutes in. Measured once here, so the timed frames are the
    // steady state either way.
    for (bool bold : {false, true})
        state::textMeasure().width("+-0123456789,.:% \u2605", 40.0f, bold);
}

/// What a timed scene holds, counted from the scene itself.
struct SceneCensus {
    int stationsBuilt = 0;
    int shuttlesFlying = 0;  // station shuttles bought and out on their cycle
    int collectorsInSpace = 0;
    int asteroids = 0;
    bool cameraAtStation = false;
    bool viewCovered = false;  // a dialog or the cargo explanation is up
};

/// Whether a dialog or the cargo explanation covers the view: the tags and much of the
/// display then wait, and a frame costs less than one of the view itself.
inline bool viewCovered(sim::Sim& s) {
    const GalaxyState& g = galaxyState(s);
    const GameObject* help = g.feedback ? g.feedback->panel_CargoHelp : nullptr;
    return g.HasDialog || (help && help->activeInHierarchy());
}

/// Puts off the raid checks for the rest of the run: a raid opens the pirates' dialog or an
/// event (some move the camera to another station), which would cover the timed view.
inline void holdRaids(sim::Sim& s) {
    for (auto* o : s.runtime().scene()->allObjects())
        if (auto* p = o->get<PiratesScript>()) p->attackCheckTimer = 1e9f;
}

inline SceneCensus census(sim::Sim& s) {
    SceneCensus c;
    Scene* scene = s.runtime().scene();
    for (auto* o : scene->allObjects()) {
        if (o->pendingDestroy()) continue;
        if (auto* st = o->get<StationScript>(); st && st->HasStation) {
            ++c.stationsBuilt;
            const int levels[] = {st->transportLevel1, st->transportLevel2, st->transportLevel3};
            const float counters[] = {st->transportCounter1, st->transportCounter2,
                                      st->transportCounter3};
            for (int i = 0; i < 3; ++i) c.shuttlesFlying += levels[i] > 0 && counters[i] >= 0.0f;
        }
        if (auto* ship = o->get<CollectorShipScript>(); ship && ship->isInSpace)
            ++c.collectorsInSpace;
        if (o->get<AsteroidScript>()) ++c.asteroids;
    }
    const CamScript* rig = galaxyState(s).cam;
    c.cameraAtStation = rig && rig->currentStation;
    c.viewCovered = viewCovered(s);
    return c;
}

/// Fails the benchmark loudly unless the scene is the full galaxy in flight, and (when
/// `atStation`) the camera looks at a built station with its asteroids around it; with
/// `clearView`, also unless the view is free of dialogs and the cargo explanation.
inline bool checkFullGalaxy(sim::Sim& s, benchmark::State& state, bool atStation,
                            bool clearView = false) {
    const SceneCensus c = census(s);
    state.counters["stations"] = c.stationsBuilt;
    state.counters["shuttles"] = c.shuttlesFlying;
    state.counters["collectors"] = c.collectorsInSpace;
    state.counters["asteroids"] = c.asteroids;
    std::string fault;
    if (c.stationsBuilt != 24)
        fault = std::to_string(c.stationsBuilt) + " stations built, not 24";
    else if (c.shuttlesFlying != 72)
        fault = std::to_string(c.shuttlesFlying) + " station shuttles flying, not 72";
    else if (c.collectorsInSpace == 0)
        fault = "no collector ship in flight";
    else if (atStation && !c.cameraAtStation)
        fault = "the camera is not at a station";
    else if (atStation && c.asteroids < 20)
        fault = "only " + std::to_string(c.asteroids) + " asteroids at the station";
    else if (!atStation && (c.cameraAtStation || c.asteroids != 0))
        fault = "not the whole-galaxy view";
    else if (clearView && c.viewCovered)
        fault = "a dialog or the cargo explanation covers the view";
    if (fault.empty()) return true;
    state.SkipWithError(("scene check failed: " + fault).c_str());
    return false;
}

/// Flies the camera to planet `planet` of star system `system` through the game's own taps,
/// then waits until the asteroid stream is full (each lives 30 s).
inline void cameraToStation(sim::Sim& s, int system, int planet) {
    std::ostringstream sink;
    s.execute("tap-system " + std::to_string(system), sink);
    s.runFrames(120, 1.0f / 60.0f);
    // The cargo explanation a first station brings and the hint cover the screen's middle,
    // where the framed view puts the first planet, and take the taps: closed as a player
    // would, once the system is in view.
    s.execute("press FeedbackScript.Click_CloseCargoHelp", sink);
    s.execute("press GuiScript.Click_CloseHints", sink);
    s.execute("tap-planet " + std::to_string(system) + " " + std::to_string(planet), sink);
    s.runFrames(35 * 60, 1.0f / 60.0f);
    // The explanation comes up once the planet is in view; closed as a player would.
    s.execute("press FeedbackScript.Click_CloseCargoHelp", sink);
    s.runFrames(60, 1.0f / 60.0f);
}

/// A folder for the benchmark's files, removed at the end.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        path = std::filesystem::temp_directory_path() /
               ("vantorum-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

}  // namespace vantorum::bench
