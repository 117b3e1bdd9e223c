// A planet slot: identity, the mining tick, fire and party, Collect, the trigger volume,
// taps and labels.

#include <gtest/gtest.h>

#include "platform/Widgets.h"
#include "world/IncomeScene.h"
#include "world/MiningStationScript.h"
#include "world/PlanetScript.h"

namespace vantorum {
namespace {

using fixture::IncomeScene;

// Checks what a planet slot does with its cargo, its events, the camera and taps. Tests that
// depend on time run whole frames of the scene, while Collect, the trigger handlers and onTap are
// called directly. SetUp docks the mothership's collectors and miner() stops the station's first
// shuttle, so that cargo moves only by mining, by fire or by the test's own hand.
class StationScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g.start();
        // Comes before the first frame, so that no frame runs with the collectors free to leave.
        g.mothership->transportLevel1 = 0;  // keep the collectors docked
        g.frame(0.02f);                     // the first frame
    }

    /// A built station that mines but whose shuttles stay out of the way.
    StationScript& miner(int m1, int m2 = 0, int m3 = 0) {
        StationScript& s = g.station(1, 1);
        s.HasStation = true;
        s.mineLevel1 = m1;
        s.mineLevel2 = m2;
        s.mineLevel3 = m3;
        // A running shuttle would carry planetCargo away and spoil the sums the mining tests
        // expect.
        s.transportLevel1 = 0;
        return s;
    }

    std::vector<double> cargoOverFrames(StationScript& s, int frames, float dt) {
        std::vector<double> out;
        for (int i = 0; i < frames; ++i) {
            g.frame(dt);
            out.push_back(s.planetCargo);
        }
        return out;
    }

    IncomeScene g;
};

TEST_F(StationScriptTest, IdentityFromSystemAndPlanetKeys) {
    struct Case {
        int system, planet;
        const char* id;
        int cm;
        const char* name;
    };
    // The cost multiplier numbers the slots through, four to a system: system 2, planet 3 gives 4
    // + 3 = 7, and system 6, planet 4 gives 20 + 4 = 24. The name's letter follows the system, 1
    // being A, and has two spaces before it.
    const Case cases[] = {
        {1, 1, "STAT-1-1-", 1, "Planet  A-1"},
        {1, 2, "STAT-1-2-", 2, "Planet  A-2"},
        {2, 3, "STAT-2-3-", 7, "Planet  B-3"},
        {6, 4, "STAT-6-4-", 24, "Planet  F-4"},
    };
    for (const auto& c : cases) {
        const StationScript& s = g.station(c.system, c.planet);
        EXPECT_EQ(s.UniqueID, c.id);
        EXPECT_EQ(s.costmultiplier, c.cm);
        EXPECT_EQ(s.UniqueName, c.name);
    }
}

TEST_F(StationScriptTest, MiningTicksEveryFourthQuarterSecond) {
    StationScript& s = miner(1);  // rate 5, engines 1: the counter grows 0.275 per frame
    EXPECT_EQ(cargoOverFrames(s, 8, 0.25f), (std::vector<double>{0, 0, 0, 5, 5, 5, 5, 10}));
    // The counter passes 1 on the fourth frame, at 1.1. Carrying the 0.1 over would still put the
    // next tick on the eighth frame, so only this check tells a reset to zero from a carry.
    EXPECT_EQ(s.miningCounter, 0.0f) << "the excess above 1 is dropped";
}

TEST_F(StationScriptTest, BoostMakesTicksComeTwiceAsOften) {
    StationScript& s = miner(1);
    g.state().remainingBosstTime = 900.0f;
    // Boosted, the counter grows 0.55 per frame and reaches 1.1 on every second one.
    EXPECT_EQ(cargoOverFrames(s, 4, 0.25f), (std::vector<double>{0, 5, 5, 10}));
}

TEST_F(StationScriptTest, PartyHalvesEachTickTruncating) {
    StationScript& s = miner(0, 1);  // rate 11
    s.EnableParty();
    EXPECT_TRUE(s.HasParty());
    // Half of 11 is 5.5, cut to 5 at each tick. Two ticks therefore give 10, where halving the sum
    // would give 11.
    EXPECT_EQ(cargoOverFrames(s, 8, 0.25f), (std::vector<double>{0, 0, 0, 5, 5, 5, 5, 10}));
}

TEST_F(StationScriptTest, EventsRunOnlyWhileBuiltAndOnlyTheirSignCounts) {
    StationScript& unbuilt = g.station(1, 2);
    unbuilt.EnableFire();
    g.frame(1.0f);
    EXPECT_EQ(unbuilt.timer_fire, 120.0f);

    StationScript& s = miner(0);
    s.timer_party = 0.1f;
    g.frame(0.25f);
    // The timer runs on below zero, here from 0.1 to about -0.15, so an event's end has to be read
    // from the sign and not from an exact zero.
    EXPECT_LT(s.timer_party, 0.0f);
    EXPECT_FALSE(s.HasParty());
}

TEST_F(StationScriptTest, FireBurnsOnePerFrame) {
    StationScript& s = miner(0);
    s.EnableFire();
    s.stationCargo = 10.0;
    g.frame(0.5f);
    g.frame(0.01f);
    EXPECT_EQ(s.stationCargo, 8.0) << "one per frame, whatever its length";
    // Less than one unit is left: the burn stops at zero instead of going to -0.5, and the fire
    // itself goes on over an empty store.
    s.stationCargo = 0.5;
    g.frame(0.02f);
    EXPECT_EQ(s.stationCargo, 0.0);
    EXPECT_TRUE(s.HasFire());
}

