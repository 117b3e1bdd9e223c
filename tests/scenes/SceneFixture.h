/*
 * Gives each scene test its own headless platform and a runtime bound to it, with the scenes
 * registered before the test body starts. A test calls load first, because state and all read the
 * scene the runtime holds and dereference it unchecked. Another load in the same test replaces the
 * scene they look at.
 */
#pragma once
// The real game scene on the headless platform, created but not yet run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/CamScript.h"
#include "camera/StarSystemScript.h"
#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/Headless.h"
#include "platform/Runtime.h"
#include "scenes/Scenes.h"
#include "world/StationScript.h"

namespace vantorum::testing {

class SceneFixture : public ::testing::Test {
  protected:
    // Declared before runtime, whose initializer takes hp.platform: members are built in this
    // order and destroyed in reverse, so the platform outlives the runtime.
    HeadlessPlatform hp;
    Runtime runtime{hp.platform};

    void SetUp() override { registerScenes(runtime); }
    /// The game state of the loaded scene.
    GalaxyState& state() const { return GalaxyState::of(*runtime.scene()); }

    Scene& load(const std::string& name = kGameSceneName, const std::string& language = "English") {
        hp.device.language = language;
        EXPECT_TRUE(runtime.loadScene(name));
        return *runtime.scene();
    }

    template <class T>
    std::vector<T*> all() const {
        std::vector<T*> out;
        for (auto* o : runtime.scene()->allObjects())
            if (auto* t = o->get<T>()) out.push_back(t);
        return out;
    }

    static float volumeRadius(const GameObject* o) {
        return o->get<TriggerVolume>()->radius * o->worldScale();
    }
    static bool inside(Vec3 p, const GameObject* volumeObject) {
        return distance(p, volumeObject->position()) <= volumeRadius(volumeObject);
    }
};

}  // namespace vantorum::testing
