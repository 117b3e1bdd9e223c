/*
 * Steps the pirate raid clock and the gun fight by hand, 0.02 seconds at a time, and compares the
 * script's fields, panels, sounds and camera with what each step should leave. A raid check sounds
 * the alarm, opens the dialog and draws the next interval; Fight resets both sides to 100, and
 * later steps trade volleys until one side is at zero or below. Script and scene share one random
 * generator, so some tests mirror its draws with a second Random of the same seed, and others
 * check bounds over many draws or seeds. An extra or reordered draw in the script shifts the
 * mirrored values.
 */
#include "events/PiratesScript.h"

#include <algorithm>
#include <cmath>

#include "events/EventScene.h"
#include "platform/Random.h"
#include "ui/LocalizationScript.h"

namespace vantorum::testing {
namespace {

using Pirates = EventScene;

TEST_F(Pirates, FirstRaidCheckIsDrawnAtCreation) {
    for (std::uint64_t seed : {1u, 7u, 99u, 12345u}) {
        // The seed has to be set before the object is created, because creation takes the draw
        // that ref repeats.
        hp.random.reseed(seed);
        Random ref(seed);
        GameObject* o = scene.create("MorePirates");
        auto* p = o->add<PiratesScript>();
        scene.runPendingCreation(o);
        EXPECT_EQ(p->attackCheckTimer, float(ref.range(60, 480)));
        EXPECT_GE(p->attackCheckTimer, 60.0f);
        EXPECT_LT(p->attackCheckTimer, 480.0f);
    }
}

TEST_F(Pirates, RaidClockStandsStillWhileTheMothershipFlies) {
    // Five seconds would run out after about 250 of the 30000 steps, so an unchanged value shows
    // that the clock is held and not just slow.
    pirates->attackCheckTimer = 5.0f;
    ms->moving = true;
    for (int i = 0; i < 30000; ++i) pirates->fixedUpdate(0.02f);  // ten minutes
    EXPECT_EQ(pirates->attackCheckTimer, 5.0f);
    EXPECT_FALSE(alarm->isPlaying());
    EXPECT_FALSE(shown(gui->panel_Pirates));
    ms->moving = false;
    pirates->fixedUpdate(0.02f);
    EXPECT_FLOAT_EQ(pirates->attackCheckTimer, 4.98f);
}

TEST_F(Pirates, RaidCheckSoundsTheAlarmAndRollsAnEvent) {
    state().conqueredPlanets = 0;
    Random ref(5);
    hp.random.reseed(5);
    raidCheck();
    EXPECT_TRUE(alarm->isPlaying());
    EXPECT_TRUE(shown(gui->panel_Dialogs));
    EXPECT_TRUE(shown(gui->panel_Pirates));
    // Below three conquered planets the event draws nothing; the next interval is [120, 1200).
    EXPECT_EQ(pirates->attackCheckTimer, float(ref.range(120, 1200)));
}

TEST_F(Pirates, NextIntervalDependsOnTheConqueredPlanets) {
    // From three conquered planets on, a check can roll a fire or a party, and those strike a
    // built station.
    stations[0]->HasStation = true;
    struct Case {
        int conquered;
        int upper;
    };
    // The pairs 2 and 3, and 5 and 6, lie on either side of the two steps where the upper bound
    // drops.
    for (const Case c :
         {Case{0, 1200}, Case{2, 1200}, Case{3, 900}, Case{5, 900}, Case{6, 480}, Case{24, 480}}) {
        SCOPED_TRACE(c.conquered);
        state().conqueredPlanets = c.conquered;
        float lo = 1e9f, hi = -1.0f;
        // With the widest range, the chance that 300 even draws all miss the top 60 seconds is
        // (1020/1080)^300, about 4 in 100 million.
        for (int i = 0; i < 300; ++i) {
            raidCheck();
            lo = std::min(lo, pirates->attackCheckTimer);
            hi = std::max(hi, pirates->attackCheckTimer);
            EXPECT_EQ(pirates->attackCheckTimer, std::floor(pirates->attackCheckTimer));
        }
        EXPECT_GE(lo, 120.0f);
        EXPECT_LT(hi, float(c.upper));
        EXPECT_GE(hi, float(c.upper - 60));  // the bound is the one in use, not a smaller one
    }
}

TEST_F(Pirates, ChanceTextOnEveryStep) {
    struct Case {
        int guns;
        const char* percent;
    };
    // The text follows gunsLevel without a fight: one step after the level changes, it shows the
    // new chance.
    for (const Case c : {Case{1, "20%"}, Case{10, "100%"}}) {
        ms->gunsLevel = c.guns;
        pirates->fixedUpdate(0.02f);
        EXPECT_EQ(pirates->text_chance->text,
                  LocalizationScript::ChanceToDefeat(hp.platform) + ": " + c.percent);
    }
}

TEST_F(Pirates, FightClosesDialogsAndFliesToTheShipsStation) {
    gui->panel_Dialogs->setActive(true);
    gui->panel_Pirates->setActive(true);
    ms->currentStation = stations[2];
    ms->gunsLevel = 4;
    pirates->Fight();
    EXPECT_FALSE(shown(gui->panel_Dialogs));
    EXPECT_FALSE(shown(gui->panel_Pirates));
    EXPECT_TRUE(clickSound->isPlaying());
    EXPECT_EQ(rig->lastPoint, galaxySlot);
    EXPECT_EQ(rig->currentPoint, stations[2]->camaraSlot);
    EXPECT_EQ(rig->counter, 0.0f);
    EXPECT_TRUE(pirates->IsFighting());
    EXPECT_EQ(pirates->red, 100);
    EXPECT_EQ(pirates->green, 100);
    EXPECT_EQ(pirates->chance, ms->getGunChangce());
    EXPECT_EQ(pirates->timer, 1.0f);
}

TEST_F(Pirates, FightAwayFromEveryStationLeavesTheCameraWhereItIs) {
    ms->currentStation = nullptr;
    // A camera move sets counter to 0, so starting from 1 makes an unwanted move visible.
    rig->counter = 1.0f;
    pirates->Fight();
    EXPECT_EQ(rig->currentPoint, galaxySlot);
    EXPECT_EQ(rig->counter, 1.0f);
    EXPECT_TRUE(pirates->IsFighting());
}

TEST_F(Pirates, FightDisplayReplacesTheMainDisplay) {
    // The displays are switched by fixedUpdate, so one step is needed both before and after Fight
    // to see each state.
    pirates->fixedUpdate(0.02f);
    EXPECT_TRUE(shown(canvas));
    for (GameObject* o : {pirates->piratesCanvas, pirates->pirateShip, pirates->mohershipGuns})
        EXPECT_FALSE(shown(o));
    pirates->Fight();
    pirates->fixedUpdate(0.02f);
    EXPECT_FALSE(shown(canvas));
    for (GameObject* o : {pirates->piratesCanvas, pirates->pirateShip, pirates->mohershipGuns})
        EXPECT_TRUE(shown(o));
    // The pirate ship lies beside the mothership, the two facing each other.
    const Vec3 pirate = pirates->pirateShip->position();
    EXPECT_NEAR(distance(pirate, shipObject->position() - Vec3(6.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(distance(pirates->pirateShip->forward(), {1.0f, 0.0f, 0.0f}), 0.0f, 1e-5f);
    EXPECT_NEAR(distance(shipObject->forward(), {-1.0f, 0.0f, 0.0f}), 0.0f, 1e-5f);
    EXPECT_EQ(pirates->text_red->text, "100%");
    EXPECT_EQ(pirates->text_green->text, "100%");
}

TEST_F(Pirates, RaidClockRestsDuringAFight) {
    // The rest is shorter than one step, so a running clock would raise the alarm at once.
    pirates->attackCheckTimer = 0.01f;
    pirates->Fight();
    pirates->fixedUpdate(0.02f);
    EXPECT_EQ(pirates->attackCheckTimer, 0.01f);
    EXPECT_FALSE(alarm->isPlaying());
}

TEST_F(Pirates, FirstVolleyAboutOneSecondInThenOneHitPerVolley) {
    ms->gunsLevel = 5;
    pirates->Fight();
    int steps = 0;
    // The volley timer starts at 1.0, which is 50 steps of 0.02; float rounding can leave a tiny
    // remainder that takes step 51. The cap of 200 ends the loop if no volley comes.
    while (pirates->red == 100 && pirates->green == 100 && steps < 200) {
        pirates->fixedUpdate(0.02f);
        ++steps;
    }
    EXPECT_GE(steps, 50);
    EXPECT_LE(steps, 51);
    while (pirates->IsFighting()) {
        const int red = pirates->red, green = pirates->green;
        // Waits at most 60 steps, or 1.2 seconds, for the next volley. If none comes, both hits
        // are 0 and the ASSERT below leaves the test, which also keeps the outer loop from running
        // forever.
        for (int i = 0; i < 60 && red == pirates->red && green == pirates->green; ++i)
            pirates->fixedUpdate(0.02f);
        const int hitRed = red - pirates->red, hitGreen = green - pirates->green;
        ASSERT_TRUE((hitRed == 0) != (hitGreen == 0)) << "one side per volley";
        const int hit = hitRed + hitGreen;
        // The last hit counts in full as well: a side at 5 that takes 12 ends at -7. Stopping at
        // zero would record a hit of 5 and break this lower bound.
        EXPECT_GE(hit, 8);
        EXPECT_LE(hit, 19);
    }
}

TEST_F(Pirates, AtGunLevelTenAFightCannotBeLost) {
    ms->gunsLevel = 10;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        hp.random.reseed(seed);
        state().points = 5000.0;
        pirates->Fight();
        ASSERT_EQ(pirates->chance, 100);
        // At 8 or more per hit the pirates are beaten after at most 13 volleys, well within 2000
        // steps.
        for (int i = 0; i < 2000 && pirates->IsFighting(); ++i) pirates->fixedUpdate(0.02f);
        ASSERT_FALSE(pirates->IsFighting());
        EXPECT_LE(pirates->red, 0);
        EXPECT_EQ(pirates->green, 100);
        EXPECT_EQ(state().points, 5000.0);
    }
    EXPECT_EQ(count("explosion"), 40);
    EXPECT_TRUE(successSound->isPlaying());
}

TEST_F(Pirates, WinningKeepsThePointsLosingTakesThemAll) {
    ms->gunsLevel = 5;
    int won = 0, lost = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        hp.random.reseed(seed);
        state().points = 5000.0;
        // Explosions of earlier wins are still counted, so each round compares with the number
        // before its own fight.
        const int explosions = count("explosion");
        pirates->Fight();
        ASSERT_EQ(pirates->chance, 55);
        // Each side survives at most 12 hits, so volley 25 ends even the longest fight, after
        // about 1500 steps at the pace checked above.
        for (int i = 0; i < 5000 && pirates->IsFighting(); ++i) pirates->fixedUpdate(0.02f);
        ASSERT_FALSE(pirates->IsFighting());
        if (pirates->red <= 0) {
            ++won;
            EXPECT_GT(pirates->green, 0);
            EXPECT_EQ(state().points, 5000.0);
            EXPECT_EQ(count("explosion"), explosions + 1);
        } else {
            ++lost;
            EXPECT_LE(pirates->green, 0);
            EXPECT_EQ(state().points, 0.0);
            EXPECT_EQ(count("explosion"), explosions);
        }
    }
    // At a 55 percent chance, 60 seeds give both outcomes; without these two checks one branch
    // could go untested unnoticed.
    EXPECT_GT(won, 0);
    EXPECT_GT(lost, 0);
}

}  // namespace
}  // namespace vantorum::testing
