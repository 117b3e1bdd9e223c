#include "render/UiPass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/Components.h"
#include "platform/Headless.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "render/Batch2D.h"
#include "render/Font.h"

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
        // Top and bottom edges in three pieces (the corners and the side between them),
        // the left and right edges, the inside.
        {"panel", UiKind::RoundRect, {0, 0, 400, 200}, 2.0f, 9, true},
        {"shadow", UiKind::Shadow, {0, 0, 400, 200}, 20.0f, 9, true},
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

// The 2D shader's panel, shadow and fill kinds worked out on the CPU, blended as the GL
// does (premultiplied colour over what is there), so splits can be compared pixel by pixel.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};
float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
float sdRound(float px, float py, float hx, float hy, float r) {
    r = std::min(r, std::min(hx, hy));
    const float qx = std::abs(px) - hx + r, qy = std::abs(py) - hy + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           r;
}
Rgba shade(const UiVertex& v, float lx, float ly) {
    const int kind = static_cast<int>(v.kind + 0.5f);
    float rgb[3] = {v.r / 255.0f, v.g / 255.0f, v.b / 255.0f};
    float alpha = v.a / 255.0f, cover = 0.0f, under = 0.0f;
    auto shaded = [&](float y) {
        if (v.p2 != 0.0f)
            for (float& c : rgb) c *= 1.0f - v.p2 * 0.5f * (y / std::max(v.hy, 1.0f));
    };
    const bool side = kind == static_cast<int>(UiKind::RoundRectSide) ||
                      kind == static_cast<int>(UiKind::ShadowSide);
    const float d = side ? std::max(std::abs(lx) - v.hx, std::abs(ly) - v.hy)
                         : sdRound(lx, ly, v.hx, v.hy, v.radius);
    const float blur = std::max(v.p1, 1.0f);
    if (kind == static_cast<int>(UiKind::RoundRect) ||
        kind == static_cast<int>(UiKind::RoundRectSide)) {
        cover = std::clamp(0.5f - d, 0.0f, 1.0f);
        shaded(ly);
        if (v.p1 > 0.0f) {
            const float rim =
                std::clamp(0.5f - (std::abs(d + v.p1 * 0.5f) - v.p1 * 0.5f), 0.0f, 1.0f);
            for (float& c : rgb) c += (std::min(c * 1.4f + 0.2f, 1.0f) - c) * rim * 0.85f;
            alpha += (std::max(alpha, 0.7f) - alpha) * rim;
        }
    } else if (kind == static_cast<int>(UiKind::Shadow) ||
               kind == static_cast<int>(UiKind::ShadowSide)) {
        cover = 1.0f - smooth(-blur * 0.6f, blur, d);
    } else if (kind == static_cast<int>(UiKind::Fill)) {
        cover = 1.0f;
        shaded(ly);
        under = v.v;
    } else if (kind == static_cast<int>(UiKind::FillOverShadow)) {
        cover = 1.0f;
        shaded(ly + v.u);
        under = (1.0f - smooth(-blur * 0.6f, blur, d)) * v.v;
    } else {
        ADD_FAILURE() << "kind " << kind << " is not painted here";
    }
    const float a = cover * alpha;
    return {rgb[0] * a, rgb[1] * a, rgb[2] * a, a + (1.0f - a) * under};
}
struct Blended {
    std::vector<Rgba> pixels;
    int writes = 0;  // pixels blended, over all quads
};
Blended blend(const std::vector<UiVertex>& quads, int w, int h) {
    Blended out;
    // Something to blend over: a gradient, so a shadow left out or drawn twice shows.
    for (int i = 0; i < w * h; ++i)
        out.pixels.push_back(
            {0.2f + 0.6f * static_cast<float>(i % w) / static_cast<float>(w), 0.3f, 0.5f, 1.0f});
    for (std::size_t q = 0; q + 3 < quads.size(); q += 4) {
        const UiVertex& a = quads[q];
        const UiVertex& c = quads[q + 2];
        const float cx = a.x - a.lx, cy = a.y - a.ly;
        for (int y = std::max(0, static_cast<int>(a.y) - 1);
             y < std::min(h, static_cast<int>(c.y) + 1); ++y)
            for (int x = std::max(0, static_cast<int>(a.x) - 1);
                 x < std::min(w, static_cast<int>(c.x) + 1); ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                if (px < a.x || px >= c.x || py < a.y || py >= c.y) continue;
                const Rgba s = shade(a, px - cx, py - cy);
                Rgba& d = out.pixels[static_cast<std::size_t>(y * w + x)];
                d = {s.r + (1 - s.a) * d.r, s.g + (1 - s.a) * d.g, s.b + (1 - s.a) * d.b,
                     s.a + (1 - s.a) * d.a};
                ++out.writes;
            }
    }
    return out;
}

