// The places the navigation relies on: camera slots and parking points against the
// trigger volumes of the star systems and the planet slots.

#include "SceneFixture.h"
#include "core/GalaxyScript.h"
#include "world/MothershipScript.h"

namespace vantorum::testing {
namespace {

// Checks the layout of the loaded scene by plain geometry on object positions, trigger volumes and
// camera slots. SetUp loads the scene anew for each test and gathers the stations and star
// systems, which the tests then walk. Two counters tell how many volumes hold a point, and the
// tests expect 0 for open space and 1 for a place that belongs to a single owner. Overlap and
// containment are worked out from centre distances and radii, and the tests at the end cover the
// start state and the view directions.
class GeometryTest : public SceneFixture {
  protected:
    // The lists are filled after load() because they point at components of the loaded scene. They
    // are not refreshed, so a test that loads again has to gather them again.
    void SetUp() override {
        SceneFixture::SetUp();
        load();
        stations = all<StationScript>();
        systems = all<StarSystemScript>();
    }
    // Order matters in both lists: systems[k] is expected to have Key k + 1, and stations.front()
    // is taken as the first planet.
    std::vector<StationScript*> stations;
    std::vector<StarSystemScript*> systems;

    // Each hit adds 1, so 2 or more means overlapping volumes. A count of 1 does not tell which
    // station it is, so callers also test the point against the expected one.
    int stationVolumesHolding(Vec3 p) const {
        int n = 0;
        for (auto* s : stations) n += inside(p, s->gameObject());
        return n;
    }
    int systemVolumesHolding(Vec3 p) const {
        int n = 0;
        for (auto* s : systems) n += inside(p, s->gameObject());
        return n;
    }
};

TEST_F(GeometryTest, SixSystemsOfFourNamedPlanetSlots) {
    // Fatal checks, since the loop below indexes systems up to 5. Six systems of four slots make
    // the 24 stations.
    ASSERT_EQ(systems.size(), 6u);
    ASSERT_EQ(stations.size(), 24u);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(systems[k]->Key, k + 1);
        for (int p = 1; p <= 4; ++p) {
            GameObject* slot = systems[k]->gameObject()->findChild("Planet" + std::to_string(p));
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(slot->tag(), "Station");
            ASSERT_NE(slot->get<StationScript>(), nullptr);
            // Key starts again at 1 in each system, so it names a planet only together with its
            // system.
            EXPECT_EQ(slot->get<StationScript>()->Key, p);
            EXPECT_NE(slot->get<TriggerVolume>(), nullptr);
            EXPECT_NE(slot->get<Tappable>(), nullptr);
        }
    }
}

TEST_F(GeometryTest, EachStationSlotLiesInItsOwnVolumesOnly) {
    for (auto* s : stations) {
        SCOPED_TRACE(s->gameObject()->name());
        Vec3 slot = s->camaraSlot->position();
        EXPECT_TRUE(inside(slot, s->gameObject()));
        EXPECT_EQ(stationVolumesHolding(slot), 1);
        // The parent of a station object is its star system, so the slot must lie in both volumes.
        EXPECT_TRUE(inside(slot, s->gameObject()->parent()));
        EXPECT_EQ(systemVolumesHolding(slot), 1);
    }
}

TEST_F(GeometryTest, SystemSlotInsideItsSystemAndOutsideEveryStation) {
    for (auto* sys : systems) {
        SCOPED_TRACE(sys->Key);
        Vec3 slot = sys->camaraSlot->position();
        EXPECT_TRUE(inside(slot, sys->gameObject()));
        EXPECT_EQ(systemVolumesHolding(slot), 1);
        EXPECT_EQ(stationVolumesHolding(slot), 0);
    }
}

TEST_F(GeometryTest, GalaxySlotOutsideEveryVolume) {
    ASSERT_NE(state().galaxy, nullptr);
    Vec3 slot = state().galaxy->camaraSlot->position();
    EXPECT_EQ(systemVolumesHolding(slot), 0);
    EXPECT_EQ(stationVolumesHolding(slot), 0);
}

TEST_F(GeometryTest, ParkingPointsLieInTheirStationVolumeOnly) {
    for (auto* s : stations) {
        SCOPED_TRACE(s->gameObject()->name());
        Vec3 p = s->gameObject()->position();
        // The planet's x and z at height 4, the same point where the new game test expects the
        // mothership; the two must change together.
        Vec3 park{p.x, 4.0f, p.z};
        EXPECT_TRUE(inside(park, s->gameObject()));
        EXPECT_EQ(stationVolumesHolding(park), 1);
    }
}

TEST_F(GeometryTest, StationVolumesDoNotOverlap) {
    for (std::size_t i = 0; i < stations.size(); ++i)
        for (std::size_t j = i + 1; j < stations.size(); ++j) {
            const GameObject* a = stations[i]->gameObject();
            const GameObject* b = stations[j]->gameObject();
            // Two spheres are apart when their centres are farther than both radii together: radii
            // of 3 and 4 need more than 7, and touching fails. Pairs from different systems are
            // compared too.
            EXPECT_GT(distance(a->position(), b->position()), volumeRadius(a) + volumeRadius(b))
                << a->parent()->name() << "/" << a->name() << " and " << b->parent()->name() << "/"
                << b->name();
        }
}

// Overlapping system volumes would lose the camera's star system on a flight between two
// systems (it enters the next before it leaves the last); a station volume reaching out of
// its system would do the same between a planet and its neighbour system.
TEST_F(GeometryTest, SystemVolumesDoNotOverlapAndHoldTheirStations) {
    for (std::size_t i = 0; i < systems.size(); ++i)
        for (std::size_t j = i + 1; j < systems.size(); ++j) {
            const GameObject* a = systems[i]->gameObject();
            const GameObject* b = systems[j]->gameObject();
            EXPECT_GT(distance(a->position(), b->position()), volumeRadius(a) + volumeRadius(b))
                << "systems " << systems[i]->Key << " and " << systems[j]->Key;
        }
    for (auto* st : stations) {
        const GameObject* o = st->gameObject();
        const GameObject* sys = o->parent();
        // Centre distance plus radius is the station volume's farthest reach: 20 out with radius 5
        // needs a system radius above 25.
        EXPECT_LT(distance(o->position(), sys->position()) + volumeRadius(o), volumeRadius(sys))
            << sys->name() << "/" << o->name();
    }
}

TEST_F(GeometryTest, NeighbourPlanetsAreAGoodFlightApart) {
    // The mothership cruises at about one unit a second: 10 to 20 s between neighbours.
    for (auto* sys : systems)
        for (int p = 1; p < 4; ++p) {
            auto* a = sys->gameObject()->findChild("Planet" + std::to_string(p));
            auto* b = sys->gameObject()->findChild("Planet" + std::to_string(p + 1));
            float d = distance(a->position(), b->position());
            EXPECT_GE(d, 10.0f);
            EXPECT_LE(d, 20.0f);
        }
}

TEST_F(GeometryTest, NewGameParksTheMothershipAtTheFirstPlanet) {
    GameObject* ms = runtime.scene()->findWithTag("Mothership");
    ASSERT_NE(ms, nullptr);
    ASSERT_NE(ms->get<MothershipScript>(), nullptr);
    ASSERT_NE(ms->get<TriggerBody>(), nullptr);
    Vec3 p = stations.front()->gameObject()->position();
    EXPECT_EQ(ms->position(), (Vec3{p.x, 4.0f, p.z}));

    // The station's volume reports it on the first fixed step.
    runtime.frame(0.02f);
    EXPECT_EQ(ms->get<MothershipScript>()->currentStation, stations.front());
}

TEST_F(GeometryTest, CameraStartsInTheGalaxyView) {
    GameObject* cam = runtime.scene()->findWithTag("MainCamera");
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(cam->get<Camera>(), nullptr);
    ASSERT_NE(cam->get<TriggerBody>(), nullptr);
    auto* rig = cam->get<CamScript>();
    ASSERT_NE(rig, nullptr);
    // Compares pointers, so the rig must hold the galaxy's own slot, not another one at the same
    // place.
    EXPECT_EQ(rig->lastPoint, state().galaxy->camaraSlot);
    EXPECT_EQ(rig->currentPoint, state().galaxy->camaraSlot);
    ASSERT_NE(rig->asteroidPrefab, nullptr);
    ASSERT_NE(rig->audio_Collect, nullptr);
}

TEST_F(GeometryTest, CameraSlotsLookAtWhatTheyShow) {
    for (auto* sys : systems) {
        Vec3 toSun = normalized(sys->gameObject()->position() - sys->camaraSlot->position());
        // The dot product of two unit vectors is the cosine of the angle between them: 0.999
        // allows about 2.5 degrees off the centre, while 0.9 for the planets below allows about
        // 25.
        EXPECT_GT(glm::dot(sys->camaraSlot->forward(), toSun), 0.999f);
    }
    for (auto* s : stations) {
        Vec3 toPlanet = normalized(s->gameObject()->position() - s->camaraSlot->position());
        EXPECT_GT(glm::dot(s->camaraSlot->forward(), toPlanet), 0.9f);
    }
}

}  // namespace
}  // namespace vantorum::testing
