#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>

#include "Recorder.h"
#include "platform/Headless.h"
#include "platform/Runtime.h"
#include "platform/TapArea.h"

namespace vantorum {
namespace {

using testing::Journal;
using testing::only;
using testing::Recorder;

// A tappable object that ignores taps over widgets, as the game's objects do.
class PlanetTap : public Behaviour {
  public:
    Journal* journal = nullptr;
    void onTap() override {
        const Platform& p = platform();
        bool over = widgets::isPointOverWidget(scene(), p.pointer, p.screenWidth, p.screenHeight);
        journal->push_back(over ? "planet:over widget" : "planet:tap");
    }
};

class TapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt.registerScene("s", [this](Scene& s) {
            GameObject* cam = s.create("Main Camera", nullptr, "MainCamera");
            cam->add<Camera>();
            cam->setPosition({0, 0, 10});
            near = s.create("near");
            near->add<Tappable>(1.0f);
            near->add<Recorder>(j, "near");
            far = s.create("far");
            far->setPosition({0, 0, -10});
            far->add<Tappable>(3.0f);
            far->add<Recorder>(j, "far");
            canvas = s.create("Canvas", nullptr, "Gui");
            canvas->add<Canvas>();
        });
        rt.loadScene("s");
        j.clear();
    }
    HeadlessPlatform hp;
    Runtime rt{hp.platform};
    Journal j;
    GameObject* near = nullptr;
    GameObject* far = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(TapTest, WorldToScreenPutsTheViewCentreMidScreen) {
    Vec3 c = rt.worldToScreen({0, 0, 0});
    EXPECT_NEAR(c.x, 540.0f, 1e-2f);
    EXPECT_NEAR(c.y, 960.0f, 1e-2f);
    EXPECT_NEAR(c.z, 10.0f, 1e-4f);
    Vec3 upRight = rt.worldToScreen({1, 1, 0});
    EXPECT_GT(upRight.x, 540.0f);
    EXPECT_GT(upRight.y, 960.0f);                     // bottom-left origin: up is larger
    EXPECT_LT(rt.worldToScreen({0, 0, 20}).z, 0.0f);  // behind the camera
}

TEST_F(TapTest, PickFindsTheNearestSphereUnderThePoint) {
    EXPECT_EQ(rt.pick({540, 960}), near);
    // A point off the small near sphere still meets the big far one.
    Vec3 edge = rt.worldToScreen({2.5f, 0, -10});
    EXPECT_EQ(rt.pick({edge.x, 1920.0f - edge.y}), far);
    EXPECT_EQ(rt.pick({5, 5}), nullptr);
    near->setActive(false);
    EXPECT_EQ(rt.pick({540, 960}), far);
    // The pick ray and worldToScreen agree away from the centre, too.
    near->setActive(true);
    near->setPosition({3, -4, 0});
    Vec3 s = rt.worldToScreen(near->position());
    EXPECT_EQ(rt.pick({s.x, 1920.0f - s.y}), near);
}

TEST_F(TapTest, TurnedCameraProjectsAndPicksAlike) {
    GameObject* cam = view::mainCamera(*rt.scene());
    ASSERT_NE(cam, nullptr);
    cam->setPosition({30, 40, 50});
    cam->lookAt({0, 0, 0});
    Vec3 centre = rt.worldToScreen({0, 0, 0});
    EXPECT_NEAR(centre.x, 540.0f, 0.5f);
    EXPECT_NEAR(centre.y, 960.0f, 0.5f);
    EXPECT_NEAR(centre.z, length(Vec3{30, 40, 50}), 1e-3f);
    // Camera right is screen right.
    EXPECT_GT(rt.worldToScreen(cam->right() * 5.0f).x, 540.0f);
    far->setPosition({4, 5, -6});
    Vec3 s = rt.worldToScreen(far->position());
    EXPECT_EQ(rt.pick({s.x, 1920.0f - s.y}), far);
}

TEST_F(TapTest, LandscapeOpensTheViewAndStillPicksWhatItShows) {
    const Camera& cam = *view::mainCamera(*rt.scene())->get<Camera>();
    // Upright the camera's own angle, exactly; sideways up to a fifth more in tangent, with
    // no jump at the square.
    for (float aspect : {0.3f, 0.5625f, 1.0f}) EXPECT_EQ(view::verticalFov(cam, aspect), 60.0f);
    const float tan30 = std::tan(glm::radians(30.0f));
    auto tanHalf = [&](float aspect) {
        return std::tan(glm::radians(view::verticalFov(cam, aspect)) * 0.5f);
    };
    EXPECT_NEAR(tanHalf(1.001f), tan30, 1e-3f);
    EXPECT_NEAR(tanHalf(16.0f / 9.0f), tan30 * 1.2f, 1e-5f);
    EXPECT_NEAR(tanHalf(2.4f), tan30 * 1.2f, 1e-5f);
    EXPECT_GT(tanHalf(1.5f), tan30);
    EXPECT_LT(tanHalf(1.5f), tan30 * 1.2f);

    hp.platform.screenWidth = 1920.0f;
    hp.platform.screenHeight = 1080.0f;
    // A point one unit up at ten units' distance sits a fifth nearer the middle than upright.
    const Vec3 up = rt.worldToScreen({0, 1, 0});
    EXPECT_NEAR(up.y - 540.0f, 540.0f * 0.1f / (tan30 * 1.2f), 0.05f);
    near->setPosition({6, -3, 0});
    const Vec3 s = rt.worldToScreen(near->position());
    EXPECT_EQ(rt.pick({s.x, 1080.0f - s.y}), near);
}

TEST_F(TapTest, TapReachesTheObjectAndPressesTheTopmostButton) {
    int clicks = 0;
    GameObject* button = rt.scene()->create("button", canvas);
    *button->add<Widget>() = Widget::at(0.5f, 0.5f, 0, 0, 200, 200);
    button->add<Button>()->onClick = {"GuiScript.Click_Test", [&] { ++clicks; }};
    near->add<PlanetTap>()->journal = &j;
    rt.frame(0.0f);  // a behaviour added to a running scene is created with the next frame
    j.clear();

    rt.tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(hp.platform.pointer, (Vec2{540, 960}));
    // The object hears of it too and sees that the point was over a widget.
    EXPECT_EQ(j, (Journal{"near:tap", "planet:over widget"}));

    j.clear();
    button->setActive(false);
    rt.tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(j, (Journal{"near:tap", "planet:tap"}));
}

TEST_F(TapTest, ButtonThatHidesItselfDoesNotChangeWhatTheObjectSaw) {
    GameObject* button = rt.scene()->create("button", canvas);
    *button->add<Widget>() = Widget::at(0.5f, 0.5f, 0, 0, 200, 200);
    button->add<Button>()->onClick = {"GuiScript.Click_Close", [&] { button->setActive(false); }};
    near->add<PlanetTap>()->journal = &j;
    rt.frame(0.0f);  // a behaviour added to a running scene is created with the next frame
    j.clear();
    rt.tap({540, 960});
    EXPECT_EQ(only(j, "widget"), (Journal{"planet:over widget"}));
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(TapTest, TapFlipsAToggleAndRunsItsHandler) {
    GameObject* t = rt.scene()->create("toggle", canvas);
    *t->add<Widget>() = Widget::at(0, 0, 100, 100, 100, 100);
    auto* toggle = t->add<Toggle>();
    toggle->isOn = true;
    bool seen = true;
    toggle->onChanged = {"GuiScript.toggle_music", [&] { seen = toggle->isOn; }};
    rt.tap({100, 100});
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(seen);
}

// The screens a tap area must hold on: portrait and landscape phones and a small one.
struct Screen {
    float w, h, density;
};
const Screen kScreens[] = {{1080, 1920, 2.625f}, {1920, 1080, 2.625f}, {640, 1136, 2.0f}};

Vec2 topLeft(const Runtime& rt, Vec3 world) {
    Vec3 s = rt.worldToScreen(world);
    return {s.x, rt.platform().screenHeight - s.y};
}

TEST_F(TapTest, ASmallFarTargetIsHitWithinItsFloorOnEveryScreen) {
    near->setActive(false);
    far->setActive(false);
    GameObject* dot = rt.scene()->create("dot");
    dot->setPosition({0.5f, -0.3f, -290.0f});
    auto* tappable = dot->add<Tappable>(0.2f, kMinTapRadiusDp);
    const Vec2 dirs[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.6f, 0.8f}, {-0.8f, -0.6f}};
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(std::to_string(int(screen.w)) + "x" + std::to_string(int(screen.h)));
        hp.platform.screenWidth = screen.w;
        hp.platform.screenHeight = screen.h;
        hp.platform.screenDensity = screen.density;
        const float floorPx = kMinTapRadiusDp * screen.density;
        TapArea area;
        ASSERT_TRUE(tapAreaOf(*tappable, *view::mainCamera(*rt.scene()), hp.platform, area));
        const Vec2 c = topLeft(rt, dot->position());
        EXPECT_NEAR(area.centre.x, c.x, 0.01f);
        EXPECT_NEAR(area.centre.y, c.y, 0.01f);
        EXPECT_FLOAT_EQ(area.radius, floorPx);
        // It looks far smaller than a finger.
        EXPECT_LT(projectedRadius(0.2f, distance(dot->position(), Vec3{0, 0, 10}), screen.h, 60.0f),
                  3.0f);
        for (Vec2 d : dirs) {
            EXPECT_EQ(rt.pick(c + d * (floorPx - 1.0f)), dot) << d.x << "," << d.y;
            EXPECT_EQ(rt.pick(c + d * (floorPx + 1.0f)), nullptr) << d.x << "," << d.y;
        }
    }
    // Without a floor only its own outline counts.
    tappable->minRadiusDp = 0.0f;
    EXPECT_EQ(rt.pick(topLeft(rt, dot->position()) + Vec2{10, 0}), nullptr);
    EXPECT_EQ(rt.pick(topLeft(rt, dot->position())), dot);
}

