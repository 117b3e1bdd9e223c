// The world of the game scene: galaxy, star systems, planet slots with their stations,
// the mothership and its collector ships, the camera rig, the pirate ship and the sky.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "camera/CamScript.h"
#include "camera/MapLabelsScript.h"
#include "camera/StarSystemScript.h"
#include "core/GalaxyScript.h"
#include "decor/Billboard.h"
#include "decor/PlaneBillboard.h"
#include "decor/PlanetRotation.h"
#include "decor/PulsarScript.h"
#include "events/ConnonsScript.h"
#include "events/StationEffects.h"
#include "platform/TapArea.h"
#include "scenes/GameSceneParts.h"
#include "scenes/SceneKit.h"
#include "world/CollectorShipScript.h"
#include "world/MiningStationScript.h"
#include "world/MothershipScript.h"
#include "world/PlanetScript.h"
#include "world/StationScript.h"

namespace vantorum {

using namespace scenekit;
namespace cap = captions;

namespace layout {

Vec3 systemPosition(int key) {
    // Left and right in turn, 45 units apart in depth: neighbours are 90 or more apart, so
    // no system's camera slot lies in another's volume, and the whole galaxy fits a
    // portrait screen from 300 up.
    const float x = (key % 2 == 1) ? -40.0f : 40.0f;
    const float z = -112.5f + 45.0f * static_cast<float>(key - 1);
    return Vec3{x, 0.0f, z};
}

Vec3 planetOffset(int key) {
    // A zigzag on the sun's +z side: a planet camera looks along +z, so it has the sun at
    // its back and sees the day side, with the planet after next hidden behind this one.
    // Clear of the sun's tap sphere, neighbours 17 to 20 apart (a good quarter of a
    // minute's flight), a little above the sun's plane so that the parked mothership
    // hovers just over the planet.
    switch (key) {
        case 1:
            return Vec3{-10.0f, 1.5f, 10.0f};
        case 2:
            return Vec3{8.0f, 1.5f, 14.0f};
        case 3:
            return Vec3{-7.0f, 1.5f, 27.0f};
        default:
            return Vec3{10.0f, 1.5f, 32.0f};
    }
}

Color planetColor(int rank) {
    static constexpr Color kColors[] = {
        {0.55f, 0.45f, 0.35f, 1}, {0.35f, 0.55f, 0.85f, 1}, {0.75f, 0.35f, 0.25f, 1},
        {0.40f, 0.70f, 0.45f, 1}, {0.80f, 0.65f, 0.35f, 1}, {0.50f, 0.40f, 0.75f, 1},
    };
    // The hue walks through six tones; later ranks shine brighter, like the rank icons.
    Color c = kColors[(rank - 1) % 6];
    float lift = 0.08f * static_cast<float>((rank - 1) / 6);
    c.r = std::min(1.0f, c.r + lift);
    c.g = std::min(1.0f, c.g + lift);
    c.b = std::min(1.0f, c.b + lift);
    return c;
}

}  // namespace layout

namespace {

constexpr Color kSunColors[layout::kSystems] = {
    {1.0f, 0.85f, 0.45f, 1}, {1.0f, 0.60f, 0.35f, 1}, {0.65f, 0.80f, 1.0f, 1},
    {0.85f, 0.95f, 1.0f, 1}, {1.0f, 0.45f, 0.40f, 1}, {0.95f, 0.75f, 1.0f, 1},
};
constexpr int kPulsarSystem = 4;
constexpr Color kStationGrey{0.72f, 0.75f, 0.80f, 1};
constexpr Color kShuttleGlow{0.60f, 0.90f, 1.0f, 1};
constexpr Color kLightRed{1.0f, 0.25f, 0.2f, 1};
constexpr Color kLightGreen{0.3f, 1.0f, 0.4f, 1};

void addSun(Scene& s, GameObject* parent, const std::string& name, Vec3 local, Color c) {
    GameObject* sun = model(s, name, parent, local, "sun", c, 3.6f, 1.0f);
    GameObject* glow = model(s, "Glow", sun, Vec3{0.0f}, "glow", c, 2.4f, 1.0f);
    glow->add<Billboard>();
    GameObject* corona =
        model(s, "Corona", sun, Vec3{0.0f}, "glowplane", Color{c.r, c.g, c.b, 0.5f}, 3.2f, 1.0f);
    corona->add<PlaneBillboard>();
}

void addSunOrPulsar(Scene& s, GameObject* system, int key) {
    Color c = kSunColors[key - 1];
    if (key != kPulsarSystem) {
        addSun(s, system, "Sun", Vec3{0.0f}, c);
        return;
    }
    GameObject* pulsar = object(s, "Pulsar", system);
    auto* script = pulsar->add<PulsarScript>();
    addSun(s, pulsar, "Sun1", Vec3{2.0f, 0.0f, 0.0f}, c);
    addSun(s, pulsar, "Sun2", Vec3{-2.0f, 0.0f, 0.0f}, c);
    script->sun1 = pulsar->findChild("Sun1");
    script->sun2 = pulsar->findChild("Sun2");
    script->sun1->setLocalScale(1.6f);
    script->sun2->setLocalScale(1.6f);
}

ParticleEffect* addEffect(GameObject* o, Color c, float rate, float speed, float life, float size,
                          float gravity = 0.0f) {
    auto* e = o->add<ParticleEffect>();
    e->color = c;
    e->looping = true;
    e->rate = rate;
    e->speed = speed;
    e->lifetime = life;
    e->size = size;
    e->gravity = gravity;
    return e;
}

// The station's models: the orbital station with its ring, decorations, lights, fire and
// fireworks; the dock on the planet; three shuttles and the cargo labels.
void buildStationModels(Scene& s, StationScript* st, GameObject* slot, float planetRadius) {
    GameObject* container = object(s, "Container", slot);
    st->container = container;

    // Up and to the right of the planet as its camera sees it, clear of the parked mothership.
    const Vec3 stationLocal{-1.9f, 1.7f, 0.3f};
    GameObject* ms =
        model(s, "MiningStation", container, stationLocal, "station", kStationGrey, 0.42f);
    ms->add<MiningStationScript>()->parent = st;
    ms->add<Tappable>(1.2f);
    model(s, "Ring", ms, Vec3{0.0f}, "ring", Color{0.85f, 0.88f, 0.95f, 1}, 1.8f);
    st->miningStation = ms;

    auto* fx = ms->add<StationEffects>();
    fx->station = st;
    fx->effect1 = model(s, "Effect1", ms, Vec3{1.6f, 0.0f, 0.0f}, "module", kStationGrey, 0.5f);
    fx->effect2 = model(s, "Effect2", ms, Vec3{-1.6f, 0.0f, 0.0f}, "module", kStationGrey, 0.5f);
    fx->effect3 = model(s, "Effect3", ms, Vec3{0.0f, 1.5f, 0.0f}, "antenna", kStationGrey, 0.6f);
    fx->effect4 = model(s, "Effect4", ms, Vec3{0.0f, 0.0f, 2.6f}, "ring", kMoney, 2.6f, 0.4f);
    fx->light1 = model(s, "Light1", ms, Vec3{1.0f, 0.4f, 0.0f}, "light", kLightRed, 0.25f, 1.0f);
    fx->light2 = model(s, "Light2", ms, Vec3{-1.0f, 0.4f, 0.0f}, "light", kLightGreen, 0.25f, 1.0f);
    for (GameObject* o : {fx->effect1, fx->effect2, fx->effect3, fx->effect4}) o->setActive(false);
    fx->station_fire = object(s, "StationFire", ms);
    addEffect(fx->station_fire, Color{1.0f, 0.45f, 0.1f, 1}, 40.0f, 0.6f, 0.9f, 0.12f, -0.8f);
    fx->station_fire->setActive(false);
    fx->fireworks = object(s, "Fireworks", ms, Vec3{0.0f, 1.2f, 0.0f});
    addEffect(fx->fireworks, Color{1.0f, 0.4f, 0.9f, 1}, 25.0f, 1.6f, 1.2f, 0.08f, 0.6f);
    fx->fireworks->setActive(false);

    // The dock sits on the planet's surface, facing the station.
    Vec3 towards = normalized(stationLocal);
    st->planetDock =
        model(s, "PlanetDock", container, towards * planetRadius, "dock", kStationGrey, 0.15f);

    GameObject* shuttles[3];
    TextLabel3D* texts[3];
    for (int i = 0; i < 3; ++i) {
        std::string n = std::to_string(i + 1);
        shuttles[i] =
            model(s, "Shuttle" + n, container, stationLocal, "shuttle", kShuttleGlow, 0.12f, 0.7f);
        GameObject* l = object(s, "ShuttleText" + n, container, stationLocal);
        texts[i] = l->add<TextLabel3D>();
        texts[i]->size = 0.22f;
        texts[i]->color = kMoney;
    }
    st->transporer1 = shuttles[0];
    st->transporer2 = shuttles[1];
    st->transporer3 = shuttles[2];
    st->transporer_text1 = texts[0];
    st->transporer_text2 = texts[1];
    st->transporer_text3 = texts[2];

    GameObject* ls = object(s, "LabelStation", container, stationLocal + Vec3{0.0f, 0.7f, 0.0f});
    st->label_station = ls->add<TextLabel3D>();
    st->label_station->size = 0.3f;
    st->label_station->color = kMoney;
    GameObject* lp = object(s, "LabelPlanet", container, Vec3{0.9f, planetRadius + 0.4f, -0.4f});
    st->label_planet = lp->add<TextLabel3D>();
    st->label_planet->size = 0.3f;
    st->label_planet->color = kCargoBlue;
}

StationScript* buildPlanetSlot(Scene& s, GameObject* system, int systemKey, int key) {
    const Vec3 local = layout::planetOffset(key);
    GameObject* slot = object(s, "Planet" + std::to_string(key), system, local, "Station");
    auto* st = slot->add<StationScript>();
    st->Key = key;
    slot->add<TriggerVolume>(layout::kStationVolumeRadius);
    // Finger-wide only while its star system is in view (MapLabelsScript): from the galaxy
    // view a planet is a dot beside its sun, which is the target there.
    slot->add<Tappable>(layout::kStationTapRadius);

    const int rank = key + 4 * systemKey - 4;
    const float planetRadius = 1.1f;
    GameObject* planet = model(s, "PlanetModel", slot, Vec3{0.0f}, "planet",
                               layout::planetColor(rank), 2.0f * planetRadius);
    planet->add<PlanetScript>()->parent = st;
    planet->add<PlanetRotation>();
    // Inside the slot's own tap sphere, so a tap on the planet reaches the slot.
    planet->add<Tappable>(0.45f);

    const Vec3 p = slot->position();
    st->camaraSlot =
        cameraSlot(s, slot, p + layout::kPlanetSlotOffset, p + layout::kPlanetLookOffset);
    buildStationModels(s, st, slot, planetRadius);
    return st;
}

void buildSystem(Scene& s, GameWorld& w, int key) {
    GameObject* sys =
        object(s, "StarSystem" + std::to_string(key), w.galaxyObject, layout::systemPosition(key));
    auto* script = sys->add<StarSystemScript>();
    script->Key = key;
    sys->add<TriggerVolume>(layout::kSystemVolumeRadius);
    // A finger-wide target however far the galaxy view is.
    sys->add<Tappable>(layout::kSystemTapRadius, kMinTapRadiusDp);
    addSunOrPulsar(s, sys, key);
    const Vec3 c = sys->position();
    script->camaraSlot = cameraSlot(s, sys, c + layout::kSystemSlotOffset, c);
    for (int k = 1; k <= layout::kPlanets; ++k)
        w.stations[key - 1][k - 1] = buildPlanetSlot(s, sys, key, k);
    w.systemObjects[key - 1] = sys;
    w.systems[key - 1] = script;
}

void buildMothership(Scene& s, GameWorld& w) {
    // A new game finds the mothership parked over the first planet, ready to build there.
    Vec3 park = layout::systemPosition(1) + layout::planetOffset(1);
    park.y = layout::kParkingHeight;
    GameObject* o = s.create("Mothership", nullptr, "Mothership");
    o->setPosition(park);
    o->add<TriggerBody>();
    o->add<Model>("mothership", Color{0.80f, 0.84f, 0.92f, 1}, 0.0f);
    o->setLocalScale(0.6f);
    auto* m = o->add<MothershipScript>();
    m->tex_Marker = "marker_mothership";
    w.mothershipObject = o;
    w.mothership = m;

    // The cannons ride on the mothership and fire only during a pirate fight.
    GameObject* guns = object(s, "mohershipGuns", o);
    for (int i = 0; i < 2; ++i) {
        GameObject* c =
            model(s, "Cannon" + std::to_string(i + 1), guns,
                  Vec3{i == 0 ? 0.9f : -0.9f, 0.3f, 0.0f}, "cannon", kStationGrey, 0.5f);
        auto* fx = c->add<ParticleEffect>();
        fx->color = Color{1.0f, 0.9f, 0.4f, 1};
        fx->looping = true;
        fx->rate = i == 0 ? 2.0f : 1.5f;
        fx->speed = 8.0f;
        fx->lifetime = 0.6f;
        fx->size = 0.15f;
        c->add<AudioSource>("ConnonsScript.sound_Fire", "cannon");
        c->add<ConnonsScript>();
    }
    guns->setActive(false);
    w.guns = guns;

    // Collector ships are roots: they fly in world coordinates, not along with the hull.
    GameObject* ships[3];
    for (int i = 0; i < 3; ++i) {
        std::string n = std::to_string(i + 1);
        GameObject* ship = s.create("CollectorShip" + n);
        ship->setPosition(park);
        ship->add<Model>("collector", Color{0.95f, 0.80f, 0.35f, 1}, 0.3f);
        ship->setLocalScale(0.25f);
        auto* c = ship->add<CollectorShipScript>();
        c->shipNumber = i + 1;
        c->mothership = m;
        c->tex_Marker = "marker_collector";
        GameObject* label = s.create("CollectorLabel" + n);
        label->setPosition(park);
        c->textMesh = label->add<TextLabel3D>();
        c->textMesh->size = 0.35f;
        c->textMesh->color = kMoney;
        ships[i] = ship;
        w.collectors[i] = c;
    }
    m->transporer1 = ships[0];
    m->transporer2 = ships[1];
    m->transporer3 = ships[2];
}

// The galaxy's backdrop: a faint spiral disc of glowing haze and dim stars far below the
// star systems, and a soft beacon under every system's place, so the galaxy view reads as
// a galaxy while only the first system is open. Pure decoration: it takes no taps and no
// volume reports, and it draws its numbers from its own sequence, not the game's.
void buildGalaxyDisc(Scene& s) {
    // Deep below, so that from a star system's view the haze looks far off and small.
    constexpr float kDepth = -600.0f;
    // Seen from the galaxy view, a point under the disc's plane lines up with a point of the
    // systems' plane at 1/kSpread of its distance from the middle.
    constexpr float kSpread = (layout::kGalaxySlot.y - kDepth) / layout::kGalaxySlot.y;
    std::uint32_t seed = 0x9e3779b9u;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;  // [0, 1)
    };
    GameObject* disc = object(s, "GalaxyDisc", nullptr, Vec3{0.0f, kDepth, 0.0f});
    // The disc is laid out in units that fill the galaxy view from half this depth.
    const float discScale = kSpread / 1.5f;
    disc->setLocalScale(discScale);

