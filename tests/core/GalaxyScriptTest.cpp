// The galaxy's creation and frame tick: boost countdown, balance cap, conquest and the
// opening of star systems, and the idle rate.

#include <gtest/gtest.h>

#include "core/GalaxyScript.h"
#include "ui/LocalizationScript.h"
#include "world/IncomeScene.h"

namespace vantorum {
namespace {

using fixture::IncomeScene;

// Starts a complete scene and drives it frame by frame, with the tests changing stations or state
// between frames and reading what the tick made of them. A frame derives the conquered rank from
// the built stations, and that rank decides which star systems are shown. The order matters: all
// systems are shown at creation and the first frame hides the later ones, so tests about hidden
// systems run a frame first. The idle rate is also recomputed directly, through UpdateIdleRate,
// after stations change.
class GalaxyScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Collector ships stay docked so they take nothing from the stations here.
        g.start();
        g.mothership->transportLevel1 = 0;
    }

    // Index 0 stands for star system 1, so the arrays in the tests read from system 1 to system 6.
    std::array<bool, 6> shown() const {
        std::array<bool, 6> out{};
        for (int k = 0; k < 6; ++k) out[k] = g.systems[k]->activeSelf();
        return out;
    }

    IncomeScene g;
};

TEST_F(GalaxyScriptTest, CreationPublishesLoadsAndCollectsEveryStation) {
    EXPECT_EQ(g.state().galaxy, g.galaxy);
    // Six systems of four planets, kept in rank order: 1-1 comes first and 6-4 last.
    EXPECT_EQ(g.galaxy->stations.size(), 24u);
    EXPECT_EQ(g.galaxy->stations.front(), &g.station(1, 1));
    EXPECT_EQ(g.galaxy->stations.back(), &g.station(6, 4));
    EXPECT_TRUE(g.hp.device.keepAwake);
    EXPECT_FALSE(g.galaxy->isLoaded);
    EXPECT_EQ(g.state().idlerate, 0.0) << "a new game's stored rate until the first frame";
    g.frame(0.02f);
    EXPECT_TRUE(g.galaxy->isLoaded);
    // The rate of a galaxy without stations is 1, not 0. The frame also leaves the starting
    // balance alone.
    EXPECT_EQ(g.state().idlerate, 1.0);
    EXPECT_EQ(g.state().points, 13250.0);
}

TEST(GalaxyCreationTest, ARefusedScreenRequestIsIgnored) {
    IncomeScene g;
    // The refusal has to be in place before start() makes the request, so this test builds its own
    // scene instead of using the fixture, which has already started.
    g.hp.device.keepAwakeFails = true;
    g.start();
    EXPECT_EQ(g.state().galaxy, g.galaxy);
    EXPECT_EQ(g.galaxy->stations.size(), 24u);
}

// A 1 s frame takes more than the 0.5 s left. The remainder is held at 0 instead of going to -0.5,
// and the multiplier drops to 1 in that same frame, not one later.
TEST_F(GalaxyScriptTest, BoostRunsOutInTheFrameThatEndsIt) {
    g.state().remainingBosstTime = 0.5f;
    g.frame(1.0f);
    EXPECT_EQ(g.state().remainingBosstTime, 0.0f);
    EXPECT_EQ(g.state().boost, 1.0f);

    g.state().remainingBosstTime = 900.0f;
    g.frame(0.02f);
    EXPECT_FLOAT_EQ(g.state().remainingBosstTime, 899.98f);
    EXPECT_EQ(g.state().boost, 2.0f);
}

// One frame brings a balance above the cap down to it. A balance equal to the cap stays there, and
// 5e17, which is below it, passes unchanged.
TEST_F(GalaxyScriptTest, BalanceIsCappedOnEveryFrame) {
    g.state().points = 1e18;
    g.frame(0.02f);
    EXPECT_EQ(g.state().points, 9.223372036854776e17);
    g.state().points = GalaxyScript::POINTS_CAP;
    g.frame(0.02f);
    EXPECT_EQ(g.state().points, 9.223372036854776e17);
    g.state().points = 5e17;
    g.frame(0.02f);
    EXPECT_EQ(g.state().points, 5e17);
}

TEST_F(GalaxyScriptTest, NoStationKeepsEveryFurtherSystemHidden) {
    g.frame(0.02f);
    EXPECT_EQ(g.state().conqueredPlanets, 0);
    EXPECT_EQ(shown(), (std::array<bool, 6>{true, false, false, false, false, false}));
}

