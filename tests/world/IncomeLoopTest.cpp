// The whole income loop on a hand-built galaxy: build the first station, play ten minutes,
// watch the currency go from the mines to the planet, the station and the balance, then
// start the game again over the same store and find everything saved.

#include <gtest/gtest.h>

#include "world/IncomeScene.h"

namespace vantorum {
namespace {

using fixture::IncomeScene;

TEST(IncomeLoopTest, TenMinutesFromMinesToBalanceThenRestart) {
    MemoryPrefStore prefs;
    auto g = std::make_unique<IncomeScene>(&prefs);
    g->start();
    g->frame(1.0f / 30.0f);
    ASSERT_EQ(g->state().points, 13250.0);
    ASSERT_EQ(g->mothership->currentStation, &g->station(1, 1));

    g->buildStation(1, 1);
    EXPECT_EQ(g->state().points, 1250.0);
    EXPECT_EQ(g->state().idlerate, 1.5);
    EXPECT_EQ(prefs.getInt("STAT-1-1-HasStation", 0), 100);

    StationScript& s = g->station(1, 1);
    CollectorShipScript& ship = *g->ships[0];
    const float dt = 1.0f / 30.0f;
    int firstPlanet = -1, firstStation = -1, firstPoints = -1;
    const int frames = 18000;  // ten minutes
    for (int i = 0; i < frames; ++i) {
        g->frame(dt);
        if (firstPlanet < 0 && s.planetCargo > 0) firstPlanet = i;
        if (firstStation < 0 && s.stationCargo > 0) firstStation = i;
        if (firstPoints < 0 && g->state().points > 1250.0) firstPoints = i;
    }
    ASSERT_GE(firstPlanet, 0);
    ASSERT_GT(firstStation, firstPlanet) << "shuttles carry planet cargo up";
    ASSERT_GT(firstPoints, firstStation) << "collectors bring station cargo home";

    // Nothing is lost on the way: a tick every 28 frames of 1/30 s at 5 per tick.
    const double gained = g->state().points - 1250.0;
    const double inTransit = s.planetCargo + s.stationCargo + s.transporterCargo1 + ship.cargo;
    EXPECT_EQ(gained + inTransit, 5.0 * (frames / 28));
    EXPECT_GT(gained, 1500.0);

    // The application goes to the background: everything is saved.
    g->runtime.pause(true);
    const double points = g->state().points;
    const double planet = s.planetCargo;
    const double station = s.stationCargo;
    const DateTime saved = g->hp.clock.current;
    g.reset();

    g = std::make_unique<IncomeScene>(&prefs);
    g->hp.clock.current = saved.addSeconds(60.0);
    g->start();
    EXPECT_EQ(g->state().points, points);
    EXPECT_EQ(g->state().stationmultiplier, 1);
    EXPECT_EQ(g->state().idlerate, 1.5);
    EXPECT_EQ(g->state().collectedIdlePoints, 90);
    const StationScript& again = g->station(1, 1);
    EXPECT_TRUE(again.HasStation);
    EXPECT_EQ(again.planetCargo, planet);
    EXPECT_EQ(again.stationCargo, station);
    EXPECT_EQ(again.mineLevel1, 1);
    EXPECT_EQ(again.transportLevel1, 1);
    EXPECT_EQ(again.transporterCargo1, 0.0) << "cargo aboard is not saved";
    EXPECT_EQ(g->ships[0]->cargo, 0.0);
    EXPECT_FALSE(g->ships[0]->isInSpace);

    // And the loop goes on after the restart.
    for (int i = 0; i < 3000; ++i) g->frame(dt);
    EXPECT_GT(g->state().points, points);
}

}  // namespace
}  // namespace vantorum
