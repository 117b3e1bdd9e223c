// The station shuttles' cycle: the load window, unloading, the waits of shuttles 2 and 3
// and the eased path. The station is stepped directly, one call per frame.

#include <gtest/gtest.h>

#include "world/IncomeScene.h"

namespace vantorum {
namespace {

using fixture::IncomeScene;

// Steps one station's shuttles through their cycle by calling its update() directly, so the rest
// of the scene stands still between steps. A shuttle's counter runs from 0 at the station, through
// the dock at 0.5, where it loads, to 1, where it unloads and starts again. The tests set the
// counter just short of the moment they are after, and SetUp turns mining off so that planetCargo
// changes only by loading or by hand.
class StationShuttlesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g.start();
        s = &g.station(1, 1);
        s->HasStation = true;
        s->mineLevel1 = 0;  // nothing mined unless a test asks for it
    }

    IncomeScene g;
    StationScript* s = nullptr;
};

// Shuttle 1 gains 0.05 per second, so both steps, to 0.461 and 0.462, fall inside the window. The
// second must not load again.
TEST_F(StationShuttlesTest, LoadsFullCapacityInTheWindow) {
    s->planetCargo = 100.0;
    s->transportCounter1 = 0.46f;
    s->update(0.02f);
    EXPECT_EQ(s->transporterCargo1, 80.0);
    EXPECT_EQ(s->planetCargo, 20.0);
    EXPECT_EQ(s->transporer_text1->text, "★ 80");
    s->update(0.02f);
    EXPECT_EQ(s->transporterCargo1, 80.0) << "loads once per cycle";
    EXPECT_EQ(s->planetCargo, 20.0);
}

TEST_F(StationShuttlesTest, LoadRuleTakesWholeAmounts) {
    struct Case {
        int level;
        double planet, loaded, left;
    };
    // Capacity doubles with the level: 80, 160, 320. A load that empties the planet drops the
    // fraction, as 50.7 gives 50 and leaves 0, while a full ship leaves the fraction behind with
    // the rest.
    const Case cases[] = {
        {1, 50.7, 50, 0},  {1, 80, 80, 0}, {2, 100.9, 100, 0},
        {2, 200, 160, 40}, {1, 0.4, 0, 0}, {3, 5e9 + 0.5, 320, 5e9 + 0.5 - 320},
    };
    for (const auto& c : cases) {
        s->planetCargo = c.planet;
        EXPECT_EQ(s->loadShip(c.level), c.loaded);
        EXPECT_EQ(s->planetCargo, c.left);
    }
    s->planetCargo = 3e9 + 0.75;  // beyond the int range, taken in full
    EXPECT_EQ(s->loadShip(30), 3e9);
}

TEST_F(StationShuttlesTest, EmptyPlanetGivesAnEmptyTrip) {
    s->transportCounter1 = 0.4f;
    s->stationCargo = 7.0;
    // Forty steps of 0.025 make one whole cycle: past the window, over 1 and back to about 0.4,
    // short of the next window.
    for (int i = 0; i < 40; ++i) s->update(0.5f);  // through the window and back
    EXPECT_EQ(s->transporterCargo1, 0.0);
    EXPECT_EQ(s->stationCargo, 7.0);
    EXPECT_EQ(s->transporer_text1->text, "");
}

TEST_F(StationShuttlesTest, CargoMinedInsideTheWindowIsLoaded) {
    s->transportCounter1 = 0.46f;
    s->update(0.02f);
    EXPECT_EQ(s->transporterCargo1, 0.0);
    // The empty try before this did not use up the load: the shuttle keeps trying while it has
    // nothing aboard and the window lasts.
    s->planetCargo = 5.0;
    s->update(0.02f);
    EXPECT_EQ(s->transporterCargo1, 5.0);
    EXPECT_EQ(s->planetCargo, 0.0);
    s->planetCargo = 9.0;
    s->update(0.02f);
    EXPECT_EQ(s->transporterCargo1, 5.0) << "leaves with the first non-zero amount";
}

TEST_F(StationShuttlesTest, ALongFrameSkipsTheWindow) {
    s->planetCargo = 100.0;
    s->transportCounter1 = 0.44f;
    // The window is tested against the counter after the step, here 0.565, not against the span it
    // crossed, so this trip goes without cargo.
    s->update(2.5f);  // + 0.125
    EXPECT_GT(s->transportCounter1, 0.55f);
    EXPECT_EQ(s->transporterCargo1, 0.0);
    EXPECT_EQ(s->planetCargo, 100.0);
}