    // The bright core, slightly warm.
    model(s, "Core", disc, Vec3{0.0f}, "glow", Color{1.0f, 0.78f, 0.55f, 0.3f}, 170.0f);
    model(s, "CoreHeart", disc, Vec3{0.0f}, "glow", Color{1.0f, 0.88f, 0.7f, 0.16f}, 70.0f);

    // Two arms winding out from the core, stretched along the screen's long side.
    constexpr int kPerArm = 40;
    for (int arm = 0; arm < 2; ++arm)
        for (int i = 0; i < kPerArm; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(kPerArm - 1);
            const float angle = 3.1415927f * static_cast<float>(arm) + t * 4.4f + 0.5f;
            const float radius = 22.0f + t * 205.0f;
            Vec3 p{std::cos(angle) * radius * 0.62f, 0.0f, std::sin(angle) * radius};
            p.x += (next() - 0.5f) * 22.0f;
            p.z += (next() - 0.5f) * 22.0f;
            p.y = (next() - 0.5f) * 10.0f;
            const float pink = next() < 0.18f ? 1.0f : 0.0f;
            Color c{0.42f + 0.45f * pink + 0.2f * (1.0f - t), 0.5f + 0.15f * (1.0f - t),
                    1.0f - 0.3f * pink,
                    (0.08f + 0.07f * (1.0f - t)) * std::min(1.0f, 0.3f + t * 4.0f)};
            model(s, "Haze", disc, p, "glow", c, 52.0f + 30.0f * next() - 14.0f * t);
        }

