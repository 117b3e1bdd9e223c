// The collector ships: launch, loading by the free space on arrival, the next nearest
// station measured from the ship, going home and unloading, orders, flight and marker.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "world/IncomeScene.h"

namespace vantorum {
namespace {

using fixture::IncomeScene;

// Drives the collector ships of a hand-built galaxy one decision at a time. The fixture starts
// with no station built; a test then builds stations, writes the ship's fields directly and calls
// fixedUpdate for launching, loading and unloading, or update for a single step of flight. Tests
// about launch holds and whole errands run full frames instead, because timers and flight must
// advance together. The errand tests at the end use a fresh scene for each frame rate and compare
// the arrival frame and a hash of the path.
class CollectorShipScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g.start();
        g.frame(0.02f);  // nothing is built: every ship stays docked
        // The ships array holds null until start() has built the scene, so this must come after
        // it.
        ship = g.ships[0];
    }

    // Sets the flag directly: no cost is deducted and the idle rate is not updated, so balances in
    // these tests change only through what the ships do.
    StationScript& built(int system, int planet, double cargo = 0.0) {
        StationScript& s = g.station(system, planet);
        s.HasStation = true;
        s.stationCargo = cargo;
        return s;
    }
    /// Puts the ship in space at `s`'s mining station, heading there.
    void arriveAt(CollectorShipScript& c, StationScript& s) {
        c.isInSpace = true;
        c.targetStation = &s;
        // Target and position become the same point, so the next fixedUpdate sees an arrival
        // without any flight.
        c.target = s.miningStation->position();
        c.gameObject()->setPosition(c.target);
    }
    // Read from the mothership on each call, so the result changes once a test moves it.
    Vec3 home() const { return g.mothership->gameObject()->position(); }

    IncomeScene g;
    CollectorShipScript* ship = nullptr;
};

TEST_F(CollectorShipScriptTest, StaysDockedWithoutLevelOrStation) {
    EXPECT_FALSE(ship->isInSpace);
    EXPECT_EQ(ship->targetStation, nullptr);
    built(1, 2);
    g.ships[1]->fixedUpdate(0.02f);  // level 0
    EXPECT_FALSE(g.ships[1]->isInSpace);
    EXPECT_EQ(g.ships[1]->getLevel(), 0);
    // The number selects which transport level of the mothership applies. Number 4 has none, so
    // the 3 stored for slot 2 must not leak through.
    g.ships[1]->shipNumber = 4;
    g.mothership->transportLevel2 = 3;
    EXPECT_EQ(g.ships[1]->getLevel(), 0) << "only slots 1 to 3 exist";
}

TEST_F(CollectorShipScriptTest, LaunchesToTheNearestBuiltStation) {
    // The farther station is built first so that build order cannot pass for distance: it lies 80
    // along x from the mothership, the other 40.
    StationScript& far = built(1, 3);
    StationScript& near = built(1, 2);
    ship->goHome = true;  // undone by the launch
    ship->fixedUpdate(0.02f);
    EXPECT_TRUE(ship->isInSpace);
    EXPECT_FALSE(ship->goHome);
    EXPECT_EQ(ship->targetStation, &near);
    EXPECT_EQ(ship->target, near.miningStation->position());
    (void)far;
}

TEST_F(CollectorShipScriptTest, EmptyShipTakesExactlyItsCapacity) {
    // 500 waiting against a capacity of 180 leaves 320 behind, and the full hold ends the round.
    StationScript& s = built(1, 1, 500.0);
    arriveAt(*ship, s);
    // Copied beforehand, because the step replaces target with home and moves the old value to
    // lasttarget.
    const Vec3 arrivedTarget = ship->target;
    ship->fixedUpdate(0.02f);
    EXPECT_EQ(ship->cargo, 180.0);
    EXPECT_EQ(s.stationCargo, 320.0);
    EXPECT_TRUE(ship->goHome);
    EXPECT_EQ(ship->target, home());
    EXPECT_TRUE(ship->visitedStations.empty());
    EXPECT_EQ(ship->lasttarget, arrivedTarget);
}

