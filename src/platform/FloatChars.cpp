// Written here: the web build's C++ library lacks these (see the header); no library from
// Debian does both directions in the standard's exact forms for emscripten.
#include "platform/FloatChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Writes all of s or nothing, and adds no terminating zero. Too small a range returns last with
// value_too_large, as std::to_chars does.
std::to_chars_result put(char* first, char* last, const std::string& s) {
    if (static_cast<std::size_t>(last - first) < s.size())
        return {last, std::errc::value_too_large};
    std::memcpy(first, s.data(), s.size());
    return {first + s.size(), std::errc()};
}

// Measures first, then prints into a string of that size, since %.0f of a large double can run
// past 300 characters. format must take its precision through '*'.
std::string printf1(const char* format, int precision, double v) {
    const int n = std::snprintf(nullptr, 0, format, precision, v);
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(s.data(), s.size(), format, precision, v);
    s.resize(static_cast<std::size_t>(n));
    return s;
}

std::string nonFinite(double v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    return v < 0 ? "-inf" : "inf";
}

// The shortest digits that read back as the same value, and the decimal exponent of the
// first digit: v = 0.d1d2d3... * 10^(exp+1).
template <class T>
void shortestDigits(T v, std::string& digits, int& exp) {
    if (v == 0) {
        digits = "0";
        exp = 0;
        return;
    }
    // Nine significant digits are enough for any float to read back exactly, 17 for any double, so
    // the loop ends with a match.
    const int maxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    std::string s;
    // Tries one more digit each time: 1.5 prints as "2e+00" first, which fails, then as "1.5e+00",
    // giving digits "15" and exp 0.
    for (int p = 1; p <= maxDigits; ++p) {
        s = printf1("%.*e", p - 1, static_cast<double>(v));
        // A float is read with strtof, because going through double could round twice.
        const T back = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(s.c_str(), nullptr))
                                                  : static_cast<T>(std::strtod(s.c_str(), nullptr));
        if (back == v) break;
    }
    const std::size_t e = s.find('e');
    digits.clear();
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] >= '0' && s[i] <= '9') digits += s[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    exp = std::atoi(s.c_str() + e + 1);
}

std::string scientificText(bool negative, const std::string& digits, int exp) {
    std::string out = negative ? "-" : "";
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1);
    }
    out += 'e';
    out += exp < 0 ? '-' : '+';
    const int a = exp < 0 ? -exp : exp;
    if (a < 10) out += '0';
    out += std::to_string(a);
    return out;
}

std::string fixedText(bool negative, double magnitude, const std::string& digits, int exp) {
    const int n = static_cast<int>(digits.size());
    std::string out = negative ? "-" : "";
    // exp >= n - 1 means no digit falls behind the point. Otherwise digits "125" with exp 1 split
    // into "12.5", and "15" with exp -3 becomes "0.0015".
    if (exp >= n - 1) {
        // A whole number: written exactly, which is also the closest text of this length.
        out += printf1("%.*f", 0, magnitude);
    } else if (exp >= 0) {
        out.append(digits, 0, static_cast<std::size_t>(exp) + 1);
        out += '.';
        out.append(digits, static_cast<std::size_t>(exp) + 1);
    } else {
        out += "0.";
        out.append(static_cast<std::size_t>(-exp - 1), '0');
        out += digits;
    }
    return out;
}

// Works out the shortest digits of the magnitude once, then lays them out as fmt asks. plain
// stands for a call without a format, where the shorter text wins.
template <class T>
std::to_chars_result shortest(char* first, char* last, T value, std::chars_format fmt, bool plain) {
    const double v = static_cast<double>(value);
    if (!std::isfinite(v)) return put(first, last, nonFinite(v));
    // signbit also sees -0.0, which is written "-0".
    const bool negative = std::signbit(v);
    std::string digits;
    int exp = 0;
    shortestDigits<T>(negative ? -value : value, digits, exp);
    if (fmt == std::chars_format::hex) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%a", v);
        std::string s(buf);
        // %a puts "0x" before the digits, which to_chars leaves out; erasing at the found place
        // keeps a minus sign in front.
        const std::size_t x = s.find("0x");
        if (x != std::string::npos) s.erase(x, 2);
        return put(first, last, s);
    }
    const std::string sci = scientificText(negative, digits, exp);
    const std::string fix = fixedText(negative, std::fabs(v), digits, exp);
    if (fmt == std::chars_format::scientific) return put(first, last, sci);
    if (fmt == std::chars_format::fixed) return put(first, last, fix);
    // On equal length fixed wins: 10000 stays "10000" against "1e+04", while 100000 becomes
    // "1e+05".
    if (plain) return put(first, last, fix.size() <= sci.size() ? fix : sci);
    // general: %g's choice at its default precision of 6, written with the shortest digits.
    return put(first, last, (exp < -4 || exp >= 6) ? sci : fix);
}

