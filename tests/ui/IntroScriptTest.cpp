// The intro screen and its quit button.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Headless.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "ui/ApplicationManager.h"
#include "ui/IntroScript.h"
#include "ui/LocalizationScript.h"

namespace vantorum {
namespace {

class IntroScriptTest : public ::testing::Test {
  protected:
    // Stands before the scene so that it is still alive when the scene is destroyed.
    HeadlessPlatform hp;
    std::unique_ptr<Scene> scene;
    IntroScript* intro = nullptr;
    GameObject* screen = nullptr;
    TextLabel* hint = nullptr;

    void build() {
        scene = std::make_unique<Scene>("Intro", hp.platform);
        screen = scene->create("IntroCanvas");
        screen->add<Canvas>();
        intro = screen->add<IntroScript>();
        hint = scene->create("Hint", screen)->add<TextLabel>();
        // Linked before runCreation(), because the hint text is chosen and written during
        // creation.
        intro->label_hint = hint;
        scene->runCreation();
    }
};

TEST_F(IntroScriptTest, CreationSetsTimerAndHint) {
    build();
    EXPECT_EQ(intro->timer, 1.0f);
    EXPECT_FALSE(intro->loading);
    const std::string h1 = LocalizationScript::Hint_1(hp.platform);
    const std::string h2 = LocalizationScript::Hint_2(hp.platform);
    EXPECT_TRUE(hint->text == h1 || hint->text == h2);
}

TEST_F(IntroScriptTest, HintSplitOverManySeeds) {
    const int runs = 3000;
    int research = 0;
    for (int seed = 1; seed <= runs; ++seed) {
        hp.random.reseed(static_cast<std::uint64_t>(seed));
        // Copies the freshly seeded generator before build(), so the copy's first draw equals the
        // first one made in creation. The hint choice must stay that first draw for this test to
        // hold.
        Random ref = hp.random;
        build();
        // One of three values picks Hint_1, the two others pick Hint_2.
        const bool first = ref.range(0, 3) == 0;
        EXPECT_EQ(hint->text, first ? LocalizationScript::Hint_1(hp.platform)
                                    : LocalizationScript::Hint_2(hp.platform));
        if (first) ++research;
    }
    // A third of 3000 is 1000; the count must lie strictly between 900 and 1110.
    EXPECT_GT(research, runs * 30 / 100);
    EXPECT_LT(research, runs * 37 / 100);
}

TEST_F(IntroScriptTest, GermanHints) {
    // Set before build(), since the text is taken at creation.
    hp.device.language = "German";
    for (int seed = 1; seed <= 20; ++seed) {
        hp.random.reseed(static_cast<std::uint64_t>(seed));
        build();
        // rfind with position 0 can match only at the start, so this is a prefix test. Both hints
        // are accepted because the seed decides which one appears.
        EXPECT_TRUE(hint->text.rfind("Betreibe Forschung", 0) == 0 ||
                    hint->text.rfind("Tippe auf Asteroiden", 0) == 0)
            << hint->text;
    }
}

TEST_F(IntroScriptTest, PlayHidesTheScreenThenAsksForTheGame) {
    build();
    intro->Click_Play();
    EXPECT_FALSE(screen->activeSelf());
    // The platform merely records the wanted scene, so the intro is still there to be checked
    // after the click.
    EXPECT_EQ(hp.platform.requestedScene, "GameScene");
}

TEST_F(IntroScriptTest, TenebrelStoreButton) {
    build();
    intro->Click_Store_Tenebrel();
    ASSERT_EQ(hp.device.linksOpened.size(), 1u);
    EXPECT_EQ(hp.device.linksOpened[0],
              "https://play.google.com/store/apps/details?id=com.vantorum.tenebrel");
    // Unlike Play, opening the store leaves the intro on screen.
    EXPECT_TRUE(screen->activeSelf());
}

TEST(ApplicationManagerTest, QuitAsksTheDevice) {
    HeadlessPlatform hp;
    Scene scene("Intro", hp.platform);
    auto* app = scene.create("App")->add<ApplicationManager>();
    scene.runCreation();
    app->Quit();
    // The fake device notes the request instead of ending the test program.
    EXPECT_TRUE(hp.device.quitRequested);
}

}  // namespace
}  // namespace vantorum
