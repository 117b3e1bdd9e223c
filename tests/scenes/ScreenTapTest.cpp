// What a finger can reach: star systems from the galaxy view and planets from a star
// system's view must lie on the screen, clear of the display's widgets, and the tap there
// must pick them and nothing in front of them.

#include <gtest/gtest.h>

#include "../../tools/sim/Sim.h"
#include "camera/CamScript.h"
#include "camera/StarSystemScript.h"
#include "core/GalaxyState.h"
#include "platform/Widgets.h"
#include "world/StationScript.h"

namespace vantorum::testing {
namespace {

class ScreenTapTest : public ::testing::Test {
  protected:
    sim::Options options() {
        sim::Options o;
        // A fixed time keeps the result independent of the day the test runs.
        o.now = DateTime::fromParts(2026, 12, 22, 10, 0, 0);
        return o;
    }
    std::unique_ptr<sim::Sim> sim = std::make_unique<sim::Sim>(options());

    // Hands one command line to the simulator and shows the command's own output when the outcome
    // is not Ok. The check does not stop the test, so later commands still run after a failed one.
    void command(const std::string& line) {
        std::ostringstream out;
        EXPECT_EQ(sim->execute(line, out), sim::Sim::Outcome::Ok) << line << ": " << out.str();
    }
    std::vector<StarSystemScript*> systems() {
        std::vector<StarSystemScript*> out;
        for (auto* o : sim->runtime().scene()->allObjects())
            if (auto* s = o->get<StarSystemScript>()) out.push_back(s);
        return out;
    }
    // Checks one target: on the screen, not under a widget, and picked.
    void expectReachable(GameObject* target, const std::string& what) {
        SCOPED_TRACE(what);
        // The point is optional and is dereferenced below, so an empty one must end the check
        // here. ASSERT leaves this helper alone; the calling loop goes on to its next target.
        auto point = sim->screenPointOf(target->position());
        ASSERT_TRUE(point.has_value());
        const Scene& scene = *sim->runtime().scene();
        EXPECT_FALSE(widgets::isPointOverWidget(scene, *point, 1080.0f, 1920.0f))
            << "at " << point->x << ", " << point->y;
        EXPECT_EQ(sim->runtime().pick(*point), target) << "at " << point->x << ", " << point->y;
    }
};

TEST_F(ScreenTapTest, EveryStarSystemFromTheGalaxyView) {
    command("run 2");
    command("press GuiScript.Click_CloseHints");
    for (auto* sys : systems()) {
        GameObject* o = sys->gameObject();
        bool shown = o->activeSelf();
        o->setActive(true);  // later systems are hidden until unlocked; their place counts
        expectReachable(o, "star system " + std::to_string(sys->Key));
        // Put back before the next round, so a system that is normally hidden cannot stand in
        // front of another target and take its tap.
        o->setActive(shown);
    }
}

TEST_F(ScreenTapTest, EveryPlanetFromItsStarSystemsView) {
    command("run 2");
    command("press GuiScript.Click_CloseHints");
    command("tap-system 1");
    command("run 1.5");
    // Makes sure the tap and the wait after it really led into a star system before the loop
    // starts to place the camera by hand.
    ASSERT_NE(GalaxyState::of(*sim->runtime().scene()).cam->currentSystem, nullptr);
    GameObject* cam = GalaxyState::of(*sim->runtime().scene()).cam->gameObject();
    for (auto* sys : systems()) {
        GameObject* o = sys->gameObject();
        bool shown = o->activeSelf();
        o->setActive(true);
        // The camera is set straight onto the slot and no frame runs before the check, so nothing
        // in the game can move it away in between.
        cam->setPosition(sys->camaraSlot->position());
        cam->setRotation(sys->camaraSlot->rotation());
        for (int p = 1; p <= 4; ++p)
            expectReachable(
                o->findChild("Planet" + std::to_string(p)),
                "planet " + std::to_string(p) + " of system " + std::to_string(sys->Key));
        o->setActive(shown);
    }
}

TEST_F(ScreenTapTest, APlanetViewShowsThePlanetAndTheParkedMothershipClearOfTheButtons) {
    // The busiest display: a built station with the mothership parked there.
    command("run 2");
    command("press GuiScript.Click_CloseHints");
    command("tap-system 1");
    command("run 1.5");
    command("tap-planet 1 1");
    command("run 1.5");
    command("press GuiScript.Click_Build_Station");
    command("run 0.1");
    command("press FeedbackScript.Click_CloseCargoHelp");
    GameObject* cam = GalaxyState::of(*sim->runtime().scene()).cam->gameObject();
    const Scene& scene = *sim->runtime().scene();
    for (auto* sys : systems())
        for (int p = 1; p <= 4; ++p) {
            auto* st =
                sys->gameObject()->findChild("Planet" + std::to_string(p))->get<StationScript>();
            SCOPED_TRACE(st->gameObject()->parent()->name() + "/" + st->gameObject()->name());
            // No command runs inside this loop, so the display stays as it was built up at the
            // first planet while the camera visits the others.
            cam->setPosition(st->camaraSlot->position());
            cam->setRotation(st->camaraSlot->rotation());
            Vec3 planet = st->gameObject()->position();
            // The mothership is parked at one planet, so its place at the others is worked out: a
            // planet at x 10, z 5 gives the point (10, 4, 5).
            Vec3 parked{planet.x, 4.0f, planet.z};
            // These points are checked against the widgets but not picked, so one part may stand
            // in front of another.
            for (Vec3 point : {planet, parked, st->miningStation->position()}) {
                auto screen = sim->screenPointOf(point);
                ASSERT_TRUE(screen.has_value());
                EXPECT_FALSE(widgets::isPointOverWidget(scene, *screen, 1080.0f, 1920.0f))
                    << "at " << screen->x << ", " << screen->y;
            }
        }
}

}  // namespace
}  // namespace vantorum::testing
