/*
 * Checks a scene's tree, searches, deferred removal, object creation and context objects. Most
 * tests build a small tree and compare searches with the expected depth-first order, first in a
 * bare Scene and, where callbacks matter, in one loaded by a Runtime. Removal takes two steps
 * throughout: destroy takes an object out of searches by tag, and the end of the frame or an
 * explicit flush deletes it with everything below it. The context tests rely on destructors that
 * write to a log to show what outlives what.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/Components.h"
#include "platform/Headless.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"

namespace vantorum {
namespace {

using testing::Journal;
using testing::only;
using testing::Recorder;

class SceneTest : public ::testing::Test {
  protected:
    HeadlessPlatform hp;
    // Built on hp's platform, so hp has to stay declared above it.
    Scene scene{"test", hp.platform};
};

TEST_F(SceneTest, TagLookupGoesInSceneOrderAndSkipsHiddenObjects) {
    GameObject* a = scene.create("a");
    GameObject* a1 = scene.create("a1", a, "Station");
    GameObject* b = scene.create("b", nullptr, "Station");
    GameObject* a2 = scene.create("a2", a, "Station");  // created later, but below a
    GameObject* c = scene.create("c");
    GameObject* c1 = scene.create("c1", c, "Station");

    EXPECT_EQ(scene.findAllWithTag("Station"), (std::vector<GameObject*>{a1, a2, b, c1}));
    EXPECT_EQ(scene.findWithTag("Station"), a1);

    a1->setActive(false);
    c->setActive(false);  // hides c1 through its parent
    EXPECT_EQ(scene.findAllWithTag("Station"), (std::vector<GameObject*>{a2, b}));
    EXPECT_EQ(scene.findWithTag("Station"), a2);
    EXPECT_EQ(scene.findWithTag("Nothing"), nullptr);

    // No flush follows, so the object still exists, yet the search must already pass over it.
    scene.destroy(a2);
    EXPECT_EQ(scene.findWithTag("Station"), b);
}

TEST_F(SceneTest, ActiveInHierarchyWalksEveryAncestor) {
    GameObject* root = scene.create("root");
    GameObject* mid = scene.create("mid", root);
    GameObject* leaf = scene.create("leaf", mid);
    EXPECT_TRUE(leaf->activeInHierarchy());
    root->setActive(false);
    // Hiding an ancestor leaves the object's own flag alone, so showing the ancestor again
    // restores whatever was set below it.
    EXPECT_TRUE(leaf->activeSelf());
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_FALSE(mid->activeInHierarchy());
    root->setActive(true);
    mid->setActive(false);
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy());
}

TEST_F(SceneTest, FindChildAndGetInChildrenSkipHiddenSubtrees) {
    GameObject* root = scene.create("root");
    GameObject* shown = scene.create("Planet1", root);
    GameObject* hidden = scene.create("Planet2", root);
    GameObject* belowHidden = scene.create("deep", hidden);
    auto* l0 = root->add<TextLabel>();
    auto* l1 = shown->add<TextLabel>();
    hidden->add<TextLabel>();
    belowHidden->add<TextLabel>();
    hidden->setActive(false);

    EXPECT_EQ(root->findChild("Planet2"), hidden);  // finding by name ignores the flag
    EXPECT_EQ(root->findChild("Planet9"), nullptr);
    // The search covers the starting object too, and its own label comes first.
    EXPECT_EQ(root->getInChildren<TextLabel>(), (std::vector<TextLabel*>{l0, l1}));
    // A hidden starting object gives nothing, not even the label it carries itself.
    EXPECT_TRUE(hidden->getInChildren<TextLabel>().empty());
    EXPECT_EQ(widgets::firstLabel(hidden), nullptr);
    EXPECT_EQ(widgets::firstLabel(root), l0);
}

TEST_F(SceneTest, AllObjectsIsDepthFirstInCreationOrder) {
    GameObject* a = scene.create("a");
    GameObject* b = scene.create("b");
    GameObject* a1 = scene.create("a1", a);
    GameObject* b1 = scene.create("b1", b);
    GameObject* a11 = scene.create("a11", a1);
    EXPECT_EQ(scene.allObjects(), (std::vector<GameObject*>{a, a1, a11, b, b1}));
    // A moved object joins as the last child of its new parent, behind a1 and everything below a1.
    b1->setParent(a);
    EXPECT_EQ(scene.allObjects(), (std::vector<GameObject*>{a, a1, a11, b1, b}));
    // Becoming a root appends it after the existing roots, although it was created before some of
    // the other objects.
    b1->setParent(nullptr);
    EXPECT_EQ(scene.roots(), (std::vector<GameObject*>{a, b, b1}));
}

TEST_F(SceneTest, RemovalHappensAtTheEndOfTheFrame) {
    Runtime rt(hp.platform);
    Journal j;
    GameObject* doomed = nullptr;
    GameObject* child = nullptr;
    rt.registerScene("s", [&](Scene& s) {
        doomed = s.create("doomed", nullptr, "Station");
        child = s.create("child", doomed);
        child->add<Recorder>(j, "child");
        s.create("other")->add<Recorder>(j, "other");
    });
    rt.loadScene("s");
    Scene& s = *rt.scene();

    s.destroy(doomed);
    // Still there (and safe to touch) until the frame ends, but out of every search.
    EXPECT_EQ(s.allObjects().size(), 3u);
    // The child was doomed along with its parent, but its pointer stays valid until the frame
    // below.
    EXPECT_EQ(child->name(), "child");
    EXPECT_EQ(s.findWithTag("Station"), nullptr);
    j.clear();
    rt.frame(1.0f / 60.0f);
    // A doomed object gets no callbacks in the meantime.
    EXPECT_EQ(only(j, ":update"), (Journal{"other:update"}));
    EXPECT_EQ(s.allObjects().size(), 1u);
    EXPECT_EQ(s.roots().size(), 1u);
}

TEST_F(SceneTest, ObjectsMadeBelowADoomedObjectGoWithIt) {
    GameObject* doomed = scene.create("doomed");
    scene.destroy(doomed);
    // An object made below a doomed parent is doomed from the start. Otherwise it would be left
    // with a deleted parent after the flush.
    GameObject* late = scene.create("late", doomed);
    EXPECT_TRUE(late->pendingDestroy());
    // Without a Runtime there is no end of frame, so the test does the removal itself.
    scene.flushDestroyed();
    EXPECT_TRUE(scene.allObjects().empty());
}

TEST_F(SceneTest, HiddenObjectIsCreatedWhenFirstShown) {
    Runtime rt(hp.platform);
    Journal j;
    GameObject* panel = nullptr;
    Recorder* off = nullptr;
    rt.registerScene("s", [&](Scene& s) {
        s.create("shown")->add<Recorder>(j, "shown");
        panel = s.create("panel");
        panel->add<Recorder>(j, "panel");
        GameObject* inner = s.create("inner", panel);
        inner->add<Recorder>(j, "inner");
        // A second behaviour on the same object, so the switch is shown to work per behaviour and
        // not per object.
        off = inner->add<Recorder>(j, "off");
        off->enabled = false;
        // Hidden while the scene is still being built, so loading runs no creation for the panel
        // or anything below it.
        panel->setActive(false);
    });
    rt.loadScene("s");
    EXPECT_EQ(j, (Journal{"shown:awake", "shown:start"}));

    j.clear();
    // Creation runs inside this call, with no frame in between. It covers the whole subtree, all
    // awakes before the first start.
    panel->setActive(true);
    // At once, awake before start, the switched-off behaviour left out.
    EXPECT_EQ(j, (Journal{"panel:awake", "inner:awake", "panel:start", "inner:start"}));

    j.clear();
    panel->setActive(false);
    panel->setActive(true);  // shown again: creation does not run twice
    EXPECT_TRUE(j.empty());

    // Setting the flag runs nothing by itself, so the late creation is picked up by the next
    // frame.
    off->enabled = true;
    rt.frame(0.001f);
    EXPECT_EQ(only(j, "off:awake").size(), 1u);
    EXPECT_EQ(only(j, "off:start").size(), 1u);
}

TEST_F(SceneTest, InstantiateBuildsAtThePlaceAndRunsCreation) {
    Runtime rt(hp.platform);
    Journal j;
    rt.registerScene("s", [](Scene&) {});
    rt.loadScene("s");
    // The builder gets a root that already exists and only adds to it. Creation waits until the
    // builder is done, which is why the rock's awake comes before the root's start.
    Prefab prefab{"Asteroid", [&](Scene& s, GameObject& root) {
                      root.add<Recorder>(j, "root");
                      s.create("rock", &root)->add<Recorder>(j, "rock");
                  }};
    GameObject* o = rt.scene()->instantiate(prefab, {1, 2, 3}, angleAxis(90.0f, kWorldUp));
    EXPECT_EQ(o->name(), "Asteroid");
    EXPECT_EQ(o->position(), (Vec3{1, 2, 3}));
    // Rounding in the rotation can keep this from being exactly -1, hence the tolerance.
    EXPECT_NEAR(o->forward().x, -1.0f, 1e-5f);
    EXPECT_EQ(j, (Journal{"root:awake", "rock:awake", "root:start", "rock:start"}));
}

// The scene's context objects: one per type, made on the first ask with fresh values,
// kept for the scene's life and gone only after the objects whose destructors use them.
struct Tally {
    // A start value other than zero tells a freshly made object from zeroed memory and from the
    // changed values the tests write.
    int value = 7;
    std::vector<std::string>* log = nullptr;
    ~Tally() {
        // The log is optional because some tallies are made only to read their value.
        if (log) log->push_back("tally gone");
    }
};
struct OtherTally {
    int value = 1;
};
struct TallyUser : Behaviour {
    std::vector<std::string>* log = nullptr;
    ~TallyUser() override {
        // Asks for the context during destruction. The changed value 42 in the log proves that the
        // original tally is still there, as a new one would say 7.
        log->push_back("user gone, tally " + std::to_string(scene().context<Tally>().value));
    }
};

TEST(SceneContextTest, OnePerTypeMadeOnFirstAskAndOutlivingTheObjects) {
    // Declared outside the block because the destructors that run at its end still write to it.
    std::vector<std::string> log;
    {
        HeadlessPlatform hp;
        Scene scene{"test", hp.platform};
        const Scene& view = scene;
        // The const look-up only finds and never creates, so it gives null before the first ask.
        EXPECT_EQ(view.findContext<Tally>(), nullptr);

        Tally& t = scene.context<Tally>();
        EXPECT_EQ(t.value, 7);
        t.value = 42;
        t.log = &log;
        EXPECT_EQ(&scene.context<Tally>(), &t);
        EXPECT_EQ(view.findContext<Tally>(), &t);
        EXPECT_EQ(view.findContext<OtherTally>(), nullptr);
        EXPECT_EQ(scene.context<OtherTally>().value, 1);
        EXPECT_EQ(scene.context<Tally>().value, 42);

        scene.create("user")->add<TallyUser>()->log = &log;

        // A second scene of the same name must not share the first one's context. Its tally has no
        // log and so leaves no entry when it goes.
        HeadlessPlatform other;
        Scene fresh{"test", other.platform};
        EXPECT_EQ(fresh.context<Tally>().value, 7);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"user gone, tally 42", "tally gone"}));
}

// The run's objects last across the scene loads of one runtime and start fresh with a new
// runtime; a scene's own objects start fresh with every load.
TEST(SceneContextTest, RunObjectsLastForTheRuntimeSceneObjectsForTheScene) {
    // One platform serves both runs, so values that leaked through it would show as 8 instead of 7
    // in the second run.
    HeadlessPlatform hp;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        Runtime runtime(hp.platform);
        runtime.registerScene("a", [](Scene&) {});
        runtime.registerScene("b", [](Scene&) {});
        ASSERT_TRUE(runtime.loadScene("a"));
        EXPECT_EQ(hp.platform.scene, runtime.scene());
        EXPECT_EQ(runtime.scene()->runContext<Tally>().value, 7);
        EXPECT_EQ(runtime.scene()->context<OtherTally>().value, 1);
        runtime.scene()->runContext<Tally>().value = 8;
        runtime.scene()->context<OtherTally>().value = 2;
        // The second load replaces the scene. The run's tally must keep its 8, while the scene's
        // own object is back at 1.
        ASSERT_TRUE(runtime.loadScene("b"));
        EXPECT_EQ(runtime.scene()->runContext<Tally>().value, 8);
        EXPECT_EQ(runtime.scene()->context<OtherTally>().value, 1);
    }
    // The runtime was destroyed at the end of the loop body, and the platform must not keep
    // pointing at its scene.
    EXPECT_EQ(hp.platform.scene, nullptr);

    Scene alone{"alone", hp.platform};
    // With no runtime, runContext and context reach the same object, so a value written through
    // one is read through the other.
    alone.runContext<Tally>().value = 9;
    EXPECT_EQ(alone.context<Tally>().value, 9) << "a scene without a runtime is its own run";
}

}  // namespace
}  // namespace vantorum
