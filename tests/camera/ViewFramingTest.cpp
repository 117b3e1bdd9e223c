// The framing of a map view on hand-made screens: kept where nothing is covered, the least
// change where something is, and the free screen used sideways.

#include <gtest/gtest.h>

#include "camera/ViewFraming.h"

namespace vantorum {
namespace {

// A screen 1000 x 2000 with a bar at the top and a button in its top left corner, and four
// targets of radius 50 in a zigzag.
Framing upright() {
    Framing f;
    f.screenW = 1000.0f;
    f.screenH = 2000.0f;
    f.obstacles = {Rect{0, 0, 1000, 200}, Rect{0, 220, 250, 150}};
    f.targets = {{{700, 900}, 50}, {{300, 800}, 50}, {{700, 600}, 50}, {{300, 500}, 50}};
    f.anchors = {Vec2{500, 1100}};
    f.edge = 10.0f;
    f.keepIfClear = true;
    return f;
}

TEST(ViewFraming, KeepsAViewThatIsClear) {
    const LensSetting lens = frameView(upright());
    EXPECT_EQ(lens.zoom, 1.0f);
    EXPECT_EQ(lens.shift, Vec2(0.0f));
}

TEST(ViewFraming, MovesATargetOutFromUnderAButtonWithTheLeastChange) {
    Framing f = upright();
    f.targets[3].point = Vec2{200, 320};  // under the corner button
    ASSERT_GT(framingFaults(f, LensSetting{}), 0);
    const LensSetting lens = frameView(f);
    EXPECT_EQ(framingFaults(f, lens), 0);
    // A small step, not a new composition.
    EXPECT_NEAR(lens.zoom, 1.0f, 0.15f);
    EXPECT_LT(std::abs(lens.shift.x) + std::abs(lens.shift.y), 0.4f);
}

TEST(ViewFraming, SidewaysTheTargetsSpreadOverTheFreeScreen) {
    struct Case {
        const char* name;
        std::vector<FramingTarget> targets;
    };
    const Case cases[] = {
        {"a column", {{{950, 300}, 40}, {{1000, 400}, 40}, {{950, 500}, 40}, {{1000, 600}, 40}}},
        // Two of them closer than their areas allow.
        {"crowded", {{{940, 500}, 40}, {{980, 520}, 40}, {{1040, 450}, 40}, {{900, 420}, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Framing f;
        f.screenW = 2000.0f;
        f.screenH = 1000.0f;
        f.obstacles = {Rect{600, 0, 800, 180}, Rect{0, 200, 250, 800}};
        f.targets = c.targets;
        f.edge = 10.0f;
        f.sideRoom = 150.0f;
        const LensSetting lens = frameView(f);
        EXPECT_EQ(framingFaults(f, lens), 0);
        EXPECT_GT(lens.zoom, 1.3f);
    }
}

TEST(ViewFraming, WithoutAClearSettingTheFewestFaults) {
    Framing f = upright();
    // A wall of buttons across the whole screen: nothing can clear it.
    f.obstacles.push_back(Rect{0, 0, 1000, 2000});
    const LensSetting lens = frameView(f);
    EXPECT_GT(lens.zoom, 0.0f);
    EXPECT_GT(framingFaults(f, lens), 0);
    EXPECT_EQ(frameView(Framing{}).zoom, 1.0f);  // nothing to frame
}

}  // namespace
}  // namespace vantorum
