/*
 * Passes word lists straight to the argument parser, without running a simulation. One test sets
 * every option and then checks the defaults on a fresh object; the other goes through malformed
 * lists and checks the refusal and its message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../tools/sim/AutoplayOptions.h"

namespace vantorum::sim {
namespace {

TEST(AutoplayOptions, ReadsEveryOption) {
    AutoplayOptions o;
    std::string error;
    ASSERT_TRUE(
        parseAutoplayArgs({"autoplay", "7200",     "--dt",    "0.02",        "--every",  "2",
                           "--report", "600",      "--taps",  "12.5",        "--breaks", "60",
                           "420",      "--videos", "--check", "--rss-limit", "128",      "--trace",
                           "--quiet",  "--csv",    "a.csv",   "--svg",       "a.svg"},
                          o, error))
        << error;
    EXPECT_EQ(o.seconds, 7200.0);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.decisionEvery, 2.0);
    EXPECT_EQ(o.reportEvery, 600.0);
    // A fractional rate is accepted but kept as a whole number: 12.5 becomes 12.
    EXPECT_EQ(o.tapsPerMinute, 12);
    EXPECT_EQ(o.playMinutes, 60.0);
    EXPECT_EQ(o.awayMinutes, 420.0);
    EXPECT_TRUE(o.videos && o.check && o.trace && o.quiet);
    EXPECT_EQ(o.rssLimitMb, 128.0);
    EXPECT_EQ(o.csvPath, "a.csv");
    EXPECT_EQ(o.svgPath, "a.svg");

    // A second object is needed here, since the first still holds the values parsed above.
    AutoplayOptions d;
    ASSERT_TRUE(parseAutoplayArgs({"autoplay", "60"}, d, error)) << error;
    EXPECT_EQ(d.seconds, 60.0);
    EXPECT_FLOAT_EQ(d.dt, 1.0f / 60.0f);
    EXPECT_FALSE(d.csvPath);
    EXPECT_EQ(d.playMinutes, 0.0);
}

// Every refusal is the one usage line, whatever went wrong.
TEST(AutoplayOptions, RefusesWithTheUsageLine) {
    // Each list breaks one thing: a missing, non-numeric, negative or too large duration, a step
    // out of range, an option short of its values, a zero play time, a decimal comma, an infinite
    // rate, an unknown option, or a second duration.
    const std::vector<std::vector<std::string>> bad = {
        {"autoplay"},
        {"autoplay", "ten"},
        {"autoplay", "-5"},
        {"autoplay", "1e9"},
        {"autoplay", "60", "--dt", "2"},
        {"autoplay", "60", "--dt"},
        {"autoplay", "60", "--breaks", "60"},
        {"autoplay", "60", "--breaks", "0", "10"},
        {"autoplay", "60", "--every", "1,5"},
        {"autoplay", "60", "--taps", "inf"},
        {"autoplay", "60", "--csv"},
        {"autoplay", "60", "--frobnicate"},
        {"autoplay", "60", "90"},
    };
    for (const auto& words : bad) {
        AutoplayOptions o;
        std::string error;
        EXPECT_FALSE(parseAutoplayArgs(words, o, error)) << words.back();
        // Searching backwards from position 0 can match only at the very start, so the message
        // must begin with the usage text.
        EXPECT_EQ(error.rfind("usage: autoplay SECONDS", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace vantorum::sim
