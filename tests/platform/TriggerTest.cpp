/*
 * Checks when trigger volumes report a body entering or leaving. Two volumes of radius 5 stand at
 * x = 0 and x = 8, so they overlap between x = 3 and x = 5, and the camera is the body moved among
 * them. Recorders on the volumes write to a shared journal; a test moves the camera, runs a frame
 * and reads the journal.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/Headless.h"
#include "platform/Runtime.h"

namespace vantorum {
namespace {

using testing::Journal;
using testing::Recorder;

class TriggerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt.registerScene("s", [this](Scene& s) {
            a = s.create("A");
            a->setPosition({0, 0, 0});
            a->add<TriggerVolume>(5.0f);
            a->add<Recorder>(j, "A");
            b = s.create("B");
            b->setPosition({8, 0, 0});
            b->add<TriggerVolume>(5.0f);
            b->add<Recorder>(j, "B");
            cam = s.create("Camera");
            cam->add<TriggerBody>();
            cam->setPosition({-100, 0, 0});
        });
        // Loading runs the builder above, which fills a, b and cam; the camera starts far outside
        // both volumes.
        rt.loadScene("s");
    }
    void step() {
        // Clearing first means the journal holds the events of this one frame.
        j.clear();
        rt.frame(0.02f);
    }
    // Keeps the enter and exit entries in their order and drops the fixed and update calls that
    // the recorders also log.
    Journal triggers() const {
        Journal out;
        for (const auto& e : j)
            if (e.find("enter") != std::string::npos || e.find("exit") != std::string::npos)
                out.push_back(e);
        return out;
    }

    HeadlessPlatform hp;
    // Built from hp.platform, so hp has to be declared before it.
    Runtime rt{hp.platform};
    Journal j;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* cam = nullptr;
};

TEST_F(TriggerTest, EnterAndLeaveAreReportedOnceEach) {
    step();
    EXPECT_TRUE(triggers().empty());
    cam->setPosition({1, 0, 0});
    step();
    EXPECT_EQ(triggers(), (Journal{"A:enter Camera"}));
    step();
    EXPECT_TRUE(triggers().empty());  // staying inside says nothing
    cam->setPosition({-100, 0, 0});
    step();
    EXPECT_EQ(triggers(), (Journal{"A:exit Camera"}));
}

TEST_F(TriggerTest, EnteringBThenLeavingAAreBothReported) {
    cam->setPosition({2, 0, 0});  // inside A only
    step();
    EXPECT_EQ(triggers(), (Journal{"A:enter Camera"}));
    cam->setPosition({4, 0, 0});  // inside both
    step();
    EXPECT_EQ(triggers(), (Journal{"B:enter Camera"}));
    cam->setPosition({8, 0, 0});  // inside B only
    step();
    EXPECT_EQ(triggers(), (Journal{"A:exit Camera"}));
    // Jumps straight from one into the other report both, volume by volume.
    cam->setPosition({0, 0, 0});
    step();
    // Entries go by volume, not by kind: A's comes first whether it is an enter, as here, or an
    // exit, as in the next jump.
    EXPECT_EQ(triggers(), (Journal{"A:enter Camera", "B:exit Camera"}));
    cam->setPosition({12, 0, 0});
    step();
    EXPECT_EQ(triggers(), (Journal{"A:exit Camera", "B:enter Camera"}));
}

TEST_F(TriggerTest, RadiusScalesWithTheObjectAndTheEdgeCounts) {
    a->setLocalScale(2.0f);
    cam->setPosition({-10, 0, 0});  // exactly on the scaled edge
    // The radius becomes 5 * 2 = 10 and the distance is exactly 10, so the comparison must include
    // equality.
    step();
    EXPECT_EQ(triggers(), (Journal{"A:enter Camera"}));
}

TEST_F(TriggerTest, HidingForgetsTheOverlapWithoutALeaveReport) {
    cam->setPosition({0, 0, 0});
    step();
    cam->setActive(false);
    step();
    EXPECT_TRUE(triggers().empty());
    cam->setActive(true);
    step();
    EXPECT_EQ(triggers(), (Journal{"A:enter Camera"}));  // comes back as a new entry
}

TEST_F(TriggerTest, RemovedBodyIsForgottenWithoutALeaveReport) {
    cam->setPosition({0, 0, 0});
    step();
    rt.scene()->destroy(cam);
    step();
    // step() clears the journal, so the check below covers this second frame, which starts with
    // the body already gone.
    step();
    EXPECT_TRUE(triggers().empty());
}

TEST_F(TriggerTest, FixedStepsOfOneFrameEachReport) {
    cam->setPosition({0, 0, 0});
    j.clear();
    rt.frame(0.04f);  // entering is seen by the first of the two steps
    // Each fixed step runs the fixed calls before the overlap check. The second step finds nothing
    // new, and the updates follow once for the whole frame.
    Journal want{"A:fixed", "B:fixed",  "A:enter Camera", "A:fixed",
                 "B:fixed", "A:update", "B:update"};
    EXPECT_EQ(j, want);
}

}  // namespace
}  // namespace vantorum
