#pragma once
// Number text in the device's culture. The culture is a value passed in; nothing here
// reads std::locale or uses printf for shown numbers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantorum {

struct Culture {
    char decimalSeparator = '.';
    char groupSeparator = ',';

    static Culture english() { return {'.', ','}; }
    static Culture german() { return {',', '.'}; }
    /// The culture a device of this system language uses ("German" -> German, else English).
    static Culture forLanguage(std::string_view language);
};

namespace numtext {

/// "#,##0": rounded to a whole number (halves away from zero), groups of three digits
/// separated by the culture's group separator. Digits beyond the 15th significant one are
/// written as zeros.
std::string n0(double value, const Culture& c);
/// "0": rounded like n0, no separators.
std::string f0(double value, const Culture& c);
/// The general format with 15 significant digits: no group separators, the culture's
/// decimal separator, a fraction only when there is one, exponent form ("1.23456789012346E+17")
/// from 1E+15 upwards and from 1E-05 downwards ("1E-05"); "NaN", "Infinity", "-Infinity".
std::string general(double value, const Culture& c);
/// Plain decimal digits of an integer, with a leading '-' when negative.
std::string integer(std::int64_t value);

/// Parses a double in the culture: optional surrounding blanks, a sign, digits with group
/// separators, the decimal separator, an exponent. Nothing else may follow. Empty when the
/// text is not a number or is out of range; "NaN" and "Infinity" are not numbers here.
std::optional<double> parseDouble(std::string_view text, const Culture& c);
/// Parses a signed 64-bit integer (blanks around, optional sign). Empty on failure or overflow.
std::optional<std::int64_t> parseInt64(std::string_view text);

}  // namespace numtext
}  // namespace vantorum
