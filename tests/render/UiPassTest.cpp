#include "render/UiPass.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/Components.h"
#include "platform/Headless.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "render/Batch2D.h"

namespace vantorum {
namespace {

TEST(Batch2D, InvisibleShapesAreLeftOutAndPicturesAreDrawn) {
    Batch2D b;
    b.roundRect(Rect{0, 0, 100, 50}, Color{1, 1, 1, 0}, 8);
    b.roundRect(Rect{0, 0, 0, 50}, Color{1, 1, 1, 1}, 8);
    EXPECT_EQ(b.quadCount(), 0);
    for (const char* sprite :
         {"panel", "button", "toggle", "lock", "star", "stone", "indicator", "icon", "circle",
          "ring", "glow", "marker_mothership", "marker_collector", "no such"}) {
        b.clear();
        b.sprite(sprite, Rect{10, 10, 80, 80}, Color{1, 1, 1, 1}, 10);
        EXPECT_GE(b.quadCount(), 1) << sprite;
        for (const UiVertex& v : b.vertices()) {
            // Every quad stays near its rectangle (soft edges and shadows reach a little out).
            EXPECT_GT(v.x, -40.0f) << sprite;
            EXPECT_LT(v.x, 130.0f) << sprite;
        }
    }
}

std::vector<std::uint8_t> readFont() {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class UiPassTest : public ::testing::Test {
  protected:
    UiPassTest() : scene("ui", hp.platform) {}
    void SetUp() override {
        auto bytes = readFont();
        if (bytes.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
        ASSERT_TRUE(font.load(std::move(bytes), {}));
        canvas = scene.create("Canvas");
        canvas->add<Canvas>();
    }
    GameObject* panel(GameObject* parent, Color c) {
        GameObject* o = scene.create("Panel", parent);
        *o->add<Widget>() = Widget::at(0.5f, 0.5f, 0, 0, 540, 960);
        o->add<Image>()->color = c;
        o->get<Image>()->sprite = "plain";  // one quad, no shadow
        return o;
    }
    // Draws the scene's widgets on a 540 x 960 screen into a framebuffer `fb` times its size.
    void draw(float fb = 2.0f) {
        batch.clear();
        UiPass(batch, font, 540, 960, 540 * fb, 960 * fb).widgets(scene);
    }

    HeadlessPlatform hp;
    Scene scene;
    Font font;
    Batch2D batch;
    GameObject* canvas = nullptr;
};

TEST_F(UiPassTest, DrawsShownWidgetsUnderACanvasOnly) {
    GameObject* shown = panel(canvas, Color{1, 0, 0, 1});
    GameObject* hidden = panel(shown, Color{0, 1, 0, 1});
    hidden->setActive(false);
    panel(nullptr, Color{0, 0, 1, 1});  // no canvas above it
    draw();
    ASSERT_EQ(batch.quadCount(), 1);
    EXPECT_EQ(batch.vertices()[0].r, 255);
    // The widget's rectangle is mapped onto the framebuffer: half the screen, centred.
    float x0 = batch.vertices()[0].x + 1.0f, y0 = batch.vertices()[0].y + 1.0f;
    EXPECT_NEAR(x0, 270.0f, 0.5f);
    EXPECT_NEAR(y0, 480.0f, 0.5f);
}

TEST_F(UiPassTest, AHeldButtonIsDrawnDarkerWithItsCaption) {
    GameObject* b = panel(canvas, Color{1, 1, 1, 1});
    b->add<Button>();
    auto* caption = scene.create("Caption", b)->add<TextLabel>();
    caption->text = "OK";
    draw();
    std::uint8_t normal = batch.vertices()[0].r;
    std::uint8_t normalText = batch.vertices().back().r;
    b->get<Button>()->pressed = true;
    draw();
    EXPECT_LT(batch.vertices()[0].r, normal);
    EXPECT_LT(batch.vertices().back().r, normalText);
}

TEST_F(UiPassTest, LabelsScaleWithTheScreenAndTogglesShowTheirState) {
    auto* label = scene.create("Label", canvas)->add<TextLabel>();
    label->text = "A";
    label->fontSize = 48.0f;
    // 540 x 960 is half the reference screen; the framebuffer's pixel count scales it again.
    draw(2.0f);
    ASSERT_EQ(batch.quadCount(), 1);
    float full = batch.vertices()[2].y - batch.vertices()[0].y;
    draw(1.0f);
    float half = batch.vertices()[2].y - batch.vertices()[0].y;
    EXPECT_NEAR(full, 2.0f * half, 0.01f);
    EXPECT_NEAR(full, 48.0f * 0.73f + 2.0f * Font::kPadding, 3.0f);  // a capital and its margin

    label->gameObject()->setActive(false);
    GameObject* t = scene.create("Toggle", canvas);
    *t->add<Widget>() = Widget::at(0.5f, 0.5f, 0, 0, 200, 100);
    auto* toggle = t->add<Toggle>();
    draw();
    float knobOff = batch.vertices().back().x;
    toggle->isOn = true;
    draw();
    EXPECT_GT(batch.vertices().back().x, knobOff);  // the knob moves to the right
}

}  // namespace
}  // namespace vantorum
