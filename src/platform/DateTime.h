#pragma once
// A local date and time as a count of 100-nanosecond ticks since 0001-01-01 00:00:00 in
// the proleptic Gregorian calendar, the form the saved game stores.

#include <cstdint>
#include <string>

namespace vantorum {

struct DateTime {
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    /// The last tick of the calendar, 9999-12-31T23:59:59.9999999.
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
    std::int64_t ticks = 0;  // 0 is the minimum date, year 1

    static DateTime fromTicks(std::int64_t t) { return DateTime{t}; }
    /// Builds a date from its calendar parts (no validation beyond the calendar's).
    static DateTime fromParts(int year, int month, int day, int hour = 0, int minute = 0,
                              double second = 0.0);
    /// Parses "YYYY-MM-DDTHH:MM:SS" (optionally with a fraction of a second).
    static bool parse(const std::string& text, DateTime& out);

    int year() const;
    /// "YYYY-MM-DDTHH:MM:SS.mmm" (the fraction only when it is not zero). Ticks outside the
    /// calendar (before year 1, after year 9999) are written as its nearest end.
    std::string toString() const;
    /// "YYYY-MM-DDTHH:MM:SS", with the same rule.
    std::string toStringSeconds() const;

    /// Whether `s` seconds from this date still lie within the calendar.
    bool canAddSeconds(double s) const;
    /// This date moved by `s` seconds, held at the calendar's ends; NaN moves nothing.
    DateTime addSeconds(double s) const;
    /// Seconds from `earlier` to this, with fraction.
    double secondsSince(DateTime earlier) const;

    bool operator==(const DateTime&) const = default;
    auto operator<=>(const DateTime&) const = default;
};

}  // namespace vantorum
