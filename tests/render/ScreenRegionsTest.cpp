/*
 * Checks the functions that work out which parts of the screen need drawing: merging pixel
 * rectangles, bounding a box on the framebuffer, picking the stars in view and finding what a ball
 * hides. The first two are compared with brute force, by counting the rectangles over each pixel
 * and by projecting a grid of points. The other two use cases placed just inside and just outside
 * the limit. Rectangles are half-open throughout, so x1 and y1 lie one past the last pixel.
 */
#include "render/ScreenRegions.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace vantorum {
namespace {

// How many of `rects` hold each pixel of a w x h grid.
std::vector<int> coverCount(const std::vector<PixelRect>& rects, int w, int h) {
    // Rectangles are cut to the grid, and an empty or reversed one adds nothing because its loops
    // never start.
    std::vector<int> n(static_cast<std::size_t>(w * h), 0);
    for (const PixelRect& r : rects)
        for (int y = std::max(r.y0, 0); y < std::min(r.y1, h); ++y)
            for (int x = std::max(r.x0, 0); x < std::min(r.x1, w); ++x)
                ++n[static_cast<std::size_t>(y * w + x)];
    return n;
}

TEST(ScreenRegions, TheUnionHoldsEveryPixelOnceAndNoOther) {
    constexpr int kW = 48, kH = 36;
    struct Case {
        const char* name;
        std::vector<PixelRect> rects;
        std::size_t most;  // rects in the union at most
    };
    // Rectangles that touch along a full side must merge into one. The cross needs three: its
    // horizontal bar whole, and the parts of the vertical bar above and below it.
    const std::vector<Case> cases = {
        {"none", {}, 0},
        {"empty ones", {{5, 5, 5, 9}, {3, 8, 2, 9}}, 0},
        {"one", {{2, 3, 10, 7}}, 1},
        {"the same twice", {{2, 3, 10, 7}, {2, 3, 10, 7}}, 1},
        {"nested", {{0, 0, 40, 30}, {5, 5, 10, 10}}, 1},
        {"side by side, touching", {{0, 0, 10, 10}, {10, 0, 20, 10}}, 1},
        {"one above the other", {{0, 0, 10, 10}, {0, 10, 10, 20}}, 1},
        {"a cross", {{10, 0, 14, 30}, {0, 12, 40, 16}}, 3},
        {"apart", {{0, 0, 4, 4}, {30, 20, 40, 30}}, 2},
    };
    for (const Case& c : cases) {
        std::vector<PixelRect> out;
        disjointUnion(c.rects, out);
        std::vector<int> want = coverCount(c.rects, kW, kH);
        // Overlaps in the input are capped at one, while the output's counts are left as they are.
        // A pixel that the result covers twice thus shows as 2 against 1 and fails.
        for (int& n : want) n = std::min(n, 1);
        EXPECT_EQ(coverCount(out, kW, kH), want) << c.name;
        EXPECT_LE(out.size(), c.most) << c.name;
    }
    // And many random sets, as the models of a view give them.
    std::mt19937 random(7);
    // The upper limits kW and kH are included because an exclusive edge may lie on them. Two equal
    // draws give an empty rectangle, which the union has to cope with too.
    std::uniform_int_distribution<int> x(0, kW), y(0, kH), count(1, 12);
    std::vector<PixelRect> rects, out;
    for (int round = 0; round < 300; ++round) {
        rects.clear();
        for (int i = count(random); i > 0; --i) {
            const int ax = x(random), bx = x(random), ay = y(random), by = y(random);
            rects.push_back(
                {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)});
        }
        // The same output vector serves every round, so the call must replace its contents and not
        // append to them.
        disjointUnion(rects, out);
        std::vector<int> want = coverCount(rects, kW, kH);
        for (int& n : want) n = std::min(n, 1);
        ASSERT_EQ(coverCount(out, kW, kH), want) << "round " << round;
    }
}

// A camera at z = 10 looking down -z, 60 degrees high, on a 540 x 960 framebuffer.
constexpr int kFbW = 540, kFbH = 960;
// Takes world to clip space, with the view applied before the projection. At z = 0 the height seen
// is 2 * 10 * tan(30 degrees), about 11.5 units, or some 83 pixels a unit, and the sides lie near
// x = -3.25 and 3.25.
glm::mat4 camera() {
    const glm::mat4 proj = glm::perspective(glm::radians(60.0f), 540.0f / 960.0f, 0.1f, 500.0f);
    const glm::mat4 view = glm::lookAt(Vec3(0, 0, 10), Vec3(0), Vec3(0, 1, 0));
    return proj * view;
}