    // Dim distant stars scattered over the disc, thicker towards the middle.
    for (int i = 0; i < 140; ++i) {
        const float angle = next() * 6.2831853f;
        const float radius = 30.0f + 210.0f * next();
        Vec3 p{std::cos(angle) * radius * 0.62f, (next() - 0.5f) * 20.0f, std::sin(angle) * radius};
        const float warm = next();
        Color c{0.75f + 0.25f * warm, 0.8f + 0.1f * warm, 1.0f - 0.25f * warm,
                0.3f + 0.4f * next()};
        model(s, "Star", disc, p, "glow", c, 2.5f + 3.5f * next());
    }

    // A beacon under each system's place in the sun's colour: faint where a system is still
    // locked, a halo around the sun once it shows.
    for (int k = 1; k <= layout::kSystems; ++k) {
        const Vec3 at = layout::systemPosition(k) * kSpread;
        const Color sun = kSunColors[k - 1];
        GameObject* beacon =
            model(s, "Beacon" + std::to_string(k), disc, Vec3{at.x, 0.0f, at.z} / discScale, "glow",
                  Color{sun.r, sun.g, sun.b, 0.6f}, 46.0f);
        model(s, "Spark", beacon, Vec3{0.0f}, "glow", Color{sun.r, sun.g, sun.b, 0.9f}, 0.16f);
    }
}

void buildCamera(Scene& s, GameWorld& w) {
    GameObject* cam = s.create("MainCamera", nullptr, "MainCamera");
    GameObject* start = w.galaxy->camaraSlot;
    cam->setPosition(start->position());
    cam->setRotation(start->rotation());
    cam->add<Camera>();
    cam->add<TriggerBody>();
    auto* rig = cam->add<CamScript>();
    rig->lastPoint = start;
    rig->currentPoint = start;
    rig->asteroidPrefab = &asteroidPrefab();
    rig->audio_Collect = cam->add<AudioSource>("CamScript.audio_Collect", "collect");
    w.cameraObject = cam;
    w.cam = rig;
}

}  // namespace