TEST_F(CollectorShipScriptTest, GoesHomeWhenTheFreeSpaceOnArrivalIsFilled) {
    StationScript& s = built(1, 1, 10.0);
    built(1, 2, 1000.0);
    arriveAt(*ship, s);
    // The station adds only 10, giving 110 aboard. The total is compared with the 80 that were
    // free on arrival, so the ship turns home past the 1000 waiting at station 1-2.
    ship->cargo = 100.0;  // free space 80
    ship->fixedUpdate(0.02f);
    EXPECT_EQ(ship->cargo, 110.0);
    EXPECT_EQ(s.stationCargo, 0.0);
    EXPECT_TRUE(ship->goHome) << "110 >= 80, though the ship holds 180";
}

TEST_F(CollectorShipScriptTest, NextStationIsNearestToTheShipNotTheMothership) {
    built(1, 1);
    StationScript& second = built(1, 2);
    StationScript& fourth = built(1, 4, 5.0);
    // From x = 120, station 1-2 at x = 40 is 80 away and station 1-1 at x = 0 is 120 away.
    // Measured from the mothership, station 1-1 would win.
    arriveAt(*ship, fourth);
    ship->fixedUpdate(0.02f);
    EXPECT_EQ(ship->cargo, 5.0);
    EXPECT_FALSE(ship->goHome);
    EXPECT_EQ(ship->targetStation, &second);
    EXPECT_EQ(ship->target, second.miningStation->position());
    EXPECT_EQ(ship->visitedStations, (std::vector<std::string>{"STAT-1-4-"}));
}

TEST_F(CollectorShipScriptTest, VisitsEveryStationThenGoesHomeAndSetsOutAgain) {
    StationScript& first = built(1, 1);
    StationScript& second = built(1, 2);
    ship->fixedUpdate(0.02f);
    ASSERT_EQ(ship->targetStation, &first);

    arriveAt(*ship, first);
    ship->fixedUpdate(0.02f);
    EXPECT_EQ(ship->visitedStations, (std::vector<std::string>{"STAT-1-1-"}));
    ASSERT_EQ(ship->targetStation, &second);

    arriveAt(*ship, second);
    ship->fixedUpdate(0.02f);
    EXPECT_TRUE(ship->goHome);
    // The list is emptied on turning home; otherwise the next round would find no station left to
    // visit.
    EXPECT_TRUE(ship->visitedStations.empty());
    EXPECT_EQ(ship->lasttarget, second.miningStation->position());

    // Slightly off the exact point, which still counts as docked.
    ship->gameObject()->setPosition(home() + Vec3{0.005f, 0.0f, 0.0f});
    const double before = g.state().points;
    ship->fixedUpdate(0.02f);
    // Both stations were empty, so unloading adds nothing, yet the same step sends the ship out
    // again.
    EXPECT_EQ(g.state().points, before);
    EXPECT_FALSE(ship->goHome);
    EXPECT_EQ(ship->targetStation, &first);
    EXPECT_EQ(ship->target, first.miningStation->position());
    EXPECT_EQ(ship->lasttarget, second.miningStation->position()) << "kept: no slow start";
}

TEST_F(CollectorShipScriptTest, HomeboundShipFollowsTheMothershipAndUnloads) {
    built(1, 1);
    ship->isInSpace = true;
    ship->SendHome();
    ship->cargo = 1234.0;
    ship->visitedStations = {"STAT-1-1-"};
    // Moved after SendHome, so the target stored then is stale and must be read again. The ship is
    // now 5 away and may not unload yet.
    g.mothership->gameObject()->setPosition(Vec3{5.0f, 4.0f, 0.0f});
    ship->fixedUpdate(0.02f);
    EXPECT_EQ(ship->target, (Vec3{5.0f, 4.0f, 0.0f}));
    EXPECT_TRUE(ship->goHome);
    EXPECT_EQ(ship->textMesh->text, "★ 1,234");

    const double before = g.state().points;
    ship->gameObject()->setPosition(Vec3{5.0f, 4.0f, 0.0f});
    ship->fixedUpdate(0.02f);
    EXPECT_EQ(g.state().points, before + 1234.0);
    EXPECT_EQ(ship->cargo, 0.0);
    ship->fixedUpdate(0.02f);
    // An empty hold shows no text at all rather than a star with 0.
    EXPECT_EQ(ship->textMesh->text, "");
}