TEST_F(StationShuttlesTest, UnloadsPastOneAndRestartsAtZero) {
    s->transportCounter1 = 0.98f;
    s->transporterCargo1 = 80.0;
    s->transporer_text1->text = "★ 80";
    s->stationCargo = 1.0;
    s->update(0.5f);  // 1.005
    // The 0.005 beyond 1 is dropped, not carried into the next cycle.
    EXPECT_EQ(s->transportCounter1, 0.0f);
    EXPECT_EQ(s->stationCargo, 81.0);
    EXPECT_EQ(s->transporterCargo1, 0.0);
    EXPECT_EQ(s->transporer_text1->text, "");
}

TEST_F(StationShuttlesTest, BoostDoublesTheCycleButNotTheEngines) {
    g.state().technologyLevel_Engines = 5;
    s->update(1.0f);
    EXPECT_EQ(s->transportCounter1, 0.05f);
    // Written straight into the state, as only the station is stepped here. The step doubles from
    // 0.05 to 0.10, which makes 0.15 in all.
    g.state().boost = 2.0f;
    s->update(1.0f);
    EXPECT_EQ(s->transportCounter1, 0.15f);
}

TEST_F(StationShuttlesTest, UnboughtShuttleIsHiddenAndFrozen) {
    s->update(0.5f);
    EXPECT_FALSE(s->transporer2->activeSelf());
    EXPECT_FALSE(s->transporer_text2->gameObject()->activeSelf());
    // The counters keep their negative starting values while unbought, so the whole wait is still
    // ahead when a shuttle is bought.
    EXPECT_EQ(s->transportCounter2, -0.3f);
    EXPECT_EQ(s->transportCounter3, -0.6f);
    EXPECT_TRUE(s->transporer1->activeSelf());
}

TEST_F(StationShuttlesTest, NewShuttlesWaitUnseenBeforeTheirFirstCycle) {
    s->transportLevel2 = 1;
    s->transportLevel3 = 1;
    // From -0.3 at 0.05 per second, shuttle 2 needs 6 s to reach 0 and appear. Shuttle 3 would
    // need 12 s from -0.6 at that rate, but shows only in the step to 12.5 s.
    for (int i = 0; i < 11; ++i) s->update(0.5f);  // 5.5 s
    EXPECT_FALSE(s->transporer2->activeSelf());
    s->update(0.5f);  // 6 s
    EXPECT_TRUE(s->transporer2->activeSelf());
    EXPECT_TRUE(s->transporer_text2->gameObject()->activeSelf());
    EXPECT_FALSE(s->transporer3->activeSelf());
    for (int i = 0; i < 12; ++i) s->update(0.5f);  // 12 s
    EXPECT_FALSE(s->transporer3->activeSelf()) << "shuttle 3 is a little slower";
    s->update(0.5f);
    EXPECT_TRUE(s->transporer3->activeSelf());
}

TEST_F(StationShuttlesTest, EasedPathBetweenStationAndDock) {
    const Vec3 station = s->miningStation->position();
    const Vec3 dock = s->planetDock->position();
    // A step of no length still places the shuttle and its label, without moving the counter.
    s->update(0.0f);  // counter 0
    EXPECT_EQ(s->transporer1->position(), station);
    EXPECT_EQ(s->transporer_text1->gameObject()->position(), station);

    s->transportCounter1 = 0.24f;
    // A quarter of the cycle is the middle of the outward leg, where an even ease and a steady
    // speed agree, so the check does not depend on the curve's exact shape.
    s->update(0.2f);  // counter 0.25: halfway
    const Vec3 mid = s->transporer1->position();
    EXPECT_NEAR(mid.y, (station.y + dock.y) * 0.5f, 1e-5f);
    EXPECT_NEAR(dot(s->transporer1->forward(), normalized(dock - station)), 1.0f, 1e-5f);

    s->transportCounter1 = 0.49f;
    s->update(0.2f);  // counter 0.5: at the dock, facing back to the station
    EXPECT_NEAR(distance(s->transporer1->position(), dock), 0.0f, 1e-5f);
    EXPECT_NEAR(dot(s->transporer1->forward(), normalized(station - dock)), 1.0f, 1e-5f);
    EXPECT_EQ(s->transporer_text1->gameObject()->position(), s->transporer1->position());
}

}  // namespace
}  // namespace vantorum