TEST_F(GalaxyScriptTest, SecondPlanetOpensTheNextSystemWithOneHint) {
    // The hint is written through the gui held in the state, so it must be set before the frame
    // that opens the system.
    g.state().gui = g.gui;
    g.frame(0.02f);  // hides systems 2..6 without a hint: they were shown at creation
    EXPECT_FALSE(g.gui->panel_Hint->activeSelf());
    EXPECT_EQ(g.gui->label_Hint->text, "");

    // Planet 2 of system 1 has rank 2, and that alone opens system 2, although planet 1 has no
    // station.
    g.station(1, 2).HasStation = true;
    g.frame(0.02f);
    EXPECT_EQ(g.state().conqueredPlanets, 2);
    EXPECT_TRUE(g.systems[1]->activeSelf());
    EXPECT_TRUE(g.gui->panel_Hint->activeSelf());
    EXPECT_EQ(g.gui->label_Hint->text, LocalizationScript::Info_StarSystemAvailable(g.hp.platform));

    // Announced once: later frames leave the hint alone.
    g.gui->panel_Hint->setActive(false);
    g.gui->label_Hint->text.clear();
    // Ten more frames with the same stations. Were the hint tied to the system being open rather
    // than to its opening, the cleared label would fill again.
    g.run(1.0f, 0.1f);
    EXPECT_FALSE(g.gui->panel_Hint->activeSelf());
    EXPECT_EQ(g.gui->label_Hint->text, "");
    EXPECT_EQ(shown(), (std::array<bool, 6>{true, true, false, false, false, false}));
}

// The state's gui is left unset here, so the tick has to manage with no display to write to.
TEST_F(GalaxyScriptTest, WithoutADisplaySystemsOpenSilently) {
    g.station(1, 2).HasStation = true;
    g.frame(0.02f);
    EXPECT_TRUE(g.systems[1]->activeSelf());
    EXPECT_EQ(g.gui->label_Hint->text, "");
}

// A station's rank is (system - 1) * 4 + planet, so 2-1 is 5 with only three stations built. The
// next system opens once the rank reaches planet 2 of the furthest open one: 2, 6, 10, 14 and 18.
TEST_F(GalaxyScriptTest, ConquestIsTheFurthestRankNotACount) {
    g.station(1, 1).HasStation = true;
    g.station(1, 2).HasStation = true;
    g.station(2, 1).HasStation = true;  // rank 5
    g.frame(0.02f);
    EXPECT_EQ(g.state().conqueredPlanets, 5);
    EXPECT_EQ(shown(), (std::array<bool, 6>{true, true, false, false, false, false}));

    // Filling the gaps at ranks 3 and 4 must not move the furthest rank.
    g.station(1, 3).HasStation = true;
    g.station(1, 4).HasStation = true;
    g.frame(0.02f);
    EXPECT_EQ(g.state().conqueredPlanets, 5);

    struct Case {
        int system, planet, conquered;
        std::array<bool, 6> shown;
    };
    // The cases build on one another, since stations from earlier rows stay. Row 5-1 gives 17, one
    // short of 18, so system 6 stays hidden until 5-2.
    const Case cases[] = {
        {2, 2, 6, {true, true, true, false, false, false}},
        {3, 2, 10, {true, true, true, true, false, false}},
        {4, 2, 14, {true, true, true, true, true, false}},
        {5, 1, 17, {true, true, true, true, true, false}},
        {5, 2, 18, {true, true, true, true, true, true}},
        {6, 4, 24, {true, true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "station " << c.system << "-" << c.planet);
        g.station(c.system, c.planet).HasStation = true;
        g.frame(0.02f);
        EXPECT_EQ(g.state().conqueredPlanets, c.conquered);
        EXPECT_EQ(shown(), c.shown);
    }
}

TEST_F(GalaxyScriptTest, IdleRateSumsTheShownStations) {
    // This frame hides systems 2 to 6. Without it the station in system 3 would still be shown and
    // would count at the end of the test.
    g.frame(0.02f);
    GalaxyScript::UpdateIdleRate(g.scene());
    EXPECT_EQ(g.state().idlerate, 1.0);

    StationScript& s = g.station(1, 1);
    s.HasStation = true;
    GalaxyScript::UpdateIdleRate(g.scene());
    // A tenth of the stations' rates on top of the base of 1: 5 / 10 + 1 = 1.5, and with all three
    // mines (5 + 11 + 21) / 10 + 1 = 4.7.
    EXPECT_EQ(g.state().idlerate, 1.5);
    s.mineLevel2 = 1;
    s.mineLevel3 = 1;
    GalaxyScript::UpdateIdleRate(g.scene());
    EXPECT_EQ(g.state().idlerate, 4.7);

    // A station in a hidden star system does not count.
    g.station(3, 1).HasStation = true;
    GalaxyScript::UpdateIdleRate(g.scene());
    EXPECT_EQ(g.state().idlerate, 4.7);
}

}  // namespace
}  // namespace vantorum
