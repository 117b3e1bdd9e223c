#pragma once
// The names in which the platform reports the device's system language ("German",
// "English", ...), shared by the front ends so that one device setting gives one name.

#include <string_view>

namespace vantorum {

/// The language name for a lower-case ISO 639 code ("de" -> "German"), or empty when the
/// code is not known.
std::string_view languageForCode(std::string_view code);

/// The spelling of a language name given in any case ("german" -> "German"), or empty when
/// it is not one of the names.
std::string_view languageForName(std::string_view name);

}  // namespace vantorum