TEST(Batch2D, SplitShapesPaintAsWholeAndAPanelBlendsOnceOverItsShadow) {
    struct Case {
        const char* name;
        const char* sprite;
        Rect rect;
        float radius;
        bool fewer;  // fewer pixels are blended after the split (a panel over its shadow)
    };
    const Case cases[] = {
        {"large panel", "panel", {20, 20, 300, 200}, 16.0f, true},
        {"round panel", "panel", {20, 20, 300, 200}, 60.0f, true},
        {"button", "button", {40, 60, 200, 80}, 12.0f, true},
        {"panel off the left edge", "panel", {-120, 30, 260, 150}, 10.0f, true},
        {"small button", "button", {50, 50, 40, 30}, 8.0f, false},
        {"rounded rectangle and shadow apart", "apart", {20, 20, 300, 100}, 24.0f, false},
    };
    for (const Case& c : cases) {
        Batch2D b;
        if (std::string_view(c.sprite) == "apart") {
            b.roundRect(c.rect, Color{0.3f, 0.4f, 0.6f, 0.85f}, c.radius, 2.5f, 0.3f);
            b.shape(Rect{c.rect.x, c.rect.y + 130, c.rect.w, c.rect.h}, Color{0, 0, 0, 0.4f},
                    UiKind::Shadow, c.radius, 20.0f, 0.0f, 20.0f);
        } else {
            b.sprite(c.sprite, c.rect, Color{0.3f, 0.4f, 0.6f, 0.85f}, c.radius);
        }
        // Something drawn after them over the same pixels keeps its place in the order.
        b.shape(Rect{c.rect.x + 10, c.rect.y + 10, 30, 30}, Color{1, 0.5f, 0, 0.5f},
                UiKind::RoundRect, 4.0f);
        std::vector<UiVertex> split;
        splitFlatInsides(b.vertices(), split);
        const Blended before = blend(b.vertices(), 360, 280);
        const Blended after = blend(split, 360, 280);
        float worst = 0.0f;
        for (std::size_t i = 0; i < before.pixels.size(); ++i) {
            const Rgba& p = before.pixels[i];
            const Rgba& q = after.pixels[i];
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b),
                              std::abs(p.a - q.a)});
        }
        EXPECT_LT(worst, 1e-4f) << c.name;
        if (c.fewer)
            EXPECT_LT(after.writes, before.writes) << c.name;
        else
            EXPECT_EQ(after.writes, before.writes) << c.name;
    }
}

