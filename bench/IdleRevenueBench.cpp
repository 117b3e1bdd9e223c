// The idle revenue: the amount for a time away, the idle rate over the full galaxy, and a
// pause and resume after a long absence as the game handles it.

#include <benchmark/benchmark.h>

#include <sstream>

#include "FullGame.h"

namespace vantorum::bench {
namespace {

void BM_IdleRevenueAmount(benchmark::State& state) {
    double seconds = 12345.5;
    double rate = 987654.25;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GalaxyScript::idleRevenue(seconds, rate));
        seconds += 0.5;
    }
}
BENCHMARK(BM_IdleRevenueAmount);

// UpdateIdleRate over all 24 built stations of the real scene.
void BM_UpdateIdleRateFullGalaxy(benchmark::State& state) {
    sim::Sim s(fullGameOptions());
    buildFullGalaxy(s);
    for (auto _ : state) {
        GalaxyScript::UpdateIdleRate(*s.runtime().scene());
        benchmark::DoNotOptimize(galaxyState(s).idlerate);
    }
}
BENCHMARK(BM_UpdateIdleRateFullGalaxy)->Unit(benchmark::kMicrosecond);

// Pause (which saves), two hours away, resume (which computes the revenue and reopens the
// idle dialog), collect.
void BM_ResumeAfterAbsence(benchmark::State& state) {
    sim::Sim s(fullGameOptions());
    buildFullGalaxy(s);
    std::ostringstream sink;
    for (auto _ : state) {
        s.execute("pause", sink);
        s.execute("wait 7200", sink);
        s.execute("resume", sink);
        benchmark::DoNotOptimize(galaxyState(s).collectedIdlePoints);
        galaxyState(s).collectedIdlePoints = 0;
    }
}
BENCHMARK(BM_ResumeAfterAbsence)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantorum::bench

BENCHMARK_MAIN();