void buildMapLabels(Scene& s, GameObject* canvas, GameWorld& w) {
    // Under everything else on the display: its bars and buttons are drawn over the tags.
    GameObject* root = group(s, "MapLabels", canvas, Widget::fill());
    auto* m = root->add<MapLabelsScript>();
    m->root = root;
    const std::string M = "MapLabelsScript.";
    for (int k = 0; k < layout::kSystems; ++k) {
        m->systems[k] = w.systems[k];
        for (int p = 0; p < layout::kPlanets; ++p) m->stations[k][p] = w.stations[k][p];
    }
    // Each tag moves on a layer of its own, so tags may pass over one another.
    auto layer = [&](const std::string& name) { return group(s, name, root, Widget::fill()); };
    const Widget start = Widget::at(0.5f, 0.5f, 0.0f, 0.0f, 400.0f, 160.0f);
    for (int i = 0; i < layout::kSystems; ++i) {
        const std::string n = std::to_string(i + 1);
        const std::string at = "[" + std::to_string(i) + "]";
        GameObject* ring = image(s, "SystemRing" + n, layer("SystemRingLayer" + n),
                                 Widget::at(0.5f, 0.5f, 0.0f, 0.0f, 100.0f, 100.0f),
                                 Color{kMoney.r, kMoney.g, kMoney.b, 0.9f}, "ring", false);
        ring->setActive(false);
        link(s, m->image_systemRing[i], M + "image_systemRing" + at, ring);

        GameObject* tag = image(s, "SystemTag" + n, layer("SystemTagLayer" + n), start,
                                MapLabelsScript::TAG_COLOR, "panel", false);
        GameObject* lock = image(s, "Lock", tag, Widget::at(0.0f, 0.0f, 40.0f, 40.0f, 40.0f, 40.0f),
                                 kSoft, "lock", false);
        lock->setActive(false);
        link(s, m->image_systemLock[i], M + "image_systemLock" + at, lock);
        link(s, m->label_systemName[i], M + "label_systemName" + at,
             label(s, "Name", tag, Widget::at(0.5f, 0.0f, 30.0f, 40.0f, 320.0f, 60.0f),
                   cap::kSystemNames[i], {42.0f, kWhite, TextAlign::Center, true}));
        link(s, m->label_systemState[i], M + "label_systemState" + at,
             valueLabel(s, "State", tag, Widget::at(0.5f, 0.0f, 0.0f, 110.0f, 380.0f, 80.0f),
                        {34.0f, kSoft}));
        tag->setActive(false);
        link(s, m->tag_system[i], M + "tag_system" + at, tag);
    }
    for (int i = 0; i < layout::kPlanets; ++i) {
        const std::string n = std::to_string(i + 1);
        const std::string at = "[" + std::to_string(i) + "]";
        GameObject* tag = image(s, "PlanetTag" + n, layer("PlanetTagLayer" + n), start,
                                MapLabelsScript::TAG_COLOR, "panel", false);
        link(s, m->label_planetName[i], M + "label_planetName" + at,
             valueLabel(s, "Name", tag, Widget::at(0.5f, 0.0f, 0.0f, 40.0f, 380.0f, 60.0f),
                        {38.0f, kWhite, TextAlign::Center, true}));
        GameObject* badge =
            image(s, "StationBadge", tag, Widget::at(0.5f, 0.0f, 0.0f, 115.0f, 240.0f, 60.0f),
                  MapLabelsScript::BADGE_COLOR, "panel", false);
        link(s, m->label_station[i], M + "label_station" + at,
             label(s, "Caption", badge, Widget::fill(), cap::kStationBadge,
                   {34.0f, kWhite, TextAlign::Center, true}));
        badge->setActive(false);
        link(s, m->badge_station[i], M + "badge_station" + at, badge);
        tag->setActive(false);
        link(s, m->tag_planet[i], M + "tag_planet" + at, tag);
    }
}

