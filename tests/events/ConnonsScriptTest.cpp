/*
 * Feeds the cannon script particle counts frame by frame and checks that its fire sound plays when
 * the count has grown since the frame before, and stays silent when the object has no particle
 * effect.
 */
#include "events/ConnonsScript.h"

#include <gtest/gtest.h>

#include "platform/Components.h"
#include "platform/Headless.h"
#include "platform/Scene.h"

namespace vantorum::testing {
namespace {

TEST(ConnonsScript, OneShotSoundPerFrameWithNewParticles) {
    HeadlessPlatform hp;
    Scene scene{"GameScene", hp.platform};
    GameObject* cannon = scene.create("Cannon");
    auto* effect = cannon->add<ParticleEffect>();
    auto* sound = cannon->add<AudioSource>("ConnonsScript.sound_Fire", "cannon");
    auto* c = cannon->add<ConnonsScript>();
    // Creation binds the effect and the sound from the cannon's own components, so both are added
    // before it.
    scene.runCreation();
    ASSERT_EQ(c->sys, effect);
    ASSERT_EQ(c->sound_Fire, sound);

    // Particle counts frame by frame, and whether that frame fires.
    struct Frame {
        int particles;
        bool shot;
    };
    // The last frame fires at 4 although 5 was reached earlier: the count compared with is that of
    // the frame before, here 2, not the highest so far.
    const Frame frames[] = {{0, false}, {3, true},  {5, true}, {5, false},
                            {2, false}, {2, false}, {4, true}};
    for (const Frame& f : frames) {
        effect->particles.resize(static_cast<std::size_t>(f.particles));
        const auto serial = sound->playSerial();
        c->update(0.016f);
        EXPECT_EQ(sound->playSerial() != serial, f.shot) << f.particles;
        EXPECT_EQ(c->_numberOfParticles, f.particles);
    }
}

TEST(ConnonsScript, WithoutAnEffectItStaysQuiet) {
    HeadlessPlatform hp;
    Scene scene{"GameScene", hp.platform};
    GameObject* cannon = scene.create("Cannon");
    auto* sound = cannon->add<AudioSource>();
    auto* c = cannon->add<ConnonsScript>();
    scene.runCreation();
    c->update(0.016f);
    EXPECT_EQ(sound->playSerial(), 0u);
}

}  // namespace
}  // namespace vantorum::testing
