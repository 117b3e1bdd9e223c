/*
 * Turns saved doubles into text and back, and reads typed values from the preference store. Each
 * reader returns the caller's default silently for a missing key, and with one log line for a
 * value of the wrong kind. Doubles and 64-bit integers are held as text and need a parse as well;
 * int and float keys are taken straight from the stored variant.
 */
#include "core/SavedNumber.h"

#include <algorithm>
#include <string>
#include <variant>

#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/PrefStore.h"

namespace vantorum {

std::string formatSavedDouble(double value) {
    return numtext::general(value, Culture::english());
}

std::optional<double> parseSavedDouble(std::string_view text) {
    // A saved double has no group separators, so a comma can only be a decimal comma
    // (saves written on a German device). After the swap no group separator is left.
    std::string s(text);
    // "1234,5" becomes "1234.5", which the English culture reads as a decimal number.
    std::replace(s.begin(), s.end(), ',', '.');
    return numtext::parseDouble(s, Culture::english());
}

namespace {

const std::string* storedText(const PrefStore& prefs, const std::string& key) {
    auto it = prefs.values().find(key);
    if (it == prefs.values().end()) return nullptr;
    // Null stands both for a missing key and for a value of another kind, so callers test hasKey()
    // first to tell the two apart.
    return std::get_if<std::string>(&it->second);
}

}  // namespace

double readSavedDouble(const PrefStore& prefs, const std::string& key, double def) {
    if (!prefs.hasKey(key)) return def;
    const std::string* text = storedText(prefs, key);
    if (text) {
        // The optional is tested, not the number, so a saved 0 counts as a valid value.
        if (auto v = parseSavedDouble(*text)) return *v;
        logLine("saved game: \"" + key + "\" holds \"" + *text +
                "\", not a number; using the default");
    } else {
        logLine("saved game: \"" + key + "\" is not stored as text; using the default");
    }
    return def;
}

double readSavedAmount(const PrefStore& prefs, const std::string& key, double def) {
    const double v = readSavedDouble(prefs, key, def);
    // The check runs on whatever readSavedDouble() returned, so a negative default would become 0
    // too.
    if (!(v < 0.0)) return v;
    logLine("saved game: \"" + key + "\" holds " + formatSavedDouble(v) + ", below 0; using 0");
    return 0.0;
}

std::int64_t readSavedInt64(const PrefStore& prefs, const std::string& key, std::int64_t def) {
    if (!prefs.hasKey(key)) return def;
    const std::string* text = storedText(prefs, key);
    if (text) {
        if (auto v = numtext::parseInt64(*text)) return *v;
        logLine("saved game: \"" + key + "\" holds \"" + *text +
                "\", not a whole number; using the default");
    } else {
        logLine("saved game: \"" + key + "\" is not stored as text; using the default");
    }
    return def;
}

std::int32_t readSavedInt(const PrefStore& prefs, const std::string& key, std::int32_t def) {
    auto it = prefs.values().find(key);
    if (it == prefs.values().end()) return def;
    // The kind must match exactly: a float or a text is not converted to an integer.
    if (auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    logLine("saved game: \"" + key + "\" is not stored as an integer; using the default");
    return def;
}

float readSavedFloat(const PrefStore& prefs, const std::string& key, float def) {
    auto it = prefs.values().find(key);
    if (it == prefs.values().end()) return def;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    logLine("saved game: \"" + key + "\" is not stored as a float; using the default");
    return def;
}

}  // namespace vantorum
