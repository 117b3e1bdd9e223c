/*
 * Checks the vector, quaternion and transform maths against results worked out by hand. The free
 * functions are called directly; the transforms go through objects created in a Scene, which needs
 * a HeadlessPlatform built before it. Orientations are mostly compared by the vectors they turn,
 * because q and -q are the same rotation and comparing their components would fail for no reason.
 */
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Headless.h"
#include "platform/Math.h"
#include "platform/Scene.h"

namespace vantorum {
namespace {

// Compares component by component. An eps of zero asks for exact equality.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, NormalizedKeepsZeroAndTinyVectorsZero) {
    expectNear(normalized(Vec3{0.0f}), Vec3{0.0f}, 0.0f);
    // Too short to have a usable direction: the result is exactly zero, not a unit vector made
    // from rounding noise.
    expectNear(normalized(Vec3{1e-7f, 0.0f, 0.0f}), Vec3{0.0f}, 0.0f);
    expectNear(normalized(Vec3{3.0f, 0.0f, 4.0f}), Vec3{0.6f, 0.0f, 0.8f});
}

// t is held to 0..1, so 2 lands on the end point and -1 on the start; 0.25 of the way to 10 is
// 2.5.
TEST(Math, LerpClampsT) {
    expectNear(lerp(Vec3{0.0f}, Vec3{10.0f, 0.0f, 0.0f}, 0.25f), Vec3{2.5f, 0.0f, 0.0f});
    expectNear(lerp(Vec3{0.0f}, Vec3{10.0f, 0.0f, 0.0f}, 2.0f), Vec3{10.0f, 0.0f, 0.0f});
    expectNear(lerp(Vec3{0.0f}, Vec3{10.0f, 0.0f, 0.0f}, -1.0f), Vec3{0.0f});
}

TEST(Math, NlerpTakesTheShortWayAndStaysUnit) {
    Quat a = angleAxis(10.0f, kWorldUp);
    // The half angles are 5 and 25 degrees, so the dot product of a and b is -cos(20), about
    // -0.94. Mixing them without flipping one sign would go the long way round.
    Quat b = -angleAxis(50.0f, kWorldUp);  // the same rotation with the other sign
    Quat half = nlerp(a, b, 0.5f);
    EXPECT_NEAR(glm::length(half), 1.0f, 1e-6f);
    // Short way: halfway between 10 and 50 degrees is 30 degrees.
    expectNear(half * Vec3{0.0f, 0.0f, -1.0f}, angleAxis(30.0f, kWorldUp) * Vec3{0.0f, 0.0f, -1.0f},
               1e-3f);
    // t is clamped here as well: 5 gives the end rotation, 50 degrees.
    expectNear(nlerp(a, b, 5.0f) * Vec3{1.0f, 0.0f, 0.0f},
               angleAxis(50.0f, kWorldUp) * Vec3{1.0f, 0.0f, 0.0f});
}

TEST(Math, AxesFollowTheOpenGlConvention) {
    expectNear(forwardOf(kIdentity), Vec3{0.0f, 0.0f, -1.0f});
    expectNear(upOf(kIdentity), Vec3{0.0f, 1.0f, 0.0f});
    expectNear(rightOf(kIdentity), Vec3{1.0f, 0.0f, 0.0f});
    // Counter-clockwise seen from +Y: forward (-Z) turns towards -X.
    expectNear(forwardOf(angleAxis(90.0f, kWorldUp)), Vec3{-1.0f, 0.0f, 0.0f});
}

TEST(Math, LookRotationDegenerateCases) {
    // A zero vector has no direction to look in, so the answer is exactly the identity.
    Quat q = lookRotation(Vec3{0.0f});
    EXPECT_EQ(q, kIdentity);
    // Straight down along the up vector still gives a valid rotation looking down.
    Quat down = lookRotation(Vec3{0.0f, -5.0f, 0.0f}, kWorldUp);
    // Forward and up are parallel here, so their cross product is zero and gives no right axis. A
    // NaN from normalizing it would fail this check.
    EXPECT_NEAR(glm::length(down), 1.0f, 1e-5f);
    expectNear(forwardOf(down), Vec3{0.0f, -1.0f, 0.0f});
}

struct LookCase {
    Vec3 from, target, up;
};

TEST(Math, LookAtPointsForwardAtTargetWithUpAbove) {
    const LookCase cases[] = {
        {{0, 0, 0}, {0, 0, -10}, kWorldUp},
        {{0, 0, 0}, {10, 0, 0}, kWorldUp},
        {{1, 2, 3}, {-4, 7, 0}, kWorldUp},
        {{0, 300, 0}, {0, 0, 1}, kWorldUp},  // nearly straight down
        {{5, 5, 5}, {0, 0, 0}, {0, 0, 1}},
    };
    // Declared before the scene that uses its platform, and so destroyed after it.
    HeadlessPlatform hp;
    Scene scene("s", hp.platform);
    for (const auto& c : cases) {
        GameObject* o = scene.create("o");
        o->setPosition(c.from);
        o->lookAt(c.target, c.up);
        Vec3 want = normalized(c.target - c.from);
        expectNear(o->forward(), want);
        // Up is perpendicular to forward and on the side of the requested up.
        EXPECT_NEAR(glm::dot(o->up(), o->forward()), 0.0f, 1e-4f);
        // In the nearly vertical case the up vector lies almost flat and this product is only
        // about 0.003, so no larger margin can be asked for.
        EXPECT_GE(glm::dot(o->up(), c.up), 0.0f);
        // Catches a mirrored set of axes, which the checks above would let through.
        expectNear(glm::cross(o->forward(), o->up()), o->right());
    }
}

// A start position turned about an axis through a point, and where it must end up.
struct AroundCase {
    Vec3 start, point, axis;
    float degrees;
    Vec3 want;
};

TEST(Math, RotateAroundMovesPositionAndTurnsOrientation) {
    const AroundCase cases[] = {
        {{10, 0, 0}, {0, 0, 0}, {0, 1, 0}, 90.0f, {0, 0, -10}},
        {{10, 0, 0}, {0, 0, 0}, {0, 5, 0}, -90.0f, {0, 0, 10}},  // axis need not be unit
        {{2, 0, 0}, {1, 0, 0}, {0, 0, 1}, 180.0f, {0, 0, 0}},
        {{0, 3, 0}, {0, 0, 0}, {1, 0, 0}, 90.0f, {0, 0, 3}},
        {{4, 4, 4}, {4, 4, 4}, {0, 1, 0}, 45.0f, {4, 4, 4}},  // on the axis: stays
    };
    HeadlessPlatform hp;
    Scene scene("s", hp.platform);
    for (const auto& c : cases) {
        GameObject* o = scene.create("o");
        o->setPosition(c.start);
        // Read before the turn, because rotateAround changes the orientation as well as the
        // position.
        Vec3 forwardBefore = o->forward();
        o->rotateAround(c.point, c.axis, c.degrees);
        expectNear(o->position(), c.want);
        // The object turns by the same angle as its position, even when it sits on the axis and
        // does not move.
        expectNear(o->forward(), angleAxis(c.degrees, c.axis) * forwardBefore);
    }
}

TEST(Math, ChildTransformsComposeWithParent) {
    HeadlessPlatform hp;
    Scene scene("s", hp.platform);
    GameObject* parent = scene.create("parent");
    parent->setPosition({10, 0, 0});
    parent->setRotation(angleAxis(90.0f, kWorldUp));
    parent->setLocalScale(2.0f);
    GameObject* child = scene.create("child", parent);
    child->setLocalPosition({1, 0, 0});
    // Local +X of the parent is world -Z after the turn, doubled by the scale.
    expectNear(child->position(), Vec3{10, 0, -2});
    EXPECT_FLOAT_EQ(child->worldScale(), 2.0f);
    child->setPosition({10, 4, 0});
    // Back into the parent's space: (10,4,0) less the parent's (10,0,0) is (0,4,0), the turn about
    // Y leaves it alone, and the scale of 2 halves it.
    expectNear(child->localPosition(), Vec3{0, 2, 0});
    expectNear(child->position(), Vec3{10, 4, 0});
    // This sets the world rotation, so the parent's 90 degrees must be cancelled out for the child
    // to face world -Z.
    child->setRotation(kIdentity);
    expectNear(child->forward(), Vec3{0, 0, -1});
}

}  // namespace
}  // namespace vantorum
