/*
 * Converts between tick counts and calendar dates by way of a day number counted from 0001-01-01.
 * fromParts and parse turn parts into days with daysFromCivil, while year and the text writers go
 * back through civilFromDays. Both helpers begin their years in March, so a leap day comes last.
 * addSeconds and format hold ticks within the calendar; fromParts, year and secondsSince use what
 * they are given.
 */
#include "platform/DateTime.h"

#include <algorithm>
#include <cmath>

namespace vantorum {

namespace {
constexpr std::int64_t kTicksPerDay = DateTime::kTicksPerSecond * 86400;
constexpr std::int64_t kTicksPerMilli = DateTime::kTicksPerSecond / 1000;

// Days since 0001-01-01 of a proleptic Gregorian date (H. Hinnant's civil algorithm,
// shifted from 1970 to year 1).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    // Division truncates towards zero, so negative years are shifted first to land in the right
    // 400-year era.
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    auto yoe = static_cast<unsigned>(y - era * 400);
    // Days before a month, counted from March: (153 * m + 2) / 5 gives 0 for March, 31 for April
    // and 61 for May.
    unsigned doy = (153u * static_cast<unsigned>(m > 2 ? m - 3 : m + 9) + 2u) / 5u +
                   static_cast<unsigned>(d) - 1u;
    unsigned doe = yoe * 365u + yoe / 4u - yoe / 100u + doy;
    std::int64_t fromEpoch1970 = era * 146097 + static_cast<std::int64_t>(doe) - 719468;
    return fromEpoch1970 + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

void civilFromDays(std::int64_t days, int& y, int& m, int& d) {
    // Moves day 0 to 0000-03-01, the start of an era; 0001-01-01 becomes 306.
    std::int64_t z = days - 719162 + 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. On an era's last day, 146096, this gives
    // 145999 / 365 = 399; without the last term it would be year 400.
    unsigned yoe = (doe - doe / 1460u + doe / 36524u - doe / 146096u) / 365u;
    std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
    unsigned doy = doe - (365u * yoe + yoe / 4u - yoe / 100u);
    unsigned mp = (5u * doy + 2u) / 153u;
    d = static_cast<int>(doy - (153u * mp + 2u) / 5u + 1u);
    m = static_cast<int>(mp < 10u ? mp + 3u : mp - 9u);
    y = static_cast<int>(yy + (m <= 2 ? 1 : 0));
}

bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

// Builds the digits backwards, padding with zeros up to width: 7 at width 2 gives "07". v must not
// be negative.
void put(std::string& out, std::int64_t v, int width) {
    char buf[24];
    int n = 0;
    do {
        buf[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0 || n < width);
    while (n > 0) out += buf[--n];
}

std::string format(std::int64_t ticks, bool withMillis) {
    ticks = std::clamp<std::int64_t>(ticks, 0, DateTime::kMaxTicks);
    std::int64_t days = ticks / kTicksPerDay;
    std::int64_t rest = ticks % kTicksPerDay;
    int y, m, d;
    civilFromDays(days, y, m, d);
    std::int64_t secs = rest / DateTime::kTicksPerSecond;
    std::int64_t millis = (rest % DateTime::kTicksPerSecond) / kTicksPerMilli;
    std::string out;
    out.reserve(24);
    put(out, y, 4);
    out += '-';
    put(out, m, 2);
    out += '-';
    put(out, d, 2);
    out += 'T';
    put(out, secs / 3600, 2);
    out += ':';
    put(out, secs / 60 % 60, 2);
    out += ':';
    put(out, secs % 60, 2);
    if (withMillis && millis != 0) {
        out += '.';
        put(out, millis, 3);
    }
    return out;
}

bool digits(const std::string& s, std::size_t pos, std::size_t count, int& out) {
    if (pos + count > s.size()) return false;
    int v = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}
}  // namespace

DateTime DateTime::fromParts(int year, int month, int day, int hour, int minute, double second) {
    std::int64_t days = daysFromCivil(year, month, day);
    std::int64_t t = days * kTicksPerDay +
                     (static_cast<std::int64_t>(hour) * 3600 + minute * 60) * kTicksPerSecond +
                     std::llround(second * static_cast<double>(kTicksPerSecond));
    return DateTime{t};
}

bool DateTime::parse(const std::string& s, DateTime& out) {
    int y, mo, d, h, mi, se;
    if (s.size() < 19 || !digits(s, 0, 4, y) || s[4] != '-' || !digits(s, 5, 2, mo) ||
        s[7] != '-' || !digits(s, 8, 2, d) || s[10] != 'T' || !digits(s, 11, 2, h) ||
        s[13] != ':' || !digits(s, 14, 2, mi) || s[16] != ':' || !digits(s, 17, 2, se))
        return false;
    // The month is checked before daysInMonth uses it as an index.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 ||
        se > 59)
        return false;
    std::int64_t fraction = 0;
    if (s.size() > 19) {
        if (s[19] != '.' || s.size() == 20) return false;
        // Each digit is worth a tenth of the one before: ".25" adds 2000000 + 500000 ticks. After
        // seven digits scale is 0, yet later characters must still be digits.
        std::int64_t scale = kTicksPerSecond / 10;
        for (std::size_t i = 20; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            fraction += (s[i] - '0') * scale;  // digits beyond a tick are dropped
            scale /= 10;
        }
    }
    // out is written only once the whole text has passed. Seconds and fraction are added as
    // integers, which keeps the tick exact.
    out = fromParts(y, mo, d, h, mi, 0.0);
    out.ticks += static_cast<std::int64_t>(se) * kTicksPerSecond + fraction;
    return true;
}

int DateTime::year() const {
    int y, m, d;
    civilFromDays(ticks / kTicksPerDay, y, m, d);
    return y;
}

std::string DateTime::toString() const {
    return format(ticks, true);
}
std::string DateTime::toStringSeconds() const {
    return format(ticks, false);
}

// Works in double so that a huge s cannot overflow; NaN fails the comparison and gives false.
bool DateTime::canAddSeconds(double s) const {
    const double t = static_cast<double>(ticks) + s * static_cast<double>(kTicksPerSecond);
    return t >= 0.0 && t <= static_cast<double>(kMaxTicks);
}

DateTime DateTime::addSeconds(double s) const {
    const double d = s * static_cast<double>(kTicksPerSecond);
    if (std::isnan(d)) return *this;
    // A step longer than the whole calendar is held first, so the sum cannot overflow.
    constexpr auto kSpan = static_cast<double>(kMaxTicks);
    const std::int64_t step = d >= kSpan ? kMaxTicks : d <= -kSpan ? -kMaxTicks : std::llround(d);
    // With both parts held to the calendar's span, the sum stays within about 6.31e18, below the
    // 64-bit limit of 9.22e18.
    const std::int64_t from = std::clamp<std::int64_t>(ticks, 0, kMaxTicks);
    return DateTime{std::clamp<std::int64_t>(from + step, 0, kMaxTicks)};
}

// Subtracts as integers first: a count near 6.4e17 turned into a double would lose steps smaller
// than 128 ticks. Negative when `earlier` is the later date.
double DateTime::secondsSince(DateTime earlier) const {
    return static_cast<double>(ticks - earlier.ticks) / static_cast<double>(kTicksPerSecond);
}

}  // namespace vantorum
