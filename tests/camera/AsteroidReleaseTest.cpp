// The rig's asteroid release and the asteroids' own life.

#include <cmath>

#include "camera/RigScene.h"
#include "platform/Random.h"
#include "platform/Widgets.h"

namespace vantorum::testing {
namespace {

// Holds one built station and one unbuilt, 50 units apart along x if the first stands at the
// origin, so that a test can choose which the rig is at.
class Asteroids : public RigScene {
  protected:
    StationScript* built = nullptr;
    StationScript* empty = nullptr;

    Asteroids() {
        built = station(true);
        empty = station(false, {-50.0f, 0.0f, 0.0f});
        scene.runCreation();
    }

    /// Releases one asteroid right now and returns it.
    AsteroidScript* release() {
        rig->currentStation = built;
        // A release needs the timer below zero, so from 0 a step of 0.01 is enough. The rig then
        // sets it back to 1, which is why each call zeroes it again. The rig also stays at the
        // built station afterwards: a test that wants none must clear currentStation after this
        // call.
        rig->asteroidTimer = 0.0f;
        const auto before = asteroids().size();
        rig->update(0.01f);
        auto all = asteroids();
        EXPECT_EQ(all.size(), before + 1);
        // Null when nothing is out, so callers assert on the result before they use it.
        return all.empty() ? nullptr : all.back();
    }
};

TEST_F(Asteroids, NoneAwayFromABuiltStationAndTheTimerHolds) {
    struct Case {
        const char* where;
        bool atStation;
        bool builtStation;
    };
    for (const Case& c : {Case{"galaxy", false, false}, Case{"unbuilt planet", true, false}}) {
        SCOPED_TRACE(c.where);
        rig->currentStation = c.atStation ? (c.builtStation ? built : empty) : nullptr;
        rig->asteroidTimer = 0.3f;
        // 300 steps of 0.05 make 15 seconds, fifty times what the timer holds. The exact
        // comparison below also rules out a timer that ran out and was reset.
        for (int i = 0; i < 300; ++i) rig->update(0.05f);
        EXPECT_EQ(rig->asteroidTimer, 0.3f);
        EXPECT_TRUE(asteroids().empty());
    }
}

TEST_F(Asteroids, OneEachTimeTheTimerFallsBelowZeroThenResetToOne) {
    rig->currentStation = built;
    std::vector<int> releasedAt;
    for (int frame = 1; frame <= 10; ++frame) {
        const auto before = asteroids().size();
        // 0.25 has an exact binary form, so the fourth step lands on exactly 0 and tests the
        // strict "below zero". A step such as 0.1 would gather rounding errors and blur that edge.
        rig->update(0.25f);
        if (asteroids().size() > before) releasedAt.push_back(frame);
    }
    // 1 -> 0.75 -> 0.5 -> 0.25 -> 0 (still >= 0) -> -0.25: release and back to 1, not to 0.75.
    EXPECT_EQ(releasedAt, (std::vector<int>{5, 10}));
    EXPECT_EQ(rig->asteroidTimer, 1.0f);
}

TEST_F(Asteroids, TimerKeepsItsRemainderBetweenVisits) {
    rig->currentStation = built;
    // Leaves 0.25 of the starting 1. The 5 seconds away take nothing off, 0.2 more leaves 0.05,
    // and the last 0.1 brings it to -0.05 and releases.
    rig->update(0.75f);
    rig->currentStation = nullptr;
    rig->update(5.0f);
    rig->currentStation = built;
    rig->update(0.2f);
    EXPECT_TRUE(asteroids().empty());
    rig->update(0.1f);
    EXPECT_EQ(asteroids().size(), 1u);
}

TEST_F(Asteroids, DrawsInTheGameOrderAndStartsNearTheCamera) {
    rig->MoveTo(galaxySlot);
    // A full second also ends the glide, so the camera is still and its position can be read after
    // the release to work out the spawn point.
    rig->update(1.0f);  // at rest, no station yet: no draws
    for (std::uint64_t seed : {3u, 41u, 2026u}) {
        SCOPED_TRACE(seed);
        // The rig's generator and ref start from the same seed, so drawing from ref in the rig's
        // order gives the same values. One draw added, dropped or moved shifts all that follow and
        // fails the checks below.
        hp.random.reseed(seed);
        Random ref(seed);
        AsteroidScript* a = release();
        ASSERT_NE(a, nullptr);

        // Declarators are initialised from left to right, which fixes the draw order. Drawing
        // inside the Vec3 argument lists would leave the order to the compiler.
        const int da = ref.range(-100, 100), db = ref.range(-100, 100);
        const Vec3 u = normalized(Vec3(float(da), float(db), 0.0f));
        const int dc = ref.range(-100, 100), de = ref.range(-100, 100), df = ref.range(10, 100);
        // The drift runs back against the start offset u, bent by at most a third of a unit on
        // each axis. The z part lies between 10/300 and 99/300, as range leaves out its upper
        // bound.
        const Vec3 dir = normalized(-u + Vec3(float(dc), float(de), float(df)) / 300.0f);
        const int ax = ref.range(-100, 100), ay = ref.range(-100, 100), az = ref.range(-100, 100);
        const float speed = float(ref.range(5, 10)) * 0.0001f;

        EXPECT_NEAR(distance(a->direction, dir), 0.0f, 1e-6f);
        EXPECT_NEAR(length(a->direction), 1.0f, 1e-5f);
        EXPECT_GT(a->direction.z, 0.0f);  // the offset's z part is always positive
        EXPECT_NEAR(distance(a->axis, normalized(Vec3(float(ax), float(ay), float(az)))), 0.0f,
                    1e-6f);
        EXPECT_FLOAT_EQ(a->speed, speed);
        // The draw gives 5 to 9, never 10, so the speed runs from 0.0005 to 0.0009. The 1e-9 only
        // allows for float rounding.
        EXPECT_GE(a->speed, 0.0005f - 1e-9f);
        EXPECT_LE(a->speed, 0.0009f + 1e-9f);
        // u lies in the world's XY plane, while the 0.1 ahead follows the camera's own forward
        // direction.
        const Vec3 spawn = camera->position() + 0.4f * u + 0.1f * camera->forward();
        EXPECT_NEAR(distance(a->gameObject()->position(), spawn), 0.0f, 1e-4f);
        EXPECT_EQ(a->gameObject()->rotation(), kIdentity);
        // Nothing else was drawn in between.
        EXPECT_EQ(hp.random.range(0, 1 << 30), ref.range(0, 1 << 30));
    }
}

TEST_F(Asteroids, WithNoInPlaneDrawItStartsAheadAndDriftsAlongTheOffset) {
    // A seed whose first two draws in [-100, 100) are both 0.
    std::uint64_t seed = 1;
    // Both draws are 0 for about one seed in 40,000 (200 times 200 pairs), so the search is short.
    // The bound keeps it from running forever if the generator's range ever changes.
    for (;; ++seed) {
        Random probe(seed);
        if (probe.range(-100, 100) == 0 && probe.range(-100, 100) == 0) break;
        ASSERT_LT(seed, 5'000'000u);
    }
    rig->update(1.0f);
    hp.random.reseed(seed);
    Random ref(seed);
    // These two zeros are thrown away to bring ref level with the rig's generator before the
    // offset is drawn.
    ref.range(-100, 100);
    ref.range(-100, 100);
    const int c = ref.range(-100, 100), e = ref.range(-100, 100), f = ref.range(10, 100);
    AsteroidScript* a = release();
    ASSERT_NE(a, nullptr);
    // The in-plane offset has no length here. Dividing by that length would give NaN, which fails
    // these comparisons, so the zero vector has to stay zero.
    EXPECT_NEAR(
        distance(a->gameObject()->position(), camera->position() + 0.1f * camera->forward()), 0.0f,
        1e-5f);
    EXPECT_NEAR(distance(a->direction, normalized(Vec3(float(c), float(e), float(f)))), 0.0f,
                1e-6f);
}

TEST_F(Asteroids, DriftsAndTumblesAtTheGivenRates) {
    rig->currentStation = built;
    AsteroidScript* a = release();
    ASSERT_NE(a, nullptr);
    // Fixed values replace the random ones so that the distance and the angle can be worked out by
    // hand.
    a->axis = {0.0f, 1.0f, 0.0f};
    a->direction = {1.0f, 0.0f, 0.0f};
    a->speed = 0.0005f;
    const Vec3 start = a->gameObject()->position();
    a->update(1.0f);
    // Speed counts in units of 80 per second: 0.0005 * 80 * 1 s = 0.04.
    EXPECT_NEAR(a->gameObject()->position().x - start.x, 0.04f, 1e-5f);
    EXPECT_NEAR(a->gameObject()->position().y, start.y, 1e-6f);
    // 30 degrees about +Y in one second.
    EXPECT_NEAR(std::fabs(glm::dot(a->gameObject()->rotation(), angleAxis(30.0f, kWorldUp))), 1.0f,
                1e-5f);
    EXPECT_FLOAT_EQ(a->age, 1.0f);
}

TEST_F(Asteroids, BurstsInTheFirstFrameAfterThirtySeconds) {
    AsteroidScript* a = release();
    ASSERT_NE(a, nullptr);
    // An age of exactly 30 is still alive; the millisecond after it crosses the limit.
    a->update(30.0f);
    EXPECT_FALSE(a->gameObject()->pendingDestroy());
    EXPECT_EQ(count("burst"), 0);
    const double before = state().points;
    a->update(0.001f);
    EXPECT_TRUE(a->gameObject()->pendingDestroy());
    EXPECT_EQ(count("burst"), 1);
    EXPECT_EQ(state().points, before);
}

TEST_F(Asteroids, AllBurstUnpaidWhenTheCameraLeavesTheStation) {
    release();
    release();
    ASSERT_EQ(asteroids().size(), 2u);
    rig->currentStation = nullptr;
    const double before = state().points;
    // Each asteroid finds the station gone in its own update; the rig is not stepped here.
    for (auto* a : asteroids()) a->update(0.016f);
    EXPECT_TRUE(asteroids().empty());
    EXPECT_EQ(count("burst"), 2);
    EXPECT_EQ(state().points, before);
    EXPECT_FALSE(collectSound->isPlaying());
}

TEST_F(Asteroids, TapPaysTheStationRateAndBurstsOnce) {
    AsteroidScript* a = release();
    ASSERT_NE(a, nullptr);
    state().points = 100.0;
    state().boost = 2.0f;  // the bonus ignores the boost
    const double rate = built->getRateSum();
    // With a rate of zero the payout check below would pass even if nothing were paid.
    ASSERT_GT(rate, 0.0);
    a->onTap();
    EXPECT_EQ(state().points, 100.0 + rate);
    EXPECT_TRUE(collectSound->isPlaying());
    EXPECT_TRUE(a->gameObject()->pendingDestroy());
    // The same frame's update and a second tap do nothing more.
    a->update(0.016f);
    a->onTap();
    EXPECT_EQ(count("burst"), 1);
    EXPECT_EQ(state().points, 100.0 + rate);
}

TEST_F(Asteroids, TapWithoutAStationBurstsWithoutPayout) {
    AsteroidScript* a = release();
    ASSERT_NE(a, nullptr);
    // Cleared only now, because release() needs the built station and sets it.
    rig->currentStation = nullptr;
    const double before = state().points;
    a->onTap();
    EXPECT_EQ(state().points, before);
    EXPECT_TRUE(collectSound->isPlaying());
    EXPECT_EQ(count("burst"), 1);
}

TEST_F(Asteroids, TapThroughAWidgetDoesNothing) {
    AsteroidScript* a = release();
    ASSERT_NE(a, nullptr);
    GameObject* canvas = scene.create("Canvas", nullptr, "Gui");
    canvas->add<Canvas>();
    GameObject* panel = scene.create("Panel", canvas);
    *panel->add<Widget>() = Widget::at(0.5f, 0.5f, 0.0f, 0.0f, 400.0f, 400.0f);
    panel->add<Image>();
    hp.platform.pointer = {hp.platform.screenWidth / 2, hp.platform.screenHeight / 2};
    // Makes sure that the panel really lies under the pointer, since onTap takes no point and the
    // test would otherwise fail for the wrong reason.
    ASSERT_TRUE(widgets::isPointOverWidget(scene, hp.platform.pointer, hp.platform.screenWidth,
                                           hp.platform.screenHeight));
    const double before = state().points;
    a->onTap();
    EXPECT_FALSE(a->gameObject()->pendingDestroy());
    EXPECT_EQ(state().points, before);
    EXPECT_FALSE(collectSound->isPlaying());
    EXPECT_EQ(count("burst"), 0);
}

}  // namespace
}  // namespace vantorum::testing
