#pragma once
// Floating-point to_chars and from_chars for the game's own number text and saved numbers.
// The C++ library of Debian's emscripten (libc++ 14) declares them but does not have them,
// so the web build uses `portable`, written here; every other build uses the standard
// library's. The test build checks `portable` against the standard library's, value by
// value. Output follows the standard: shortest round-trip text, fixed or scientific,
// whichever is shorter (fixed on a tie), or printf's conversions when a precision is given.
// Integers need none of this: std::to_chars and std::from_chars serve them everywhere.

#include <charconv>

namespace vantorum::floatchars {

namespace portable {
std::to_chars_result to_chars(char* first, char* last, float value);
std::to_chars_result to_chars(char* first, char* last, double value);
std::to_chars_result to_chars(char* first, char* last, float value, std::chars_format fmt);
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format fmt);
std::to_chars_result to_chars(char* first, char* last, float value, std::chars_format fmt,
                              int precision);
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format fmt,
                              int precision);
std::from_chars_result from_chars(const char* first, const char* last, float& value,
                                  std::chars_format fmt = std::chars_format::general);
std::from_chars_result from_chars(const char* first, const char* last, double& value,
                                  std::chars_format fmt = std::chars_format::general);
}  // namespace portable

/// std::to_chars / std::from_chars for float and double, on every build.
template <class T, class... Format>
std::to_chars_result to_chars(char* first, char* last, T value, Format... format) {
#if defined(__EMSCRIPTEN__)
    return portable::to_chars(first, last, value, format...);
#else
    return std::to_chars(first, last, value, format...);
#endif
}

template <class T>
std::from_chars_result from_chars(const char* first, const char* last, T& value,
                                  std::chars_format fmt = std::chars_format::general) {
#if defined(__EMSCRIPTEN__)
    return portable::from_chars(first, last, value, fmt);
#else
    return std::from_chars(first, last, value, fmt);
#endif
}

}  // namespace vantorum::floatchars
