// Where a cargo tag goes: inside the screen's safe area, off the display's widgets and the
// tags placed before it, moved as little as that allows.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "world/WorldLabelsScript.h"

namespace vantorum {
namespace {

bool overlaps(Rect a, Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

struct Case {
    const char* name;
    Rect box;
    std::vector<Rect> obstacles;
    Rect expected;
};

TEST(WorldLabelsPlace, KeepsClearAndMovesLeast) {
    const Rect area{10.0f, 10.0f, 980.0f, 580.0f};
    const float gap = 4.0f;
    const Case cases[] = {
        {"free where it stands", {400, 300, 100, 40}, {{0, 0, 100, 100}}, {400, 300, 100, 40}},
        {"past the right edge", {950, 300, 100, 40}, {}, {890, 300, 100, 40}},
        {"past the top and left", {-30, -5, 100, 40}, {}, {10, 10, 100, 40}},
        {"wider than the screen keeps its start", {-50, 100, 1200, 40}, {}, {10, 100, 1200, 40}},
        // The title above: the nearest way off is down, below its bottom and the gap.
        {"under a title", {400, 100, 100, 40}, {{300, 80, 400, 70}}, {400, 154, 100, 40}},
        // A button on the right half: off its left side.
        {"on a button's edge", {480, 300, 100, 40}, {{560, 250, 300, 200}}, {456, 300, 100, 40}},
        // Left it would land on the second one; up and down are as near, up comes first.
        {"beside two",
         {400, 300, 100, 40},
         {{380, 280, 140, 80}, {240, 280, 140, 80}},
         {400, 236, 100, 40}},
        // Left it would be held at the edge, still on the obstacle.
        {"held at the edge", {20, 300, 100, 40}, {{0, 290, 130, 60}}, {20, 246, 100, 40}},
        // Up and down blocked by two more: off the first, then off the one it lands on.
        {"two steps",
         {400, 300, 100, 40},
         {{380, 280, 140, 80},
          {240, 280, 140, 80},
          {240, 200, 400, 80},
          {240, 360, 400, 80},
          {520, 280, 100, 80}},
         {400, 156, 100, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect r = WorldLabelsScript::placeClear(c.box, area, c.obstacles, gap);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.w, c.box.w);
        EXPECT_FLOAT_EQ(r.h, c.box.h);
    }
}

TEST(WorldLabelsPlace, CoversTheLeastWhenNothingIsClear) {
    // The whole area taken but a strip: the tag lands where it covers the least.
    const Rect area{0.0f, 0.0f, 400.0f, 200.0f};
    const std::vector<Rect> obstacles{{0, 0, 400, 90}, {0, 110, 400, 90}};
    const Rect r = WorldLabelsScript::placeClear({150, 50, 100, 40}, area, obstacles, 0.0f);
    float covered = 0.0f;
    for (const Rect& o : obstacles) {
        const float w = std::min(r.x + r.w, o.x + o.w) - std::max(r.x, o.x);
        const float h = std::min(r.y + r.h, o.y + o.h) - std::max(r.y, o.y);
        if (w > 0.0f && h > 0.0f) covered += w * h;
    }
    EXPECT_LE(covered, 100.0f * 30.0f);
    EXPECT_TRUE(overlaps(r, area));
}

}  // namespace
}  // namespace vantorum
