#pragma once
// A hand-built scene around the camera rig: the main camera with its rig, a galaxy slot
// where it starts, and helpers for slots, built stations and templates.

#include <gtest/gtest.h>

#include "camera/CamScript.h"
#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/Headless.h"
#include "platform/Scene.h"
#include "world/AsteroidScript.h"
#include "world/StationScript.h"

namespace vantorum::testing {

class RigScene : public ::testing::Test {
  protected:
    HeadlessPlatform hp;
    Scene scene{"GameScene", hp.platform};
    GameObject* camera = nullptr;
    CamScript* rig = nullptr;
    GameObject* galaxySlot = nullptr;
    AudioSource* collectSound = nullptr;

    // The burst effect leaves an object named "burst" behind; asteroids are named "asteroid".
    Prefab burstPrefab{"burst", [](Scene&, GameObject& root) { root.setName("burst"); }};
    Prefab asteroidPrefab{"asteroid", [this](Scene&, GameObject& root) {
                              root.setName("asteroid");
                              root.add<AsteroidScript>()->effectPrefab = &burstPrefab;
                          }};

    RigScene() {
        camera = scene.create("Main Camera", nullptr, "MainCamera");
        camera->add<Camera>();
        rig = camera->add<CamScript>();
        collectSound = camera->add<AudioSource>("CamScript.audio_Collect", "collect");
        rig->audio_Collect = collectSound;
        rig->asteroidPrefab = &asteroidPrefab;
        galaxySlot = slot("GalaxySlot", {0.0f, 300.0f, 0.0f}, angleAxis(90.0f, {1, 0, 0}));
        rig->lastPoint = galaxySlot;
        rig->currentPoint = galaxySlot;
    }
    GalaxyState& state() { return GalaxyState::of(scene); }

    GameObject* slot(const char* name, Vec3 position, Quat rotation = kIdentity) {
        GameObject* o = scene.create(name);
        o->setPosition(position);
        o->setRotation(rotation);
        return o;
    }

    /// A planet slot used as data only: its own callbacks are switched off.
    StationScript* station(bool built, Vec3 at = {50.0f, 0.0f, 0.0f}) {
        GameObject* o = scene.create("Planet1", nullptr, "Station");
        o->setPosition(at);
        auto* s = o->add<StationScript>();
        s->enabled = false;
        s->HasStation = built;
        s->mineLevel1 = 3;
        s->mineLevel2 = 2;
        s->camaraSlot = slot("PlanetSlot", at + Vec3{0.0f, 0.0f, 5.0f});
        return s;
    }

    std::vector<AsteroidScript*> asteroids() const {
        std::vector<AsteroidScript*> out;
        for (auto* a : scene.findAll<AsteroidScript>())
            if (!a->gameObject()->pendingDestroy()) out.push_back(a);
        return out;
    }

    int count(const char* name) const {
        int n = 0;
        for (auto* o : scene.allObjects())
            if (o->name() == name) ++n;
        return n;
    }
};

}  // namespace vantorum::testing
