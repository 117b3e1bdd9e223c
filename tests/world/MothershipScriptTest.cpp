// The mothership's flight and its screen marker.

#include <gtest/gtest.h>

#include "world/IncomeScene.h"

namespace vantorum {
namespace {

using fixture::IncomeScene;

// Checks the mothership's flight towards its target and the marker drawn over it. The tests write
// the target or the game state straight into a started scene, run frames or a gui pass, then read
// back the ship's position, its moving flag or the recorded draws. SetUp runs one short frame
// before it keeps the pointers they share.
class MothershipScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g.start();
        g.frame(0.02f);
        ms = g.mothership;
        self = ms->gameObject();
    }

    IncomeScene g;
    MothershipScript* ms = nullptr;
    GameObject* self = nullptr;
};

// The target is 0.015 away, inside the 0.02 parking distance. Position and rotation must stay
// exactly equal, as a parked ship neither creeps nor turns.
TEST_F(MothershipScriptTest, ParkedWithinTheThreshold) {
    const Vec3 start = self->position();
    const Quat turn = self->rotation();
    ms->target = start + Vec3{0.015f, 0.0f, 0.0f};
    g.frame(0.1f);
    EXPECT_EQ(self->position(), start);
    EXPECT_EQ(self->rotation(), turn);
    EXPECT_FALSE(ms->moving);
    EXPECT_FALSE(ms->IsMoving());
}

TEST_F(MothershipScriptTest, FliesAtTheEnginesSpeedWhateverTheBoost) {
    g.state().technologyLevel_Engines = 10;  // multiplier 2.0
    g.state().remainingBosstTime = 900.0f;
    const Vec3 start = self->position();
    // Ten frames of 0.1 make one second, so multiplier 2.0 gives 2 units. The target is far enough
    // off that no step is cut short.
    ms->target = start + Vec3{100.0f, 0.0f, 0.0f};
    for (int i = 0; i < 10; ++i) g.frame(0.1f);
    EXPECT_NEAR(distance(self->position(), start), 2.0f, 1e-4f);
    EXPECT_TRUE(ms->IsMoving());
    EXPECT_NEAR(dot(self->forward(), Vec3{1.0f, 0.0f, 0.0f}), 1.0f, 1e-5f);
}

TEST_F(MothershipScriptTest, LastStepStopsOnTheTargetAndParks) {
    const Vec3 start = self->position();
    ms->target = start + Vec3{0.5f, 0.0f, 0.0f};
    g.frame(1.0f);  // 1.1 units at engines level 1, more than is left
    EXPECT_NEAR(self->position().x, start.x + 0.5f, 1e-5f);
    // Arriving does not park the ship in the same frame: the next one finds it within the
    // threshold and clears the flag.
    EXPECT_TRUE(ms->moving);
    g.frame(0.02f);
    EXPECT_FALSE(ms->moving);
}

// At 30 frames a second with engines research 3 a step is 0.0433: from 0.021 short of the
// target an overshooting ship would swing between 0.021 and 0.0223 away and never park.
TEST_F(MothershipScriptTest, ParksAtThirtyFramesASecondWithFastEngines) {
    g.state().technologyLevel_Engines = 3;
    const Vec3 start = self->position();
    ms->target = start + Vec3{0.021f + 0.0433f * 20.0f, 0.0f, 0.0f};
    for (int i = 0; i < 60; ++i) g.frame(1.0f / 30.0f);
    EXPECT_FALSE(ms->moving);
    EXPECT_LE(distance(self->position(), ms->target), 0.02f);
}

TEST_F(MothershipScriptTest, MarkerIsASquareAboveTheShip) {
    struct Case {
        float height;
        float side;
    };
    // A fortieth of the height is 20 for 800 and 48 for 1920, but 27 for 1080, where the even 26
    // is expected.
    for (const Case c : {Case{1080.0f, 26.0f}, Case{800.0f, 20.0f}, Case{1920.0f, 48.0f}}) {
        SCOPED_TRACE(c.height);
        g.hp.platform.screenWidth = c.height * 0.5625f;
        g.hp.platform.screenHeight = c.height;
        g.runtime.gui();
        ASSERT_EQ(g.hp.platform.guiDraws.size(), 1u) << "docked collectors draw nothing";
        const GuiDraw& d = g.hp.platform.guiDraws[0];
        EXPECT_EQ(d.texture, "marker_mothership");
        EXPECT_EQ(d.rect.w, c.side);
        EXPECT_EQ(d.rect.h, c.side);
        const Vec3 sp = g.runtime.worldToScreen(self->position());
        EXPECT_NEAR(d.rect.x + c.side / 2, sp.x, 1e-3f);
        // The marker's bottom edge rests on the ship's point. Gui y runs down from the top and
        // screen y up from the bottom, hence the subtraction.
        EXPECT_NEAR(d.rect.y + d.rect.h, c.height - sp.y, 1e-3f);
    }
}

TEST_F(MothershipScriptTest, NoMarkerBehindTheCameraOrOverADialog) {
    g.state().HasDialog = true;
    g.runtime.gui();
    EXPECT_TRUE(g.hp.platform.guiDraws.empty());
    // Cleared so that only the camera's place can account for the second empty list.
    g.state().HasDialog = false;

    g.camera->setPosition(Vec3{0.0f, -10.0f, 0.0f});  // still looking down, away from it
    g.runtime.gui();
    EXPECT_TRUE(g.hp.platform.guiDraws.empty());
}

}  // namespace
}  // namespace vantorum
