// The world's cargo tags at a planet with a station: a tag beside a neighbour planet or a
// station it does not belong to moves off that model and stays by its own point; a tag
// whose object is seen on a planet stays where it is. A moving tag keeps its side while
// that place is clear and looks again now and then.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <utility>

#include "../../tools/sim/Sim.h"
#include "camera/CamScript.h"
#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "sim/AtBuiltStation.h"
#include "world/CollectorShipScript.h"
#include "world/ScreenBodies.h"
#include "world/ScreenMarker.h"
#include "world/StationScript.h"
#include "world/WorldLabelsScript.h"

namespace vantorum::testing {
namespace {

struct Screen {
    float w, h, density;
};

class WorldTagModelsTest : public ::testing::TestWithParam<Screen> {
  protected:
    std::unique_ptr<sim::Sim> sim;
    Scene* scene = nullptr;
    WorldLabelsScript* labels = nullptr;
    const StationScript* here = nullptr;
    GameObject* probe = nullptr;

    void SetUp() override {
        sim = simOnScreen(GetParam().w, GetParam().h, GetParam().density);
        // The busiest display: a built station with the mothership parked there.
        ASSERT_NO_FATAL_FAILURE(toBuiltStation(*sim));
        scene = sim->runtime().scene();
        for (WorldLabelsScript* l : scene->findAll<WorldLabelsScript>()) labels = l;
        const GalaxyState& g = GalaxyState::of(*scene);
        ASSERT_TRUE(labels && g.cam && g.cam->currentStation);
        here = g.cam->currentStation;
        ASSERT_TRUE(here->HasStation);
        // The probe takes a collector ship's place: every tag may be in use at a planet.
        for (CollectorShipScript* c : scene->findAll<CollectorShipScript>())
            if (c->textMesh) c->textMesh->gameObject()->setActive(false);
    }

    std::vector<ScreenBody> bodies() const {
        ScreenProjection projection;
        EXPECT_TRUE(projection.take(*scene, sim->platform()));
        std::vector<ScreenBody> out;
        screenBodies(scene->findAll<StationScript>(), projection, view::mainCamera(*scene)->up(),
                     GetParam().w, GetParam().h, out);
        return out;
    }

    // Where `world` is seen, as near the camera as the station: a ship passing in front.
    Vec3 nearAsTheStation(Vec3 world) const {
        const Vec3 eye = view::mainCamera(*scene)->position();
        const float d = distance(eye, here->miningStation->position());
        return eye + normalized(world - eye) * d;
    }

    // A collector ship's kind of label (no planet of its own) at `at`, after a frame.
    const GameObject* probeAt(Vec3 at, Vec2& point) {
        if (probe) scene->destroy(probe);
        GameObject* o = probe = scene->create("ProbeLabel");
        o->setPosition(at);
        auto* l = o->add<TextLabel3D>();
        l->size = 0.35f;
        l->text = "★ 45";
        l->color = Color{1.0f, 0.8f, 0.1f, 1.0f};
        std::ostringstream out;
        EXPECT_EQ(sim->execute("frames 2", out), sim::Sim::Outcome::Ok);
        EXPECT_TRUE(screenPointOf(*scene, sim->platform(), at, point));
        for (int i = 0; i < WorldLabelsScript::kTags; ++i)
            if (labels->sourceOf(i) == l) return labels->tag_world[static_cast<std::size_t>(i)];
        return nullptr;
    }

