#pragma once
// Doubles and tick counts as text in the saved game. Written with a decimal point whatever
// the device culture; read back accepting a decimal point or a decimal comma, so saves made
// on a device that wrote "1234,5" keep loading.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantorum {

class PrefStore;

/// 15 significant digits, a decimal point, no group separators, "E+15" form for large values.
std::string formatSavedDouble(double value);
/// Accepts either decimal separator; group separators are never part of a saved double.
/// Empty when the text is not a number.
std::optional<double> parseSavedDouble(std::string_view text);

/// Reads a saved double; a missing key gives `def`, a value that does not parse gives `def`
/// and one diagnostic line naming the key.
double readSavedDouble(const PrefStore& prefs, const std::string& key, double def);
/// An amount the game never lets fall below 0 (the balance, cargo): read as above, and a
/// negative value gives 0 and one diagnostic line naming the key.
double readSavedAmount(const PrefStore& prefs, const std::string& key, double def);
/// The same for a 64-bit integer stored as decimal digits.
std::int64_t readSavedInt64(const PrefStore& prefs, const std::string& key, std::int64_t def);
/// Integer and float keys: a value of another kind gives `def` and one diagnostic line.
std::int32_t readSavedInt(const PrefStore& prefs, const std::string& key, std::int32_t def);
float readSavedFloat(const PrefStore& prefs, const std::string& key, float def);

}  // namespace vantorum
