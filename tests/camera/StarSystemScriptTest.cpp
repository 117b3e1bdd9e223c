/*
 * Checks how a tap on a star system moves the camera rig and how the rig learns which system it is
 * in. The fixture tests call onTap and the trigger callbacks directly, so each rule is seen
 * without frames or picking. The last test builds its own runtime and lets a screen tap, the glide
 * and the trigger volume produce the same effects in sequence. Both routes meet in the rig's
 * currentPoint, lastPoint and currentSystem.
 */
#include "camera/StarSystemScript.h"

#include "camera/RigScene.h"
#include "platform/Runtime.h"
#include "platform/Widgets.h"
#include "ui/GuiScript.h"

namespace vantorum::testing {
namespace {

class StarSystems : public RigScene {
  protected:
    StarSystemScript* sys1 = nullptr;
    StarSystemScript* sys2 = nullptr;
    AudioSource* moveSound = nullptr;
    GameObject* canvas = nullptr;

    StarSystems() {
        canvas = scene.create("Canvas", nullptr, "Gui");
        canvas->add<Canvas>();
        auto* gui = canvas->add<GuiScript>();
        gui->enabled = false;  // only its move sound is used here
        moveSound = canvas->add<AudioSource>("GuiScript.audio_move", "move");
        gui->audio_move = moveSound;
        sys1 = system(1, {0.0f, 0.0f, 0.0f});
        sys2 = system(2, {200.0f, 0.0f, 0.0f});
        // Runs once the canvas, the move sound and both systems are in the scene with their fields
        // set.
        scene.runCreation();
    }

    StarSystemScript* system(int key, Vec3 at) {
        GameObject* o = scene.create("StarSystem");
        o->setPosition(at);
        auto* s = o->add<StarSystemScript>();
        s->Key = key;
        s->camaraSlot = slot("SystemSlot", at + Vec3{0.0f, 0.0f, 30.0f});
        return s;
    }

    // Holds only while the rig still has the fixture's starting state, with both points on
    // galaxySlot, so call it before any accepted tap.
    void expectUntouched() {
        EXPECT_EQ(rig->currentPoint, galaxySlot);
        EXPECT_EQ(rig->lastPoint, galaxySlot);
        EXPECT_FALSE(moveSound->isPlaying());
    }
};

TEST_F(StarSystems, TapFromTheGalaxyViewGlidesToTheSystem) {
    // Starts away from zero so that the check below proves the tap restarted the counter.
    rig->counter = 1.0f;
    sys2->onTap();
    EXPECT_EQ(rig->lastPoint, galaxySlot);
    EXPECT_EQ(rig->currentPoint, sys2->camaraSlot);
    EXPECT_EQ(rig->counter, 0.0f);
    EXPECT_TRUE(moveSound->isPlaying());
}

TEST_F(StarSystems, TapInsideAnySystemDoesNothing) {
    // Covers the tapped system itself and a different one: any non-null currentSystem blocks the
    // tap.
    for (StarSystemScript* inside : {sys1, sys2}) {
        rig->currentSystem = inside;
        sys2->onTap();
        expectUntouched();
    }
}

TEST_F(StarSystems, TapThroughAWidgetDoesNothing) {
    GameObject* panel = scene.create("Panel", canvas);
    *panel->add<Widget>() = Widget::fill();
    // onTap is called directly and takes no position, so the pointer must be placed over the panel
    // by hand.
    hp.platform.pointer = {100.0f, 100.0f};
    sys1->onTap();
    expectUntouched();
}

TEST_F(StarSystems, CameraReportsSetAndClearTheRigsSystem) {
    GameObject* ship = scene.create("Mothership", nullptr, "Mothership");
    sys1->onTriggerEnter(*ship);
    EXPECT_EQ(rig->currentSystem, nullptr);
    sys1->onTriggerEnter(*camera);
    EXPECT_EQ(rig->currentSystem, sys1);
    sys1->onTriggerExit(*ship);
    EXPECT_EQ(rig->currentSystem, sys1);
    // Leaving one volume clears the record even when another one was entered since.
    sys2->onTriggerEnter(*camera);
    sys1->onTriggerExit(*camera);
    EXPECT_EQ(rig->currentSystem, nullptr);
}

// The whole path: a tap picked on the screen, the glide, the volume's reports.
TEST(StarSystemFlight, TapGlideAndVolumeReports) {
    HeadlessPlatform hp;
    Runtime rt(hp.platform);
    CamScript* rig = nullptr;
    StarSystemScript* sys = nullptr;
    GameObject* home = nullptr;
    rt.registerScene("Flight", [&](Scene& s) {
        home = s.create("GalaxySlot");
        home->setPosition({0.0f, 0.0f, 200.0f});  // looking along -Z at the system
        GameObject* cam = s.create("Main Camera", nullptr, "MainCamera");
        cam->add<Camera>();
        cam->add<TriggerBody>();
        cam->setPosition(home->position());
        rig = cam->add<CamScript>();
        rig->lastPoint = home;
        rig->currentPoint = home;
        GameObject* so = s.create("StarSystem1");
        // The slot lies 30 units from the centre, inside this 50 unit volume, while home at 200 is
        // outside it. The glide therefore has to cross the boundary in each direction.
        so->add<TriggerVolume>(50.0f);
        so->add<Tappable>(10.0f);
        sys = so->add<StarSystemScript>();
        sys->Key = 1;
        GameObject* slotObj = s.create("SystemSlot", so);
        slotObj->setLocalPosition({0.0f, 0.0f, 30.0f});
        sys->camaraSlot = slotObj;
    });
    ASSERT_TRUE(rt.loadScene("Flight"));
    rt.frame(0.1f);
    EXPECT_EQ(rig->currentSystem, nullptr);

    const Vec3 onScreen = rt.worldToScreen({0.0f, 0.0f, 0.0f});
    // The y axis is flipped between the two calls: a projected y of 0 becomes a tap at
    // screenHeight.
    const Vec2 tapAt{onScreen.x, hp.platform.screenHeight - onScreen.y};
    ASSERT_EQ(rt.pick(tapAt), sys->gameObject());
    rt.tap(tapAt);
    EXPECT_EQ(rig->currentPoint, sys->camaraSlot);
    // 90 frames of 1/60 s give the glide 1.5 seconds to bring the camera into the volume.
    for (int i = 0; i < 90; ++i) rt.frame(1.0f / 60.0f);
    EXPECT_EQ(rig->currentSystem, sys);

    // From inside, the system takes no tap.
    rt.tap(tapAt);
    // currentPoint is already this system's slot, so it could not reveal a second move; lastPoint
    // still being home does.
    EXPECT_EQ(rig->lastPoint, home);

    rig->MoveTo(home);
    for (int i = 0; i < 90; ++i) rt.frame(1.0f / 60.0f);
    EXPECT_EQ(rig->currentSystem, nullptr);
}

}  // namespace
}  // namespace vantorum::testing
