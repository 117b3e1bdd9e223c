// Where a cargo tag goes: inside the screen's safe area, off the display's widgets and the
// tags placed before it, moved as little as that allows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "world/RectMeets.h"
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

// The search written plainly, every place against every obstacle: the grid the script uses
// to skip far obstacles must give the same place, to the bit.
Rect placePlainly(Rect box, Rect area, const std::vector<Rect>& obstacles, float gap) {
    auto overlap = [](Rect a, Rect b) {
        const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
        const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
        return w > 0.0f && h > 0.0f ? w * h : 0.0f;
    };
    auto grow = [gap](Rect r) { return Rect{r.x - gap, r.y - gap, r.w + 2 * gap, r.h + 2 * gap}; };
    auto into = [area](Rect r) {
        r.x = std::max(area.x, std::min(r.x, area.x + area.w - r.w));
        r.y = std::max(area.y, std::min(r.y, area.y + area.h - r.h));
        return r;
    };
    auto cost = [&](Rect r, float above) {
        float c = 0.0f;
        for (const Rect& o : obstacles) {
            c += overlap(grow(r), o);
            if (c > above) break;
        }
        return c;
    };
    const float wx = box.x + box.w * 0.5f, wy = box.y + box.h * 0.5f;
    auto moved = [&](Rect r) { return std::hypot(r.x + r.w * 0.5f - wx, r.y + r.h * 0.5f - wy); };
    Rect best = into(box);
    float bestCost = cost(best, std::numeric_limits<float>::infinity()), bestMove = moved(best);
    std::vector<Rect> frontier{best};
    for (int step = 0; step < 3 && bestCost > 0.0f; ++step) {
        std::vector<Rect> next;
        for (const Rect& r : frontier)
            for (const Rect& o : obstacles) {
                if (overlap(grow(r), o) <= 0.0f) continue;
                const Rect tries[4] = {{o.x - gap - r.w, r.y, r.w, r.h},
                                       {o.x + o.w + gap, r.y, r.w, r.h},
                                       {r.x, o.y - gap - r.h, r.w, r.h},
                                       {r.x, o.y + o.h + gap, r.w, r.h}};
                for (const Rect& t : tries)
                    if (next.size() < 96) next.push_back(into(t));
            }
        std::vector<float> costs;
        for (const Rect& r : next) {
            const float c = cost(r, bestCost);
            costs.push_back(c);
            if (c <= bestCost && (c < bestCost || moved(r) < bestMove)) {
                best = r;
                bestCost = c;
                bestMove = moved(r);
            }
        }
        for (std::size_t i = 0; i < next.size(); ++i)
            if (costs[i] <= 0.0f && moved(next[i]) < bestMove) {
                best = next[i];
                bestCost = 0.0f;
                bestMove = moved(next[i]);
            }
        frontier = next;
    }
    return best;
}

// A rect over `area` and up to `margin` beyond it, up to `maxW` x `maxH` (drawn in this
// order: x, y, w, h).
Rect scattered(std::mt19937& rng, Rect area, float margin, float maxW, float maxH) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float x = area.x - margin + (area.w + 2.0f * margin) * unit(rng);
    const float y = area.y - margin + (area.h + 2.0f * margin) * unit(rng);
    const float w = maxW * unit(rng);
    return {x, y, w, maxH * unit(rng)};
}

// A tag's box starting anywhere in `area`.
Rect tagBoxIn(std::mt19937& rng, Rect area) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float x = area.x + area.w * unit(rng);
    const float y = area.y + area.h * unit(rng);
    const float w = 60.0f + 200.0f * unit(rng);
    return {x, y, w, 20.0f + 40.0f * unit(rng)};
}

// Expects the script's place to be the plain search's, to the bit; whether it moved the box.
int samePlaceAsPlainly(Rect box, Rect area, const std::vector<Rect>& obstacles, float gap) {
    const Rect want = placePlainly(box, area, obstacles, gap);
    const Rect got = WorldLabelsScript::placeClear(box, area, obstacles, gap);
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.w, want.w);
    EXPECT_EQ(got.h, want.h);
    return got.x != box.x || got.y != box.y ? 1 : 0;
}

TEST(WorldLabelsPlace, SameAsThePlainSearchOnRandomScreens) {
    // Crowded screens like a station's: bars, buttons, markers and other tags, some off the
    // screen, some far larger than a tag, boxes wider than the area; 96 places reached often.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int searched = 0;
    for (int round = 0; round < 400; ++round) {
        const Rect area{8.0f + 20.0f * unit(rng), 40.0f * unit(rng), 500.0f + 600.0f * unit(rng),
                        900.0f + 1100.0f * unit(rng)};
        std::vector<Rect> obstacles(static_cast<std::size_t>(round % 90));
        for (Rect& o : obstacles) {
            const bool large = unit(rng) < 0.1f;
            o = scattered(rng, area, 50.0f, large ? 600.0f : 160.0f, large ? 300.0f : 60.0f);
        }
        const float w = unit(rng) < 0.05f ? area.w * 1.2f : 60.0f + 200.0f * unit(rng);
        const Rect box{area.x - 30.0f + (area.w + 60.0f) * unit(rng),
                       area.y - 30.0f + (area.h + 60.0f) * unit(rng), w, 20.0f + 40.0f * unit(rng)};
        SCOPED_TRACE(round);
        searched += samePlaceAsPlainly(box, area, obstacles, 8.0f * unit(rng));
    }
    // The screens did make it search.
    EXPECT_GT(searched, 100);
}

