// The grid that finds which rects a query may meet: it may offer more than meet, never fewer,
// and always in list order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "world/RectBands.h"
#include "world/RectMeets.h"

namespace vantorum {
namespace {

using testing::meets;

std::vector<std::size_t> offered(const RectBands& bands, Rect query) {
    std::vector<std::size_t> out;
    bands.each(query, [&](std::size_t i) {
        out.push_back(i);
        return true;
    });
    return out;
}

void expectCovers(const std::vector<Rect>& rects, const RectBands& bands, Rect query) {
    const std::vector<std::size_t> got = offered(bands, query);
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
    EXPECT_EQ(std::adjacent_find(got.begin(), got.end()), got.end());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (!meets(query, rects[i])) continue;
        EXPECT_TRUE(std::binary_search(got.begin(), got.end(), i))
            << "rect " << i << " meets the query but was not offered";
    }
}

TEST(RectBands, OffersEveryRectThatMeetsInOrder) {
    // Many lists (past one word of 64), rects on band edges, touching, outside the grid,
    // wider than it, and of no size.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-200.0f, 1300.0f), size(-5.0f, 400.0f);
    const Rect within{10.0f, 20.0f, 1000.0f, 1800.0f};
    RectBands bands;
    for (int round = 0; round < 200; ++round) {
        std::vector<Rect> rects(static_cast<std::size_t>(round % 150));
        for (Rect& r : rects) r = {pos(rng), pos(rng), size(rng), size(rng)};
        // Edges that fall exactly on the grid's lines.
        if (rects.size() > 2) {
            rects[0] = {within.x + within.w / 64.0f * 3.0f, 100.0f, within.w / 64.0f, 50.0f};
            rects[1] = {within.x + within.w / 64.0f * 4.0f, 100.0f, 30.0f, 50.0f};
        }
        bands.build(rects, within);
        for (int q = 0; q < 40; ++q)
            expectCovers(rects, bands, {pos(rng), pos(rng), size(rng), size(rng)});
        for (const Rect& r : rects) expectCovers(rects, bands, r);
    }
}

TEST(RectBands, NonFiniteRectsAndGridsOfferEverything) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Rect> rects{
        {0, 0, 10, 10}, {-inf, 0, inf, 10}, {500, 500, 10, 10}, {nan, 0, 5, 5}, {0, 0, 0, 10}};
    RectBands bands;
    bands.build(rects, {0, 0, 1000, 1000});
    // The infinite ones for every query; no-width ones never.
    EXPECT_EQ(offered(bands, {900, 900, 5, 5}), (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(offered(bands, {2, 2, 3, 3}), (std::vector<std::size_t>{0, 1, 3}));
    // A query with a non-finite edge, and any query on a grid of no size: all of them.
    const std::vector<std::size_t> all{0, 1, 2, 3, 4};
    EXPECT_EQ(offered(bands, {0, 0, inf, 5}), all);
    EXPECT_EQ(offered(bands, {nan, 0, 5, 5}), all);
    bands.build(rects, {0, 0, 0, 1000});
    EXPECT_EQ(offered(bands, {900, 900, 5, 5}), all);
    bands.build(rects, {0, 0, nan, 1000});
    EXPECT_EQ(offered(bands, {900, 900, 5, 5}), all);
    // Stopping early.
    bands.build(rects, {0, 0, 1000, 1000});
    int seen = 0;
    bands.each({0, 0, 1000, 1000}, [&](std::size_t) { return ++seen < 2; });
    EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace vantorum