TEST_F(StationScriptTest, CollectTakesUpToTheSpace) {
    struct Case {
        double cargo, space, taken, left;
    };
    // Collect takes the smaller of cargo and space: 60 against a space of 40 gives 40 and leaves
    // 20. Equal amounts and an empty store are the edges.
    const Case cases[] = {{60, 100, 60, 0}, {60, 40, 40, 20}, {60, 60, 60, 0}, {0, 80, 0, 0}};
    for (const auto& c : cases) {
        StationScript& s = g.station(1, 1);
        s.stationCargo = c.cargo;
        EXPECT_EQ(s.Collect(c.space), c.taken);
        EXPECT_EQ(s.stationCargo, c.left);
    }
}

TEST_F(StationScriptTest, LabelsShowBothCargosWithGroups) {
    StationScript& s = miner(0);
    s.stationCargo = 1234.4;
    s.planetCargo = 0;
    g.frame(0.02f);
    EXPECT_EQ(s.label_station->text, "★ 1,234");
    EXPECT_EQ(s.label_planet->text, "★ 0");
    g.hp.device.language = "German";
    // The cargo has not changed, so the label must follow the device's language by itself, from
    // one frame to the next.
    g.frame(0.02f);
    EXPECT_EQ(s.label_station->text, "★ 1.234");
}

TEST_F(StationScriptTest, LeavingAnyVolumeClearsTheCameraStation) {
    StationScript& a = g.station(1, 1);
    StationScript& b = g.station(1, 2);
    a.onTriggerEnter(*g.camera);
    EXPECT_EQ(g.cam->currentStation, &a);
    b.onTriggerEnter(*g.camera);
    EXPECT_EQ(g.cam->currentStation, &b);
    // Volumes can overlap, so B is entered before A is left. The exit clears the camera's station
    // without asking whose it is, while each slot's containsCamera follows its own volume only.
    a.onTriggerExit(*g.camera);
    EXPECT_EQ(g.cam->currentStation, nullptr) << "although the camera is inside B";
    EXPECT_FALSE(a.containsCamera);
    EXPECT_TRUE(b.containsCamera);

    GameObject* other = g.scene().create("Rock", nullptr, "Asteroid");
    b.onTriggerExit(*other);
    EXPECT_TRUE(b.containsCamera) << "other tags are ignored";
}

TEST_F(StationScriptTest, MothershipInVolumeIsItsCurrentStation) {
    StationScript& a = g.station(1, 1);
    StationScript& b = g.station(1, 2);
    EXPECT_EQ(g.mothership->currentStation, &a) << "the volume reported it at the start";
    // The same order as for the camera, entering B and then leaving A, ends with no current
    // station here too.
    b.onTriggerEnter(*g.mothership->gameObject());
    a.onTriggerExit(*g.mothership->gameObject());
    EXPECT_EQ(g.mothership->currentStation, nullptr);
    EXPECT_FALSE(a.containsCamera) << "the mothership is not the camera";
}

TEST_F(StationScriptTest, ContainerShownWhileBuiltAndTheCameraIsHere) {
    StationScript& s = g.station(1, 1);
    // The flag is set by hand in place of a trigger event. The container is switched during the
    // frame, so each change needs one before it shows.
    s.containsCamera = true;
    g.frame(0.02f);
    EXPECT_FALSE(s.container->activeSelf());
    s.HasStation = true;
    g.frame(0.02f);
    EXPECT_TRUE(s.container->activeSelf());
    s.containsCamera = false;
    g.frame(0.02f);
    EXPECT_FALSE(s.container->activeSelf());
}

TEST_F(StationScriptTest, TapFliesTheCameraToThePlanet) {
    StationScript& s = g.station(1, 3);
    s.onTap();
    EXPECT_EQ(g.cam->currentPoint, s.camaraSlot);
    EXPECT_EQ(g.cam->counter, 0.0f);
    EXPECT_TRUE(g.gui->audio_move->isPlaying());
}

// The camera is at 1-1 and the tap is on 1-3: being at any planet blocks the flight and its sound,
// not just being at the tapped one.
TEST_F(StationScriptTest, TapAtAPlanetAlreadyDoesNothing) {
    g.cam->currentStation = &g.station(1, 1);
    g.station(1, 3).onTap();
    EXPECT_EQ(g.cam->currentPoint, nullptr);
    EXPECT_FALSE(g.gui->audio_move->isPlaying());
}

TEST_F(StationScriptTest, TapThroughAWidgetDoesNothing) {
    GameObject* canvas = g.scene().create("Overlay");
    canvas->add<Canvas>();
    GameObject* panel = g.scene().create("Panel", canvas);
    *panel->add<Widget>() = Widget::fill();
    panel->add<Image>();
    g.hp.platform.pointer = Vec2{500.0f, 900.0f};
    // Confirms that the pointer really hits the panel, so that the missing flight below is the
    // widget's doing.
    EXPECT_TRUE(g.station(1, 3).IsPointerOverUIObject());
    g.station(1, 3).onTap();
    EXPECT_EQ(g.cam->currentPoint, nullptr);
    EXPECT_FALSE(g.gui->audio_move->isPlaying());
}

TEST_F(StationScriptTest, ModelTapsForwardAndChangeNothing) {
    GameObject* o = g.scene().create("PlanetModel");
    auto* planet = o->add<PlanetScript>();
    auto* mining = o->add<MiningStationScript>();
    planet->parent = &g.station(1, 1);
    mining->parent = &g.station(1, 1);
    planet->onTap();
    mining->onTap();
    // The camera is at no station here, the state in which a tap on the slot itself starts a
    // flight, yet taps on the models start none.
    EXPECT_EQ(g.cam->currentPoint, nullptr);
    EXPECT_FALSE(g.gui->audio_move->isPlaying());
}

}  // namespace
}  // namespace vantorum
