// Which rects of a list a query meets, four at a time: exactly those with a positive overlap
// on both axes, as the cargo tags' search counts one, NaN and infinite edges included.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "world/RectEdges.h"
#include "world/RectMeets.h"

namespace vantorum {
namespace {

using testing::meets;

// Checks both ways of finding them against the plain test, rect by rect.
void expectExact(const std::vector<Rect>& rects, const RectEdges& edges, Rect query) {
    std::vector<std::uint64_t> fast(edges.words() + 1, ~std::uint64_t{0});
    std::vector<std::uint64_t> slow(edges.words() + 1, ~std::uint64_t{0});
    edges.meets(query, fast.data());
    edges.meetsOneByOne(query, slow.data());
    // Nothing written past its words.
    EXPECT_EQ(fast.back(), ~std::uint64_t{0});
    EXPECT_EQ(slow.back(), ~std::uint64_t{0});
    for (std::size_t i = 0; i < edges.words() * 64; ++i) {
        const bool want = i < rects.size() && meets(query, rects[i]);
        const bool gotFast = (fast[i / 64] >> (i % 64)) & 1;
        const bool gotSlow = (slow[i / 64] >> (i % 64)) & 1;
        ASSERT_EQ(gotFast, want) << "rect " << i;
        ASSERT_EQ(gotSlow, want) << "rect " << i;
    }
}

TEST(RectEdges, FindsExactlyTheRectsAQueryMeets) {
    // Lists of every length around the groups of four and the words of 64, rects that touch,
    // share an edge, have no size or a negative one.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(-100.0f, 700.0f), size(-20.0f, 300.0f);
    std::uniform_int_distribution<int> grid(0, 8);
    RectEdges edges;
    for (int round = 0; round < 300; ++round) {
        std::vector<Rect> rects(static_cast<std::size_t>(round % 140));
        for (Rect& r : rects)
            r = round % 3 == 0 ? Rect{50.0f * static_cast<float>(grid(rng)),
                                      50.0f * static_cast<float>(grid(rng)), 50.0f, 50.0f}
                               : Rect{pos(rng), pos(rng), size(rng), size(rng)};
        edges.assign(rects);
        ASSERT_EQ(edges.size(), rects.size());
        for (int q = 0; q < 20; ++q) {
            const Rect query = round % 3 == 0
                                   ? Rect{50.0f * static_cast<float>(grid(rng)),
                                          50.0f * static_cast<float>(grid(rng)), 50.0f, 100.0f}
                                   : Rect{pos(rng), pos(rng), size(rng), size(rng)};
            expectExact(rects, edges, query);
        }
        for (const Rect& r : rects) expectExact(rects, edges, r);
    }
}

TEST(RectEdges, AppendedRectsAnswerAsAssignedOnes) {
    // The tags join the list one by one as they are placed: across groups and words.
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> pos(-50.0f, 500.0f), size(0.0f, 200.0f);
    RectEdges edges;
    for (std::size_t start : {0u, 3u, 4u, 61u, 64u}) {
        std::vector<Rect> rects(start);
        for (Rect& r : rects) r = {pos(rng), pos(rng), size(rng), size(rng)};
        edges.assign(rects);
        for (int i = 0; i < 9; ++i) {
            rects.push_back({pos(rng), pos(rng), size(rng), size(rng)});
            edges.append(rects.back());
            ASSERT_EQ(edges.size(), rects.size());
            for (int q = 0; q < 10; ++q)
                expectExact(rects, edges, {pos(rng), pos(rng), size(rng), size(rng)});
        }
    }
}

TEST(RectEdges, RectsSetInPlaceAnswerAsAssignedOnes) {
    // The tags' slots in the middle of the list are filled as they are placed: across groups
    // and words, each answer the whole list's.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-50.0f, 500.0f), size(0.0f, 200.0f);
    RectEdges edges;
    for (std::size_t start : {0u, 3u, 4u, 61u, 64u})
        for (std::size_t after : {0u, 1u, 9u}) {
            std::vector<Rect> rects(start + 8 + after, Rect{});
            for (std::size_t i = 0; i < rects.size(); ++i)
                if (i < start || i >= start + 8)
                    rects[i] = {pos(rng), pos(rng), size(rng), size(rng)};
            edges.assign(rects);
            for (std::size_t slot = start; slot < start + 8; ++slot) {
                rects[slot] = {pos(rng), pos(rng), size(rng), size(rng)};
                edges.set(slot, rects[slot]);
                ASSERT_EQ(edges.size(), rects.size());
                for (int q = 0; q < 10; ++q)
                    expectExact(rects, edges, {pos(rng), pos(rng), size(rng), size(rng)});
            }
        }
}

TEST(RectEdges, NonFiniteEdgesAsTheOverlapTestHasThem) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Rect> rects{{0, 0, 10, 10},  {-inf, 0, inf, 10}, {nan, 0, 5, 5},
                                  {0, nan, 5, 5},  {0, 0, nan, 5},     {-inf, -inf, inf, inf},
                                  {0, 0, inf, 10}, {5, 5, 0, 10},      {2, 2, -1, 3}};
    RectEdges edges;
    edges.assign(rects);
    const Rect queries[] = {{2, 2, 3, 3},      {900, 900, 5, 5}, {nan, 0, 5, 5},   {0, 0, inf, 5},
                            {-inf, 0, inf, 5}, {0, 0, 5, nan},   {-5, -5, 20, 20}, {0, 0, 0, 0}};
    for (const Rect& q : queries) expectExact(rects, edges, q);
    // A list grown and shrunk again keeps no rect of before.
    edges.assign({});
    EXPECT_EQ(edges.words(), 0u);
    edges.assign({{0, 0, 10, 10}});
    expectExact({{0, 0, 10, 10}}, edges, {-inf, -inf, inf, inf});
}

}  // namespace
}  // namespace vantorum