std::to_chars_result withPrecision(char* first, char* last, double v, std::chars_format fmt,
                                   int precision) {
    if (!std::isfinite(v)) return put(first, last, nonFinite(v));
    // A negative precision counts as 6, printf's default for %f, %e and %g.
    if (precision < 0) precision = 6;
    switch (fmt) {
        case std::chars_format::fixed:
            return put(first, last, printf1("%.*f", precision, v));
        case std::chars_format::scientific:
            return put(first, last, printf1("%.*e", precision, v));
        case std::chars_format::hex: {
            std::string s = printf1("%.*a", precision, v);
            const std::size_t x = s.find("0x");
            if (x != std::string::npos) s.erase(x, 2);
            return put(first, last, s);
        }
        default:
            return put(first, last, printf1("%.*g", precision, v));
    }
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// word must be lower-case letters: setting bit 0x20 folds the text's capitals onto them. The end
// is tested before each read.
bool startsWithNoCase(const char* p, const char* last, const char* word) {
    for (; *word != '\0'; ++word, ++p)
        if (p == last || (*p | 0x20) != *word) return false;
    return true;
}

// Checks the grammar by hand and passes only the accepted part to strtof or strtod, which alone
// would also take leading spaces, a plus sign or hex digits. value changes only on success; text
// that does not match returns first with invalid_argument.
template <class T>
std::from_chars_result parse(const char* first, const char* last, T& value, std::chars_format fmt) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    // inf, infinity, nan, nan(...)
    if (startsWithNoCase(p, last, "inf")) {
        const char* end = p + (startsWithNoCase(p, last, "infinity") ? 8 : 3);
        value = negative ? -static_cast<T>(INFINITY) : static_cast<T>(INFINITY);
        return {end, std::errc()};
    }
    if (startsWithNoCase(p, last, "nan")) {
        const char* end = p + 3;
        // The bracketed part is consumed only when it is closed; otherwise the result ends right
        // after "nan".
        if (end != last && *end == '(') {
            const char* q = end + 1;
            while (q != last &&
                   (isDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_'))
                ++q;
            if (q != last && *q == ')') end = q + 1;
        }
        value = negative ? -static_cast<T>(NAN) : static_cast<T>(NAN);
        return {end, std::errc()};
    }
    if (fmt == std::chars_format::hex) return {first, std::errc::invalid_argument};
    const char* q = p;
    int mantissaDigits = 0;
    while (q != last && isDigit(*q)) ++q, ++mantissaDigits;
    if (q != last && *q == '.') {
        ++q;
        while (q != last && isDigit(*q)) ++q, ++mantissaDigits;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "."
    // alone does not.
    if (mantissaDigits == 0) return {first, std::errc::invalid_argument};
    const char* end = q;
    bool hasExponent = false;
    if (fmt != std::chars_format::fixed && q != last && (*q == 'e' || *q == 'E')) {
        const char* r = q + 1;
        if (r != last && (*r == '+' || *r == '-')) ++r;
        // An exponent is taken only with at least one digit: "1e+" reads as 1 and ends at the 'e'.
        if (r != last && isDigit(*r)) {
            while (r != last && isDigit(*r)) ++r;
            end = r;
            hasExponent = true;
        }
    }
    if (fmt == std::chars_format::scientific && !hasExponent)
        return {first, std::errc::invalid_argument};
    // strtof and strtod need a terminated string, which the input range need not be; the copy also
    // holds them to the checked characters.
    const std::string text(first, end);
    // Cleared first because strtod sets errno on an error but does not reset it on success.
    errno = 0;
    const T v = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text.c_str(), nullptr))
                                           : static_cast<T>(std::strtod(text.c_str(), nullptr));
    // ERANGE can also come with a tiny but usable subnormal, so only infinity or zero is refused.
    // end still lies past the number, and value keeps its old content.
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return {end, std::errc::result_out_of_range};
    value = v;
    return {end, std::errc()};
}

}  // namespace

namespace vantorum::floatchars::portable {

using std::chars_format;
using std::from_chars_result;
using std::to_chars_result;

// Instantiated for float, so 0.1f gives "0.1" rather than the longer digits of its value as a
// double.
to_chars_result to_chars(char* first, char* last, float value) {
    return shortest<float>(first, last, value, chars_format::general, true);
}
to_chars_result to_chars(char* first, char* last, double value) {
    return shortest<double>(first, last, value, chars_format::general, true);
}
// general here follows %g's ranges: 100000 is written "100000", where the overload without a
// format gives "1e+05".
to_chars_result to_chars(char* first, char* last, float value, chars_format fmt) {
    return shortest<float>(first, last, value, fmt, false);
}
to_chars_result to_chars(char* first, char* last, double value, chars_format fmt) {
    return shortest<double>(first, last, value, fmt, false);
}
to_chars_result to_chars(char* first, char* last, float value, chars_format fmt, int precision) {
    return withPrecision(first, last, static_cast<double>(value), fmt, precision);
}
to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
    return withPrecision(first, last, value, fmt, precision);
}

// A number that fits a double but not a float, such as 1e39, gives result_out_of_range here.
from_chars_result from_chars(const char* first, const char* last, float& value, chars_format fmt) {
    return parse<float>(first, last, value, fmt);
}
from_chars_result from_chars(const char* first, const char* last, double& value, chars_format fmt) {
    return parse<double>(first, last, value, fmt);
}

}  // namespace vantorum::floatchars::portable
