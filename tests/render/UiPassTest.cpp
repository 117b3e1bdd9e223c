#include "render/UiPass.h"

#include <gtest/gtest.h>

#include <cstdint>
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

// Paints quads in order onto a small grid, each pixel's value depending on the order of
// the quads that cover it (as blending does), and counts the runs of one kind.
struct Painted {
    std::vector<std::uint64_t> pixels;
    int runs = 0;
};
Painted paint(const std::vector<UiVertex>& quads, int w, int h) {
    Painted p;
    p.pixels.assign(static_cast<std::size_t>(w * h), 0);
    float lastKind = -1.0f;
    for (std::size_t q = 0; q < quads.size(); q += 4) {
        const UiVertex& a = quads[q];
        const UiVertex& c = quads[q + 2];
        if (a.kind != lastKind) ++p.runs;
        lastKind = a.kind;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
                if (cx < a.x || cx >= c.x || cy < a.y || cy >= c.y) continue;
                auto& v = p.pixels[static_cast<std::size_t>(y * w + x)];
                v = v * 1000003u + static_cast<std::uint64_t>(a.r) + 1u;  // r: the quad's number
            }
    }
    return p;
}

TEST(Batch2D, GroupingKindsChangesNoPixelAndSavesCalls) {
    // Random screens of overlapping and apart quads of four kinds, as well as a layout of
    // panels with labels, which must come out in fewer runs.
    std::uint32_t seed = 12345u;
    auto next = [&](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    KindGrouping grouping;
    for (int trial = 0; trial < 300; ++trial) {
        Batch2D b;
        const int count = 2 + next(60);
        for (int i = 0; i < count; ++i) {
            const float x = static_cast<float>(next(60)), y = static_cast<float>(next(60));
            const float w = static_cast<float>(1 + next(trial % 2 == 0 ? 8 : 30));
            const float h = static_cast<float>(1 + next(12));
            const Color c{static_cast<float>(i % 250) / 255.0f, 0.5f, 0.5f, 1.0f};
            b.shape(Rect{x, y, w, h}, c, static_cast<UiKind>(next(4)), 0.0f, 0.0f, 0.0f, 0.0f);
        }
        std::vector<UiVertex> quads = b.vertices();
        const Painted before = paint(quads, 80, 80);
        grouping.apply(quads);
        ASSERT_EQ(quads.size(), b.vertices().size()) << trial;
        const Painted after = paint(quads, 80, 80);
        ASSERT_EQ(after.pixels, before.pixels) << trial;
        EXPECT_LE(after.runs, before.runs) << trial;
    }

    // Four panels side by side, each an edge, an inside and a label: three runs, not twelve.
    Batch2D b;
    for (int i = 0; i < 4; ++i) {
        const float x = 10.0f + 40.0f * static_cast<float>(i);
        const Color c{static_cast<float>(i) / 255.0f, 0, 0, 1};
        b.shape(Rect{x, 10, 30, 30}, c, UiKind::RoundRect, 0, 0, 0, 0);
        b.shape(Rect{x + 5, 15, 20, 20}, c, UiKind::Fill, 0, 0, 0, 0);
        b.shape(Rect{x + 8, 20, 10, 8}, c, UiKind::Text, 0, 0, 0, 0);
    }
    std::vector<UiVertex> quads = b.vertices();
    const Painted before = paint(quads, 180, 50);
    grouping.apply(quads);
    const Painted after = paint(quads, 180, 50);
    EXPECT_EQ(after.pixels, before.pixels);
    EXPECT_EQ(before.runs, 12);
    EXPECT_EQ(after.runs, 3);
}

TEST(Batch2D, FlatInsidesAreCutOutOfLargeShapesOnly) {
    struct Case {
        const char* name;
        UiKind kind;
        Rect rect;
        float p1;
        std::size_t pieces;  // quads after the split
        bool fill;           // one of them is the flat inside
    };
    const Case cases[] = {
        {"panel", UiKind::RoundRect, {0, 0, 400, 200}, 2.0f, 5, true},
        {"shadow", UiKind::Shadow, {0, 0, 400, 200}, 20.0f, 5, true},
        {"outline", UiKind::Outline, {0, 0, 400, 200}, 4.0f, 4, false},
        {"small panel", UiKind::RoundRect, {0, 0, 40, 30}, 2.0f, 1, false},
        {"star", UiKind::Star, {0, 0, 400, 400}, 0.45f, 1, false},
    };
    for (const Case& c : cases) {
        Batch2D b;
        b.shape(c.rect, Color{1, 1, 1, 0.5f}, c.kind, 10.0f, c.p1, 0.2f, 3.0f);
        std::vector<UiVertex> out;
        splitFlatInsides(b.vertices(), out);
        ASSERT_EQ(out.size(), c.pieces * 4) << c.name;
        const UiVertex& whole = b.vertices()[0];
        float area = 0.0f;
        bool fill = false;
        for (std::size_t q = 0; q < out.size(); q += 4) {
            const UiVertex& a = out[q];
            const UiVertex& d = out[q + 2];
            area += (d.x - a.x) * (d.y - a.y);
            fill = fill || a.kind == static_cast<float>(UiKind::Fill);
            for (std::size_t i = q; i < q + 4; ++i) {
                // Every corner keeps the shape's centre, size and parameters.
                EXPECT_FLOAT_EQ(out[i].x - out[i].lx, whole.x - whole.lx) << c.name;
                EXPECT_FLOAT_EQ(out[i].y - out[i].ly, whole.y - whole.ly) << c.name;
                EXPECT_EQ(out[i].hx, whole.hx) << c.name;
                EXPECT_EQ(out[i].p1, whole.p1) << c.name;
                EXPECT_EQ(out[i].p2, whole.p2) << c.name;
            }
        }
        EXPECT_EQ(fill, c.fill) << c.name;
        // The pieces tile the quad, less the inside of an outline, which draws nothing.
        const float quad = (b.vertices()[2].x - whole.x) * (b.vertices()[2].y - whole.y);
        if (c.kind == UiKind::Outline) {
            // Left out: the rectangle less its corner radius and a pixel on every side.
            const float inside = (c.rect.w - 22.0f) * (c.rect.h - 22.0f);
            EXPECT_NEAR(area, quad - inside, 0.5f) << c.name;
        } else {
            EXPECT_NEAR(area, quad, 0.5f) << c.name;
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
