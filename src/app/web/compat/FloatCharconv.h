#pragma once
// The floating-point std::to_chars and std::from_chars of C++17, which the C++ library of
// Debian's emscripten (libc++ 14) declares in its synopsis but does not have. The web build
// puts this header in front of every source (-include); the native build never sees it.
// Output follows the standard: shortest round-trip text, fixed or scientific whichever is
// shorter (fixed on a tie), or printf's conversions when a precision is given.

#include <charconv>

// A check of this code against a complete C++ library builds it into another namespace.
#ifndef VANTORUM_CHARCONV_NS
#define VANTORUM_CHARCONV_NS std
#endif

namespace VANTORUM_CHARCONV_NS {

using std::chars_format;
using std::from_chars_result;
using std::to_chars_result;

to_chars_result to_chars(char* first, char* last, float value);
to_chars_result to_chars(char* first, char* last, double value);
to_chars_result to_chars(char* first, char* last, float value, chars_format fmt);
to_chars_result to_chars(char* first, char* last, double value, chars_format fmt);
to_chars_result to_chars(char* first, char* last, float value, chars_format fmt, int precision);
to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision);

from_chars_result from_chars(const char* first, const char* last, float& value,
                             chars_format fmt = chars_format::general);
from_chars_result from_chars(const char* first, const char* last, double& value,
                             chars_format fmt = chars_format::general);

}  // namespace VANTORUM_CHARCONV_NS
