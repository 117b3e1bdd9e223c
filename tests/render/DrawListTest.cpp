#include "render/DrawList.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Components.h"
#include "platform/Headless.h"
#include "platform/Scene.h"
#include "render/Looks.h"

namespace vantorum {
namespace {

TEST(Looks, EveryGameMeshNameResolvesToItsOwnLookAndMesh) {
    struct Case {
        const char* name;
        LookId look;
        MeshId mesh;
    };
    const Case cases[] = {
        {"planet", LookId::Planet, MeshId::Planet},
        {"sun", LookId::Sun, MeshId::Planet},
        {"station", LookId::Station, MeshId::Station},
        {"ring", LookId::Ring, MeshId::Ring},
        {"shuttle", LookId::Shuttle, MeshId::Shuttle},
        {"mothership", LookId::Mothership, MeshId::Mothership},
        {"collector", LookId::Collector, MeshId::Collector},
        {"pirate", LookId::Pirate, MeshId::Pirate},
        {"cannon", LookId::Cannon, MeshId::Cannon},
        {"dock", LookId::Dock, MeshId::Dock},
        {"module", LookId::Module, MeshId::Module},
        {"antenna", LookId::Antenna, MeshId::Antenna},
        {"asteroid", LookId::Rock, MeshId::Asteroid0},
        {"glow", LookId::Glow, MeshId::None},
        {"glowplane", LookId::Halo, MeshId::None},
        {"light", LookId::Light, MeshId::Sphere},
        {"starfield", LookId::Sky, MeshId::None},
        {"no such mesh", LookId::Unknown, MeshId::Sphere},
        {"", LookId::Unknown, MeshId::Sphere},
        {"Planet", LookId::Unknown, MeshId::Sphere},  // names are exact
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lookIdOf(c.name), c.look) << c.name;
        EXPECT_EQ(lookOf(c.look).mesh, c.mesh) << c.name;
    }
    // The table is in LookId order: every look's name leads back to it.
    for (int i = 0; i < kLookCount; ++i) {
        const auto id = static_cast<LookId>(i);
        if (id == LookId::Unknown) continue;
        EXPECT_EQ(lookIdOf(lookOf(id).name), id) << i;
    }
    // What tells ships apart: the pirate's engines burn red, the station's windows warm.
    EXPECT_GT(lookOf(LookId::Pirate).emit.r, lookOf(LookId::Pirate).emit.b);
    EXPECT_LT(lookOf(LookId::Shuttle).emit.r, lookOf(LookId::Shuttle).emit.b);
    EXPECT_GT(lookOf(LookId::Station).emit.r, lookOf(LookId::Station).emit.b);
    EXPECT_GT(lookOf(LookId::Shuttle).engineGlow, lookOf(LookId::Mothership).engineGlow);
    EXPECT_EQ(lookOf(LookId::Cannon).engineGlow, 0.0f);
}

TEST(Looks, AModelIsResolvedOnceAndAgainWhenItsIdIsReset) {
    Model m("shuttle", Color{1, 1, 1, 1});
    EXPECT_EQ(m.lookId, -1);
    EXPECT_EQ(lookOf(m), LookId::Shuttle);
    EXPECT_EQ(m.lookId, static_cast<int>(LookId::Shuttle));
    m.mesh = "pirate";  // kept until the id is reset, as Model documents
    EXPECT_EQ(lookOf(m), LookId::Shuttle);
    m.lookId = -1;
    EXPECT_EQ(lookOf(m), LookId::Pirate);
    m.lookId = 1000;  // out of range is treated as not yet resolved
    EXPECT_EQ(lookOf(m), LookId::Pirate);
}

// A camera at +10 on Z looking at the origin, on a 540 x 960 screen.
class DrawListTest : public ::testing::Test {
  protected:
    DrawListTest() : scene("draw", hp.platform) {
        cam = scene.create("Camera", nullptr, "MainCamera");
        cam->add<Camera>();
        cam->setPosition({0.0f, 0.0f, 10.0f});
    }
    GameObject* model(const char* name, const char* mesh, Vec3 at, Color c = {1, 1, 1, 1},
                      float scale = 1.0f) {
        GameObject* o = scene.create(name);
        o->add<Model>(mesh, c);
        o->setPosition(at);
        o->setLocalScale(scale);
        return o;
    }
    const DrawList& build(float time = 0.0f) {
        buildDrawList(scene, frameView(scene, 540.0f, 960.0f, time), time, list);
        return list;
    }
    static int count(const std::vector<MeshDraw>& items, LookId look) {
        int n = 0;
        for (const MeshDraw& d : items) n += d.look == look ? 1 : 0;
        return n;
    }
    static int sprites(const DrawList& l, float kind) {
        int n = 0;
        for (const SpriteInstance& s : l.sprites) n += s.kind == kind ? 1 : 0;
        return n;
    }

