/*
 * Checks how widgets are placed on a canvas and which of them takes a tap. A rectangle is worked
 * out from the screen size passed to each call: the canvas picks a scale and an area, then every
 * widget is placed inside its parent's rectangle. Hit tests use those same rectangles, so a tap
 * follows the layout when the size, orientation or safe area changes. Coordinates are in pixels
 * from the top left, with y growing downwards.
 */
#include <gtest/gtest.h>

#include "platform/Headless.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"

namespace vantorum {
namespace {

// Compares with a small tolerance, since scales such as 2/3 or 1760/1920 are not exact in float.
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
    // Siblings created later lie on top of earlier ones, so the order of these calls decides what
    // the hit tests find.
    GameObject* widget(const char* name, GameObject* parent, Widget w) {
        GameObject* o = scene.create(name, parent);
        *o->add<Widget>() = w;
        o->add<Image>();
        return o;
    }
    HeadlessPlatform hp;
    // Takes hp.platform when built, so it must stay declared after hp.
    Scene scene{"s", hp.platform};
    GameObject* canvas = nullptr;
};

TEST_F(WidgetsTest, RectanglesFollowAnchorsOffsetsAndScreenScale) {
    GameObject* panel = widget("panel", canvas, Widget::at(0.5f, 0.5f, 0, 0, 400, 200));
    GameObject* inner = widget("inner", panel, Widget::fill(10));
    GameObject* group = scene.create("group", inner);  // no widget: passes the rect on
    GameObject* corner = widget("corner", group, Widget::at(1, 0, -20, 20, 40, 40));

    // The offset places the widget's centre relative to the anchor: the anchor is (540, 960), and
    // taking off half of 400 x 200 gives (340, 860).
    expectRect(widgets::screenRect(*panel, 1080, 1920), 340, 860, 400, 200);
    expectRect(widgets::screenRect(*inner, 1080, 1920), 350, 870, 380, 180);
    // The anchor is the top right of inner, (730, 870). The offset puts the centre at (710, 890),
    // and half of 40 comes off both ways.
    expectRect(widgets::screenRect(*corner, 1080, 1920), 690, 870, 40, 40);
    expectRect(corner->get<Widget>()->screenRect(1080, 1920), 690, 870, 40, 40);
    // Half the reference screen: everything scales by one half around the centre.
    expectRect(widgets::screenRect(*panel, 540, 960), 170, 430, 200, 100);
    // A taller screen keeps the width scale; anchors still use the whole screen.
    EXPECT_FLOAT_EQ(Canvas::scaleFor(1080, 2400), 1.0f);
    // The centre moves down to y = 1200 while the size stays, so the top is at 1200 - 100 = 1100.
    expectRect(widgets::screenRect(*panel, 1080, 2400), 340, 1100, 400, 200);
    expectRect(widgets::screenRect(*canvas, 1080, 1920), 0, 0, 1080, 1920);
}

TEST_F(WidgetsTest, HitTestCountsShownBlockingWidgetsOnly) {
    GameObject* panel = widget("panel", canvas, Widget::at(0.5f, 0.5f, 0, 0, 400, 200));
    GameObject* see = widget("seeThrough", canvas, Widget::at(0, 0, 100, 100, 200, 200));
    see->get<Widget>()->blocksTaps = false;

    EXPECT_TRUE(widgets::isPointOverWidget(scene, {540, 960}, 1080, 1920));
    EXPECT_TRUE(widgets::isPointOverWidget(scene, {340, 860}, 1080, 1920));   // top-left edge
    // The panel spans x from 340 up to but not including 740, so widgets that touch never both
    // claim a point.
    EXPECT_FALSE(widgets::isPointOverWidget(scene, {740, 960}, 1080, 1920));  // right edge
    // This point is the centre of seeThrough, which covers 0 to 200 both ways but lets taps pass.
    EXPECT_FALSE(widgets::isPointOverWidget(scene, {100, 100}, 1080, 1920));
    panel->setActive(false);
    EXPECT_FALSE(widgets::isPointOverWidget(scene, {540, 960}, 1080, 1920));
    panel->setActive(true);
    canvas->setActive(false);
    // The panel itself is active again; a hidden ancestor is enough to take it out of the test.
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
    // Neither the cover nor its parent is interactive, and the search does not go on to the
    // widgets beneath.
    EXPECT_EQ(widgets::topInteractiveAt(scene, {540, 960}, 1080, 1920), nullptr);
    cover->setActive(false);
    EXPECT_EQ(widgets::topInteractiveAt(scene, {540, 960}, 1080, 1920), button);

    EXPECT_EQ(widgets::buttonsNamed(scene, "GuiScript.Click_Build_Station"),
              (std::vector<Button*>{button->get<Button>()}));
    button->setActive(false);
    EXPECT_TRUE(widgets::buttonsNamed(scene, "GuiScript.Click_Build_Station").empty());
    // The caption still exists under the button, but labels of a hidden object are not found.
    EXPECT_EQ(widgets::firstLabel(button), nullptr);
}

TEST_F(WidgetsTest, ToggleIsInteractive) {
    GameObject* t = widget("toggle", canvas, Widget::at(0, 0, 100, 100, 100, 100));
    t->add<Toggle>();
    // A toggle takes taps without needing a Button beside it.
    EXPECT_EQ(widgets::topInteractiveAt(scene, {100, 100}, 1080, 1920), t);
}

TEST(CanvasLayoutTest, ReferenceAreaFollowsTheScreensShape) {
    struct Case {
        const char* screen;
        float w, h, scale, refW, refH;
        bool landscape;
    };
    // The scale is the smaller of the width and height ratios. For the small phone these are
    // 640/1080 = 0.593 and 1136/1920 = 0.592, so height decides and the reference width comes to
    // about 1082. The square counts as upright: landscape needs a width greater than the height.
    const Case cases[] = {
        {"reference phone", 1080, 1920, 1.0f, 1080, 1920, false},
        {"small phone", 640, 1136, 1136.0f / 1920, 640 * 1920.0f / 1136, 1920, false},
        {"tall phone", 1080, 2400, 1.0f, 1080, 2400, false},
        {"tablet", 1536, 2048, 2048.0f / 1920, 1536 * 1920.0f / 2048, 1920, false},
        {"square window", 800, 800, 800.0f / 1920, 1920, 1920, false},
        {"landscape phone", 1920, 1080, 1.0f, 1920, 1080, true},
        {"small landscape phone", 1136, 640, 640.0f / 1080, 1136 * 1080.0f / 640, 1080, true},
        {"desktop window", 1280, 720, 720.0f / 1080, 1920, 1080, true},
        {"landscape tablet", 2048, 1536, 2048.0f / 1600, 1600, 1536 * 1600.0f / 2048, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const CanvasLayout l = Canvas::layoutFor(c.w, c.h);
        EXPECT_FLOAT_EQ(l.scale, c.scale);
        EXPECT_EQ(l.landscape, c.landscape);
        EXPECT_NEAR(l.referenceWidth(), c.refW, 0.01f);
        EXPECT_NEAR(l.referenceHeight(), c.refH, 0.01f);
        // The reference area may grow beyond the design size but not shrink below it, so a layout
        // made for that size fits on every screen listed.
        EXPECT_GE(l.referenceWidth(), c.landscape ? kReferenceWideWidth : kReferenceWidth - 0.01f);
        EXPECT_GE(l.referenceHeight(), c.landscape ? kReferenceWidth : kReferenceHeight - 0.01f);
        // Both entry points must agree, or code using the plain scale would drift from the placed
        // widgets.
        EXPECT_FLOAT_EQ(Canvas::scaleFor(c.w, c.h), l.scale);
    }
}

TEST_F(WidgetsTest, LandscapePlacementIsTakenOnLandscapeCanvasesOnly) {
    GameObject* bar = widget(
        "bar", canvas,
        Widget::at(0.5f, 1.0f, 0, -85, 1000, 140).orWide(Widget::at(0.0f, 0.5f, 150, 0, 260, 600)));
    GameObject* plain = widget("plain", bar, Widget::at(0.5f, 0.0f, 0, 50, 200, 100));
    GameObject* inner =
        widget("inner", bar, Widget::fill(10).orWide(Widget::at(0.5f, 0.5f, 0, 0, 100, 100)));

    // Upright: the first placement, whatever the second says.
    expectRect(widgets::screenRect(*bar, 1080, 1920), 40, 1765, 1000, 140);
    expectRect(widgets::screenRect(*inner, 1080, 1920), 50, 1775, 980, 120);
    // Sideways: the second placement, on the 1920 x 1080 reference area; a child without a
    // second placement keeps its first one inside the moved parent.
    expectRect(widgets::screenRect(*bar, 1920, 1080), 20, 240, 260, 600);
    // Anchored at the top middle of the moved bar, (150, 240), and 50 down: the centre is (150,
    // 290).
    expectRect(widgets::screenRect(*plain, 1920, 1080), 50, 240, 200, 100);
    expectRect(widgets::screenRect(*inner, 1920, 1080), 100, 490, 100, 100);
    // A resize needs nothing but the new size: the desktop window scales by 2/3.
    expectRect(widgets::screenRect(*bar, 1280, 720), 40.0f / 3, 160, 520.0f / 3, 400);
    // Back upright, the first placement again.
    expectRect(widgets::screenRect(*bar, 540, 960), 20, 882.5f, 500, 70);
    EXPECT_EQ(widgets::topInteractiveAt(scene, {150, 540}, 1920, 1080), nullptr);
    bar->add<Button>();
    // The point lies on plain, which has no button, so the tap goes up to bar.
    EXPECT_EQ(widgets::topInteractiveAt(scene, {150, 300}, 1920, 1080), bar);
    // Upright the bar covers y from 1765 to 1905, far below this point.
    EXPECT_EQ(widgets::topInteractiveAt(scene, {150, 300}, 1080, 1920), nullptr);
}

TEST_F(WidgetsTest, SafeAreaInsetsKeepWidgetsInside) {
    GameObject* top = widget("top", canvas, Widget::at(0.5f, 0.0f, 0, 50, 1000, 100));
    GameObject* backdrop = widget("backdrop", canvas, Widget::fill());
    hp.platform.safeArea = Insets{0, 100, 0, 60};
    // The notch's 100 px and the bar's 60 px leave 1080 x 1760 for the canvas.
    const CanvasLayout l = canvas->get<Canvas>()->layout(1080, 1920);
    // Height is now the tighter side: 1760/1920 is about 0.917 while the width ratio is still 1.
    EXPECT_FLOAT_EQ(l.scale, 1760.0f / 1920);
    expectRect(l.area, 0, 100, 1080, 1760);
    expectRect(widgets::screenRect(*backdrop, 1080, 1920), 0, 100, 1080, 1760);
    const float s = 1760.0f / 1920;
    // The top anchor is the edge of the safe area, y = 100. The scaled offset of 50 and half the
    // scaled height cancel out, so the widget touches that edge.
    expectRect(widgets::screenRect(*top, 1080, 1920), 540 - 500 * s, 100, 1000 * s, 100 * s);
    // Sideways a notch on the left moves the area right.
    hp.platform.safeArea = Insets{90, 0, 30, 40};
    // The insets run left, top, right, bottom: the width is 1920 - 90 - 30 = 1800 and the height
    // 1080 - 40 = 1040.
    expectRect(widgets::screenRect(*backdrop, 1920, 1080), 90, 0, 1800, 1040);
    // Insets larger than the screen leave nothing rather than a negative area.
    const CanvasLayout none = Canvas::layoutFor(100, 100, Insets{80, 80, 80, 80});
    // 100 - 80 - 80 would be -60, so the sides are held at zero. The scale stays above zero
    // because reference sizes are pixels divided by it.
    EXPECT_GE(none.area.w, 0.0f);
    EXPECT_GE(none.area.h, 0.0f);
    EXPECT_GT(none.scale, 0.0f);
}

}  // namespace
}  // namespace vantorum
