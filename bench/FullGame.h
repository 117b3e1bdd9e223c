#pragma once
// The whole game scene of vantorum-sim with every station built and the transport chain
// bought, for benchmarks that measure the game at its largest.

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "../tools/sim/Sim.h"
#include "core/GalaxyScript.h"
#include "platform/Scene.h"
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
    GalaxyScript::stationmultiplier = 24;
    GalaxyScript::technologyLevel_Mines = 3;
    GalaxyScript::technologyLevel_Ships = 2;
    GalaxyScript::points = 1e9;
    s.runFrames(60 * 60, 1.0f / 60.0f);
    GalaxyScript::UpdateIdleRate();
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
