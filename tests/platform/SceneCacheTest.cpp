// The scene and its objects remember world poses, finder answers and component look-ups;
// these tests change the scene in every way that matters and compare with fresh answers.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Recorder.h"
#include "platform/Components.h"
#include "platform/Headless.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"

namespace vantorum {
namespace {

using testing::Journal;
using testing::Recorder;

// World position and rotation worked out from the local values alone.
struct Reference {
    Vec3 position;
    Quat rotation;
};
// Recurses up to the root and combines each parent's pose with the local one: scale first, then
// rotate, then move. With a root at (10, 0, 0), unrotated and scaled by 2, a child at local (0, 0,
// 5) comes out at (10, 0, 10).
Reference reference(const GameObject& o) {
    if (!o.parent()) return {o.localPosition(), o.localRotation()};
    Reference p = reference(*o.parent());
    return {p.position + p.rotation * (o.localPosition() * o.parent()->worldScale()),
            p.rotation * o.localRotation()};
}

TEST(SceneCache, WorldPosesFollowEveryKindOfMove) {
    HeadlessPlatform hp;
    Scene scene("s", hp.platform);
    GameObject* root = scene.create("root");
    GameObject* mid = scene.create("mid", root);
    GameObject* leaf = scene.create("leaf", mid);
    GameObject* other = scene.create("other");
    leaf->setLocalPosition({1, 2, 3});
    mid->setLocalPosition({0, 0, 5});
    // Stays null until one of the moves below creates the object, so the later move that uses it
    // depends on the order of the list.
    GameObject* late = nullptr;

    // The moves run in this order on one scene, and each starts from the poses the earlier ones
    // left. Between them they cover changes at the object itself, at a parent and at a
    // grandparent.
    const std::vector<std::pair<std::string, std::function<void()>>> moves = {
        {"root moves",
         [&] {
             root->setLocalPosition({10, 0, 0});
         }},
        {"mid turns", [&] { mid->setLocalRotation(angleAxis(90.0f, kWorldUp)); }},
        {"root grows", [&] { root->setLocalScale(2.0f); }},
        {"leaf placed in world",
         [&] {
             leaf->setPosition({3, 3, 3});
         }},
        {"leaf turned in world",
         [&] {
             leaf->setRotation(angleAxis(45.0f, {1, 0, 0}));
         }},
        {"root turned about a point",
         [&] {
             root->rotateAround({0, 0, 0}, kWorldUp, 30.0f);
         }},
        {"leaf moved to another parent", [&] { leaf->setParent(other); }},
        {"other moves",
         [&] {
             other->setLocalPosition({0, -7, 0});
         }},
        {"a moved leaf gets a child", [&] { late = scene.create("late", leaf); }},
        {"the former leaf moves",
         [&] {
             leaf->setLocalPosition({4, 0, 0});
         }},
        {"the child's grandparent turns", [&] { other->setRotation(angleAxis(60.0f, kWorldUp)); }},
        {"the new child moves",
         [&] {
             late->setLocalPosition({0, 1, 0});
         }},
        {"leaf becomes a root", [&] { leaf->setParent(nullptr); }},
    };
    for (const auto& [what, move] : moves) {
        // Read everything first so that every pose is remembered before the move.
        for (GameObject* o : scene.allObjects()) (void)o->position();
        move();
        // The list is asked for again after the move, since a move may create an object or change
        // the order.
        for (GameObject* o : scene.allObjects()) {
            Reference want = reference(*o);
            EXPECT_EQ(o->position(), want.position) << what << ": " << o->name();
            EXPECT_EQ(o->rotation(), want.rotation) << what << ": " << o->name();
        }
    }
}

struct Marker : Component {};
// A second type, never added to an object, shows that a hit for one component type does not answer
// for another.
struct OtherMarker : Component {};

TEST(SceneCache, FindersFollowShowHideTagsParentsComponentsAndRemoval) {
    HeadlessPlatform hp;
    Scene scene("s", hp.platform);
    GameObject* a = scene.create("a", nullptr, "T");
    GameObject* b = scene.create("b");
    Marker* ma = a->add<Marker>();
    using Objects = std::vector<GameObject*>;
    using Markers = std::vector<Marker*>;
    // Ask once so the answers are remembered, then change and ask again.
    auto check = [&](const std::string& what, const Objects& tagged, const Markers& markers) {
        EXPECT_EQ(scene.findAllWithTag("T"), tagged) << what;
        // The single finder must agree with the front of the full list, and give null when that
        // list is empty.
        EXPECT_EQ(scene.findWithTag("T"), tagged.empty() ? nullptr : tagged.front()) << what;
        EXPECT_EQ(scene.findAll<Marker>(), markers) << what;
    };
    check("start", {a}, {ma});
    // Asks before the component exists, so that there is a miss to remember.
    EXPECT_EQ(b->get<Marker>(), nullptr);

    Marker* mb = b->add<Marker>();
    EXPECT_EQ(b->get<Marker>(), mb) << "a remembered miss is dropped when a component is added";
    EXPECT_EQ(b->get<OtherMarker>(), nullptr);
    check("b gets a marker", {a}, {ma, mb});

    b->setTag("T");
    check("b tagged", {a, b}, {ma, mb});

    a->setActive(false);
    EXPECT_FALSE(a->activeInHierarchy());
    check("a hidden", {b}, {mb});

    // The hidden flag now reaches b through its new parent, although b's own flag is untouched.
    // Both finders must drop it without a change to b's tag or components.
    b->setParent(a);
    EXPECT_FALSE(b->activeInHierarchy());
    check("b moved below hidden a", {}, {});

    a->setActive(true);
    EXPECT_TRUE(b->activeInHierarchy());
    check("a shown again", {a, b}, {ma, mb});

    GameObject* c = scene.create("c", nullptr, "T");
    Marker* mc = c->add<Marker>();
    check("c created", {a, b, c}, {ma, mb, mc});

    // Dooming a takes its child b along. Tag searches leave both out at once, while findAll still
    // returns their markers until the flush removes the objects.
    scene.destroy(a);
    check("a doomed", {c}, {ma, mb, mc});
    scene.flushDestroyed();
    check("a and b gone", {c}, {mc});
}

TEST(SceneCache, BehaviourSwitchedOnLaterIsCreatedAtTheNextFrame) {
    HeadlessPlatform hp;
    Runtime rt(hp.platform);
    Journal j;
    Recorder* late = nullptr;
    rt.registerScene("s", [&](Scene& s) {
        late = s.create("late")->add<Recorder>(j, "late");
        late->enabled = false;
    });
    rt.loadScene("s");
    // A frame of zero length owes no fixed steps, so update would be the only per-frame entry.
    rt.frame(0.0f);
    EXPECT_TRUE(j.empty());
    late->enabled = true;  // a plain flag: the scene's structure does not change
    rt.frame(0.0f);
    // Creation and the first update happen in the same frame, in this order.
    EXPECT_EQ(j, (Journal{"late:awake", "late:start", "late:update"}));
}

}  // namespace
}  // namespace vantorum
