#include <gtest/gtest.h>

#include "platform/Headless.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"

namespace vantorum {
namespace {

void expectRect(Rect r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.w, w, 1e-3f);
    EXPECT_NEAR(r.h, h, 1e-3f);
}

class WidgetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        canvas = scene.create("Canvas", nullptr, "Gui");
        canvas->add<Canvas>();
    }
    GameObject* widget(const char* name, GameObject* parent, Widget w) {
        GameObject* o = scene.create(name, parent);
        *o->add<Widget>() = w;
        o->add<Image>();
        return o;
    }
    HeadlessPlatform hp;
    Scene scene{"s", hp.platform};
    GameObject* canvas = nullptr;
};

TEST_F(WidgetsTest, RectanglesFollowAnchorsOffsetsAndScreenScale) {
    GameObject* panel = widget("panel", canvas, Widget::at(0.5f, 0.5f, 0, 0, 400, 200));
    GameObject* inner = widget("inner", panel, Widget::fill(10));
    GameObject* group = scene.create("group", inner);  // no widget: passes the rect on
    GameObject* corner = widget("corner", group, Widget::at(1, 0, -20, 20, 40, 40));

    expectRect(widgets::screenRect(*panel, 1080, 1920), 340, 860, 400, 200);
    expectRect(widgets::screenRect(*inner, 1080, 1920), 350, 870, 380, 180);
    expectRect(widgets::screenRect(*corner, 1080, 1920), 690, 870, 40, 40);
    expectRect(corner->get<Widget>()->screenRect(1080, 1920), 690, 870, 40, 40);
    // Half the reference screen: everything scales by one half around the centre.
    expectRect(widgets::screenRect(*panel, 540, 960), 170, 430, 200, 100);
    // A taller screen keeps the width scale; anchors still use the whole screen.
    EXPECT_FLOAT_EQ(Canvas::scaleFor(1080, 2400), 1.0f);
    expectRect(widgets::screenRect(*panel, 1080, 2400), 340, 1100, 400, 200);
    expectRect(widgets::screenRect(*canvas, 1080, 1920), 0, 0, 1080, 1920);
}

TEST_F(WidgetsTest, HitTestCountsShownBlockingWidgetsOnly) {
    GameObject* panel = widget("panel", canvas, Widget::at(0.5f, 0.5f, 0, 0, 400, 200));
    GameObject* see = widget("seeThrough", canvas, Widget::at(0, 0, 100, 100, 200, 200));
    see->get<Widget>()->blocksTaps = false;

    EXPECT_TRUE(widgets::isPointOverWidget(scene, {540, 960}, 1080, 1920));
    EXPECT_TRUE(widgets::isPointOverWidget(scene, {340, 860}, 1080, 1920));   // top-left edge
    EXPECT_FALSE(widgets::isPointOverWidget(scene, {740, 960}, 1080, 1920));  // right edge
    EXPECT_FALSE(widgets::isPointOverWidget(scene, {100, 100}, 1080, 1920));
    panel->setActive(false);
    EXPECT_FALSE(widgets::isPointOverWidget(scene, {540, 960}, 1080, 1920));
    panel->setActive(true);
    canvas->setActive(false);
    EXPECT_FALSE(widgets::isPointOverWidget(scene, {540, 960}, 1080, 1920));
}

TEST_F(WidgetsTest, TopmostWidgetDecidesWhichButtonTakesTheTap) {
    GameObject* under = widget("under", canvas, Widget::at(0.5f, 0.5f, 0, 0, 400, 400));
    under->add<Button>()->onClick.name = "GuiScript.Click_Under";
    GameObject* button = widget("button", canvas, Widget::at(0.5f, 0.5f, 0, 0, 200, 200));
    button->add<Button>()->onClick.name = "GuiScript.Click_Build_Station";
    GameObject* caption = widget("caption", button, Widget::fill(20));
    caption->add<TextLabel>()->text = "Build";

    // The caption is on top, and its button takes the tap.
    EXPECT_EQ(widgets::topInteractiveAt(scene, {540, 960}, 1080, 1920), button);
    // Beside the small button the big one below is topmost.
    EXPECT_EQ(widgets::topInteractiveAt(scene, {380, 960}, 1080, 1920), under);
    EXPECT_EQ(widgets::topInteractiveAt(scene, {10, 10}, 1080, 1920), nullptr);

    // A panel drawn over the buttons swallows the tap.
    GameObject* cover = widget("cover", canvas, Widget::fill());
    EXPECT_EQ(widgets::topInteractiveAt(scene, {540, 960}, 1080, 1920), nullptr);
    cover->setActive(false);
    EXPECT_EQ(widgets::topInteractiveAt(scene, {540, 960}, 1080, 1920), button);

    EXPECT_EQ(widgets::buttonsNamed(scene, "GuiScript.Click_Build_Station"),
              (std::vector<Button*>{button->get<Button>()}));
    button->setActive(false);
    EXPECT_TRUE(widgets::buttonsNamed(scene, "GuiScript.Click_Build_Station").empty());
    EXPECT_EQ(widgets::firstLabel(button), nullptr);
}

TEST_F(WidgetsTest, ToggleIsInteractive) {
    GameObject* t = widget("toggle", canvas, Widget::at(0, 0, 100, 100, 100, 100));
    t->add<Toggle>();
    EXPECT_EQ(widgets::topInteractiveAt(scene, {100, 100}, 1080, 1920), t);
}

}  // namespace
}  // namespace vantorum