GameWorld buildWorld(Scene& s) {
    GameWorld w;
    model(s, "Starfield", nullptr, Vec3{0.0f}, "starfield", Color{1, 1, 1, 1}, 2000.0f, 1.0f);
    buildGalaxyDisc(s);

    w.galaxyObject = s.create("Galaxy");
    w.galaxy = w.galaxyObject->add<GalaxyScript>();
    // Straight down with +z as the screen's up, so system 1 sits at the bottom.
    w.galaxy->camaraSlot =
        cameraSlot(s, w.galaxyObject, layout::kGalaxySlot, Vec3{0.0f}, Vec3{0.0f, 0.0f, 1.0f});
    for (int k = 1; k <= layout::kSystems; ++k) buildSystem(s, w, k);
    GalaxyScript& g = *w.galaxy;
    g.system1 = w.systemObjects[0];
    g.system2 = w.systemObjects[1];
    g.system3 = w.systemObjects[2];
    g.system4 = w.systemObjects[3];
    g.system5 = w.systemObjects[4];
    g.system6 = w.systemObjects[5];

    buildMothership(s, w);

    GameObject* pirate = s.create("PirateShip");
    pirate->setPosition(w.mothershipObject->position() - Vec3{6.0f, 0.0f, 0.0f});
    pirate->add<Model>("pirate", Color{0.55f, 0.20f, 0.20f, 1}, 0.2f);
    pirate->setLocalScale(0.6f);
    pirate->setActive(false);
    w.pirateShip = pirate;

    buildCamera(s, w);
    return w;
}

}  // namespace vantorum
