// The web build's floating-point to_chars/from_chars (floatchars::portable) against the
// host's complete C++ library: the same text for the same value, and the same value read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/FloatChars.h"

namespace {

// Runs the portable writer and returns its text. The parameter pack passes on nothing, a format,
// or a format and a precision, so one helper reaches all three forms of the call. The longest text
// asked for here, a negative number in scientific form with 767 digits after the point, takes
// under 800 characters, so the buffer has room to spare.
template <class T, class... A>
std::string ours(T v, A... a) {
    // to_chars writes no terminating zero, so the string is cut at r.ptr instead of being read as
    // a C string.
    char buf[1200];
    auto r = vantorum::floatchars::portable::to_chars(buf, buf + sizeof buf, v, a...);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // a string cannot do.
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

// The same call with the host's std::to_chars. Keep it in step with ours(), so that a difference
// in the text can come from the writers alone.
template <class T, class... A>
std::string theirs(T v, A... a) {
    char buf[1200];
    auto r = std::to_chars(buf, buf + sizeof buf, v, a...);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

// Values where the choice between fixed and scientific or the digit count changes.
const double kEdgeDoubles[] = {0.0,
                               -0.0,
                               1.0,
                               0.1,
                               0.001,
                               0.0001,
                               1e-5,
                               123456.0,
                               12300000,
                               1e15,
                               1e16,
                               1e17,
                               1e21,
                               1e22,
                               1e23,
                               9.223372036854776e17,
                               0.3,
                               2.0 / 3.0,
                               1.5e-300,
                               5e-324,
                               1.7976931348623157e308,
                               13250.0,
                               12000.5,
                               -42.125,
                               4503599627370497.0,
                               9007199254740993.0,
                               123456789012345680000.0};
// Floats stay floats all the way, since the shortest text depends on the type: 0.1f is "0.1" as a
// float but 0.10000000149011612 once widened to double. 16777217.0f cannot be held and becomes
// 16777216.
const float kEdgeFloats[] = {0.0f,          1.0f,   0.1f,        0.3f,        1e-5f, 1.2345678e12f,
                             3.4028235e38f, 1e-45f, 0.78431374f, 16777217.0f, 0.02f, -0.6f};

// With no format given, the writer also chooses between fixed and scientific. The seeds are fixed,
// so a failure comes back on the next run.
TEST(FloatChars, ShortestTextMatchesTheLibrary) {
    for (double v : kEdgeDoubles) EXPECT_EQ(ours(v), theirs(v)) << v;
    for (float v : kEdgeFloats) EXPECT_EQ(ours(v), theirs(v)) << v;
    std::mt19937_64 rng(7);
    for (int i = 0; i < 50000; ++i) {
        // Random bits rather than random numbers: all exponents come up equally often, subnormals
        // included, where a uniform range would give almost nothing but large values.
        std::uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // Infinities and NaNs are left out. The continue also drops this round's other two
        // comparisons, about one round in 2048.
        if (!std::isfinite(d)) continue;
        // The bits are printed because a double streamed to the message is rounded to six digits
        // and would not identify the value.
        ASSERT_EQ(ours(d), theirs(d)) << bits;
        // Numbers of the game's size, with few digits.
        const double g =
            std::round(std::ldexp(static_cast<double>(rng() % 1000000), rng() % 60 - 20));
        ASSERT_EQ(ours(g), theirs(g));
        // The low half of a fresh draw, so the float is not tied to the double above.
        std::uint32_t fb = static_cast<std::uint32_t>(rng());
        float f;
        std::memcpy(&f, &fb, sizeof f);
        if (std::isfinite(f)) {
            ASSERT_EQ(ours(f), theirs(f)) << fb;
        }
    }
}

// A named format takes the choice of notation away from the writer, but the digits must still be
// the fewest that read back to the same value.
TEST(FloatChars, ShortestInAGivenFormatMatchesTheLibrary) {
    for (auto fmt :
         {std::chars_format::scientific, std::chars_format::fixed, std::chars_format::general}) {
        // The tables use EXPECT to list each value that differs; the random loop uses ASSERT and
        // stops at the first one, instead of printing thousands.
        for (double v : kEdgeDoubles) EXPECT_EQ(ours(v, fmt), theirs(v, fmt)) << v;
        for (float v : kEdgeFloats) EXPECT_EQ(ours(v, fmt), theirs(v, fmt)) << v;
        std::mt19937_64 rng(3);
        for (int i = 0; i < 20000; ++i) {
            // The exponent runs from -40 to 39. The subtraction is done unsigned and wraps below
            // zero; turning it into the int that ldexp takes brings the negative number back.
            const double g = std::ldexp(static_cast<double>(rng() % 100000000), rng() % 80 - 40);
            ASSERT_EQ(ours(g, fmt), theirs(g, fmt)) << g;
        }
    }
}

// An explicit precision means rounding or padding instead of the shortest digits: with three
// places 13250.0 becomes 13250.000 and 5e-324 becomes 0.000.
TEST(FloatChars, PrecisionFormsMatchTheLibrary) {
    for (double v : kEdgeDoubles) {
        EXPECT_EQ(ours(v, std::chars_format::scientific, 767),
                  theirs(v, std::chars_format::scientific, 767));
        EXPECT_EQ(ours(v, std::chars_format::fixed, 3), theirs(v, std::chars_format::fixed, 3));
    }
}

// Three things must agree for each text: the error code, where parsing stopped, and the value left
// behind.
TEST(FloatChars, ParsingMatchesTheLibrary) {
    // Many of these are read in part: "2.5e" stops after 2.5, "12,5" after 12, and "0x1p3" after
    // the 0. A leading plus sign or space is refused outright.
    const char* cases[] = {"0",       "-0",        "1.5", "13250", "1e5",   "1E-5",
                           "2.5e",    "1e+",       ".5",  "5.",    "-.5e2", "+1",
                           " 1",      "abc",       "",    "-",     "1e400", "1e-400",
                           "inf",     "-infinity", "nan", "0x1p3", "12,5",  "9.223372036854776e17",
                           "4.9e-324"};
    for (const char* c : cases) {
        const char* end = c + std::strlen(c);
        // The starting value shows whether a failed parse wrote anything: for "abc" the library
        // leaves -7 alone, so ours must too.
        double a = -7.0, b = -7.0;
        auto ra = vantorum::floatchars::portable::from_chars(c, end, a);
        auto rb = std::from_chars(c, end, b);
        EXPECT_EQ(ra.ec, rb.ec) << c;
        EXPECT_EQ(ra.ptr - c, rb.ptr - c) << c;
        // NaN is unequal to itself, so EXPECT_EQ would fail even when both sides read it.
        if (std::isnan(b))
            EXPECT_TRUE(std::isnan(a)) << c;
        else
            EXPECT_EQ(a, b) << c;
    }
    std::mt19937_64 rng(11);
    for (int i = 0; i < 50000; ++i) {
        std::uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d)) continue;
        // The text comes from the library, not from ours(), so a fault in our writer cannot hide
        // one in our parser.
        const std::string t = theirs(d);
        double back = 0;
        auto r = vantorum::floatchars::portable::from_chars(t.data(), t.data() + t.size(), back);
        ASSERT_EQ(r.ec, std::errc()) << t;
        // Exact equality is right here, because the shortest text is by definition enough to
        // restore the same double.
        ASSERT_EQ(back, d) << t;
    }
}

}  // namespace
