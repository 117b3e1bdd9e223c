// How fast the headless game runs on the real game scene of vantorum-sim: one frame of the
// full galaxy in the whole-galaxy view and at a station, a game hour at 60 frames a second,
// the scripted player's game day from a new game, and one `state` of a saved game. Every
// benchmark checks that the scene it timed holds what its name claims.

#include <benchmark/benchmark.h>

#include <sstream>

#include "../tools/sim/Autoplay.h"
#include "AllocationCount.h"
#include "FullGame.h"

namespace vantorum::bench {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One frame as vantorum-sim runs it (logic frame and GUI pass) of the full galaxy, with
// the camera in the whole-galaxy view (arg 0) or at planet 1 of system 1 (arg 1).
void BM_Frame(benchmark::State& state) {
    const bool atStation = state.range(0) != 0;
    sim::Sim s(fullGameOptions());
    buildFullGalaxy(s);
    if (atStation) cameraToStation(s, 1, 1);
    holdRaids(s);
    if (!checkFullGalaxy(s, state, atStation, true)) return;
    const std::uint64_t version = s.runtime().scene()->structureVersion();
    for (auto _ : state) s.runFrames(1, kFrame);
    if (!checkFullGalaxy(s, state, atStation, true)) return;
    // How often the finders' answers had to be found again.
    state.counters["structureChanges"] =
        benchmark::Counter(static_cast<double>(s.runtime().scene()->structureVersion() - version),
                           benchmark::Counter::kAvgIterations);
}
// A fixed count of frames (about eight game minutes): after about a quarter of an hour the
// game itself takes the camera to a station, and the galaxy view would no longer be timed.
BENCHMARK(BM_Frame)
    ->ArgName("atStation")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(30000)
    ->Unit(benchmark::kMicrosecond);

// Heap allocations a frame makes in the same scenes as BM_Frame (not timed): over all
// frames, and over the settled frames, those in which no object is created or removed
// (an asteroid a second comes and bursts at a station; creating objects allocates).
void BM_FrameAllocations(benchmark::State& state) {
    const bool atStation = state.range(0) != 0;
    sim::Sim s(fullGameOptions());
    buildFullGalaxy(s);
    if (atStation) cameraToStation(s, 1, 1);
    holdRaids(s);
    if (!checkFullGalaxy(s, state, atStation, true)) return;
    std::uint64_t all = 0, settled = 0, frames = 0, settledFrames = 0, covered = 0;
    for (auto _ : state) {
        const std::uint64_t comings = s.runtime().scene()->comingsAndGoings();
        const std::uint64_t before = allocationCount();
        s.runFrames(1, kFrame);
        const std::uint64_t made = allocationCount() - before;
        covered += viewCovered(s);
        all += made;
        ++frames;
        if (s.runtime().scene()->comingsAndGoings() == comings) {
            settled += made;
            ++settledFrames;
        }
    }
    if (!checkFullGalaxy(s, state, atStation, true)) return;
    state.counters["allocsPerFrame"] = static_cast<double>(all) / static_cast<double>(frames);
    state.counters["allocsPerSettledFrame"] =
        settledFrames ? static_cast<double>(settled) / static_cast<double>(settledFrames) : -1.0;
    state.counters["settledFrames"] =
        static_cast<double>(settledFrames) / static_cast<double>(frames);
    // BM_Frame's scene checked between its frames: none may have a dialog up.
    state.counters["coveredFrames"] = static_cast<double>(covered) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameAllocations)->ArgName("atStation")->Arg(0)->Arg(1)->Iterations(6000);

// A game hour of frames of 1/60 s on the full galaxy, the camera at a station (no raid:
// nobody answers its dialog, which would cover the view for the rest of the hour).
// game_x_realtime: game time over wall time.
void BM_GameHourAtStation(benchmark::State& state) {
    sim::Sim s(fullGameOptions());
    buildFullGalaxy(s);
    cameraToStation(s, 1, 1);
    holdRaids(s);
    if (!checkFullGalaxy(s, state, true, true)) return;
    for (auto _ : state) s.runFrames(60 * 3600, kFrame);
    if (!checkFullGalaxy(s, state, true, true)) return;
    state.counters["game_x_realtime"] = benchmark::Counter(
        3600.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameHourAtStation)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// One game second at 60 and 30 frames a second on the full galaxy in the galaxy view.
void BM_GameSecond(benchmark::State& state) {
    const int fps = static_cast<int>(state.range(0));
    sim::Sim s(fullGameOptions());
    buildFullGalaxy(s);
    if (!checkFullGalaxy(s, state, false)) return;
    for (auto _ : state) s.runFrames(fps, 1.0f / static_cast<float>(fps));
    state.counters["game_x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameSecond)->ArgName("fps")->Arg(60)->Arg(30)->Unit(benchmark::kMillisecond);

// The scripted player through one game day, from a new game in every iteration (the
// start of the game is included: a fresh sim, its scene built and created).
void BM_AutoplayDay(benchmark::State& state) {
    constexpr double kDay = 86400.0;
    int stations = 0;
    for (auto _ : state) {
        sim::Sim s(fullGameOptions());
        sim::AutoplayOptions o;
        o.seconds = kDay;
        o.quiet = true;
        sim::Autoplay player(s, o);
        const sim::AutoplayReport& report = player.run();
        // A day of 1/60 s frames, and a player who really played it.
        if (report.played < kDay || s.frames() < static_cast<std::uint64_t>(kDay * 60.0) ||
            report.stationsBuilt == 0) {
            state.SkipWithError("autoplay did not play a whole game day");
            return;
        }
        stations = galaxyState(s).stationmultiplier;
    }
    state.counters["stations"] = stations;
    state.counters["game_x_realtime"] = benchmark::Counter(
        kDay * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayDay)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// A full galaxy saved, the game started again from that file and played a minute: the
// state then carries every saved key.
struct SavedGame {
    ScratchDir dir;
    sim::Sim sim{fullGameOptions(dir.file("prefs.json"))};
    SavedGame() {
        buildFullGalaxy(sim);
        galaxyState(sim).Save();
        std::ostringstream sink;
        sim.execute("restart", sink);
        sim.runFrames(60 * 60, kFrame);
    }
    bool check(benchmark::State& state) {
        state.counters["savedKeys"] = static_cast<double>(sim.prefs().values().size());
        if (sim.prefs().values().size() < 200) {
            state.SkipWithError("scene check failed: the saved game was not loaded");
            return false;
        }
        return checkFullGalaxy(sim, state, false);
    }
};

// One `state` as vantorum-sim answers it: the line it prints.
void BM_State(benchmark::State& state) {
    SavedGame g;
    if (!g.check(state)) return;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string line = g.sim.stateLine();
        bytes = line.size();
        benchmark::DoNotOptimize(line.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_State)->Unit(benchmark::kMicrosecond);

// The state as a JSON object (what the scripted player and the web page read), and the
// printing of that object.
void BM_StateBuild(benchmark::State& state) {
    SavedGame g;
    if (!g.check(state)) return;
    for (auto _ : state) {
        auto j = g.sim.state();
        benchmark::DoNotOptimize(j.size());
    }
}
BENCHMARK(BM_StateBuild)->Unit(benchmark::kMicrosecond);

void BM_StatePrint(benchmark::State& state) {
    SavedGame g;
    if (!g.check(state)) return;
    const auto j = g.sim.state();
    for (auto _ : state) {
        std::string line = state::dumpLine(j);
        benchmark::DoNotOptimize(line.data());
    }
}
BENCHMARK(BM_StatePrint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantorum::bench

BENCHMARK_MAIN();
