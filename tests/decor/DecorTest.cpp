// Billboards, planet spin, pulsar suns and effect removal, against a hand-placed camera.

#include <gtest/gtest.h>

#include <cmath>

#include "decor/AutoDestroyEffect.h"
#include "decor/Billboard.h"
#include "decor/PlaneBillboard.h"
#include "decor/PlanetRotation.h"
#include "decor/PulsarScript.h"
#include "platform/Components.h"
#include "platform/Headless.h"
#include "platform/Scene.h"

namespace vantorum::testing {
namespace {

// Each test gets its own headless scene with a tagged main camera. Components are added first,
// then runCreation is called, then update by hand with a chosen time step, so the expected poses
// follow from the numbers in the test.
class Decor : public ::testing::Test {
  protected:
    HeadlessPlatform hp;
    Scene scene{"GameScene", hp.platform};
    GameObject* camera = nullptr;

    Decor() {
        camera = scene.create("Main Camera", nullptr, "MainCamera");
        camera->add<Camera>();
        camera->setPosition({3.0f, 40.0f, 25.0f});
    }

    GameObject* at(const char* name, Vec3 p) {
        GameObject* o = scene.create(name);
        o->setPosition(p);
        return o;
    }

    // Unit vector between two objects, whose positions must differ. Comparing it with an axis by
    // distance also checks the sign: an axis pointing straight away from the camera would be off
    // by 2.
    static Vec3 toward(const GameObject* from, const GameObject* to) {
        return normalized(to->position() - from->position());
    }
};

TEST_F(Decor, BillboardLooksAtTheCamera) {
    GameObject* o = at("Picture", {-7.0f, 2.0f, 1.0f});
    auto* b = o->add<Billboard>();
    scene.runCreation();
    b->update(0.016f);
    EXPECT_NEAR(distance(o->forward(), toward(o, camera)), 0.0f, 1e-5f);
    camera->setPosition({100.0f, -5.0f, 0.0f});
    b->update(0.016f);
    EXPECT_NEAR(distance(o->forward(), toward(o, camera)), 0.0f, 1e-5f);
}

TEST_F(Decor, PlaneBillboardTurnsItsUpAxisToTheCamera) {
    GameObject* o = at("Plane", {-7.0f, 2.0f, 1.0f});
    auto* b = o->add<PlaneBillboard>();
    scene.runCreation();
    // The second eye is at the plane's own height of 2, so the up axis has to end up horizontal,
    // which a turn about the vertical alone could not do.
    for (Vec3 eye : {Vec3{3.0f, 40.0f, 25.0f}, Vec3{-50.0f, 2.0f, 9.0f}}) {
        camera->setPosition(eye);
        b->update(0.016f);
        EXPECT_NEAR(distance(o->up(), toward(o, camera)), 0.0f, 1e-5f);
        EXPECT_EQ(o->position(), Vec3(-7.0f, 2.0f, 1.0f));
    }
}

TEST_F(Decor, PlanetTurnsOnceIn720SecondsAboutItsOwnUpAxis) {
    GameObject* o = at("Planet", {5.0f, 0.0f, 0.0f});
    // The tilt sets the planet's own up axis apart from the world's. A spin about the world axis
    // would carry it round and fail the axis check.
    const Quat tilt = angleAxis(20.0f, {0.0f, 0.0f, 1.0f});
    o->setRotation(tilt);
    auto* r = o->add<PlanetRotation>();
    scene.runCreation();
    const Vec3 axis = o->up();
    const Vec3 side = o->right();
    // 360 steps of one second are half of 720 seconds: 0.5 degrees a step, 180 in all.
    for (int i = 0; i < 360; ++i) r->update(1.0f);
    // Half way: the right axis points the other way, the up axis has not moved.
    EXPECT_NEAR(distance(o->right(), -side), 0.0f, 1e-3f);
    EXPECT_NEAR(distance(o->up(), axis), 0.0f, 1e-4f);
    for (int i = 0; i < 360; ++i) r->update(1.0f);
    // A quaternion and its negative are the same rotation, and a full turn can end on the negative
    // one, so the sign is dropped.
    EXPECT_NEAR(std::fabs(glm::dot(o->rotation(), tilt)), 1.0f, 1e-5f);
    EXPECT_EQ(o->position(), Vec3(5.0f, 0.0f, 0.0f));
}

TEST_F(Decor, PulsarSunsCircleTheCentreAndFaceTheCamera) {
    GameObject* pulsar = at("Pulsar", {10.0f, 5.0f, 0.0f});
    auto* p = pulsar->add<PulsarScript>();
    p->sun1 = at("Sun1", {12.0f, 5.0f, 0.0f});
    p->sun2 = at("Sun2", {8.0f, 6.0f, 0.0f});
    scene.runCreation();
    p->update(0.18f);  // 90 degrees about the world up axis
    // Seen from the pulsar, sun 1 goes from (2, 0, 0) to (0, 0, -2) and sun 2 from (-2, 1, 0) to
    // (0, 1, 2), keeping its height.
    EXPECT_NEAR(distance(p->sun1->position(), {10.0f, 5.0f, -2.0f}), 0.0f, 1e-4f);
    EXPECT_NEAR(distance(p->sun2->position(), {10.0f, 6.0f, 2.0f}), 0.0f, 1e-4f);
    for (GameObject* sun : {p->sun1, p->sun2})
        EXPECT_NEAR(distance(sun->forward(), toward(sun, camera)), 0.0f, 1e-5f);
}

class EffectRemoval : public Decor {
  protected:
    // A looping effect does not end by itself, so by default only distance can remove the object.
    GameObject* effectObject(Vec3 where, bool withEffect) {
        GameObject* o = at("Effect", where);
        if (withEffect) {
            auto* e = o->add<ParticleEffect>();
            e->looping = true;
        }
        o->add<AutoDestroyEffect>();
        return o;
    }
};

TEST_F(EffectRemoval, RemovedOnlyBeyondAThousandUnits) {
    // From the origin the distances are plain to read: 1000 is kept, 1000.5 is removed.
    camera->setPosition({0.0f, 0.0f, 0.0f});
    GameObject* exact = effectObject({1000.0f, 0.0f, 0.0f}, true);
    GameObject* beyond = effectObject({0.0f, 0.0f, -1000.5f}, true);
    GameObject* near = effectObject({0.0f, 3.0f, 0.0f}, true);
    scene.runCreation();
    for (auto* o : {exact, beyond, near}) o->get<AutoDestroyEffect>()->update(0.016f);
    EXPECT_FALSE(exact->pendingDestroy());
    EXPECT_TRUE(beyond->pendingDestroy());
    EXPECT_FALSE(near->pendingDestroy());
}

TEST_F(EffectRemoval, RemovedOnceFinished) {
    // Placed at the camera, the object is at distance 0, so only the end of the effect can remove
    // it.
    GameObject* o = effectObject(camera->position(), true);
    scene.runCreation();
    auto* e = o->get<ParticleEffect>();
    auto* d = o->get<AutoDestroyEffect>();
    ASSERT_EQ(d->ps, e);
    e->particles.resize(2);
    e->looping = false;
    e->elapsed = e->duration + 1.0f;  // done emitting, particles still alive
    d->update(0.016f);
    EXPECT_FALSE(o->pendingDestroy());
    e->particles.clear();
    d->update(0.016f);
    EXPECT_TRUE(o->pendingDestroy());
}

TEST_F(EffectRemoval, WithoutAParticleEffectNeverRemoved) {
    // This is well past the 1000 unit limit, so the object stays only because no effect was found
    // at creation.
    GameObject* far = effectObject({5000.0f, 0.0f, 0.0f}, false);
    scene.runCreation();
    auto* d = far->get<AutoDestroyEffect>();
    EXPECT_EQ(d->ps, nullptr);
    // An effect added after creation is not looked for again.
    far->add<ParticleEffect>()->playing = false;
    for (int i = 0; i < 10; ++i) d->update(1.0f);
    EXPECT_FALSE(far->pendingDestroy());
}

}  // namespace
}  // namespace vantorum::testing
