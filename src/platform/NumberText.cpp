#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/FloatChars.h"

namespace vantorum {

Culture Culture::forLanguage(std::string_view language) {
    return language == "German" ? german() : english();
}

namespace numtext {

namespace {

// A finite non-negative double as decimal digits: value = 0.digits * 10^(exp10 + 1), i.e.
// the first digit has the weight 10^exp10. No leading or trailing zeros; empty for zero.
struct Decimal {
    std::string digits;
    int exp10 = 0;
};

// The exact decimal expansion of |v|, then rounded half away from zero to at most
// `significant` digits - the way the classic number formatting rounds doubles.
// The answer is the thread's one kept Decimal, read before the next call: its digits keep
// their room, so formatting a number every frame allocates nothing for them.
const Decimal& decimalOf(double v, int significant) {
    thread_local Decimal d;
    d.digits.clear();
    d.exp10 = 0;
    v = std::fabs(v);
    if (v == 0.0) return d;
    // Only the first significant + 1 digits of the exact expansion count. 25 digits,
    // correctly rounded, start with those exact digits unless the rounding carried into
    // them, which leaves only zeros behind; then the full expansion (767 fraction digits
    // hold that of every double) is written.
    char buf[800];
    auto res = floatchars::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 24);
    std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    std::size_t e = s.find('e');
    const std::size_t exactFrom = static_cast<std::size_t>(significant) + 2;  // after "d."
    if (significant + 1 > 24 || s.find_first_not_of('0', exactFrom) >= e) {
        res = floatchars::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 767);
        s = std::string_view(buf, static_cast<std::size_t>(res.ptr - buf));
        e = s.find('e');
    }
    // One digit past the kept ones decides the rounding, since the expansion is exact.
    std::size_t keep = std::min(e - 1, static_cast<std::size_t>(significant) + 1);
    d.digits.reserve(keep);
    d.digits += s[0];
    d.digits.append(s.substr(2, keep - 1));
    int exp = 0;
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exp);
    d.exp10 = exp;
    if (static_cast<int>(d.digits.size()) > significant) {
        bool up = d.digits[static_cast<std::size_t>(significant)] >= '5';
        d.digits.resize(static_cast<std::size_t>(significant));
        if (up) {
            int i = significant - 1;
            while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
                d.digits[static_cast<std::size_t>(i)] = '0';
                --i;
            }
            if (i < 0) {
                d.digits.insert(d.digits.begin(), '1');
                d.digits.pop_back();
                ++d.exp10;
            } else {
                ++d.digits[static_cast<std::size_t>(i)];
            }
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Digits of the whole number nearest to d (halves away from zero), no leading zeros;
// "0" for zero.
std::string wholeDigits(const Decimal& d) {
    if (d.digits.empty() || d.exp10 < -1) return "0";
    auto intCount = static_cast<std::size_t>(d.exp10 + 1);
    std::string out;
    bool up = false;
    if (intCount >= d.digits.size()) {
        out = d.digits;
        out.append(intCount - d.digits.size(), '0');
    } else {
        out = d.digits.substr(0, intCount);
        up = d.digits[intCount] >= '5';
    }
    if (up) {
        int i = static_cast<int>(out.size()) - 1;
        while (i >= 0 && out[static_cast<std::size_t>(i)] == '9') {
            out[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0)
            out.insert(out.begin(), '1');
        else
            ++out[static_cast<std::size_t>(i)];
    }
    if (out.empty()) out.push_back('0');
    return out;
}

std::optional<std::string> special(double v) {
    if (std::isnan(v)) return std::string("NaN");
    if (std::isinf(v)) return std::string(v < 0 ? "-Infinity" : "Infinity");
    return std::nullopt;
}

std::string rounded(double value, const Culture& c, bool grouped) {
    if (auto s = special(value)) return *s;
    // A whole number below 10^15 keeps every digit through the rounding to 15 digits; the
    // exact expansion is only needed for the rest.
    const double magnitude = std::fabs(value);
    std::string digits = magnitude < 1e15 && magnitude == std::trunc(magnitude)
                             ? std::to_string(static_cast<long long>(magnitude))
                             : wholeDigits(decimalOf(value, 15));
    std::string out;
    if (value < 0 && digits != "0") out += '-';
    if (!grouped) return out + digits;
    std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += c.groupSeparator;
        out += digits[i];
    }
    return out;
}

bool isBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

std::string_view trim(std::string_view t) {
    while (!t.empty() && isBlank(t.front())) t.remove_prefix(1);
    while (!t.empty() && isBlank(t.back())) t.remove_suffix(1);
    return t;
}

bool isDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

}  // namespace

std::string n0(double value, const Culture& c) {
    return rounded(value, c, true);
}

std::string f0(double value, const Culture& c) {
    return rounded(value, c, false);
}

std::string general(double value, const Culture& c) {
    if (auto s = special(value)) return *s;
    const Decimal& d = decimalOf(value, 15);
    if (d.digits.empty()) return "0";
    std::string out;
    if (value < 0) out += '-';
    if (d.exp10 >= 15 || d.exp10 < -4) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += c.decimalSeparator;
            out.append(d.digits, 1);
        }
        out += 'E';
        out += d.exp10 < 0 ? '-' : '+';
        int e = std::abs(d.exp10);
        if (e < 10) out += '0';
        out += integer(e);
        return out;
    }
    if (d.exp10 < 0) {
        out += '0';
        out += c.decimalSeparator;
        out.append(static_cast<std::size_t>(-d.exp10 - 1), '0');
        out += d.digits;
        return out;
    }
    auto intCount = static_cast<std::size_t>(d.exp10 + 1);
    if (d.digits.size() <= intCount) {
        out += d.digits;
        out.append(intCount - d.digits.size(), '0');
    } else {
        out.append(d.digits, 0, intCount);
        out += c.decimalSeparator;
        out.append(d.digits, intCount);
    }
    return out;
}

