// Where the camera stands at a planet: upright at the planet's slot; sideways closer and
// aside, so that the planet, its station and the parked mothership lie below the planet's
// title and rank icons and clear of the display, while the camera stays in the planet's
// volume (which tells the game where the camera is).

#include <gtest/gtest.h>

#include "../../tools/sim/Sim.h"
#include "camera/CamScript.h"
#include "camera/StarSystemScript.h"
#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/Widgets.h"
#include "scenes/GameSceneParts.h"
#include "sim/AtBuiltStation.h"
#include "ui/GuiScript.h"
#include "world/StationScript.h"

namespace vantorum::testing {
namespace {

struct Screen {
    const char* name;
    float w, h, density;
};

class PlanetFramingTest : public ::testing::TestWithParam<Screen> {
  protected:
    std::unique_ptr<sim::Sim> sim;

    void SetUp() override {
        sim = simOnScreen(GetParam().w, GetParam().h, GetParam().density);
        // The busiest display: a built station with the mothership parked there.
        ASSERT_NO_FATAL_FAILURE(toBuiltStation(*sim));
    }
};

TEST_P(PlanetFramingTest, EveryPlanetShowsItsPartsBelowTheTitleAndClearOfTheDisplay) {
    Scene& scene = *sim->runtime().scene();
    GalaxyState& g = GalaxyState::of(scene);
    ASSERT_TRUE(g.cam && g.gui && g.gui->label_planetName);
    const float w = GetParam().w, h = GetParam().h;
    const bool sideways = w > h;
    // Below the rank icons, which sit under the title.
    Rect top = widgets::screenRect(*g.gui->label_planetName->gameObject(), w, h);
    for (const GameObject* icon : g.gui->stoneIcons) {
        const Rect r = widgets::screenRect(*icon, w, h);
        top.h = std::max(top.h, r.y + r.h - top.y);
    }
    GameObject* cam = g.cam->gameObject();
    int planets = 0;
    for (auto* o : scene.allObjects()) {
        auto* st = o->get<StationScript>();
        if (!st) continue;
        ++planets;
        SCOPED_TRACE(o->parent()->name() + "/" + o->name());
        const Vec3 at = g.cam->restPosition(*st->camaraSlot);
        const Vec3 planet = o->position();
        if (!sideways) {
            EXPECT_EQ(at, st->camaraSlot->position());
            continue;
        }
        EXPECT_LT(glm::distance(at, planet), layout::kStationVolumeRadius);
        cam->setPosition(at);
        cam->setRotation(st->camaraSlot->rotation());
        const Vec3 parked{planet.x, layout::kParkingHeight, planet.z};
        for (Vec3 point : {planet, parked, st->miningStation->position()}) {
            auto screen = sim->screenPointOf(point);
            ASSERT_TRUE(screen.has_value());
            EXPECT_FALSE(widgets::isPointOverWidget(scene, *screen, w, h))
                << "at " << screen->x << ", " << screen->y;
            // Room for the marker drawn over the mothership too (h / 40 high).
            EXPECT_GT(screen->y, top.y + top.h + h / 40.0f)
                << "at " << screen->x << ", " << screen->y;
        }
    }
    EXPECT_EQ(planets, layout::kSystems * layout::kPlanets);
}

INSTANTIATE_TEST_SUITE_P(Screens, PlanetFramingTest,
                         ::testing::Values(Screen{"phone", 1080, 1920, 2.625f},
                                           Screen{"small", 640, 1136, 2.0f},
                                           Screen{"sideways", 1920, 1080, 2.625f},
                                           Screen{"webSideways", 2402, 1082, 2.625f},
                                           Screen{"desktop", 1280, 720, 1.0f},
                                           Screen{"wideTablet", 2048, 1536, 2.0f},
                                           Screen{"ultraWide", 2520, 1080, 2.625f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantorum::testing
