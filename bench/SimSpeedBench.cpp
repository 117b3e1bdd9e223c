// How fast the headless game runs: game seconds simulated per second of wall time on the
// full galaxy, at the frame rates the scripted game uses, and the cost of its state.

#include <benchmark/benchmark.h>

#include <sstream>

#include "../tools/sim/Autoplay.h"
#include "FullGame.h"

namespace vantorum::bench {
namespace {

// One iteration is one game second of frames of 1/fps.
void BM_GameSecond(benchmark::State& state) {
    const int fps = static_cast<int>(state.range(0));
    sim::Sim s(fullGameOptions());
    buildFullGalaxy(s);
    for (auto _ : state) {
        s.runFrames(fps, 1.0f / static_cast<float>(fps));
    }
    state.counters["game_s_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameSecond)->Arg(60)->Arg(30)->Unit(benchmark::kMillisecond);

// One frame of 1/60 s of the real game scene with everything built.
void BM_FrameFullGame(benchmark::State& state) {
    sim::Sim s(fullGameOptions());
    buildFullGalaxy(s);
    for (auto _ : state) {
        s.runFrames(1, 1.0f / 60.0f);
    }
}
BENCHMARK(BM_FrameFullGame)->Unit(benchmark::kMicrosecond);

// The whole state as JSON, which the scripted player reads once a game second.
void BM_StateJson(benchmark::State& state) {
    sim::Sim s(fullGameOptions());
    buildFullGalaxy(s);
    for (auto _ : state) {
        auto j = s.state();
        benchmark::DoNotOptimize(j.size());
    }
}
BENCHMARK(BM_StateJson)->Unit(benchmark::kMicrosecond);

// The scripted player from a new game: one iteration is ten game minutes of autoplay.
void BM_AutoplayTenMinutes(benchmark::State& state) {
    sim::Sim s(fullGameOptions());
    for (auto _ : state) {
        sim::AutoplayOptions o;
        o.seconds = 600.0;
        sim::Autoplay player(s, o);
        benchmark::DoNotOptimize(player.run().rows.size());
    }
    state.counters["game_s_per_s"] = benchmark::Counter(
        600.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vantorum::bench

BENCHMARK_MAIN();