TEST_F(CollectorShipScriptTest, OrdersReachOnlyBoughtShipsNotHomeboundOnes) {
    // CallForShuttles is checked by its success sound, so the state's link to the display is set
    // by hand first.
    g.state().gui = g.gui;
    StationScript& a = built(1, 1);
    StationScript& b = built(1, 3);
    // Makes ship 3 a bought one, so that only its way home can exempt it from the order; ship 2
    // stays at level 0.
    g.mothership->transportLevel3 = 1;
    CollectorShipScript& outbound = *g.ships[0];
    CollectorShipScript& unbought = *g.ships[1];
    CollectorShipScript& homebound = *g.ships[2];
    arriveAt(outbound, a);
    // Back at the start, so the ship is under way to station 1-1 and has not arrived when the
    // order comes.
    outbound.gameObject()->setPosition(home());
    homebound.isInSpace = true;
    homebound.SendHome();

    b.CallForShuttles();
    EXPECT_TRUE(g.gui->audio_success->isPlaying());
    EXPECT_EQ(outbound.targetStation, &b);
    EXPECT_EQ(outbound.target, b.miningStation->position());
    EXPECT_EQ(unbought.targetStation, nullptr);
    EXPECT_TRUE(homebound.goHome);
    EXPECT_EQ(homebound.targetStation, nullptr);
    EXPECT_EQ(homebound.target, home());
}

TEST_F(CollectorShipScriptTest, FirstLaunchIsHeldAtTheMothership) {
    built(1, 2);
    g.mothership->transportLevel2 = 1;
    // isInSpace is already true while the ship is still held. The checks bracket the holds: ship 1
    // moves between 1.9 and 2.2 s, ship 2 between 2.2 and 4.2 s.
    g.run(1.9f, 0.02f);
    EXPECT_TRUE(ship->isInSpace);
    EXPECT_EQ(ship->gameObject()->position(), home());
    g.run(0.3f, 0.02f);
    EXPECT_NE(ship->gameObject()->position(), home());
    EXPECT_EQ(g.ships[1]->gameObject()->position(), home()) << "ship 2 waits 4 s";
    g.run(2.0f, 0.02f);
    EXPECT_NE(g.ships[1]->gameObject()->position(), home());
    // The label follows the ship's position at the start of each frame.
    const Vec3 before = ship->gameObject()->position();
    g.frame(0.02f);
    EXPECT_EQ(ship->textMesh->gameObject()->position(), before);
}

TEST_F(CollectorShipScriptTest, BoostDoublesEverySpeedIncludingTheLeast) {
    StationScript& s = built(1, 4);
    ship->isInSpace = true;
    // Beyond the launch holds, so that a single update moves the ship.
    ship->timer = 10.0f;
    ship->targetStation = &s;
    ship->target = s.miningStation->position();
    auto step = [&](float boost) {
        g.state().boost = boost;
        ship->gameObject()->setPosition(home());
        ship->lasttarget = home();  // just set out: the least speed
        ship->update(0.1f);
        return distance(ship->gameObject()->position(), home());
    };
    const float d1 = step(1.0f);
    const float d2 = step(2.0f);
    // 0.1 s at 0.15 times 1.01 is about 0.01515; with boost 2 it must be about 0.0303, so the
    // factor applies to the least speed too.
    EXPECT_NEAR(d1, 0.1f * 0.14999999f * 1.01f, 1e-6f);
    EXPECT_NEAR(d2, 2.0f * d1, 1e-6f);
}

TEST_F(CollectorShipScriptTest, FollowingAFlyingMothershipKeepsAHigherLeastSpeed) {
    ship->isInSpace = true;
    ship->timer = 10.0f;
    ship->SendHome();
    g.mothership->moving = true;
    ship->gameObject()->setPosition(home() + Vec3{0.5f, 0.0f, 0.0f});
    // The last stop is 9.5 away and home 0.5, so the nearer end sets the speed.
    ship->lasttarget = home() + Vec3{10.0f, 0.0f, 0.0f};
    // The step covers 0.01 * 2.175 * 1.01, about 0.022, leaving about 0.478 to home.
    ship->update(0.01f);
    // v = (0.3 * 0.5 + 0.3) * 15 * 0.3 = 2.025
    EXPECT_NEAR(distance(ship->gameObject()->position(), home()),
                0.5f - 0.01f * (2.025f + 0.14999999f) * 1.01f, 1e-5f);
}