std::vector<std::uint8_t> readFont() {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A letter's quad is cut down to where it can show: every pixel left out must have had no
// cover, worked out as the shader does (the atlas filtered, fwidth from the neighbours).
TEST(Batch2D, LettersLeaveOutOnlyPixelsTheyDoNotCover) {
    const std::vector<std::uint8_t> bytes = readFont();
    if (bytes.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    Font font;
    ASSERT_TRUE(font.load(bytes, bytes));
    const std::uint8_t* atlas = nullptr;
    auto texel = [&](int x, int y) {
        x = std::clamp(x, 0, Font::kAtlasSize - 1);
        y = std::clamp(y, 0, Font::kAtlasSize - 1);
        return atlas[static_cast<std::size_t>(y) * Font::kAtlasSize + static_cast<std::size_t>(x)] /
               255.0f;
    };
    auto sample = [&](float u, float v) {  // bilinear, as GL_LINEAR
        const float x = u * Font::kAtlasSize - 0.5f, y = v * Font::kAtlasSize - 0.5f;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
        const float top = texel(x0, y0) + (texel(x0 + 1, y0) - texel(x0, y0)) * fx;
        const float bottom = texel(x0, y0 + 1) + (texel(x0 + 1, y0 + 1) - texel(x0, y0 + 1)) * fx;
        return top + (bottom - top) * fy;
    };
    int trimmed = 0, checked = 0;
    for (const float size : {12.0f, 16.0f, 22.0f, 28.0f, 34.0f, 44.0f, 60.0f, 96.0f})
        for (const float outlinePx : {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 6.0f})
            for (const bool bold : {false, true}) {
                Batch2D b;
                const Font::Layout lay = b.text(font, "Agy@W0 \xE2\x98\x85 1,250 \xC3\x84\xC3\xB6",
                                                Rect{0, 0, 4000, 400}, Color{1, 1, 1, 1}, size,
                                                TextAlign::Left, bold, outlinePx, false, false);
                atlas = font.atlas();
                ASSERT_EQ(b.vertices().size(), lay.quads.size() * 4);
                for (std::size_t i = 0; i < lay.quads.size(); ++i) {
                    const GlyphQuad& q = lay.quads[i];
                    const UiVertex& a = b.vertices()[i * 4];
                    const UiVertex& c = b.vertices()[i * 4 + 2];
                    const float outline = a.p1;
                    ASSERT_GE(a.x, q.x0);
                    ASSERT_LE(c.x, q.x1);
                    if (a.x > q.x0) ++trimmed;
                    // The texture coordinate at a screen point, as the full quad has it.
                    auto uv = [&](float x, float y) {
                        return std::pair{q.u0 + (x - q.x0) / (q.x1 - q.x0) * (q.u1 - q.u0),
                                         q.v0 + (y - q.y0) / (q.y1 - q.y0) * (q.v1 - q.v0)};
                    };
                    // The letter's picture stays where it was on the screen.
                    EXPECT_NEAR(a.u, uv(a.x, a.y).first, 1e-6f);
                    EXPECT_NEAR(a.v, uv(a.x, a.y).second, 1e-6f);
                    EXPECT_NEAR(c.u, uv(c.x, c.y).first, 1e-6f);
                    EXPECT_NEAR(c.v, uv(c.x, c.y).second, 1e-6f);
                    auto field = [&](float x, float y) {
                        const auto [u, v] = uv(x, y);
                        return sample(u, v);
                    };
                    for (float y = std::floor(q.y0) + 0.5f; y < q.y1; y += 1.0f)
                        for (float x = std::floor(q.x0) + 0.5f; x < q.x1; x += 1.0f) {
                            if (x < q.x0 || y < q.y0) continue;
                            if (x >= a.x && x < c.x && y >= a.y && y < c.y) continue;  // drawn
                            const float d = field(x, y);
                            // A rasteriser may take the derivatives once per 2 x 2 block
                            // (from its other row or column): the largest step around.
                            float dx = 0.0f, dy = 0.0f;
                            for (const float i : {-1.0f, 0.0f})
                                for (const float j : {-1.0f, 0.0f, 1.0f}) {
                                    dx = std::max(dx, std::abs(field(x + i + 1, y + j) -
                                                               field(x + i, y + j)));
                                    dy = std::max(dy, std::abs(field(x + j, y + i + 1) -
                                                               field(x + j, y + i)));
                                }
                            const float w = std::max((dx + dy) * 0.7f, 0.004f);
                            const float fill = smooth(0.5f - w, 0.5f + w, d);
                            const float edge =
                                outline > 0.0f ? smooth(0.5f - outline - w, 0.5f - outline + w, d)
                                               : 0.0f;
                            ++checked;
                            ASSERT_EQ(std::max(fill, edge), 0.0f)
                                << "size " << size << " outline " << outlinePx << " quad " << i
                                << " at " << x << "," << y;
                        }
                }
            }
    // The cut is real: most letters lose some of their padding, and many pixels were checked.
    EXPECT_GT(trimmed, 100);
    EXPECT_GT(checked, 10000);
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
