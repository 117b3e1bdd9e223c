/*
 * Steps the effects of one station model by hand and checks which of its parts are active. Each
 * update reads the station's mine and transport levels and its two event timers afresh, so a part
 * goes dark again on the next update once its cause is gone. The lights run on a timer of their
 * own and blink even without a station.
 */
#include "events/StationEffects.h"

#include <gtest/gtest.h>

#include "platform/Headless.h"
#include "platform/Scene.h"
#include "world/StationScript.h"

namespace vantorum::testing {
namespace {

class StationEffectsTest : public ::testing::Test {
  protected:
    // Must stay above scene, which is built from hp.platform: members are constructed in
    // declaration order and destroyed in reverse.
    HeadlessPlatform hp;
    Scene scene{"GameScene", hp.platform};
    StationScript* station = nullptr;
    StationEffects* fx = nullptr;

    StationEffectsTest() {
        GameObject* planet = scene.create("Planet1", nullptr, "Station");
        station = planet->add<StationScript>();
        // The station serves as a holder of levels and timers that the tests write directly; only
        // the effects are updated.
        station->enabled = false;
        GameObject* model = scene.create("StationModel", planet);
        fx = model->add<StationEffects>();
        fx->station = station;
        GameObject** parts[] = {&fx->effect1, &fx->effect2, &fx->effect3,      &fx->effect4,
                                &fx->light1,  &fx->light2,  &fx->station_fire, &fx->fireworks};
        for (GameObject** p : parts) *p = scene.create("part", model);
        scene.runCreation();
    }

    static bool on(GameObject* o) { return o->activeSelf(); }
};

TEST_F(StationEffectsTest, DecorationsGrowWithTheSmallerOfMinesAndShuttles) {
    struct Case {
        int m1, m2, m3, t1, t2, t3;
        bool e1, e2, e3, e4;
    };
    // The level is the smaller of the two sums: in the first row the mines give 20 and the
    // shuttles 5, so it is 5. The rows sit next to the limits: effect1 needs more than 5, effect2
    // more than 10 and effect4 more than 25, while effect3 is off at 11 and on at 19.
    const Case cases[] = {
        {10, 5, 5, 3, 2, 0, false, false, false, false},  // level 5
        {10, 5, 5, 9, 9, 9, true, true, true, false},     // level 20
        {2, 2, 2, 9, 9, 9, true, false, false, false},    // level 6
        {4, 4, 2, 9, 9, 9, true, false, false, false},    // level 10
        {4, 4, 3, 4, 4, 4, true, true, false, false},     // level 11
        {9, 9, 1, 9, 9, 9, true, true, true, false},      // level 19
        {9, 9, 8, 9, 9, 9, true, true, true, true},       // level 26
        {9, 9, 7, 9, 9, 9, true, true, true, false},      // level 25
    };
    for (const Case& c : cases) {
        station->mineLevel1 = c.m1;
        station->mineLevel2 = c.m2;
        station->mineLevel3 = c.m3;
        station->transportLevel1 = c.t1;
        station->transportLevel2 = c.t2;
        station->transportLevel3 = c.t3;
        fx->update(0.01f);
        SCOPED_TRACE(::testing::Message() << c.m1 << "," << c.m2 << "," << c.m3 << " / " << c.t1
                                          << "," << c.t2 << "," << c.t3);
        EXPECT_EQ(on(fx->effect1), c.e1);
        EXPECT_EQ(on(fx->effect2), c.e2);
        EXPECT_EQ(on(fx->effect3), c.e3);
        EXPECT_EQ(on(fx->effect4), c.e4);
    }
}

TEST_F(StationEffectsTest, FireAndFireworksFollowTheEventTimers) {
    station->timer_fire = 3.0f;
    fx->update(0.01f);
    EXPECT_TRUE(on(fx->station_fire));
    EXPECT_FALSE(on(fx->fireworks));
    station->timer_fire = 0.0f;
    station->timer_party = 0.5f;
    fx->update(0.01f);
    EXPECT_FALSE(on(fx->station_fire));
    EXPECT_TRUE(on(fx->fireworks));
    // A countdown can step past zero, so a negative rest has to count as over.
    station->timer_party = -0.1f;
    fx->update(0.01f);
    EXPECT_FALSE(on(fx->fireworks));
}

TEST_F(StationEffectsTest, WithoutAStationEverythingButTheLightsIsHidden) {
    // Level 30 and running timers switch on all six parts first, so the later checks see them
    // being hidden.
    station->mineLevel1 = station->transportLevel1 = 30;
    station->timer_fire = station->timer_party = 100.0f;
    fx->update(0.01f);
    fx->station = nullptr;
    fx->update(0.01f);
    for (GameObject* o :
         {fx->effect1, fx->effect2, fx->effect3, fx->effect4, fx->station_fire, fx->fireworks})
        EXPECT_FALSE(on(o));
    EXPECT_TRUE(on(fx->light1) || on(fx->light2));
}

TEST_F(StationEffectsTest, LightsTakeTurnsEachHalfSecondBothOffAtTheMiddle) {
    struct Step {
        float dt;
        float timer;
        bool light1, light2;
    };
    // Each row continues from the timer the row before left, starting at 1. The steps are sums of
    // powers of two and thus exact in float, which lets the timer hit 0.5 precisely and be
    // compared with EXPECT_EQ. In the last row 0 - 0.125 becomes 1.0, not 0.875.
    const Step steps[] = {
        {0.25f, 0.75f, true, false},
        {0.25f, 0.5f, false, false},  // exactly 0.5: both off for the frame
        {0.25f, 0.25f, false, true},
        {0.25f, 0.0f, false, true},   // 0 is not below 0
        {0.125f, 1.0f, true, false},  // below 0: back to 1, the excess dropped
    };
    for (const Step& s : steps) {
        fx->update(s.dt);
        SCOPED_TRACE(s.timer);
        EXPECT_EQ(fx->timer, s.timer);
        EXPECT_EQ(on(fx->light1), s.light1);
        EXPECT_EQ(on(fx->light2), s.light2);
    }
}

}  // namespace
}  // namespace vantorum::testing