TEST_F(TapTest, WhereAreasOverlapTheNearerCentreWins) {
    // Two small targets 50 px apart, the right one much nearer the camera: their floors of
    // 63 px overlap, and the nearer surface no longer decides.
    near->setActive(false);
    far->setActive(false);
    GameObject* left = rt.scene()->create("left");
    left->setPosition({-1.5f, 0.0f, -90.0f});
    left->add<Tappable>(0.1f, kMinTapRadiusDp);
    GameObject* right = rt.scene()->create("right");
    right->setPosition({0.75f, 0.0f, -40.0f});
    right->add<Tappable>(0.1f, kMinTapRadiusDp);
    const Vec2 a = topLeft(rt, left->position()), b = topLeft(rt, right->position());
    ASSERT_NEAR(glm::distance(a, b), 50.0f, 1.0f);
    const Vec2 towardB = (b - a) / glm::distance(a, b);
    struct Case {
        Vec2 at;
        GameObject* wins;
    };
    const Case cases[] = {
        {a, left},
        {a + towardB * 20.0f, left},
        {a + towardB * 24.0f, left},
        {a + towardB * 26.0f, right},
        {b, right},
        {a - towardB * 60.0f, left},  // beyond left: only its area
        {b + towardB * 60.0f, right},
        {a + Vec2{0, 40}, left},
    };
    for (const Case& c : cases) EXPECT_EQ(rt.pick(c.at), c.wins) << c.at.x << "," << c.at.y;
}

TEST_F(TapTest, ALargeOutlineReachesBeyondTheFloor) {
    // The far sphere (radius 3 at 20) is about 250 px across its radius on the screen.
    far->get<Tappable>()->minRadiusDp = kMinTapRadiusDp;
    near->setActive(false);
    const Vec2 c = topLeft(rt, far->position());
    EXPECT_EQ(rt.pick(c + Vec2{200, 0}), far);
    EXPECT_EQ(rt.pick(c + Vec2{300, 0}), nullptr);
}

}  // namespace
}  // namespace vantorum
