/*
 * Checks the calendar type that counts time in ticks, ten million to the second, from the start of
 * year 1. Text and parts are turned into ticks and back, and seconds are added and subtracted on
 * top of that. The later tests push values past both ends of the calendar, where results are held
 * at the nearest end. The manual clock moves only when a test advances it, while the system clock
 * gets just a rough check of its year.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/DateTime.h"
#include "platform/Headless.h"

namespace vantorum {
namespace {

TEST(DateTime, TicksCountFromYearOne) {
    EXPECT_EQ(DateTime::fromParts(1, 1, 1).ticks, 0);
    // One day is 86400 seconds of 10,000,000 ticks each.
    EXPECT_EQ(DateTime::fromParts(1, 1, 2).ticks, 864'000'000'000);
    // The Unix epoch is 621355968000000000 ticks after year one.
    EXPECT_EQ(DateTime::fromParts(1970, 1, 1).ticks, 621'355'968'000'000'000);
    EXPECT_EQ(DateTime::fromParts(2000, 3, 1).ticks - DateTime::fromParts(2000, 2, 28).ticks,
              2 * 864'000'000'000);  // 2000 is a leap year
    EXPECT_EQ(DateTime::fromParts(1900, 3, 1).ticks - DateTime::fromParts(1900, 2, 28).ticks,
              864'000'000'000);  // 1900 is not
}

TEST(DateTime, TextRoundTripAndYear) {
    // The fraction is written with three digits or left out when it is zero, so only texts in that
    // form come back unchanged.
    const char* texts[] = {"0001-01-01T00:00:00", "1999-12-31T23:59:59", "2024-02-29T12:30:00.250",
                           "2026-12-22T10:00:20.500", "9999-12-31T23:59:59.999"};
    for (const char* t : texts) {
        DateTime d;
        ASSERT_TRUE(DateTime::parse(t, d)) << t;
        EXPECT_EQ(d.toString(), t);
        DateTime again;
        ASSERT_TRUE(DateTime::parse(d.toString(), again));
        EXPECT_EQ(again, d);
    }
    DateTime d = DateTime::fromParts(2026, 12, 31, 23, 59, 59.5);
    EXPECT_EQ(d.year(), 2026);
    EXPECT_EQ(d.addSeconds(0.5).year(), 2027);
    EXPECT_EQ(d.toString(), "2026-12-31T23:59:59.500");
    // The half second is dropped, not rounded. Rounding up would have carried the text into 2027.
    EXPECT_EQ(d.toStringSeconds(), "2026-12-31T23:59:59");
    EXPECT_EQ(DateTime::fromParts(2026, 1, 1, 0, 0, 0).year(), 2026);
}

TEST(DateTime, ParseRejectsMalformedText) {
    const char* bad[] = {"",
                         "2026-12-22",
                         "2026-12-22 10:00:00",
                         "2026-13-01T00:00:00",
                         "2026-02-29T00:00:00",
                         "2026-12-22T24:00:00",
                         "2026-12-22T10:60:00",
                         "2026-12-22T10:00:00.",
                         "2026-12-22T10:00:00.5x",
                         "20a6-12-22T10:00:00"};
    for (const char* t : bad) {
        // A recognisable start value, to show that a failed parse leaves its output alone.
        DateTime d{42};
        EXPECT_FALSE(DateTime::parse(t, d)) << t;
        EXPECT_EQ(d.ticks, 42);
    }
    DateTime d;
    ASSERT_TRUE(DateTime::parse("2026-12-22T10:00:00.1234567", d));
    // The seventh digit after the point is a single tick, so parsing keeps more than the three
    // digits toString() writes.
    EXPECT_EQ(d.ticks % DateTime::kTicksPerSecond, 1234567);
}

TEST(DateTime, SecondsArithmetic) {
    DateTime a = DateTime::fromParts(2026, 12, 22, 10, 0, 0);
    DateTime b = a.addSeconds(86400.25);
    EXPECT_DOUBLE_EQ(b.secondsSince(a), 86400.25);
    EXPECT_DOUBLE_EQ(a.secondsSince(b), -86400.25);
    EXPECT_LT(a, b);
}

// The calendar runs from year 1 to 9999: a move past either end stops there, and ticks out
// of range (a hand-edited save) are written as the nearest end instead of garbage.
TEST(DateTime, HeldAtTheCalendarsEnds) {
    const DateTime a = DateTime::fromParts(2026, 12, 22, 10, 0, 0);
    const DateTime last{DateTime::kMaxTicks};
    EXPECT_EQ(last.toString(), "9999-12-31T23:59:59.999");
    // 59.9999999 seconds is one tick short of the next minute, and so the last tick before year
    // 10000.
    EXPECT_EQ(DateTime::fromParts(9999, 12, 31, 23, 59, 59.9999999).ticks, DateTime::kMaxTicks);
    struct Case {
        double seconds;
        std::int64_t ticks;
    };
    for (const Case c : {Case{1e12, DateTime::kMaxTicks}, Case{1e300, DateTime::kMaxTicks},
                         Case{-1e12, 0}, Case{-1e300, 0}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_FALSE(a.canAddSeconds(c.seconds));
        EXPECT_EQ(a.addSeconds(c.seconds).ticks, c.ticks);
    }
    // 2.5e11 seconds are about 7,900 years, which from 2026 still ends before 9999. The 1e12 above
    // would be over 31,000 years.
    EXPECT_TRUE(a.canAddSeconds(2.5e11));
    // A NaN compares false with both ends, so it needs its own answer: the time stays as it is.
    EXPECT_EQ(a.addSeconds(std::nan("")), a);
    EXPECT_EQ(last.addSeconds(1.0), last);
    EXPECT_EQ(DateTime{INT64_MAX}.toString(), "9999-12-31T23:59:59.999");
    // The ticks are brought into range before the second is taken off, so the result is one second
    // before the last tick.
    EXPECT_EQ(DateTime{INT64_MAX}.addSeconds(-1.0).ticks, DateTime::kMaxTicks - 10'000'000);
    EXPECT_EQ(DateTime{INT64_MIN}.toStringSeconds(), "0001-01-01T00:00:00");
    EXPECT_EQ(DateTime{-5}.addSeconds(0.0).ticks, 0);
}

TEST(DateTime, ClocksGiveSensibleTimes) {
    ManualClock manual;
    manual.current = DateTime::fromParts(2026, 12, 22, 10, 0, 0);
    manual.advance(20.5);
    EXPECT_EQ(manual.now().toString(), "2026-12-22T10:00:20.500");
    SystemClock system;
    EXPECT_GE(system.now().year(), 2024);
}

}  // namespace
}  // namespace vantorum