    HeadlessPlatform hp;
    Scene scene;
    GameObject* cam = nullptr;
    DrawList list;
};

TEST_F(DrawListTest, PlanetsAFewPixelsAcrossDrawWithTheCoarseSphere) {
    struct Case {
        float scale;
        MeshId mesh;
    };
    // 10 units from the camera: 8.7 % and 4.3 % of the screen's height across, then 0.7 %
    // and 0.2 % (the galaxy view's planets).
    GameObject* planet = model("Planet", "planet", {0, 0, 0});
    for (const Case& c : {Case{1.0f, MeshId::Planet}, Case{0.5f, MeshId::Planet},
                          Case{0.08f, MeshId::Sphere}, Case{0.02f, MeshId::Sphere}}) {
        planet->setLocalScale(c.scale);
        const DrawList& l = build();
        ASSERT_EQ(l.opaque.size(), 1u) << c.scale;
        EXPECT_EQ(l.opaque[0].mesh, c.mesh) << c.scale;
        EXPECT_EQ(l.opaque[0].style, 1) << c.scale;  // shaded as a planet all the same
    }
}

TEST_F(DrawListTest, ASunOutOfViewKeepsItsHaloAndLightButDrawsNoMesh) {
    struct Case {
        Vec3 at;
        float scale;
        std::size_t meshes;
        MeshId mesh;
    };
    // 10 units from the camera: in view and large, in view and a few pixels across, beside
    // the view, behind the camera.
    GameObject* sun = model("Sun", "sun", {0, 0, 0});
    model("Planet", "planet", {2, 0, 0}, {1, 1, 1, 1}, 0.5f);
    for (const Case& c :
         {Case{{0, 0, 0}, 1.0f, 2u, MeshId::Planet}, Case{{0, 0, 0}, 0.05f, 2u, MeshId::Sphere},
          Case{{40, 0, 0}, 1.0f, 1u, MeshId::None}, Case{{0, 0, 20}, 1.0f, 1u, MeshId::None}}) {
        sun->setPosition(c.at);
        sun->setLocalScale(c.scale);
        const DrawList& l = build();
        ASSERT_EQ(l.opaque.size(), c.meshes) << c.at.x << " " << c.at.z << " " << c.scale;
        if (c.meshes == 2u) {
            EXPECT_EQ(l.opaque[0].mesh, c.mesh) << c.scale;
        }
        EXPECT_EQ(l.opaque.back().look, LookId::Planet);
        EXPECT_EQ(l.opaque.back().light, glm::vec4(c.at, 1.0f));  // lit by it all the same
        EXPECT_EQ(sprites(l, 0.0f), 1);                           // the halo is still there
    }
}

TEST_F(DrawListTest, ASmallSceneDrawsItsShownModelsWithTheirLooksAndSprites) {
    model("Sun", "sun", {-3, 0, 0}, {1.0f, 0.9f, 0.5f, 1});
    GameObject* planet = model("Planet", "planet", {2, 0, 0});
    model("Shuttle", "shuttle", {0, 1, 0}, {1, 1, 1, 1}, 0.2f);
    model("Rock", "asteroid", {0, -1, 0}, {1, 1, 1, 1}, 0.3f);
    model("Spark", "glow", {0, 2, 0});
    model("Sky", "starfield", {0, 0, 0}, {0.5f, 0.6f, 0.7f, 1});
    model("Hidden", "cannon", {0, 0, 0})->setActive(false);
    GameObject* parent = scene.create("Folded");
    scene.create("Child", parent)->add<Model>("station", Color{1, 1, 1, 1});
    parent->setActive(false);
    scene.destroy(model("Leaving", "pirate", {1, 1, 0}));  // gone at the end of the frame

    const DrawList& l = build();
    ASSERT_EQ(l.opaque.size(), 4u);
    EXPECT_EQ(l.opaque[0].look, LookId::Sun);  // scene order
    EXPECT_EQ(l.opaque[1].look, LookId::Planet);
    EXPECT_EQ(l.opaque[2].look, LookId::Shuttle);
    EXPECT_EQ(l.opaque[3].look, LookId::Rock);
    EXPECT_TRUE(l.translucent.empty());
    EXPECT_EQ(count(l.opaque, LookId::Cannon) + count(l.opaque, LookId::Station) +
                  count(l.opaque, LookId::Pirate),
              0);

    // Meshes, shading and placement come from the look and the object.
    EXPECT_EQ(l.opaque[0].mesh, MeshId::Planet);
    EXPECT_EQ(l.opaque[0].style, 2);
    EXPECT_EQ(l.opaque[1].style, 1);
    EXPECT_EQ(l.opaque[2].mesh, MeshId::Shuttle);
    const MeshId rock = l.opaque[3].mesh;
    EXPECT_GE(static_cast<int>(rock), static_cast<int>(MeshId::Asteroid0));
    EXPECT_LT(static_cast<int>(rock), static_cast<int>(MeshId::Asteroid0) + kAsteroidShapes);
    EXPECT_FLOAT_EQ(l.opaque[1].model[3].x, 2.0f);
    EXPECT_FLOAT_EQ(l.opaque[2].model[0].x, 0.2f);  // the object's scale is its size
    // The planet is lit by the sun as a point light.
    EXPECT_EQ(l.opaque[1].light, glm::vec4(-3, 0, 0, 1));
    EXPECT_EQ(planet->get<Model>()->lookId, static_cast<int>(LookId::Planet));

    // Sun halo, planet atmosphere, the shuttle's engine and the glow; the sky is a tint.
    EXPECT_EQ(l.sprites.size(), 4u);
    EXPECT_EQ(sprites(l, 0.0f), 1);
    EXPECT_EQ(sprites(l, 3.0f), 1);
    EXPECT_EQ(sprites(l, 2.0f), 2);
    EXPECT_EQ(l.skyTint, Vec3(0.5f, 0.6f, 0.7f));
}

TEST_F(DrawListTest, TranslucentModelsAreDrawnBackToFrontAfterTheOpaqueOnes) {
    model("Near", "module", {0, 0, 5}, {1, 1, 1, 0.5f});
    model("Solid", "dock", {0, 0, 0});
    model("Far", "module", {0, 0, -20}, {1, 1, 1, 0.5f});
    model("Middle", "planet", {0, 0, -2}, {1, 1, 1, 0.2f});
    model("FaintGlow", "glow", {0, 0, 1}, {1, 1, 1, 0.3f});  // glows are sprites, never sorted

    const DrawList& l = build();
    ASSERT_EQ(l.opaque.size(), 1u);
    EXPECT_EQ(l.opaque[0].look, LookId::Dock);
    ASSERT_EQ(l.translucent.size(), 3u);
    EXPECT_FLOAT_EQ(l.translucent[0].model[3].z, -20.0f);
    EXPECT_FLOAT_EQ(l.translucent[1].model[3].z, -2.0f);
    EXPECT_FLOAT_EQ(l.translucent[2].model[3].z, 5.0f);
    EXPECT_FLOAT_EQ(l.translucent[1].color.a, 0.2f);
    // The glow's sprite comes before the translucent planet's atmosphere.
    ASSERT_EQ(l.sprites.size(), 2u);
    EXPECT_EQ(l.sprites[0].kind, 2.0f);
    EXPECT_EQ(l.sprites[1].kind, 3.0f);

    // Moving the camera behind them turns the order around.
    cam->setPosition({0, 0, -40});
    cam->setRotation(angleAxis(180.0f, kWorldUp));
    build();
    ASSERT_EQ(l.translucent.size(), 3u);
    EXPECT_FLOAT_EQ(l.translucent[0].model[3].z, 5.0f);
    EXPECT_FLOAT_EQ(l.translucent[2].model[3].z, -20.0f);
}

TEST_F(DrawListTest, GlowsBehindEveryModelFormTheBackdrop) {
    model("Ship", "shuttle", {0, 0, 0});
    model("FarHaze", "glow", {0, 0, -30}, {1, 1, 1, 0.2f}, 8.0f);
    model("FarCorona", "glowplane", {1, 0, -30}, {1, 1, 1, 0.5f}, 8.0f);
    model("NearGlow", "glow", {0, 0, 0.5f});
    model("JustBehind", "glow", {0, 0, -0.5f});  // within the ship's reach
    model("FarPlanet", "planet", {0, 0, -25});   // its atmosphere is no backdrop

    const DrawList& l = build();
    ASSERT_EQ(l.backdrop.size(), 2u);
    EXPECT_FLOAT_EQ(l.backdrop[0].centre.x, 0.0f);  // in the order made
    EXPECT_FLOAT_EQ(l.backdrop[1].centre.x, 1.0f);
    // The ship's engine, the near glows and the far planet's atmosphere stay on top.
    EXPECT_EQ(l.sprites.size(), 4u);
    // A model reaching behind the haze takes it out of the backdrop.
    GameObject* deep = model("DeepPlanet", "planet", {0, 0, -40});
    EXPECT_TRUE(build().backdrop.empty());
    scene.destroy(deep);
    EXPECT_EQ(build().backdrop.size(), 2u);
    // A translucent model blends with what lies behind it, so then nothing is backdrop.
    model("Ghost", "module", {0, 0, 2}, {1, 1, 1, 0.5f});
    EXPECT_TRUE(build().backdrop.empty());
    EXPECT_EQ(l.sprites.size(), 6u);
}

TEST_F(DrawListTest, ModelsOutsideTheViewAreLeftOutButSunsKeepTheirHalo) {
    model("Behind", "shuttle", {0, 0, 30});
    model("FarLeft", "shuttle", {-500, 0, 0});
    model("Edge", "shuttle", {-4.2f, 0, 0});  // its centre off the screen, its side on it
    model("SunBehind", "sun", {0, 0, 40});
    const DrawList& l = build();
    ASSERT_EQ(l.opaque.size(), 1u);
    EXPECT_EQ(l.opaque[0].look, LookId::Shuttle);
    EXPECT_FLOAT_EQ(l.opaque[0].model[3].x, -4.2f);
    EXPECT_EQ(sprites(l, 0.0f), 1);
    ASSERT_EQ(l.suns.size(), 1u);
}

TEST_F(DrawListTest, RingsTurnAndParticlesFadeWithTime) {
    model("Ring", "ring", {0, 0, 0});
    GameObject* fx = scene.create("Sparks");
    auto* effect = fx->add<ParticleEffect>();
    effect->particles.push_back({Vec3{0, 0, 0}, Vec3{0}, 0.0f, 1.0f, 0.1f});
    effect->particles.push_back({Vec3{0, 0, 0}, Vec3{0}, 0.75f, 1.0f, 0.1f});

    const glm::mat4 still = build(0.0f).opaque.at(0).model;
    EXPECT_EQ(build(0.0f).opaque.at(0).model, still);
    EXPECT_NE(build(2.0f).opaque.at(0).model, still);
    ASSERT_EQ(list.sprites.size(), 2u);
    EXPECT_FLOAT_EQ(list.sprites[0].a, 1.0f);
    EXPECT_FLOAT_EQ(list.sprites[1].a, 0.25f);
    EXPECT_GT(list.sprites[0].size, list.sprites[1].size);
}

TEST_F(DrawListTest, ScenesWithoutACameraAreSeenFromAQuietDefaultView) {
    Scene bare("bare", hp.platform);
    bare.create("Planet")->add<Model>("planet", Color{1, 1, 1, 1});
    const FrameView v = frameView(bare, 540.0f, 960.0f, 0.0f);
    EXPECT_EQ(v.camPos, Vec3(0.0f, 0.0f, 10.0f));
    buildDrawList(bare, v, 0.0f, list);
    EXPECT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(list.opaque[0].light.w, 0.0f);  // no sun: a far light
}

}  // namespace
}  // namespace vantorum