    Rect rectOf(const GameObject* tag) const {
        return widgets::screenRect(*tag, GetParam().w, GetParam().h);
    }
};

// The planet model among a slot's children.
GameObject* planetIn(const GameObject* slot) {
    GameObject* planet = nullptr;
    for (GameObject* c : slot->children())
        if (const Model* m = c->get<Model>(); m && m->mesh == "planet") planet = c;
    return planet;
}

float distanceTo(Rect r, Vec2 p) {
    const float dx = std::max({r.x - p.x, 0.0f, p.x - (r.x + r.w)});
    const float dy = std::max({r.y - p.y, 0.0f, p.y - (r.y + r.h)});
    return std::hypot(dx, dy);
}

TEST_P(WorldTagModelsTest, ATagBesideAnotherPlanetMovesOffItsDiscAndStaysNear) {
    const GameObject* camera = view::mainCamera(*scene);
    ASSERT_NE(camera, nullptr);
    // Every neighbour planet in view, and just beside its rim on each side.
    int tried = 0;
    for (const ScreenBody& b : bodies()) {
        if (!b.disc || b.home == here->gameObject()) continue;
        const GameObject* planet = planetIn(b.home);
        ASSERT_NE(planet, nullptr);
        const float r = 0.5f * planet->worldScale();
        for (Vec3 side : {camera->right(), -camera->right(), camera->up(), -camera->up()}) {
            Vec2 point;
            const GameObject* tag =
                probeAt(nearAsTheStation(planet->position() + side * (1.1f * r)), point);
            if (!tag) continue;  // beside the display, or off the screen
            ++tried;
            const Rect t = rectOf(tag);
            EXPECT_FALSE(b.covers(t, 1.0f))
                << "tag " << t.x << "," << t.y << " " << t.w << "x" << t.h << " on the disc at "
                << b.centre.x << "," << b.centre.y << " r " << b.radius;
            // Off the disc by the shortest way, or round the display's buttons beside it:
            // never farther than the disc is wide and a tag is high.
            EXPECT_LT(distanceTo(t, point), 2.0f * b.radius + t.h) << "the tag strays";
        }
    }
    EXPECT_GT(tried, 0) << "no neighbour planet in view";
}

TEST_P(WorldTagModelsTest, ATagBesideAStationThatIsNotItsOwnMovesOffIt) {
    const GameObject* camera = view::mainCamera(*scene);
    const GameObject* station = here->miningStation;
    ASSERT_TRUE(camera && station);
    const ScreenBody* box = nullptr;
    const std::vector<ScreenBody> all = bodies();
    for (const ScreenBody& b : all)
        if (!b.disc && b.home == here->gameObject()) box = &b;
    ASSERT_NE(box, nullptr);
    // Just below the station's box on the screen.
    Vec2 centre, above;
    ASSERT_TRUE(screenPointOf(*scene, sim->platform(), station->position(), centre));
    ASSERT_TRUE(screenPointOf(*scene, sim->platform(), station->position() + camera->up(), above));
    const float perUnit = std::hypot(above.x - centre.x, above.y - centre.y);
    const float below = (box->rect.y + box->rect.h + 4.0f - centre.y) / perUnit;
    Vec2 point;
    const GameObject* tag = probeAt(station->position() - camera->up() * below, point);
    ASSERT_NE(tag, nullptr);
    ASSERT_FALSE(box->contains(point)) << "the probe should stand beside the station";
    const Rect t = rectOf(tag);
    EXPECT_FALSE(box->covers(t, 1.0f));
    EXPECT_LT(distanceTo(t, point), 2.0f * t.h) << "the tag strays";
}

TEST_P(WorldTagModelsTest, ATagSeenOnASmallPlanetStepsOffItAndOnTheOneInViewStays) {
    struct Case {
        bool inView;  // the planet the camera is at, or a neighbour
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.inView ? "the planet in view" : "a neighbour");
        int tried = 0;
        for (const ScreenBody& b : bodies()) {
            if (!b.disc || (b.home == here->gameObject()) != c.inView) continue;
            const GameObject* planet = planetIn(b.home);
            ASSERT_NE(planet, nullptr);
            Vec2 point;
            const GameObject* tag = probeAt(nearAsTheStation(planet->position()), point);
            if (!tag) continue;
            ++tried;
            const Rect t = rectOf(tag);
            if (c.inView) {
                // Far too large to step off: still over its ship (a neighbour's disc
                // nearby may nudge it), not sent out past the rim.
                EXPECT_EQ(distanceTo(t, point), 0.0f);
            } else {
                EXPECT_FALSE(b.covers(t, 1.0f));
                EXPECT_LT(distanceTo(t, point), 2.0f * b.radius + t.h) << "the tag strays";
            }
        }
        EXPECT_GT(tried, 0);
    }
}

TEST_P(WorldTagModelsTest, AMovingTagKeepsItsPlaceWhileClearAndStepsOffAtOnce) {
    // A ship flying away from a neighbour planet's rim, the way its tag stepped off: a
    // search would hold the tag at the rim, nearer its ship each frame; kept, the tag rides
    // along at the same offset until it looks again after DRIFT_S. (Now and then a button
    // in the way ends the ride sooner.) Flying back, the tag steps off the disc at once.
    const GameObject* camera = view::mainCamera(*scene);
    ASSERT_NE(camera, nullptr);
    auto centreOf = [](Rect r) { return Vec2{r.x + r.w * 0.5f, r.y + r.h * 0.5f}; };
    std::ostringstream out;
    // The probe's tag after a frame there.
    auto frameAt = [&](Vec3 at) -> const GameObject* {
        probe->setPosition(at);
        EXPECT_EQ(sim->execute("frames 1", out), sim::Sim::Outcome::Ok);
        for (int i = 0; i < WorldLabelsScript::kTags; ++i)
            if (labels->sourceOf(i) == probe->get<TextLabel3D>())
                return labels->tag_world[static_cast<std::size_t>(i)];
        return nullptr;
    };
    const int drift = static_cast<int>(std::ceil(WorldLabelsScript::DRIFT_S * 60.0f));
    int tried = 0, rode = 0;
    for (const ScreenBody& b : bodies()) {
        if (!b.disc || b.home == here->gameObject()) continue;
        const GameObject* planet = planetIn(b.home);
        ASSERT_NE(planet, nullptr);
        const float r = 0.5f * planet->worldScale();
        for (Vec3 side : {camera->right(), -camera->right(), camera->up(), -camera->up()}) {
            const Vec3 start = planet->position() + side * (1.1f * r);
            Vec2 point;
            const GameObject* tag = probeAt(nearAsTheStation(start), point);
            if (!tag) continue;
            const Vec2 first = centreOf(rectOf(tag)) - point;
            if (std::hypot(first.x, first.y) < 1.0f) continue;  // not stepped off
            ++tried;
            SCOPED_TRACE("off by " + std::to_string(first.x) + "," + std::to_string(first.y));
            // The way it stepped, in the world (the screen's y grows downwards).
            const Vec3 away = std::abs(first.x) > std::abs(first.y)
                                  ? camera->right() * (first.x > 0.0f ? 1.0f : -1.0f)
                                  : camera->up() * (first.y > 0.0f ? -1.0f : 1.0f);
            int keptFor = 0;
            float k = 0.0f;
            for (int f = 0; f < 2 * drift; ++f) {
                k += 0.01f;
                const Vec3 at = nearAsTheStation(start + away * (k * r));
                const GameObject* now = frameAt(at);
                ASSERT_NE(now, nullptr) << "frame " << f;
                ASSERT_TRUE(screenPointOf(*scene, sim->platform(), at, point));
                const Rect t = rectOf(now);
                EXPECT_FALSE(b.covers(t, 1.0f)) << "frame " << f;
                const Vec2 off = centreOf(t) - point;
                if (keptFor == f && std::hypot(off.x - first.x, off.y - first.y) < 0.05f) ++keptFor;
            }
            EXPECT_LE(keptFor, drift + 1) << "the tag never looked again";
            if (keptFor > drift / 2) ++rode;
            // Back towards the disc and past its centre: it never covers it.
            for (int f = 0; f < drift; ++f) {
                k -= 0.1f;
                if (const GameObject* now = frameAt(nearAsTheStation(start + away * (k * r)))) {
                    EXPECT_FALSE(b.covers(rectOf(now), 1.0f)) << "frame " << f << " back";
                }
            }
        }
    }
    ASSERT_GT(tried, 0) << "no tag stepped off a neighbour planet";
    EXPECT_GE(2 * rode, tried) << "most tags should keep their places for a while";
}

TEST_P(WorldTagModelsTest, TheFinderKeepsToTheBodiesFoundAfresh) {
    // Frame after frame, as the camera moves, a planet moves or is hidden and shown, the
    // kept answers are the ones found from nothing, to the bit.
    ScreenBodyFinder finder;
    GameObject* camera = view::mainCamera(*scene);
    ASSERT_NE(camera, nullptr);
    GameObject* planet = planetIn(here->gameObject());
    ASSERT_NE(planet, nullptr);
    auto expectSame = [&](const char* when) {
        SCOPED_TRACE(when);
        ScreenProjection projection;
        ASSERT_TRUE(projection.take(*scene, sim->platform()));
        std::vector<ScreenBody> kept;
        finder.find(*scene, projection, camera->up(), GetParam().w, GetParam().h, kept);
        const std::vector<ScreenBody> fresh = bodies();
        ASSERT_EQ(kept.size(), fresh.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const ScreenBody &a = kept[i], &b = fresh[i];
            EXPECT_EQ(a.home, b.home);
            EXPECT_EQ(a.disc, b.disc);
            EXPECT_EQ(a.centre.x, b.centre.x);
            EXPECT_EQ(a.centre.y, b.centre.y);
            EXPECT_EQ(a.radius, b.radius);
            EXPECT_EQ(a.rect.x, b.rect.x);
            EXPECT_EQ(a.rect.y, b.rect.y);
            EXPECT_EQ(a.rect.w, b.rect.w);
            EXPECT_EQ(a.rect.h, b.rect.h);
        }
    };
    std::ostringstream out;
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"at the station", [] {}},
        {"a frame later", [] {}},
        {"the camera moved",
         [&] {
             camera->setPosition(camera->position() + Vec3{0.3f, 0, 0});
         }},
        {"the planet moved",
         [&] {
             planet->setPosition(planet->position() + Vec3{0, 0.2f, 0});
         }},
        {"the planet hidden", [&] { planet->setActive(false); }},
        {"the planet shown", [&] { planet->setActive(true); }},
        {"the planet grown", [&] { planet->setLocalScale(planet->localScale() * 1.5f); }},
    };
    for (const auto& [when, change] : steps) {
        change();
        expectSame(when);
        ASSERT_EQ(sim->execute("frames 1", out), sim::Sim::Outcome::Ok);
        expectSame(when);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WorldTagModelsTest,
                         ::testing::Values(Screen{1920.0f, 1080.0f, 2.625f},
                                           Screen{1080.0f, 1920.0f, 2.625f},
                                           Screen{640.0f, 1136.0f, 2.0f}));

}  // namespace
}  // namespace vantorum::testing
