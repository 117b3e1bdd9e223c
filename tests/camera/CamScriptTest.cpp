/*
 * Steps the camera rig by hand and checks its glide from slot to slot. MoveTo turns the present
 * destination into the start, takes the new one and zeroes the counter; update then adds its dt to
 * the counter, up to 1, and sets the camera at an eased share of the way. A glide therefore lasts
 * one second whatever the distance, and at 1 the camera stays on its slot.
 */
#include "camera/CamScript.h"

#include <cmath>

#include "camera/RigScene.h"

namespace vantorum::testing {
namespace {

class CamGlide : public RigScene {
  protected:
    GameObject* slotA = nullptr;
    GameObject* slotB = nullptr;

    CamGlide() {
        slotA = slot("A", {10.0f, 0.0f, 0.0f}, angleAxis(30.0f, kWorldUp));
        slotB = slot("B", {10.0f, 20.0f, -40.0f}, angleAxis(-60.0f, kWorldUp));
        scene.runCreation();
    }
};

TEST_F(CamGlide, AwakePublishesTheRig) {
    EXPECT_EQ(state().cam, rig);
}

TEST_F(CamGlide, MoveToStartsFromThePresentDestination) {
    rig->counter = 0.7f;
    rig->MoveTo(slotA);
    EXPECT_EQ(rig->lastPoint, galaxySlot);
    EXPECT_EQ(rig->currentPoint, slotA);
    EXPECT_EQ(rig->counter, 0.0f);
}

TEST_F(CamGlide, HalfwayInTimeIsHalfwayInSpace) {
    rig->MoveTo(slotA);
    rig->update(0.5f);
    // The ease is symmetric, so half the time gives exactly half the way.
    const Vec3 mid = (galaxySlot->position() + slotA->position()) * 0.5f;
    EXPECT_NEAR(distance(camera->position(), mid), 0.0f, 1e-3f);
}

TEST_F(CamGlide, EaseIsSlowAtBothEnds) {
    rig->MoveTo(slotA);
    const float total = distance(galaxySlot->position(), slotA->position());
    rig->update(0.1f);
    const float first = distance(galaxySlot->position(), camera->position());
    rig->update(0.4f);
    rig->update(0.1f);
    // Measured from the start at counter 0.6, not from the middle, which is why half the way is
    // taken off below.
    const float middleStep = distance(galaxySlot->position(), camera->position());
    // One tenth of the time covers well under a tenth of the way at the start,
    // and well over a tenth just after the middle.
    EXPECT_LT(first, 0.05f * total);
    EXPECT_GT(middleStep - 0.5f * total, 0.1f * total);
}

TEST_F(CamGlide, RestartMidFlightJumpsToTheOldDestination) {
    rig->MoveTo(slotA);
    rig->update(0.5f);
    rig->MoveTo(slotB);
    EXPECT_EQ(rig->lastPoint, slotA);
    rig->update(0.001f);
    // t is still close to 0: the camera sits almost at A, not between the galaxy and A.
    EXPECT_LT(distance(camera->position(), slotA->position()), 0.01f);
    rig->update(1.0f);
    // The counter would be 1.001 but stops at 1, so the position can be compared exactly.
    EXPECT_EQ(camera->position(), slotB->position());
}

TEST_F(CamGlide, FrameLongerThanASecondEndsTheGlideExactly) {
    rig->MoveTo(slotB);
    rig->update(1.7f);
    EXPECT_EQ(rig->counter, 1.0f);
    // t = 1 exactly: the camera stands on the slot, bit for bit.
    EXPECT_EQ(camera->position(), slotB->position());
    EXPECT_NEAR(std::fabs(glm::dot(camera->rotation(), slotB->rotation())), 1.0f, 1e-6f);
}

TEST_F(CamGlide, CounterCapsAtOneAcrossManyFrames) {
    rig->MoveTo(slotA);
    // 200 frames are about 3.3 seconds. Sixtieths add up with rounding errors, and only the cap
    // makes the counter exactly 1.
    for (int i = 0; i < 200; ++i) rig->update(1.0f / 60.0f);
    EXPECT_EQ(rig->counter, 1.0f);
    EXPECT_EQ(camera->position(), slotA->position());
}

TEST_F(CamGlide, RestingCameraFollowsAMovingSlot) {
    rig->MoveTo(slotA);
    rig->update(2.0f);
    slotA->setPosition({-5.0f, 1.0f, 2.0f});
    rig->update(0.016f);
    // The slot's position is read anew in each update, not stored by MoveTo.
    EXPECT_EQ(camera->position(), slotA->position());
}

TEST_F(CamGlide, MoveToTheRestingSlotKeepsTheCameraStill) {
    rig->MoveTo(slotA);
    rig->update(2.0f);
    const Vec3 before = camera->position();
    // Start and destination are now the same slot, so every share of the way is the same place
    // although the counter runs again.
    rig->MoveTo(slotA);
    rig->update(0.3f);
    EXPECT_EQ(camera->position(), before);
}

TEST_F(CamGlide, LevelFollowsTheRecordedSystemAndStation) {
    EXPECT_EQ(rig->level(), CamScript::CamLevel::Galaxy);
    StationScript* st = station(true);
    rig->currentStation = st;
    EXPECT_EQ(rig->level(), CamScript::CamLevel::Planet);
    // Pins the number itself, so reordering the levels fails here.
    EXPECT_EQ(static_cast<int>(CamScript::CamLevel::StarSystem), 1);
}

}  // namespace
}  // namespace vantorum::testing
