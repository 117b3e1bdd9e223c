/*
 * Drives a Runtime by hand, one frame at a time with chosen durations, and checks which callbacks
 * behaviours get, how often and in what order. Each scene is registered as a builder lambda that
 * captures the test's locals by reference, so loadScene is what fills in the pointers used further
 * down. Order is read from the shared journal, step counts and platform readings from a probe.
 * Tests that care about one frame clear the journal after the load, since awake and start write to
 * it too.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/Headless.h"
#include "platform/Runtime.h"

namespace vantorum {
namespace {

using testing::Journal;
using testing::only;
using testing::Recorder;

// Counts steps and keeps what the platform said during them.
class StepProbe : public Behaviour {
  public:
    int fixedSteps = 0;
    int backSeen = 0;
    float deltaInFixed = 0.0f;
    float deltaInUpdate = 0.0f;
    void fixedUpdate(float) override {
        ++fixedSteps;
        // The flag is read inside each step, so a frame with two steps counts one key press twice.
        if (platform().backKeyDown) ++backSeen;
        deltaInFixed = platform().deltaTime;
    }
    void update(float) override { deltaInUpdate = platform().deltaTime; }
};

// Removes another object from its update, to show removals wait for the frame's end.
class Remover : public Behaviour {
  public:
    GameObject* victim = nullptr;
    Journal* journal = nullptr;
    void update(float) override {
        if (!victim) return;
        scene().destroy(victim);
        journal->push_back("remover:destroy");
        // Makes the removal one-shot: the object is gone after this frame, so the pointer must not
        // be used again.
        victim = nullptr;
    }
};

class RuntimeTest : public ::testing::Test {
  protected:
    HeadlessPlatform hp;
    Runtime rt{hp.platform};
    // The recorders inside rt point at this journal, which is destroyed before rt, so a behaviour
    // must not write to it from its destructor.
    Journal j;
};

TEST_F(RuntimeTest, CreationRunsEveryAwakeThenEveryStartInSceneOrder) {
    rt.registerScene("s", [&](Scene& s) {
        GameObject* a = s.create("a");
        // Objects and recorders are made in a different order from the expected one, so only the
        // hierarchy (a, its child a1, then b) can produce it.
        s.create("b")->add<Recorder>(j, "b");
        s.create("a1", a)->add<Recorder>(j, "a1");
        a->add<Recorder>(j, "a");
    });
    ASSERT_TRUE(rt.loadScene("s"));
    EXPECT_EQ(j, (Journal{"a:awake", "a1:awake", "b:awake", "a:start", "a1:start", "b:start"}));
}

TEST_F(RuntimeTest, FrameRunsFixedStepsThenTriggersThenUpdateThenRemovals) {
    GameObject* volume = nullptr;
    GameObject* body = nullptr;
    Remover* remover = nullptr;
    rt.registerScene("s", [&](Scene& s) {
        volume = s.create("volume");
        volume->add<TriggerVolume>(1.0f);
        volume->add<Recorder>(j, "volume");
        body = s.create("body");
        body->add<TriggerBody>();
        body->setPosition({5, 0, 0});
        remover = s.create("remover")->add<Remover>();
        remover->journal = &j;
    });
    rt.loadScene("s");
    rt.frame(0.02f);  // settle: one step with the body outside
    j.clear();
    // The body is inside the volume and marked as victim before the same frame. Its enter entry
    // shows that triggers ran while it was still there.
    body->setPosition({0, 0, 0});
    remover->victim = body;
    rt.frame(0.02f);
    EXPECT_EQ(j,
              (Journal{"volume:fixed", "volume:enter body", "volume:update", "remover:destroy"}));
    EXPECT_EQ(rt.scene()->allObjects().size(), 2u);  // gone after the frame
}

TEST_F(RuntimeTest, FixedStepCountFollowsAccumulatedTime) {
    StepProbe* probe = nullptr;
    rt.registerScene("s", [&](Scene& s) { probe = s.create("p")->add<StepProbe>(); });
    rt.loadScene("s");

    // Sixty frames of 1/60 s are one second: exactly fifty steps.
    for (int i = 0; i < 60; ++i) rt.frame(1.0f / 60.0f);
    EXPECT_EQ(probe->fixedSteps, 50);
    // Six frames of 1/60 s add to a hair under 0.1 s in floats and still give five steps.
    probe->fixedSteps = 0;
    for (int i = 0; i < 6; ++i) rt.frame(1.0f / 60.0f);
    EXPECT_EQ(probe->fixedSteps, 5);

    probe->fixedSteps = 0;
    rt.frame(0.25f);
    EXPECT_EQ(probe->fixedSteps, 12);  // 0.24 s in steps, 0.01 s carried
    rt.frame(0.01f);
    // The carried 0.01 s and the new 0.01 s make one whole 0.02 s step.
    EXPECT_EQ(probe->fixedSteps, 13);

    // The same field reads as the step length during fixed steps and as the frame's own length
    // during update.
    EXPECT_FLOAT_EQ(probe->deltaInFixed, 0.02f);
    EXPECT_FLOAT_EQ(probe->deltaInUpdate, 0.01f);
    // 60 + 6 + 1 + 1 frames.
    EXPECT_EQ(rt.frameCount(), 68u);
}

TEST_F(RuntimeTest, StepsPerFrameAreBoundedAndTheRestDropped) {
    StepProbe* probe = nullptr;
    rt.registerScene("s", [&](Scene& s) { probe = s.create("p")->add<StepProbe>(); });
    rt.loadScene("s");
    // At 0.02 s a step this would owe 500 steps.
    rt.frame(10.0f);
    EXPECT_EQ(probe->fixedSteps, Runtime::kMaxFixedStepsPerFrame);
    probe->fixedSteps = 0;
    rt.frame(0.0f);
    EXPECT_EQ(probe->fixedSteps, 0);  // nothing owed from the long frame
}

TEST_F(RuntimeTest, BackKeyIsSeenByTheFixedStepsOfTheNextFrameOnly) {
    StepProbe* probe = nullptr;
    rt.registerScene("s", [&](Scene& s) { probe = s.create("p")->add<StepProbe>(); });
    rt.loadScene("s");
    rt.back();
    // Long enough for two steps, and both must see the key.
    rt.frame(0.04f);
    EXPECT_EQ(probe->backSeen, 2);
    EXPECT_FALSE(hp.platform.backKeyDown);
    rt.frame(0.04f);
    EXPECT_EQ(probe->backSeen, 2);
}

TEST_F(RuntimeTest, HiddenAndSwitchedOffBehavioursGetNothing) {
    Recorder* off = nullptr;
    GameObject* hidden = nullptr;
    rt.registerScene("s", [&](Scene& s) {
        s.create("on")->add<Recorder>(j, "on");
        off = s.create("off")->add<Recorder>(j, "off");
        off->enabled = false;
        hidden = s.create("hidden");
        hidden->add<Recorder>(j, "hidden");
        hidden->setActive(false);
    });
    rt.loadScene("s");
    j.clear();
    rt.frame(0.02f);
    rt.gui();
    rt.pause(true);
    EXPECT_EQ(j, (Journal{"on:fixed", "on:update", "on:gui", "on:pause"}));
}

TEST_F(RuntimeTest, RequestedSceneLoadsAtTheEndOfTheFrame) {
    rt.registerScene("Intro", [&](Scene& s) { s.create("intro")->add<Recorder>(j, "intro"); });
    rt.registerScene("GameScene", [&](Scene& s) { s.create("game")->add<Recorder>(j, "game"); });
    rt.loadScene("Intro");
    rt.frame(0.5f);
    EXPECT_FLOAT_EQ(hp.platform.timeSinceLevelLoad, 0.5f);
    j.clear();
    hp.platform.loadScene("GameScene");
    // Shorter than one step, so no fixed entry shows up. The old scene still gets its update
    // before the new one is created.
    rt.frame(0.01f);
    EXPECT_EQ(rt.scene()->name(), "GameScene");
    EXPECT_TRUE(hp.platform.requestedScene.empty());
    EXPECT_FLOAT_EQ(hp.platform.timeSinceLevelLoad, 0.0f);
    EXPECT_EQ(j, (Journal{"intro:update", "game:awake", "game:start"}));
    // An unknown name is reported by the result and leaves the current scene in place.
    EXPECT_FALSE(rt.loadScene("Nowhere"));
    EXPECT_EQ(rt.scene()->name(), "GameScene");
}

}  // namespace
}  // namespace vantorum