TEST_F(CollectorShipScriptTest, MarkerOnlyWhileInSpace) {
    g.hp.platform.screenWidth = 1920.0f;
    g.hp.platform.screenHeight = 1080.0f;
    built(1, 2);
    ship->fixedUpdate(0.02f);
    ASSERT_TRUE(ship->isInSpace);
    ship->gameObject()->setPosition(Vec3{20.0f, 4.0f, 0.0f});
    g.runtime.gui();
    // Ships 2 and 3 are still docked; a marker for either would raise this count.
    ASSERT_EQ(g.hp.platform.guiDraws.size(), 2u);
    const GuiDraw& d = g.hp.platform.guiDraws[1];
    EXPECT_EQ(d.texture, "marker_collector");
    EXPECT_EQ(d.rect.w, 12.0f);
    EXPECT_EQ(d.rect.h, 12.0f);
}

// A whole errand at a steady frame rate: the first ship launches to station 1-2, loads,
// flies home and unloads. Returns the frame in which the cargo reached the balance (0 when
// it never did) and a hash of every position the ship took until two seconds later.
struct Errand {
    int creditedFrame = 0;
    std::uint64_t path = 0;
};

Errand runErrand(IncomeScene& g, float fps, bool boosted) {
    g.station(1, 2).HasStation = true;
    g.station(1, 2).stationCargo = 100.0;
    const float dt = 1.0f / fps;
    // Two minutes of game time, 600 frames at 5 fps, end the loop for a ship that never unloads.
    const int limit = static_cast<int>(120.0f * fps);
    Errand e;
    // This start value and the multiplier below are part of the recorded path hashes; changing
    // either invalidates them all.
    std::uint64_t h = 1469598103934665603ull;
    // Counts down only once the cargo is credited, that frame included: 120 frames at 60 fps.
    int tail = static_cast<int>(2.0f * fps);
    for (int i = 1; i <= limit && tail > 0; ++i) {
        // Refilled before each frame so that the boost cannot run out during the errand.
        if (boosted) g.state().remainingBosstTime = 900.0f;
        const double before = g.state().points;
        g.frame(dt);
        const Vec3 p = g.ships[0]->gameObject()->position();
        for (float c : {p.x, p.y, p.z}) {
            std::uint32_t bits = 0;
            // The raw bits are hashed, so even a difference in the last place of a coordinate
            // changes the result.
            std::memcpy(&bits, &c, sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
        if (e.creditedFrame == 0 && g.state().points > before) e.creditedFrame = i;
        if (e.creditedFrame != 0) --tail;
    }
    e.path = h;
    return e;
}

// A ship that overshot its home by more than the docking distance on every step never
// unloaded at 12 to 15 frames a second with boost, or 5 without.
TEST(CollectorShipLowFrameRate, UnloadsAtEveryFrameRate) {
    for (const bool boosted : {false, true}) {
        for (const float fps : {5.0f, 12.0f, 15.0f, 20.0f, 24.0f}) {
            SCOPED_TRACE(::testing::Message() << fps << " fps, boost " << boosted);
            // A new galaxy for each combination, so no cargo, timer or position carries over.
            IncomeScene g;
            g.start();
            const Errand e = runErrand(g, fps, boosted);
            EXPECT_GT(e.creditedFrame, 0);
        }
    }
}

// From 30 frames a second up every position is the one the unclamped flight gives.
TEST(CollectorShipLowFrameRate, ThirtyAndSixtyFramesASecondFlyAsBefore) {
    struct Case {
        float fps;
        bool boosted;
        int creditedFrame;
        std::uint64_t path;
    };
    // Figures of the flight before the last step was clamped.
    for (const Case c : {Case{30.0f, false, 490, 0x9f1aa4901d640dd3ull},
                         Case{30.0f, true, 277, 0x3f1c89b8a8d9bd9aull},
                         Case{60.0f, false, 981, 0x379d940cf0cb29a7ull},
                         Case{60.0f, true, 551, 0x187ae40b00e85bf9ull},
                         Case{144.0f, true, 1325, 0x493290fd4d42f9d5ull}}) {
        SCOPED_TRACE(::testing::Message() << c.fps << " fps, boost " << c.boosted);
        IncomeScene g;
        g.start();
        const Errand e = runErrand(g, c.fps, c.boosted);
        // The frames agree across rates: 490 at 30 fps and 981 at 60 are both about 16.3 s, and
        // with boost 277, 551 and 1325 are all about 9.2 s.
        EXPECT_EQ(e.creditedFrame, c.creditedFrame);
        // Stricter than the arrival frame: reordering the float arithmetic of the flight can fail
        // here while the timing stays equal.
        EXPECT_EQ(e.path, c.path);
    }
}

}  // namespace
}  // namespace vantorum
