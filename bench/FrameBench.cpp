// The cost of one frame of the game with all 24 stations built, their three shuttles and
// the three collector ships flying, on the hand-built galaxy of the income tests.

#include <benchmark/benchmark.h>

#include "platform/Log.h"
#include "scenes/GameScene.h"
#include "world/IncomeScene.h"

namespace vantorum {
namespace {

using fixture::IncomeScene;

void buildEverything(IncomeScene& g) {
    g.start();
    for (int k = 1; k <= 6; ++k)
        for (int p = 1; p <= 4; ++p) {
            StationScript& s = g.station(k, p);
            s.HasStation = true;
            s.mineLevel2 = 1;
            s.mineLevel3 = 1;
            s.transportLevel2 = 1;
            s.transportLevel3 = 1;
            s.planetCargo = 1e6;
            s.stationCargo = 1e6;
        }
    g.mothership->transportLevel2 = 1;
    g.mothership->transportLevel3 = 1;
    // Past every departure delay and shuttle wait, so everything is in motion.
    g.run(15.0f, 1.0f / 60.0f);
}

void BM_FrameAllStationsBuilt(benchmark::State& state) {
    IncomeScene g;
    buildEverything(g);
    for (auto _ : state) {
        g.frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(g.state().points);
    }
    int inSpace = 0;
    for (auto* c : g.ships) inSpace += c->isInSpace ? 1 : 0;
    state.counters["collectorsInSpace"] = inSpace;
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameAllStationsBuilt)->Unit(benchmark::kMicrosecond);

// The GUI pass of the same scene: the mothership's and the collectors' markers.
void BM_GuiPass(benchmark::State& state) {
    IncomeScene g;
    buildEverything(g);
    for (auto _ : state) {
        g.runtime.gui();
        benchmark::DoNotOptimize(g.hp.platform.guiDraws.size());
    }
}
BENCHMARK(BM_GuiPass)->Unit(benchmark::kMicrosecond);

// The same load on the real game scene (display, dialogs, camera rig and pirates included).
void BM_GameSceneFrame(benchmark::State& state) {
    setLogSink([](std::string_view) {});
    HeadlessPlatform hp;
    hp.clock.current = DateTime::fromParts(2026, 12, 22, 10, 0, 0);
    Runtime runtime(hp.platform);
    runtime.registerScene("GameScene", [](Scene& s) { buildGameScene(s); });
    runtime.loadScene("GameScene");
    // Every star system is still shown right after creation, so all 24 slots are found.
    for (GameObject* o : runtime.scene()->findAllWithTag("Station")) {
        StationScript* s = o->get<StationScript>();
        s->HasStation = true;
        s->transportLevel2 = 1;
        s->transportLevel3 = 1;
        s->planetCargo = 1e6;
        s->stationCargo = 1e6;
    }
    if (GameObject* m = runtime.scene()->findWithTag("Mothership")) {
        auto* ms = m->get<MothershipScript>();
        ms->transportLevel2 = 1;
        ms->transportLevel3 = 1;
    }
    for (int i = 0; i < 900; ++i) {
        hp.clock.advance(1.0 / 60.0);
        runtime.frame(1.0f / 60.0f);
    }
    for (auto _ : state) {
        hp.clock.advance(1.0 / 60.0);
        runtime.frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(GalaxyState::of(*runtime.scene()).points);
    }
    setLogSink({});
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantorum

BENCHMARK_MAIN();
