// The display's rows of context buttons close up: a row without a shown button gives its
// place to the row above, and sideways every shown row takes the widest one's width.

#include <gtest/gtest.h>

#include "platform/Headless.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "scenes/ButtonBlock.h"

namespace vantorum::testing {
namespace {

struct Block {
    GameObject* a1;
    GameObject* a2;
    GameObject* b1;
};

class ButtonBlockTest : public ::testing::Test {
  protected:
    HeadlessPlatform hp;
    Runtime runtime{hp.platform};
    Block block{};

    void SetUp() override {
        runtime.registerScene("Block", [this](Scene& s) {
            GameObject* canvas = s.create("Canvas");
            canvas->add<Canvas>();
            auto button = [&](const char* name, float dx, float wideX) {
                GameObject* o = s.create(name, canvas);
                Widget* w = o->add<Widget>(Widget::at(0.5f, 1.0f, dx, -300.0f, 300.0f, 150.0f));
                w->wide = Widget::at(1.0f, 1.0f, wideX, -100.0f, 300.0f, 150.0f).placement();
                return o;
            };
            // Row A of two buttons, row B of one above it.
            block = {button("a1", -160.0f, -490.0f), button("a2", 160.0f, -170.0f),
                     button("b1", 0.0f, -170.0f)};
            auto* b = canvas->add<ButtonBlock>();
            b->rows = {{block.a1, block.a2}, {block.b1}};
            b->uprightY = {-300.0f, -500.0f};
            b->wideY = {-100.0f, -280.0f};
            b->wideRight = -20.0f;
            b->wideGap = 20.0f;
        });
    }
    Rect rect(const GameObject* o) const {
        return widgets::screenRect(*o, hp.platform.screenWidth, hp.platform.screenHeight);
    }
    void show(bool a1, bool a2, bool b1) {
        block.a1->setActive(a1);
        block.a2->setActive(a2);
        block.b1->setActive(b1);
        runtime.frame(0.02f);
    }
};

TEST_F(ButtonBlockTest, UprightAnEmptyRowGivesItsPlaceToTheRowAbove) {
    hp.platform.screenWidth = 1080.0f;
    hp.platform.screenHeight = 1920.0f;
    ASSERT_TRUE(runtime.loadScene("Block"));
    show(true, true, true);
    const float rowA = rect(block.a1).y, rowB = rect(block.b1).y;
    EXPECT_NEAR(rowB, rowA - 200.0f, 0.5f);
    EXPECT_NEAR(rect(block.b1).w, 300.0f, 0.5f);  // upright a button keeps its width
    show(false, false, true);
    EXPECT_NEAR(rect(block.b1).y, rowA, 0.5f);
    show(true, true, true);
    EXPECT_NEAR(rect(block.b1).y, rowB, 0.5f);
}

TEST_F(ButtonBlockTest, SidewaysEveryRowTakesTheWidestRowsWidth) {
    hp.platform.screenWidth = 1920.0f;
    hp.platform.screenHeight = 1080.0f;
    ASSERT_TRUE(runtime.loadScene("Block"));
    struct Case {
        bool a1, a2, b1;
        float b1Width;  // screen pixels; the canvas is 1 : 1 here
    } cases[] = {
        {true, true, true, 620.0f},    // one button over two: as wide as both and their gap
        {true, false, true, 300.0f},   // one over one
        {false, false, true, 300.0f},  // alone, on the bottom row
    };
    for (const Case& c : cases) {
        show(c.a1, c.a2, c.b1);
        const Rect b = rect(block.b1);
        EXPECT_NEAR(b.w, c.b1Width, 0.5f) << c.a1 << c.a2;
        EXPECT_NEAR(b.x + b.w, 1920.0f - 20.0f, 0.5f) << c.a1 << c.a2;
        const float bottomRow = 1080.0f - 100.0f - 75.0f;
        EXPECT_NEAR(b.y, c.a1 || c.a2 ? bottomRow - 180.0f : bottomRow, 0.5f) << c.a1 << c.a2;
        if (c.a1 && c.a2) {
            EXPECT_NEAR(rect(block.a2).x, rect(block.a1).x + 320.0f, 0.5f);
        }
        if (c.a1) {
            EXPECT_NEAR(rect(block.a1).x, b.x, 0.5f);
        }
    }
}

}  // namespace
}  // namespace vantorum::testing