// Where a point of the box lands, in pixels (y down); false behind the near plane.
bool pixelOf(const glm::mat4& clip, Vec3 p, float& px, float& py) {
    const glm::vec4 c = clip * glm::vec4(p, 1.0f);
    // The test comes before the division, since a point with w of zero or less has no meaningful
    // place on the screen.
    if (c.z < -c.w || c.w <= 0.0f) return false;
    px = (c.x / c.w + 1.0f) * 0.5f * kFbW;
    // Clip space has y up and pixels have y down, so y / w = 1 lands on row 0 and -1 on row 960.
    py = (1.0f - c.y / c.w) * 0.5f * kFbH;
    return true;
}

TEST(ScreenRegions, ABoxsBoundsHoldEveryPointOfItThatIsDrawn) {
    struct Case {
        const char* name;
        glm::mat4 model;
        Vec3 lo, hi;
        bool empty;
    };
    const glm::mat4 turned = glm::rotate(glm::translate(glm::mat4(1.0f), Vec3(1.5f, -2.0f, 0.0f)),
                                         0.7f, glm::normalize(Vec3(1, 2, 3)));
    // The camera stands at z = 10, so a box from z = 5 to 14 passes through its plane and one from
    // 11 to 14 is behind it. The box moved to x = -3.5 spans -4.5 to -2.5 and so crosses the left
    // edge.
    const Case cases[] = {
        {"a unit cube in the middle", glm::mat4(1.0f), Vec3(-0.5f), Vec3(0.5f), false},
        {"turned and scaled", glm::scale(turned, Vec3(2.0f, 0.5f, 1.0f)), Vec3(-1), Vec3(1), false},
        {"partly off the left edge", glm::translate(glm::mat4(1.0f), Vec3(-3.5f, 0, 0)), Vec3(-1),
         Vec3(1), false},
        {"across the camera's plane", glm::mat4(1.0f), Vec3(-1, -1, 5), Vec3(1, 1, 14), false},
        {"wholly behind the camera", glm::mat4(1.0f), Vec3(-1, -1, 11), Vec3(1, 1, 14), true},
        {"far off to the side", glm::translate(glm::mat4(1.0f), Vec3(60, 0, 0)), Vec3(-1), Vec3(1),
         true},
    };
    const glm::mat4 cam = camera();
    for (const Case& c : cases) {
        const glm::mat4 clip = cam * c.model;
        const PixelRect r = screenBounds(clip, c.lo, c.hi, kFbW, kFbH);
        EXPECT_EQ(r.empty(), c.empty) << c.name;
        // These limits are checked for the empty results as well, so even those must stay within
        // the framebuffer.
        EXPECT_GE(r.x0, 0) << c.name;
        EXPECT_LE(r.x1, kFbW) << c.name;
        EXPECT_GE(r.y0, 0) << c.name;
        EXPECT_LE(r.y1, kFbH) << c.name;
        // Points through the box: every one on the framebuffer lies in a pixel of the bounds.
        float tight[4] = {1e9f, 1e9f, -1e9f, -1e9f};
        // Nine steps along each axis give 729 points, the eight corners among them.
        constexpr int kSteps = 8;
        for (int i = 0; i <= kSteps; ++i)
            for (int j = 0; j <= kSteps; ++j)
                for (int k = 0; k <= kSteps; ++k) {
                    const Vec3 t = Vec3(i, j, k) / float(kSteps);
                    float px = 0, py = 0;
                    if (!pixelOf(clip, glm::mix(c.lo, c.hi, t), px, py)) continue;
                    // Points beyond the framebuffer are no part of the promise, as the bounds are
                    // cut to it.
                    if (px < 0 || py < 0 || px >= kFbW || py >= kFbH) continue;
                    EXPECT_TRUE(px >= r.x0 && px < r.x1 && py >= r.y0 && py < r.y1)
                        << c.name << ": " << px << ", " << py;
                    tight[0] = std::min(tight[0], px);
                    tight[1] = std::min(tight[1], py);
                    tight[2] = std::max(tight[2], px);
                    tight[3] = std::max(tight[3], py);
                }
        // Not much more than the box's own pixels, where it is wholly in front.
        if (c.empty || std::string(c.name) == "across the camera's plane") continue;
        // The outermost pixels of a box wholly in front belong to its corners, which the grid
        // includes. Where those are on the framebuffer, tight is the true extent, and the bounds
        // may exceed it by at most 3 pixels on the sides tested.
        EXPECT_GE(tight[0] - static_cast<float>(r.x0), 0.0f) << c.name;
        EXPECT_LE(tight[0] - static_cast<float>(r.x0), 3.0f) << c.name;
        EXPECT_LE(static_cast<float>(r.y1) - tight[3], 3.0f) << c.name;
    }
}

