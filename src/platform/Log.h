#pragma once
// Diagnostic lines: one line each, to standard error by default. They change nothing.

#include <functional>
#include <string_view>

namespace vantorum {

void logLine(std::string_view line);
/// Routes diagnostic lines elsewhere (tests capture them); an empty function restores stderr.
void setLogSink(std::function<void(std::string_view)> sink);

}  // namespace vantorum