std::string integer(std::int64_t value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::optional<double> parseDouble(std::string_view text, const Culture& c) {
    std::string_view t = trim(text);
    std::string norm;
    norm.reserve(t.size());
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') norm += '-';
        ++i;
    }
    std::size_t mantissaDigits = 0;
    // Whole part: group separators only between two digits.
    while (i < t.size()) {
        if (isDigit(t[i])) {
            norm += t[i++];
            ++mantissaDigits;
        } else if (t[i] == c.groupSeparator && c.groupSeparator != c.decimalSeparator &&
                   mantissaDigits > 0 && i + 1 < t.size() && isDigit(t[i + 1]) &&
                   isDigit(t[i - 1])) {
            ++i;
        } else {
            break;
        }
    }
    if (i < t.size() && t[i] == c.decimalSeparator) {
        norm += '.';
        ++i;
        while (i < t.size() && isDigit(t[i])) {
            norm += t[i++];
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        norm += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            if (t[i] == '-') norm += '-';
            ++i;
        }
        std::size_t expDigits = 0;
        while (i < t.size() && isDigit(t[i])) {
            norm += t[i++];
            ++expDigits;
        }
        if (expDigits == 0) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;
    double v = 0.0;
    auto res = floatchars::from_chars(norm.data(), norm.data() + norm.size(), v);
    if (res.ec != std::errc() || res.ptr != norm.data() + norm.size()) return std::nullopt;
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::int64_t> parseInt64(std::string_view text) {
    std::string_view t = trim(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) return std::nullopt;
    std::uint64_t magnitude = 0;
    for (char ch : t) {
        if (!isDigit(ch)) return std::nullopt;
        auto digit = static_cast<std::uint64_t>(ch - '0');
        if (magnitude > (UINT64_MAX - digit) / 10) return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    constexpr std::uint64_t kMaxPositive = static_cast<std::uint64_t>(INT64_MAX);
    if (negative) {
        if (magnitude > kMaxPositive + 1) return std::nullopt;
        if (magnitude == kMaxPositive + 1) return INT64_MIN;
        return -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > kMaxPositive) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

}  // namespace numtext
}  // namespace vantorum