TEST(ScreenRegions, StarsBehindOrBesideTheViewAreLeftOutAndEdgeOnesKept) {
    constexpr int kW = 540, kH = 960;
    // Looking down -Z; a star's direction for a point `px` pixels right of the screen's
    // right edge (negative: inside), on the middle row.
    const glm::mat4 proj =
        glm::perspective(glm::radians(60.0f), float(kW) / float(kH), 0.1f, 100.0f);
    auto rightOf = [&](float px) {
        // With z = -1 the clip w is 1, so x becomes 1 + 2 * px / 540 after projection, which is
        // pixel 540 + px. For px = -1 that is 539, and for px = 1 it is 541.
        return Vec3{(1.0f + 2.0f * px / float(kW)) / proj[0][0], 0.0f, -1.0f};
    };
    struct Case {
        const char* name;
        Vec3 direction;
        float size;
        bool shown;
    };
    // The star behind has w = -1, and dividing by it would put the star in the middle of the
    // screen; the one square to the view has w = 0. At 1 pixel off the edge a star 3 wide still
    // reaches in by half a pixel, but at 20 it does not. The last one projects to y = -2, which is
    // 480 pixels below the bottom.
    const std::vector<Case> cases = {
        {"straight ahead", {0, 0, -1}, 1.0f, true},
        {"behind", {0, 0, 1}, 1.0f, false},
        {"square to the view", {1, 0, 0}, 1.0f, false},
        {"inside the right edge", rightOf(-1.0f), 3.0f, true},
        {"its centre off, its side on", rightOf(1.0f), 3.0f, true},
        {"a large one further off", rightOf(6.0f), 12.0f, true},
        {"well beside", rightOf(20.0f), 3.0f, false},
        {"below the bottom", {0, -2.0f / proj[1][1], -1}, 3.0f, false},
    };
    std::vector<StarVertex> stars;
    // Stars are added in the order of the cases, so an index in the result is also the index of
    // its case.
    for (const Case& c : cases) stars.push_back(StarVertex{c.direction, c.size, 1.0f, 0.5f});
    std::vector<std::uint16_t> shown = {7, 7, 7};  // overwritten
    starsInView(stars, proj, 1.0f, kW, kH, shown);
    std::vector<std::uint16_t> expected;
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (cases[i].shown) expected.push_back(static_cast<std::uint16_t>(i));
    // The whole list is compared, so the indices must come in ascending order and without repeats.
    // The loop after it only adds the name of the case that failed.
    EXPECT_EQ(shown, expected);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(std::count(shown.begin(), shown.end(), i) == 1, cases[i].shown) << cases[i].name;

    starsInView(stars, proj, 1.0f, 0, kH, shown);
    EXPECT_TRUE(shown.empty());  // no framebuffer
}

TEST(ScreenRegions, ABallHidesOnlyWhatLiesWhollyBehindItAsSeenFromTheCamera) {
    // A ball of radius 1 ten units ahead: its cone's half angle is asin(0.1), 5.74 degrees.
    const Vec3 ahead{0, 0, -10};
    // Gives a point at this distance from the camera, turned to the right of straight ahead by the
    // angle.
    auto at = [](float degrees, float distance) {
        const float a = glm::radians(degrees);
        return Vec3{std::sin(a) * distance, 0.0f, -std::cos(a) * distance};
    };
    struct Case {
        const char* name;
        Vec3 centre;
        float radius;
        bool hidden;
    };
    // A thing is hidden when its angle off the axis plus asin(radius / distance) stays within the
    // cone. Radius 1 at distance 40 takes 1.43 degrees: at 3 degrees the sum is 4.43, below 5.74,
    // but at 4.5 it is 5.93. It must also lie wholly beyond the ball's centre: at 10.5, radius 0.6
    // reaches to 9.9 and is kept, while 0.4 reaches only to 10.1 and is hidden.
    const std::vector<Case> cases = {
        {"small, far behind", {0, 0, -40}, 0.5f, true},
        {"off the axis, inside the cone", at(3.0f, 40.0f), 1.0f, true},
        {"its edge out of the cone", at(4.5f, 40.0f), 1.0f, false},
        {"too large for the cone", {0, 0, -40}, 5.0f, false},
        {"in front of it", {0, 0, -5}, 0.1f, false},
        {"reaching nearer than its centre", {0, 0, -10.5f}, 0.6f, false},
        {"just behind its centre", {0, 0, -10.5f}, 0.4f, true},
        {"beside it", {5, 0, -10}, 0.1f, false},
        {"behind the camera", {0, 0, 40}, 0.1f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hiddenBehindBall(ahead, 1.0f, c.centre, c.radius), c.hidden) << c.name;
    // A camera inside the ball, or no ball, hides nothing.
    EXPECT_FALSE(hiddenBehindBall({0, 0, -0.5f}, 1.0f, {0, 0, -40}, 0.1f));
    // Even a single point straight behind the centre stays visible when the ball has no size.
    EXPECT_FALSE(hiddenBehindBall(ahead, 0.0f, {0, 0, -40}, 0.0f));
}

}  // namespace
}  // namespace vantorum
