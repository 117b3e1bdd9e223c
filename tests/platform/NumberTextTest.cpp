/*
 * Pins down the exact text written for numbers, and the text accepted back, with English and
 * German separators. The tables pair a value with its expected text and run through each function
 * in turn. The writers for doubles keep 15 significant digits, so a longer number comes back
 * rounded. The parsers take the whole text or return an empty optional; they do not hand back a
 * part that happened to be readable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/NumberText.h"

namespace vantorum {
namespace {

// Shared by the whole file. ParseCase points at these two, so they must outlive its tables.
const Culture kEn = Culture::english();
const Culture kDe = Culture::german();

// f0 has a single expected text because it writes no group separators and no decimals, which
// leaves nothing for the culture to change.
struct FormatCase {
    double value;
    const char* n0En;
    const char* n0De;
    const char* f0;
};

// Halves go away from zero, so 1234.5 gives 1235 and -2.5 gives -3. A negative number that rounds
// to zero loses its sign: -0.4 is "0", not "-0".
TEST(NumberText, WholeNumberFormatsInBothCultures) {
    const FormatCase cases[] = {
        {0.0, "0", "0", "0"},
        {-0.0, "0", "0", "0"},
        {1234.5, "1,235", "1.235", "1235"},
        {0.5, "1", "1", "1"},
        {0.49, "0", "0", "0"},
        {-2.5, "-3", "-3", "-3"},
        {-0.4, "0", "0", "0"},
        {999.5, "1,000", "1.000", "1000"},
        {999.4, "999", "999", "999"},
        {12500.0, "12,500", "12.500", "12500"},
        {1e6, "1,000,000", "1.000.000", "1000000"},
        {-1234567.0, "-1,234,567", "-1.234.567", "-1234567"},
        // Beyond 15 significant digits the rest are written as zeros.
        {1e18, "1,000,000,000,000,000,000", "1.000.000.000.000.000.000", "1000000000000000000"},
        {123456789012345678.0, "123,456,789,012,346,000", "123.456.789.012.346.000",
         "123456789012346000"},
        {9.223372036854776e17, "922,337,203,685,478,000", "922.337.203.685.478.000",
         "922337203685478000"},
        // Rounded to 15 digits first: 0.49999999999999994 becomes 0.5, then 1.
        {0.49999999999999994, "1", "1", "1"},
        // A half on the 16th digit rounds away from zero.
        {1234567890123455.0, "1,234,567,890,123,460", "1.234.567.890.123.460", "1234567890123460"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(numtext::n0(c.value, kEn), c.n0En);
        EXPECT_EQ(numtext::n0(c.value, kDe), c.n0De);
        EXPECT_EQ(numtext::f0(c.value, kEn), c.f0);
        EXPECT_EQ(numtext::f0(c.value, kDe), c.f0);
    }
}

// The two texts differ in the decimal separator alone; this format does not group digits, and NaN
// and Infinity are spelled alike in both cultures.
struct GeneralCase {
    double value;
    const char* en;
    const char* de;
};

// Exponents start where 15 digits no longer reach: 999999999999999 is written out, 1e15 becomes
// 1E+15. At the small end 0.0001 is still plain and 0.00001 is 1E-05. The exponent has a sign and
// at least two digits, and trailing zeros are dropped.
TEST(NumberText, GeneralFormatHasFifteenSignificantDigits) {
    const GeneralCase cases[] = {
        {0.0, "0", "0"},
        {12500.0, "12500", "12500"},
        {1.5, "1.5", "1,5"},
        {0.1, "0.1", "0,1"},
        {-2.25, "-2.25", "-2,25"},
        {1.0 / 3.0, "0.333333333333333", "0,333333333333333"},
        {2.0 / 3.0, "0.666666666666667", "0,666666666666667"},
        {999999999999999.0, "999999999999999", "999999999999999"},
        {1e15, "1E+15", "1E+15"},
        {123456789012345678.0, "1.23456789012346E+17", "1,23456789012346E+17"},
        {-1.5e300, "-1.5E+300", "-1,5E+300"},
        {0.0001, "0.0001", "0,0001"},
        {0.00001, "1E-05", "1E-05"},
        {1.25e-7, "1.25E-07", "1,25E-07"},
        {9.9999999999999999e14, "1E+15", "1E+15"},  // rounding carries into the exponent
        {std::numeric_limits<double>::quiet_NaN(), "NaN", "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity", "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity", "-Infinity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.en);
        EXPECT_EQ(numtext::general(c.value, kEn), c.en);
        EXPECT_EQ(numtext::general(c.value, kDe), c.de);
    }
}

TEST(NumberText, GeneralTextReadsBackInItsCulture) {
    // Seventeen digits go in and fifteen come out: the text is 1.23456789012346E+17, which reads
    // back as 123456789012346000.
    auto back = numtext::parseDouble(numtext::general(123456789012345678.0, kEn), kEn);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, 123456789012346000.0);
    // These have few enough digits to survive the rounding, so exact equality is expected.
    for (double v : {0.1, 1.5, -2.25, 12500.0, 1e-7, 6.02e23}) {
        for (const Culture& c : {kEn, kDe}) {
            auto r = numtext::parseDouble(numtext::general(v, c), c);
            ASSERT_TRUE(r) << v;
            EXPECT_EQ(*r, v);
        }
    }
}

// An empty want means that the text must be refused as a whole.
struct ParseCase {
    const char* text;
    const Culture* culture;
    std::optional<double> want;
};

// Spaces around the number, a plus sign and a missing digit on one side of the separator are
// accepted. Anything left over refuses the text, so "12abc" is not 12. NaN and Infinity are
// refused although general() writes them, so these two do not make the round trip.
TEST(NumberText, ParseDouble) {
    const ParseCase cases[] = {
        {"1234.5", &kEn, 1234.5},
        {"1,234.5", &kEn, 1234.5},
        {"1.234,5", &kDe, 1234.5},
        {"1234,5", &kDe, 1234.5},
        {"  -12.5\t\n", &kEn, -12.5},
        {"+7", &kEn, 7.0},
        {".5", &kEn, 0.5},
        {"5.", &kEn, 5.0},
        {"1E+15", &kEn, 1e15},
        {"1,5e-3", &kDe, 0.0015},
        {"2e3", &kEn, 2000.0},
        {"1,234,567", &kEn, 1234567.0},
        {"", &kEn, std::nullopt},
        {"   ", &kEn, std::nullopt},
        {"abc", &kEn, std::nullopt},
        {"12abc", &kEn, std::nullopt},
        {"1.2.3", &kEn, std::nullopt},
        {"1,234.5", &kDe, std::nullopt},  // English text in German
        {",5", &kEn, std::nullopt},       // a group separator must sit between digits
        {"5,", &kEn, std::nullopt},
        {"1,,5", &kEn, std::nullopt},
        {"-", &kEn, std::nullopt},
        {".", &kEn, std::nullopt},
        {"1e", &kEn, std::nullopt},
        {"1e+", &kEn, std::nullopt},
        {"1e999", &kEn, std::nullopt},  // out of range
        {"NaN", &kEn, std::nullopt},
        {"Infinity", &kEn, std::nullopt},
        {"1 000", &kEn, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Comparing the optionals checks both whether a number was found and its exact value.
        EXPECT_EQ(numtext::parseDouble(c.text, *c.culture), c.want);
    }
}

// Whole numbers take no culture: a separator of either kind refuses the text, while surrounding
// spaces and a sign are accepted.
TEST(NumberText, ParseInt64) {
    // Above 2 to the 53rd, where a double no longer holds each whole number; a parser going
    // through double would change the last digits.
    EXPECT_EQ(numtext::parseInt64("638712345678901234"), 638712345678901234);
    EXPECT_EQ(numtext::parseInt64(" -42 "), -42);
    EXPECT_EQ(numtext::parseInt64("+42"), 42);
    EXPECT_EQ(numtext::parseInt64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    // The smallest value has no positive counterpart in 64 bits, so reading the digits as a
    // positive int64 and negating afterwards would overflow.
    EXPECT_EQ(numtext::parseInt64("-9223372036854775808"),
              std::numeric_limits<std::int64_t>::min());
    // One past the largest value must be refused, not wrapped round to a negative number or held
    // at the limit.
    EXPECT_EQ(numtext::parseInt64("9223372036854775808"), std::nullopt);
    EXPECT_EQ(numtext::parseInt64("-9223372036854775809"), std::nullopt);
    EXPECT_EQ(numtext::parseInt64("99999999999999999999999"), std::nullopt);
    EXPECT_EQ(numtext::parseInt64("12.5"), std::nullopt);
    EXPECT_EQ(numtext::parseInt64("1,000"), std::nullopt);
    EXPECT_EQ(numtext::parseInt64(""), std::nullopt);
    EXPECT_EQ(numtext::parseInt64("-"), std::nullopt);
    EXPECT_EQ(numtext::integer(-1234567), "-1234567");
    // The same limit in the other direction: the writer cannot simply negate this value to get its
    // digits.
    EXPECT_EQ(numtext::integer(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

// German swaps the two separators. French is expected to have a decimal point, as English does.
TEST(NumberText, CultureForLanguage) {
    EXPECT_EQ(Culture::forLanguage("German").decimalSeparator, ',');
    EXPECT_EQ(Culture::forLanguage("German").groupSeparator, '.');
    EXPECT_EQ(Culture::forLanguage("French").decimalSeparator, '.');
    EXPECT_EQ(Culture::forLanguage("English").groupSeparator, ',');
}

}  // namespace
}  // namespace vantorum
