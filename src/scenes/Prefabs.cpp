// Templates of the game scene: the asteroid the camera rig releases, its burst, and the
// explosion of a beaten pirate ship.

#include "decor/AutoDestroyEffect.h"
#include "platform/Components.h"
#include "platform/Scene.h"
#include "scenes/GameSceneParts.h"
#include "world/AsteroidScript.h"

namespace vantorum {

namespace {
ParticleEffect* burst(GameObject& root, Color c, int count, float speed, float life, float size) {
    auto* e = root.add<ParticleEffect>();
    e->color = c;
    e->burst = count;
    e->duration = 0.1f;
    e->speed = speed;
    e->lifetime = life;
    e->size = size;
    return e;
}
}  // namespace

const Prefab& asteroidBurstPrefab() {
    static const Prefab p{"AsteroidBurst", [](Scene&, GameObject& root) {
                              burst(root, Color{0.85f, 0.75f, 0.6f, 1}, 24, 0.06f, 0.8f, 0.008f);
                              root.add<AutoDestroyEffect>();
                          }};
    return p;
}

const Prefab& asteroidPrefab() {
    // Asteroids pass within half a unit of the camera, so they are small.
    static const Prefab p{"Asteroid", [](Scene&, GameObject& root) {
                              root.setLocalScale(0.03f);
                              root.add<Model>("asteroid", Color{0.55f, 0.50f, 0.45f, 1}, 0.0f);
                              root.add<Tappable>(1.0f);
                              root.add<AsteroidScript>()->effectPrefab = &asteroidBurstPrefab();
                          }};
    return p;
}

const Prefab& explosionPrefab() {
    static const Prefab p{"Explosion", [](Scene&, GameObject& root) {
                              burst(root, Color{1.0f, 0.55f, 0.15f, 1}, 90, 3.0f, 1.6f, 0.3f);
                              root.add<AutoDestroyEffect>();
                          }};
    return p;
}

}  // namespace vantorum