TEST(WorldLabelsPlace, SameAsThePlainSearchWithLongLists) {
    // Past the length the search tests whole: it looks through the grid, to the same place.
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const Rect area{10.0f, 30.0f, 1060.0f, 1850.0f};
    int searched = 0;
    for (int round = 0; round < 60; ++round) {
        std::vector<Rect> obstacles(static_cast<std::size_t>(120 + round * 3));
        for (Rect& o : obstacles) o = scattered(rng, area, 50.0f, 140.0f, 50.0f);
        const Rect box = tagBoxIn(rng, area);
        SCOPED_TRACE(round);
        searched += samePlaceAsPlainly(box, area, obstacles, 8.0f * unit(rng));
    }
    EXPECT_GT(searched, 30);
}

TEST(WorldLabelsPlace, AMaskedSearchIsTheSearchAmongThePickedOnes) {
    // One list for every tag, each tag counting only its own: short lists tested whole and
    // long ones through the grid, masks that pick all, none or some across words.
    std::mt19937 rng(31);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const Rect area{10.0f, 30.0f, 1060.0f, 1850.0f};
    int searched = 0;
    for (int round = 0; round < 120; ++round) {
        std::vector<Rect> all(static_cast<std::size_t>(round < 60 ? round : 100 + 3 * round));
        for (Rect& o : all) o = scattered(rng, area, 50.0f, 160.0f, 60.0f);
        const float share = round % 4 == 0 ? 1.0f : round % 4 == 1 ? 0.0f : unit(rng);
        std::vector<std::uint64_t> mask((all.size() + 63) / 64 + 1, 0);
        std::vector<Rect> picked;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (unit(rng) < share) {
                mask[i / 64] |= std::uint64_t{1} << (i % 64);
                picked.push_back(all[i]);
            }
        const Rect box = tagBoxIn(rng, area);
        const float gap = 8.0f * unit(rng);
        const Rect want = placePlainly(box, area, picked, gap);
        const Rect got = WorldLabelsScript::placeClear(box, area, all, gap, mask.data());
        SCOPED_TRACE(round);
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.w, want.w);
        EXPECT_EQ(got.h, want.h);
        if (got.x != box.x || got.y != box.y) ++searched;
    }
    EXPECT_GT(searched, 40);
}

TEST(WorldLabelsPlace, ObstaclesOffTheSearchedSpanHaveNoSay) {
    // What lets a still tag keep its place while ships move elsewhere: every obstacle that
    // does not meet the span the search looked at moved to another spot off it, or gone, and
    // the plain search finds the same place.
    std::mt19937 rng(37);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const Rect area{10.0f, 30.0f, 1060.0f, 1850.0f};
    int kept = 0, searched = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<Rect> obstacles(static_cast<std::size_t>(10 + round % 150));
        auto any = [&] { return scattered(rng, area, 50.0f, 200.0f, 80.0f); };
        for (Rect& o : obstacles) o = any();
        const Rect box = tagBoxIn(rng, area);
        const float gap = 8.0f * unit(rng);
        std::vector<std::uint64_t> all((obstacles.size() + 63) / 64, ~std::uint64_t{0});
        if (obstacles.size() % 64) all.back() = (std::uint64_t{1} << (obstacles.size() % 64)) - 1;
        Rect reach{};
        const Rect first =
            WorldLabelsScript::placeClear(box, area, obstacles, gap, all.data(), &reach);
        const Rect span{reach.x - 1.0f, reach.y - 1.0f, reach.w + 2.0f, reach.h + 2.0f};
        std::vector<Rect> moved;
        for (const Rect& o : obstacles) {
            if (testing::meets(span, o)) {
                moved.push_back(o);
                ++kept;
                continue;
            }
            if (unit(rng) < 0.2f) continue;  // gone
            for (int tries = 0; tries < 20; ++tries)
                if (const Rect elsewhere = any(); !testing::meets(span, elsewhere)) {
                    moved.push_back(elsewhere);
                    break;
                }
        }
        SCOPED_TRACE(round);
        const Rect again = placePlainly(box, area, moved, gap);
        EXPECT_EQ(again.x, first.x);
        EXPECT_EQ(again.y, first.y);
        EXPECT_EQ(again.w, first.w);
        EXPECT_EQ(again.h, first.h);
        if (first.x != box.x || first.y != box.y) ++searched;
    }
    // Searches that moved the box, among obstacles that had a say.
    EXPECT_GT(searched, 50);
    EXPECT_GT(kept, 200);
}

}  // namespace
}  // namespace vantorum
